/*
 * Builds the controls the two transfer windows share and holds the run state that Start, Stop and
 * Close go through. A Start calls beginRun, runs the window's own transfer, then endRun; running_
 * is true in between. A close request from Esc, the close box or Close while running_ is set
 * becomes a Stop with closeAfterRun_ set, and endRun then calls the window's Close. That Close
 * ends in finishClose, which sets closing_, so closeEvent then lets the window go.
 */
#include "transfer/transfer_window.h"

#include <QCloseEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

#include "kit/NumericBox.h"
#include "kit/UpDown.h"
#include "kit/window_utils.h"
#include "link/frmSetup_PC_Comm.h"
#include "link/link.h"
#include "link/modem.h"
#include "platform/text.h"
#include "setup/program_state.h"
#include "setup/state.h"
#include "transfer/transfer_view.h"
#include "transfer/transfer_widgets.h"

TransferWindow::TransferWindow(QWidget* parent) : QDialog(parent) {}

TransferWindow::~TransferWindow() = default;

QPushButton* TransferWindow::button(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(name);
    // No button becomes the dialog's default, so Enter in the device-id box presses none of them.
    b->setAutoDefault(false);
    return b;
}

QLabel* TransferWindow::label(QWidget* parent, const char* name, const char* caption) {
    auto* l = new QLabel(QString::fromLatin1(caption), parent);
    l->setObjectName(name);
    return l;
}

void TransferWindow::makeDeviceId(QWidget* parent) {
    lblDeviceId = label(parent, "lblDeviceId", "Device ID");
    txtDeviceId = new NumericBox(parent);
    txtDeviceId->setObjectName("txtDeviceId");
    txtDeviceId->setTag("2+");
    // The spinner is tied to the box and limited to 0 through 99.
    txtDeviceId_UpDn = new UpDown(parent, txtDeviceId, 0, 99);
}

void TransferWindow::makeButtons(const char* start, const char* stop, const char* commPort) {
    cmdStart = button(this, "cmdStart", start);
    cmdStop = button(this, "cmdStop", stop);
    cmdCommPort = button(this, "cmdCommPort", commPort);
    cmdClose = button(this, "cmdClose", "&Close");
}

void TransferWindow::makeLists(QWidget* parent) {
    lblStatus = label(parent, "lblStatus", "Status");
    lstStatus = new QListWidget(parent);
    lstStatus->setObjectName("lstStatus");
    lstStatus->setFixedHeight(44);
    lblErrors = label(parent, "lblErrors", "Errors");
    lstError = new QListWidget(parent);
    lstError->setObjectName("lstError");
    lstError->setMinimumHeight(110);
}

void TransferWindow::makeProgress() {
    pnlPercentage = new QProgressBar(this);
    pnlPercentage->setObjectName("pnlPercentage");
    pnlPercentage->setRange(0, 100);
    pnlPercentage->setTextVisible(false);
    LabelPercentDone = label(this, "LabelPercentDone", "0%");
    LabelPercentDone->setFont(QFont("Monospace"));
    LabelPercentDone->setMinimumWidth(40);
    LabelPercentDone->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Starts empty; MiniHelp fills it as the mouse moves.
    pnlMiniHelp = label(this, "pnlMiniHelp", "");
    pnlMiniHelp->setFrameShape(QFrame::Panel);
    pnlMiniHelp->setFrameShadow(QFrame::Sunken);
    pnlMiniHelp->setMinimumHeight(22);
}

QHBoxLayout* TransferWindow::buttonRow() const {
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdStart, cmdStop, cmdCommPort, cmdClose}) buttons->addWidget(b);
    return buttons;
}

QHBoxLayout* TransferWindow::progressRow() const {
    auto* bar = new QHBoxLayout;
    bar->addWidget(pnlPercentage, 1);
    bar->addWidget(LabelPercentDone);
    return bar;
}

