/*
 * Builds the upload window and runs one upload per Start, reading either the setup or the message
 * table from the instrument as gMsgUploadMode says. Form_Load binds the upload view, takes the
 * undo copy and fills the device id before any Start. Start runs the transfer between the base
 * class's beginRun and endRun and records how the run ended. Close reads those records to keep the
 * uploaded setup or restore the copy. In message mode the English/Both choice is shared with the
 * message upload through xfer::messageUploadOptions(), whose listener this window sets and clears.
 */
#include "transfer/frmUpload.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "kit/NumericBox.h"
#include "kit/UpDown.h"
#include "kit/window_utils.h"
#include "link/frmSetup_PC_Comm.h"
#include "link/link.h"
#include "link/modem.h"
#include "platform/text.h"
#include "platform/uiport.h"
#include "document/showrpt.h"
#include "setup/program_state.h"
#include "setup/state.h"
#include "transfer/message_transfer.h"
#include "transfer/transfer_engine.h"
#include "transfer/transfer_widgets.h"
#include "translation/message_table.h"

frmUpload::frmUpload(QWidget* parent) : TransferWindow(parent) {
    setObjectName("frmUpload");
    build();
    Form_Load();
}

// The listener set in Form_Load captures this window, so it is cleared before the window goes.
frmUpload::~frmUpload() { xfer::messageUploadOptions().listener = nullptr; }

void frmUpload::build() {
    setWindowTitle("Uploading setup");

    pnlDeviceId = new QGroupBox(this);
    pnlDeviceId->setObjectName("pnlDeviceId");
    // Creates lblDeviceId, txtDeviceId and its spinner inside the group box; the row below and
    // connectCommon use them, so this comes first.
    makeDeviceId(pnlDeviceId);
    txtDeviceId->setFixedWidth(36);
    auto* idRow = new QHBoxLayout(pnlDeviceId);
    idRow->addWidget(lblDeviceId);
    idRow->addWidget(txtDeviceId);
    idRow->addWidget(txtDeviceId_UpDn);
    idRow->addStretch();

    chEnglish = new QRadioButton("English", this);
    chEnglish->setObjectName("chEnglish");
    chBoth = new QRadioButton("Both", this);
    chBoth->setObjectName("chBoth");
    // English is the default choice; both buttons stay hidden unless Form_Load finds message mode.
    chEnglish->setChecked(true);
    chEnglish->setVisible(false);
    chBoth->setVisible(false);

    makeButtons("Start", "Stop", "PC Comm");
    makeLists(this);
    makeProgress();

    auto* top = new QHBoxLayout;
    top->addWidget(pnlDeviceId);
    auto* options = new QVBoxLayout;
    options->addWidget(chEnglish);
    options->addWidget(chBoth);
    top->addLayout(options);
    top->addStretch();

    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addLayout(buttonRow());
    v->addWidget(lblStatus);
    v->addWidget(lstStatus);
    v->addWidget(lblErrors);
    v->addWidget(lstError, 1);
    v->addLayout(progressRow());
    v->addWidget(pnlMiniHelp);
    resize(420, 380);

    // Needs every button and the device-id box already created, since it connects each of them.
    connectCommon();

    // MiniHelp is parented to this window and also watches it, so moving over any unlisted part of
    // the window clears the line.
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
        // Seeded from the check state before the toggle connection exists, so at open `both` is
        // false.
        options.both = chBoth->isChecked();
        options.enabled = true;
        // Only Both is connected: the two radio buttons share a parent and are auto-exclusive, so
        // checking English also toggles Both off.
        connect(chBoth, &QRadioButton::toggled, this, [](bool on) { xfer::messageUploadOptions().both = on; });
        // Each time the message upload signals a change, both choices follow its `enabled` flag.
        options.listener = [this] {
            const bool on = xfer::messageUploadOptions().enabled;
            chEnglish->setEnabled(on);
            chBoth->setEnabled(on);
        };
    }
    // Clears the upload view and draws it into the bar and lists.
    bindView(xfer::uploadView());
    if (gOemModel == -1 && gSupervisorMode) ShowReport();
    fnResetCommState();
    // Taken at open, before any Start, so Close can go back to the setup as it was when the window
    // opened.
    SavedSetup = xfer::UploadUndo::take();
    UploadStarted = false;
    txtDeviceId->setText(toQ(gSetup.gCommDeviceID));
    // Runs the box through the same check as losing focus, which rewrites it with the checked id.
    txtDeviceId_LostFocus();
    gUploadProgressStep = (gTemplateV425 || gTemplateZR1LE) ? 0.66f : 0.38f;
    // Stop stays off until a run begins; SetTransferControls(false) turns it on.
    cmdStop->setEnabled(false);
}

