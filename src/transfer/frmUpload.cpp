/*
 * Builds the upload window and runs a setup or message upload synchronously inside the Start
 * handler. On Close it decides whether the uploaded setup stays. Form_Load takes an undo copy of
 * the setup before any transfer and binds the shared upload view to the progress bar and the two
 * lists. Close then either keeps the upload or restores that copy. Stop only raises the abort
 * flags, so a close asked for during a run is deferred through closeAfterRun_ until cmdStart_Click
 * returns. In message mode, a listener on the shared upload options lets the transfer enable or
 * disable the language choice.
 */
#include "transfer/frmUpload.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "editors/common/NumericBox.h"
#include "editors/common/UpDown.h"
#include "editors/common/window_utils.h"
#include "link/frmSetup_PC_Comm.h"
#include "link/link.h"
#include "link/modem.h"
#include "platform/text.h"
#include "platform/uiport.h"
#include "reports/showrpt.h"
#include "setup/program_state.h"
#include "setup/state.h"
#include "transfer/message_transfer.h"
#include "transfer/transfer_engine.h"
#include "transfer/transfer_widgets.h"
#include "translation/message_table.h"


namespace {

// With auto-default off and no default button, Enter in the device ID box presses no button.
QPushButton* button(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

QLabel* label(QWidget* parent, const char* name, const char* caption) {
    auto* l = new QLabel(QString::fromLatin1(caption), parent);
    l->setObjectName(name);
    return l;
}

} // namespace

frmUpload::frmUpload(QWidget* parent) : QDialog(parent) {
    setObjectName("frmUpload");
    build();
    Form_Load();
}

// The options listener captures this window, so it is cleared here before the window goes away.
frmUpload::~frmUpload() { xfer::messageUploadOptions().listener = nullptr; }

void frmUpload::build() {
    setWindowTitle("Uploading setup");

    pnlDeviceId = new QGroupBox(this);
    pnlDeviceId->setObjectName("pnlDeviceId");
    lblDeviceId = label(pnlDeviceId, "lblDeviceId", "Device ID");
    txtDeviceId = new NumericBox(pnlDeviceId);
    txtDeviceId->setObjectName("txtDeviceId");
    txtDeviceId->setTag("2+");
    txtDeviceId->setFixedWidth(36);
    // The spin range bounds the device ID to 0..99, and each spin runs the same check as losing
    // focus (see the connection below).
    txtDeviceId_UpDn = new UpDown(pnlDeviceId, txtDeviceId, 0, 99);
    auto* idRow = new QHBoxLayout(pnlDeviceId);
    idRow->addWidget(lblDeviceId);
    idRow->addWidget(txtDeviceId);
    idRow->addWidget(txtDeviceId_UpDn);
    idRow->addStretch();

    chEnglish = new QRadioButton("English", this);
    chEnglish->setObjectName("chEnglish");
    chBoth = new QRadioButton("Both", this);
    chBoth->setObjectName("chBoth");
    chEnglish->setChecked(true);
    chEnglish->setVisible(false);
    chBoth->setVisible(false);

    cmdStart = button(this, "cmdStart", "Start");
    cmdStop = button(this, "cmdStop", "Stop");
    cmdCommPort = button(this, "cmdCommPort", "PC Comm");
    cmdClose = button(this, "cmdClose", "&Close");

    lblStatus = label(this, "lblStatus", "Status");
    lstStatus = new QListWidget(this);
    lstStatus->setObjectName("lstStatus");
    lstStatus->setFixedHeight(44);
    lblErrors = label(this, "lblErrors", "Errors");
    lstError = new QListWidget(this);
    lstError->setObjectName("lstError");
    lstError->setMinimumHeight(110);

    pnlPercentage = new QProgressBar(this);
    pnlPercentage->setObjectName("pnlPercentage");
    pnlPercentage->setRange(0, 100);
    pnlPercentage->setTextVisible(false);
    LabelPercentDone = label(this, "LabelPercentDone", "0%");
    LabelPercentDone->setFont(QFont("Monospace"));
    LabelPercentDone->setMinimumWidth(40);
    LabelPercentDone->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    pnlMiniHelp = label(this, "pnlMiniHelp", "");
    pnlMiniHelp->setFrameShape(QFrame::Panel);
    pnlMiniHelp->setFrameShadow(QFrame::Sunken);
    pnlMiniHelp->setMinimumHeight(22);

    auto* top = new QHBoxLayout;
    top->addWidget(pnlDeviceId);
    auto* options = new QVBoxLayout;
    options->addWidget(chEnglish);
    options->addWidget(chBoth);
    top->addLayout(options);
    top->addStretch();
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdStart, cmdStop, cmdCommPort, cmdClose}) buttons->addWidget(b);
    auto* bar = new QHBoxLayout;
    bar->addWidget(pnlPercentage, 1);
    bar->addWidget(LabelPercentDone);

    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addLayout(buttons);
    v->addWidget(lblStatus);
    v->addWidget(lstStatus);
    v->addWidget(lblErrors);
    v->addWidget(lstError, 1);
    v->addLayout(bar);
    v->addWidget(pnlMiniHelp);
    resize(420, 380);

    connect(cmdStart, &QPushButton::clicked, this, &frmUpload::cmdStart_Click);
    connect(cmdStop, &QPushButton::clicked, this, &frmUpload::cmdStop_Click);
    connect(cmdCommPort, &QPushButton::clicked, this, &frmUpload::cmdCommPort_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmUpload::cmdClose_Click);
    connect(txtDeviceId, &NumericBox::lostFocus, this, &frmUpload::txtDeviceId_LostFocus);
    connect(txtDeviceId_UpDn, &UpDown::spun, this, &frmUpload::txtDeviceId_LostFocus);

    help_ = new xfer::MiniHelp(this, pnlMiniHelp);
    help_->add(chBoth, " Upload English and other messages");
    help_->add(chEnglish, "Upload English messages");
    help_->add(cmdClose, "Exit the upload screen");
    help_->add(cmdCommPort, "Change the PC COM port settings");
    help_->add(cmdStart, "Starts the upload procedure");
    help_->add(cmdStop, "Stops the upload procedure");
    help_->add(lstError, "A report of errors that occur during the upload");
    help_->add(lstStatus, "The upload communication status");
    help_->add(pnlDeviceId, "The device ID of the unit that will upload data");
    help_->add(pnlPercentage, "The upload completion percentage");
}