void TransferWindow::connectCommon() {
    // Through the virtual handlers, so each window's own Start, Stop and Close run.
    connect(cmdStart, &QPushButton::clicked, this, [this] { cmdStart_Click(); });
    connect(cmdStop, &QPushButton::clicked, this, [this] { cmdStop_Click(); });
    // The comm-port handler is not virtual, so it is connected directly.
    connect(cmdCommPort, &QPushButton::clicked, this, &TransferWindow::cmdCommPort_Click);
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    // Leaving the box and spinning both run the same check, so the box always goes back to the
    // setup's checked id.
    connect(txtDeviceId, &NumericBox::lostFocus, this, &TransferWindow::txtDeviceId_LostFocus);
    connect(txtDeviceId_UpDn, &UpDown::spun, this, &TransferWindow::txtDeviceId_LostFocus);
    // However the stop came (Stop, the close box, the program told to end).
    connect(&comm::linkStatus(), &comm::LinkStatus::stopRequested, this, &TransferWindow::showStopping);
    // Once the run's result is settled, Stop is switched off.
    connect(&comm::linkStatus(), &comm::LinkStatus::seriesSettled, this, &TransferWindow::showSettled);
}

// Static, so Start can clear a view again without binding it a second time.
void TransferWindow::restartView(xfer::TransferView& view) {
    view.setStopping(false);
    view.start();
    view.clearStatus();
    view.clearErrors();
}

void TransferWindow::bindView(xfer::TransferView& view) {
    restartView(view);
    // view_ is set before the binding, and the binding draws at once, so showStopping has a view
    // from the window's first frame on.
    view_ = &view;
    binding_ = std::make_unique<xfer::ViewBinding>(view, pnlPercentage, LabelPercentDone, lstStatus, lstError);
}

void TransferWindow::SetTransferControls(bool enable) {
    for (QWidget* w : std::initializer_list<QWidget*>{cmdClose, cmdStart, cmdCommPort, txtDeviceId, lblDeviceId})
        w->setEnabled(enable);
    // Stop always takes the opposite state to the other controls.
    cmdStop->setEnabled(!enable);
}

void TransferWindow::txtDeviceId_LostFocus() {
    fnCheckDeviceID(txtDeviceId);
    txtDeviceId->setText(toQ(gSetup.gCommDeviceID));
}

bool TransferWindow::beginRun() {
    // A second Start during a run, or while the modem is busy, begins nothing.
    if (running_ || refuseWhileModemBusy()) return false;
    // The run starts here: a Stop from now on, even while the modem dials or
    // the link connects, is this run's.
    fnResetCommState();
    // running_ is still false on these early returns, so the controls stay as they were.
    if (fnModemCall() == 1 && gModemConnState == kModemNotConnected) return false;
    // Closed while the modem dialled: the person no longer wants the run.
    if (closing_) return false;
    // The transfer addresses the instrument the box shows, checked into the setup.
    txtDeviceId_LostFocus();
    // Taken after the check, so the whole run uses the checked id even if the box changes later.
    deviceId_ = fnDeviceId();
    running_ = true;
    SetTransferControls(false);
    return true;
}

void TransferWindow::showStopping() {
    // A stop request that arrives while no run is going leaves this window untouched.
    if (!running_) return;
    cmdStop->setEnabled(false);
    if (view_) view_->setStopping(true);
}

void TransferWindow::showSettled() {
    if (running_) cmdStop->setEnabled(false);
}

void TransferWindow::endRun() {
    // Cleared before the controls come back and before the delayed Close, so closeMeansStop
    // returns false and the close goes through.
    running_ = false;
    // The run's closing report replaces the stopping line.
    if (view_) view_->setStopping(false);
    SetTransferControls(true);
    if (closeAfterRun_) cmdClose_Click();
}

void TransferWindow::cmdStop_Click() { comm::requestStop(); }

void TransferWindow::cmdCommPort_Click() { showPcCommWindow(); }

bool TransferWindow::closeMeansStop() {
    if (!running_) return false;
    // Sets closeAfterRun_ and requests the stop; returning true ends the caller's close for now.
    reject();
    return true;
}

void TransferWindow::finishClose() {
    // Set first, so a later closeEvent is accepted and a Start still inside its modem call returns
    // false.
    closing_ = true;
    binding_.reset();
    done(QDialog::Accepted);
}

void TransferWindow::reject() {
    if (running_) {
        closeAfterRun_ = true;
        cmdStop_Click();
        return;
    }
    cmdClose_Click();
}

void TransferWindow::closeEvent(QCloseEvent* e) {
    if (closing_) {
        e->accept();
        return;
    }
    // Refused for now and passed to reject, so a running transfer stops first and the window's own
    // Close decides the rest.
    e->ignore();
    reject();
}