void frmUpload::SetTransferControls(bool enable) {
    TransferWindow::SetTransferControls(enable);
    // The device-id panel is switched together with the base class's controls.
    pnlDeviceId->setEnabled(enable);
}

void frmUpload::cmdStart_Click() {
    if (!beginRun()) return;
    UploadStarted = true;
    restartView(xfer::uploadView());

    // 99 means no network connection was tried; only a lower value leads to fnNetClose below.
    int16_t result = 99;
    if (fnNetworkSelected()) {
        result = comm::netConnectForRun(gModemPCPhoneNum);
        // The address colour is sent when the connection succeeded (1), or when it failed without
        // a Stop; a failure during a Stop sends nothing.
        if (result == 1 || !gUserStop)
            emit comm::linkStatus().addressColourChanged(result == 1 ? 0xC00000 : 0xFF);
    }
    // Stopped while connecting: the upload itself reports the stop.
    if (result > 0 || gUserStop) {
        if (gMsgUploadMode) {
            // This scope object lives exactly as long as the message upload.
            xfer::TransferScope series;
            UploadMessages(runDeviceId());
        } else {
            UploadSetup(runDeviceId());
            // Only the setup upload records its end; message mode leaves runEnd_ as it was.
            runEnd_ = xfer::lastUploadEnd();
        }
    }
    // This Start's result as the driver (or the refused connection) left it:
    // Close decides by this, not by flags that anything after could still set.
    runStopped_ = gUserStop != 0;
    // Read before fnNetClose and endRun, so neither can change what Close sees.
    runAborted_ = gCommAbort != 0;
    runReadFailed_ = gReadFailed != 0;
    // The connection is closed once the transfer has put the instrument back,
    // never under a command: Stop takes effect between exchanges.
    if (result < 99) fnNetClose();
    // Turns the controls back on and, if Close was asked for during the run, calls cmdClose_Click
    // now, which reads the results recorded just above.
    endRun();
}

void frmUpload::cmdClose_Click() {
    // While a run is going, Close becomes Stop and the window closes once the run ends.
    if (closeMeansStop()) return;
    // Only a setup upload started in this window decides between keeping and restoring; message
    // mode skips this.
    if (!gMsgUploadMode && UploadStarted) {
        using xfer::RunEnd;
        const RunEnd end = runEnd_;
        bool keep = true;
        if (runStopped_ || end == RunEnd::None) {
            // The technician stopped it, or no upload ran (the connection was
            // refused): nothing of it stays, and there is nothing to ask.
            keep = false;
        } else if (end != RunEnd::Complete || runReadFailed_ || xfer::uploadView().errorAdded()) {
            // Failed, lost or never reached the instrument: what was read may
            // still be wanted, so the technician decides.
            const std::string& nl = gCrLf;
            keep = MsgBox("Errors were encountered while uploading the setup." + nl + nl +
                              "This uploaded setup may be invalid. " + nl +
                              "Do you still wish to use this as your template ?" + nl + nl +
                              "Select 'Yes' to work with this uploaded setup." + nl +
                              "Select 'No' to work with previous setup.",
                          vbYesNo + vbExclamation) == vbYes;
        }
        // A kept upload marks the setup changed; otherwise the copy taken at open is put back.
        if (keep) {
            xfer::keepUploadedSetup();
            SetSetupChanged();
        } else {
            SavedSetup.restore();
        }
    }
    if (gMsgUploadMode && runAborted_) MsgBox("Incomplete data transfer", vbInformation, "Upload error");
    // Cleared so a window opened later runs in setup mode unless the flag is set again.
    gMsgUploadMode = false;
    txtDeviceId_LostFocus();
    // Marks the window closing, drops the view binding and ends the dialog.
    finishClose();
}

void ShowUploadWindow(QWidget* parent) {
    ShowFormModal([parent]() -> QWidget* { return new frmUpload(parent); });
}
