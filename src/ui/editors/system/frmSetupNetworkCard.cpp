/*
 * Builds the network card dialog: a protocol list, the device id with its spin, and option groups
 * for parity and baud rate. Each option's toggled handler records its index in ParityIndex or
 * BaudIndex. Store reads those indexes, not the buttons. Load checks one option per group, which
 * fires that handler, so the indexes match what is stored before the user touches anything.
 */
#include "editors/system/frmSetupNetworkCard.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "kit/NumericBox.h"
#include "kit/UpDown.h"
#include "kit/dialog_controls.h"
#include "kit/stored_forms.h"
#include "platform/text.h"
#include "setup/state.h"

namespace {
constexpr const char* kModbusRtu = "Modbus RTU";
}

frmSetupNetworkCard::frmSetupNetworkCard(QWidget* parent) : SetupDialog(parent) {
    setObjectName("frmSetupNetworkCard");
    setWindowTitle("Network Card Setup");
    setFixedSize(372, 258);

    pnlProtocol = makeGroupBox(this, "pnlProtocol", "Network Protocol", QRect(8, 8, 176, 62));
    cboProtocol = new QComboBox(pnlProtocol);
    cboProtocol->setObjectName("cboProtocol");
    cboProtocol->setGeometry(12, 26, 150, 24);

    Frame1 = makeGroupBox(this, "Frame1", "Device ID", QRect(192, 8, 172, 62));
    txtDeviceId = makeNumericBox(Frame1, "txtDeviceId", "3+[1][247]", QRect(12, 26, 60, 24));
    txtDeviceId->setText("01");
    txtDeviceIdUpDn = new UpDown(Frame1, txtDeviceId, 1, 247, UpDown::Form::None);
    txtDeviceIdUpDn->setObjectName("txtDeviceIdUpDn");
    txtDeviceIdUpDn->placeBesideBuddy();

    pnlParity = makeGroupBox(this, "pnlParity", "Parity", QRect(8, 78, 176, 104));
    const char* const parities[] = {"None", "Odd", "Even"};
    // Parity options take indexes 0..2, matching the range storedChoice allows for parity.
    for (int i = 0; i < 3; ++i)
        optParity[i] = makeOption(pnlParity, arrayName("optParity", i), parities[i], QRect(12, 24 + i * 25, 140, 22));

    pnlBaud = makeGroupBox(this, "pnlBaud", "Baud Rate", QRect(192, 78, 172, 128));
    const char* const bauds[] = {"2400", "4800", "9600", "19200"};
    // Indexed by baud code: code 5 shows bauds[5 - 3], "9600", which matches kDefaultBaud.
    for (int i = kFirstBaud; i <= kLastBaud; ++i)
        optBaud[i] = makeOption(pnlBaud, arrayName("optBaud", i), bauds[i - kFirstBaud],
                                QRect(12, 24 + (i - kFirstBaud) * 25, 140, 22));

    cmdOK = makeButton(this, "cmdOK", "&Ok", QRect(8, 190, 84, 28));
    cmdCancel = makeButton(this, "cmdCancel", "&Cancel", QRect(100, 190, 84, 28));
    pnlMiniHelp = makeHelpLine(this, "pnlMiniHelp", QRect(8, 226, 356, 24));

    setButtons(cmdOK, cmdCancel);
    setHelpLine(pnlMiniHelp);
    setHelp(pnlProtocol, "Select the Protocol");
    setHelp({Frame1, txtDeviceId}, "Select the Device ID (1-247)");
    setHelp(pnlParity, "Select the Parity");
    setHelp(pnlBaud, "Select the Baud Rate");

    for (int i = 0; i < 3; ++i)
        connect(optParity[i], &QRadioButton::toggled, this, [this, i](bool on) {
            // Only the option turning on writes the index, so the one turning off does not
            // overwrite it.
            if (on) ParityIndex = i;
        });
    for (int i = kFirstBaud; i <= kLastBaud; ++i)
        connect(optBaud[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) BaudIndex = i;
        });
}

bool frmSetupNetworkCard::loadValues() {
    // Filled at Load with its single entry, then selected, so the store condition below holds.
    cboProtocol->addItem(kModbusRtu);
    cboProtocol->setCurrentIndex(0);
    loadFields(fields());
    return true;
}

std::vector<FieldBinding> frmSetupNetworkCard::fields() {
    auto& s = gSetup;
    return {
        bindOwn(
            s.gNetDeviceID,
            [this](const std::string& stored) { txtDeviceId->setText(stored.empty() ? QString("01") : toQ(stored)); },
            [this] { return fromQ(txtDeviceId->text()); }),
        // The list offers the one protocol there is, whatever is stored; OK
        // writes its code.
        bindOwn(s.gNetProtocol, nullptr, [] { return std::string("0"); })
            .storedOnlyWhen([this] { return cboProtocol->currentText() == kModbusRtu; }),
        bindOwn(
            s.gNetBaudRate,
            [this](const std::string& stored) {
                // Codes 0..6 pass storedChoice. A stored "2" passes it, is caught below, is noted,
                // and 9600 is shown.
                int baud = storedChoice(stored, kLastBaud + 1, "Baud Rate", kDefaultBaud);
                if (baud < kFirstBaud) {
                    // A code below the rates offered: no option shows it.
                    noteReplaced("Baud Rate", stored, "the default rate");
                    baud = kDefaultBaud;
                }
                // Checking the option fires its handler, which sets BaudIndex.
                optBaud[baud]->setChecked(true);
            },
            [this] { return blankNumberText(BaudIndex); }),
        bindOwn(
            s.gNetParity,
            [this](const std::string& stored) { optParity[storedChoice(stored, 3, "Parity")]->setChecked(true); },
            [this] { return blankNumberText(ParityIndex); }),
    };
}

void frmSetupNetworkCard::storeValues() { storeFields(fields()); }