void frmUpload::Form_Load() {
    CenterOnMainForm(this);
    if (gMsgUploadMode) {
        setWindowTitle("Uploading messages");
        chEnglish->setVisible(true);
        chBoth->setVisible(true);
        // The message upload reads the choice and switches the options off while it reads.
        xfer::MessageUploadOptions& options = xfer::messageUploadOptions();
        // The options start from the radio state, and the toggled connection keeps "both" current
        // after that.
        options.both = chBoth->isChecked();
        options.enabled = true;
        connect(chBoth, &QRadioButton::toggled, this, [](bool on) { xfer::messageUploadOptions().both = on; });
        // Each call copies options.enabled onto both radio buttons.
        options.listener = [this] {
            const bool on = xfer::messageUploadOptions().enabled;
            chEnglish->setEnabled(on);
            chBoth->setEnabled(on);
        };
    }
    // The shared view is emptied before the binding attaches, so the window does not open showing
    // a previous run's progress or messages.
    xfer::TransferView& view = xfer::uploadView();
    view.start();
    view.clearStatus();
    view.clearErrors();
    binding_ = std::make_unique<xfer::ViewBinding>(view, pnlPercentage, LabelPercentDone, lstStatus, lstError);
    if (gOemModel == -1 && gSupervisorMode) ShowReport();
    fnResetCommState();
    // The undo copy reflects the setup as it was when the window opened, before any Start.
    SavedSetup = xfer::UploadUndo::take();
    // While this stays false, Close neither keeps nor restores anything.
    UploadStarted = false;
    txtDeviceId->setText(toQ(gSetup.gCommDeviceID));
    txtDeviceId_LostFocus();
    gUploadProgressStep = (gTemplateV425 || gTemplateZR1LE) ? 0.66f : 0.38f;
    cmdStop->setEnabled(false);
}

// While enable is false, nothing can start a second transfer or change the target, and Stop is the
// only transfer button enabled.
void frmUpload::SetTransferControls(bool enable) {
    for (QWidget* w : std::initializer_list<QWidget*>{cmdClose, cmdStart, cmdCommPort, txtDeviceId, pnlDeviceId})
        w->setEnabled(enable);
    cmdStop->setEnabled(!enable);
}

