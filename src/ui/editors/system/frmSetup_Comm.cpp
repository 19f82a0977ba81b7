/*
 * Edits the instrument's serial settings held in gSetup: device id, handshaking and line feed. The
 * constructor builds the controls and makes each radio option record its index when it turns on.
 * fields() describes the three stored values once, and loadValues and storeValues both run that
 * one table, so Load and OK read and write the same members. The PC Comm and Modem buttons open
 * their own dialogs modally.
 */
#include "editors/system/frmSetup_Comm.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "kit/NumericBox.h"
#include "kit/UpDown.h"
#include "kit/dialog_controls.h"
#include "kit/stored_forms.h"
#include "editors/system/frmModemSetup.h"
#include "link/frmSetup_PC_Comm.h"
#include "platform/text.h"
#include "setup/state.h"

frmSetup_Comm::frmSetup_Comm(QWidget* parent) : SetupDialog(parent) {
    setObjectName("frmSetup_Comm");
    setWindowTitle("Serial Usage");
    setFixedSize(396, 236);

    Frame3D1 = makeGroupBox(this, "Frame3D1", "Device ID", QRect(8, 8, 120, 82));
    fpDeviceId = makeNumericBox(Frame3D1, "fpDeviceId", "2+", QRect(14, 26, 50, 24));
    fpDeviceId->setText("0");
    // The spin has no handler of its own: the field's change counts.
    fpDeviceId_UpDown = new UpDown(Frame3D1, fpDeviceId, 0, 99, UpDown::Form::None);
    fpDeviceId_UpDown->setObjectName("fpDeviceId_UpDown");
    fpDeviceId_UpDown->placeBesideBuddy();
    Label1 = makeLabel(Frame3D1, "Label1", "(0-99)", QRect(14, 54, 90, 20));

    pnlHandshaking = makeGroupBox(this, "pnlHandshaking", "Handshaking", QRect(136, 8, 120, 104));
    const char* const handshakes[] = {"None", "Software", "Hardware"};
    // Option i stands for stored code i. Its toggled handler below records the index, and fields()
    // stores that index as the handshake value.
    for (int i = 0; i < 3; ++i)
        optHandshake[i] = makeOption(pnlHandshaking, arrayName("optHandshake", i), handshakes[i],
                                     QRect(12, 24 + i * 25, 100, 22));

    Frame3D2 = makeGroupBox(this, "Frame3D2", "Device Line Feed", QRect(264, 8, 124, 104));
    const char* const lineFeeds[] = {"<CR>", "<CR/LF>"};
    for (int i = 0; i < 2; ++i)
        optLineFeed[i] = makeOption(Frame3D2, arrayName("optLineFeed", i), lineFeeds[i], QRect(12, 24 + i * 25, 100, 22));

    cmdPCComm = makeButton(this, "cmdPCComm", "&PC Comm...", QRect(8, 124, 110, 28));
    cmdModem = makeButton(this, "cmdModem", "&Modem...", QRect(126, 124, 110, 28));
    cmdOK = makeButton(this, "cmdOK", "&OK", QRect(200, 166, 90, 28));
    cmdCancel = makeButton(this, "cmdCancel", "Cancel", QRect(298, 166, 90, 28));
    pnlMiniHelp = makeHelpLine(this, "pnlMiniHelp", QRect(8, 204, 380, 24));

    setButtons(cmdOK, cmdCancel);
    setHelpLine(pnlMiniHelp);
    frame.checkSetupOnOk = true;
    setHelp({fpDeviceId, Frame3D1}, "Select the Device ID of the attached unit");
    setHelp(Frame3D2, "Select the String Termination Characters");
    setHelp(cmdPCComm, "Change the PC COM port settings");
    setHelp(cmdModem, "Change the Modem Settings");

    // Only the option turning on writes its index, so the index follows the checked button; the
    // one turning off sends toggled(false), which is ignored. The checks that Load makes also
    // arrive here.
    for (int i = 0; i < 3; ++i)
        connect(optHandshake[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) HandshakeIndex = i;
        });
    for (int i = 0; i < 2; ++i)
        connect(optLineFeed[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) LineFeedIndex = i;
        });
    connect(cmdPCComm, &QPushButton::clicked, this, [this] { cmdPCComm_Click(); });
    connect(cmdModem, &QPushButton::clicked, this, [this] { cmdModem_Click(); });
}

bool frmSetup_Comm::loadValues() {
    // The radio rows set HandshakeIndex and LineFeedIndex through the toggled handlers as they
    // check an option.
    loadFields(fields());
    return true;
}

// The table is built anew on each call. Load and OK walk the same table, so changing a row changes
// both directions at once.
std::vector<FieldBinding> frmSetup_Comm::fields() {
    auto& s = gSetup;
    return {
        // Handshaking 1 and 2 have options; anything else shows "None".
        bindOwn(
            s.gCommHandshake,
            [this](const std::string& stored) { optHandshake[storedChoice(stored, 3, "Handshaking")]->setChecked(true); },
            [this] { return blankNumberText(HandshakeIndex); }),
        // A line feed value without an option shows <CR>.
        bindOwn(
            s.gCommLineFeed,
            [this](const std::string& stored) { optLineFeed[storedChoice(stored, 2, "Device Line Feed")]->setChecked(true); },
            [this] { return blankNumberText(LineFeedIndex); }),
        // Stored as typed: each command builds its two-digit device id from the number.
        bindOwn(
            s.gCommDeviceID, [this](const std::string& stored) { showStoredNumber(fpDeviceId, stored, "Device ID"); },
            [this] { return fromQ(fpDeviceId->text()); })
            .storedOnlyWhen([this] { return !keepsBlank(fpDeviceId); }),
    };
}

// The device id row is skipped when keepsBlank reports the box as blank, and gCommDeviceID then
// keeps its value.
void frmSetup_Comm::storeValues() { storeFields(fields()); }

void frmSetup_Comm::cmdPCComm_Click() {
    // The PC Comm dialog is created inside the factory passed to ShowFormModal, with
    // setupDialogParent() as its parent rather than this dialog.
    ShowFormModal([] { return static_cast<QWidget*>(new frmSetup_PC_Comm(setupDialogParent())); });
}

void frmSetup_Comm::cmdModem_Click() { showSetupDialog<frmModemSetup>(); }