// After the check, the box is rewritten from gSetup.gCommDeviceID, so it shows the stored ID
// rather than the text that was typed.
void frmUpload::txtDeviceId_LostFocus() {
    fnCheckDeviceID(txtDeviceId);
    txtDeviceId->setText(toQ(gSetup.gCommDeviceID));
}

// A second Start during a run is ignored. Nothing starts when fnModemCall reports 1 and the modem
// is not connected.
void frmUpload::cmdStart_Click() {
    if (running_) return;
    if (fnModemCall() == 1 && gModemConnState == kModemNotConnected) return;
    // The transfer addresses the instrument the box shows.
    txtDeviceId_LostFocus();
    UploadStarted = true;
    running_ = true;
    SetTransferControls(false);
    xfer::TransferView& view = xfer::uploadView();
    view.start();
    view.clearStatus();
    view.clearErrors();

    // Without a network, the default of 99 runs the upload and skips fnNetClose. With a network,
    // fnNetConnect's result decides both: above 0 the upload runs, and below 99 the link is
    // closed. For example, a result of 0 skips the upload but still closes.
    int16_t result = 99;
    if (fnNetworkSelected()) {
        result = fnNetConnect(gModemPCPhoneNum, nullptr, 2);
        if (auto& colour = comm::linkHooks().addressColour) colour(result == 1 ? 0xC00000 : 0xFF);
    }
    if (result > 0) {
        if (gMsgUploadMode) {
            xfer::TransferScope series;
            UploadMessages();
        } else {
            UploadSetup();
        }
    }
    if (result < 99) fnNetClose();
    running_ = false;
    SetTransferControls(true);
    // A close requested through reject during the run happens here, once running_ is false, so
    // cmdClose_Click takes its normal path.
    if (closeAfterRun_) cmdClose_Click();
}

// Only raises the abort and user-stop flags and, on a network, closes the link. It does not wait
// for the transfer to end.
void frmUpload::cmdStop_Click() {
    gCommAbort = -1;
    gUserStop = -1;
    if (fnNetworkSelected()) fnNetClose();
}

void frmUpload::cmdCommPort_Click() {
    showPcCommWindow();
}

void frmUpload::cmdClose_Click() {
    if (running_) {
        reject();
        return;
    }
    // Setup mode only, and only after Start: a complete run with no abort and no errors is kept; a
    // complete run with read failures or reported errors is kept only on Yes; anything else
    // restores the undo copy.
    if (!gMsgUploadMode && UploadStarted) {
        using xfer::RunEnd;
        const RunEnd end = xfer::lastUploadEnd();
        bool keep = true;
        if (gCommAbort || end != RunEnd::Complete) {
            // Stopped, lost, failed or never connected: nothing of it stays.
            keep = false;
        } else if (gReadFailed || xfer::uploadView().errorAdded()) {
            const std::string& nl = gCrLf;
            keep = MsgBox("Errors were encountered while uploading the setup." + nl + nl +
                              "This uploaded setup may be invalid. " + nl +
                              "Do you still wish to use this as your template ?" + nl + nl +
                              "Select 'Yes' to work with this uploaded setup." + nl +
                              "Select 'No' to work with previous setup.",
                          vbYesNo + vbExclamation) == vbYes;
        }
        if (keep) {
            xfer::keepUploadedSetup();
            SetSetupChanged();
        } else {
            SavedSetup.restore();
        }
    }
    // In message mode an aborted transfer is only reported, and nothing is restored.
    if (gMsgUploadMode && gCommAbort) MsgBox("Incomplete data transfer", vbInformation, "Upload error");
    // Cleared so that the next upload window opens in setup mode unless the translation editor
    // sets the flag again.
    gMsgUploadMode = false;
    txtDeviceId_LostFocus();
    // From here on, closeEvent accepts instead of routing back into reject.
    closing_ = true;
    binding_.reset();
    done(QDialog::Accepted);
}

void frmUpload::reject() {
    if (running_) {
        closeAfterRun_ = true;
        cmdStop_Click();
        return;
    }
    cmdClose_Click();
}

// Until cmdClose_Click sets closing_, the close box is routed through reject. A running transfer
// is therefore stopped first, and setup mode still gets its keep-or-restore decision.
void frmUpload::closeEvent(QCloseEvent* e) {
    if (closing_) {
        e->accept();
        return;
    }
    e->ignore();
    reject();
}

void ShowUploadWindow(QWidget* parent) {
    ShowFormModal([parent]() -> QWidget* { return new frmUpload(parent); });
}
