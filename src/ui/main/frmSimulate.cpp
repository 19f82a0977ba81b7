/*
 * Lets the instrument run one of three simulations (frequency, current 1 or current 2) and tracks
 * which of them run. Option groups set freqCode_ or currentCode_, which hold the 1-based number of
 * the chosen parameter. Start sends that code through sendSimulation, and Stop or closing sends
 * "0". Each series of commands opens with beginCommands, which locks the window, and must end with
 * lock(false). lastIndex_ remembers the last parameter started for each simulation, and running_
 * records which are on. Closing the window by any route passes through reject, which stops
 * whatever still runs.
 */
#include "main/frmSimulate.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "kit/window_utils.h"
#include "link/link.h"
#include "live/actions.h"
#include "platform/clock.h"
#include "platform/text.h"
#include "platform/uiport.h"
#include "setup/state.h"

namespace {

// These values also index kSimNames, the caption arrays, lastIndex_, running_ and optSimType.
enum Sim { kFrequency = 0, kCurrent1 = 1, kCurrent2 = 2 };

const char* const kSimNames[3] = {"frequency simulation", "current 1 simulation", "current 2 simulation"};
const char* const kOffCaptions[3] = {"Frequency off", "Current 1 off", "Current 2 off"};
const char* const kRunningCaptions[3] = {"Frequency simulation running at ", "Current 1 simulation running at ",
                                         "Current 2 simulation running at "};
// The item that selects a current output before its simulation item.
const char* const kSelectOutput[3] = {"", "v12,000", "v12,001"};

// Only the text colour changes: red marks a running simulation and black one that is off.
void setTextColour(QLabel* label, Qt::GlobalColor colour) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

// Sends the simulation item for sim with the code ("0" switches it off).
bool sendSimulation(const std::string& devId, int sim, const std::string& code) {
    // A frequency simulation needs one item. A current simulation first selects its output with an
    // empty value, and if that fails the simulation item is not sent.
    if (sim == kFrequency) return modifyTaken(devId, "v11,06", code);
    if (!modifyTaken(devId, kSelectOutput[sim], "")) return false;
    return modifyTaken(devId, "v12,07", code);
}

} // namespace

frmSimulate::frmSimulate(QWidget* parent) : QDialog(parent) {
    setObjectName("frmSimulate");
    buildWindow();
    Form_Load();
}

QGroupBox* frmSimulate::addOptionGroup(QBoxLayout* row, const char* name, const char* title, const char* optionName,
                                       std::initializer_list<const char*> captions, QRadioButton** options,
                                       void (frmSimulate::*click)(int)) {
    // options must have room for one entry per caption, because the loop writes options[i] for
    // each caption.
    auto* group = new QGroupBox(title, this);
    // The frequency and current groups take turns in one place that is as
    // large as the larger of them: the window keeps its layout whatever is chosen.
    QSizePolicy keepRoom = group->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    group->setSizePolicy(keepRoom);
    group->setObjectName(name);
    auto* column = new QVBoxLayout(group);
    int i = 0;
    for (const char* caption : captions) {
        options[i] = new QRadioButton(caption, group);
        // Names run "optFreq(0)", "optFreq(1)" and so on, matching the index passed to click.
        options[i]->setObjectName(QString("%1(%2)").arg(optionName).arg(i));
        column->addWidget(options[i]);
        // i is captured by value, so each button reports its own position to the handler.
        connect(options[i], &QRadioButton::clicked, this, [this, click, i] { (this->*click)(i); });
        ++i;
    }
    // A null row leaves placing the group to the caller, as the parameter groups are placed in the
    // grid below.
    if (row) row->addWidget(group);
    return group;
}

void frmSimulate::buildWindow() {
    setWindowTitle("Simulations");
    auto* v = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;

    pnlSimChoice = addOptionGroup(top, "pnlSimChoice", "Select Simulation", "optSimType",
                                  {"Frequency", "Current 1", "Current 2"}, optSimType.data(),
                                  &frmSimulate::optSimType_Click);
    pnlFreqParam = addOptionGroup(nullptr, "pnlFreqParam", "Simulation Frequency", "optFreq",
                                  {"0.0 hz", "0.1 hz", "1.0 hz", "10.0 hz", "50.0 hz"}, optFreq.data(),
                                  &frmSimulate::optFreq_Click);
    pnlCurrentParam = addOptionGroup(nullptr, "pnlCurrentParam", "Simulation Current", "optCurrent",
                                     {"0 mA", "2 mA", "4 mA", "12 mA", "20 mA", "25 mA"}, optCurrent.data(),
                                     &frmSimulate::optCurrent_Click);
    auto* parameters = new QGridLayout;
    // Both parameter groups fill cell (0, 0) and overlap; optSimType_Click keeps just one of them
    // visible.
    parameters->addWidget(pnlFreqParam, 0, 0);
    parameters->addWidget(pnlCurrentParam, 0, 0);
    top->addLayout(parameters);
    v->addLayout(top);

    pnlSimStatus = new QGroupBox(this);
    pnlSimStatus->setObjectName("pnlSimStatus");
    auto* status = new QVBoxLayout(pnlSimStatus);
    lblFreqStatus = new QLabel(pnlSimStatus);
    lblFreqStatus->setObjectName("lblFreqStatus");
    lblCurrent1Status = new QLabel(pnlSimStatus);
    lblCurrent1Status->setObjectName("lblCurrent1Status");
    lblCurrent2Status = new QLabel(pnlSimStatus);
    lblCurrent2Status->setObjectName("lblCurrent2Status");
    for (auto* l : {lblFreqStatus, lblCurrent1Status, lblCurrent2Status}) status->addWidget(l);
    v->addWidget(pnlSimStatus);

    auto* buttons = new QHBoxLayout;
    cmdStart = new QPushButton("Start", this);
    cmdStart->setObjectName("cmdStart");
    cmdStop = new QPushButton("Stop", this);
    cmdStop->setObjectName("cmdStop");
    cmdClose = new QPushButton("Close", this);
    cmdClose->setObjectName("cmdClose");
    for (auto* b : {cmdStart, cmdStop, cmdClose}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    connect(cmdStart, &QPushButton::clicked, this, [this] { cmdStart_Click(); });
    connect(cmdStop, &QPushButton::clicked, this, [this] { cmdStop_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    v->addLayout(buttons);

    pnlMiniHelp = new QLabel(this);
    pnlMiniHelp->setObjectName("pnlMiniHelp");
    pnlMiniHelp->setFrameShape(QFrame::Panel);
    pnlMiniHelp->setFrameShadow(QFrame::Sunken);
    // Two lines high and as wide as the window: a sentence wraps rather than
    // widening the window or being cut.
    pnlMiniHelp->setWordWrap(true);
    // The height is two text lines plus 6 pixels for the sunken frame.
    pnlMiniHelp->setFixedHeight(2 * pnlMiniHelp->fontMetrics().lineSpacing() + 6);
    // Ignored width keeps a long sentence from setting the window's width.
    pnlMiniHelp->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    v->addWidget(pnlMiniHelp);
    // The window takes its layout's size and cannot be resized by hand.
    v->setSizeConstraint(QLayout::SetFixedSize);

    help_ = {{cmdStart, "Start or change the selected simulation"},
             {cmdStop, "Stop the selected simulation"},
             {cmdClose, "Stop all simulations and exit screen"},
             {pnlSimChoice, "Select a simulation for the unit to perform"},
             {pnlFreqParam, "Select a parameter for the selected simulation"},
             {pnlCurrentParam, "Select a parameter for the selected simulation"},
             {pnlSimStatus, "View the simulation status"},
             {this, ""},
             {pnlMiniHelp, ""}};
    for (auto& [object, text] : help_) {
        object->installEventFilter(this);
        // Mouse tracking delivers move events even with no button held, which the help line needs.
        if (auto* w = qobject_cast<QWidget*>(object)) w->setMouseTracking(true);
    }
}

bool frmSimulate::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) {
        QObject* speaker = watched;
        if (watched == this && event->type() == QEvent::MouseMove) {
            // A control passes its mouse moves on to the window: the control
            // under the mouse keeps the word, or its sentence would vanish at once.
            QWidget* under = childAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            while (under && !help_.count(under)) under = under->parentWidget();
            // When no widget with a sentence lies under the mouse, the window's own empty sentence
            // applies and the help line is cleared.
            if (under) speaker = under;
        }
        const auto it = help_.find(speaker);
        if (it != help_.end()) pnlMiniHelp->setText(it->second);
    }
    return QDialog::eventFilter(watched, event);
}

void frmSimulate::Form_Load() {
    CenterOnMainForm(this);
    // Frequency is the first selection, so the current group starts hidden; its room is kept
    // because of the size policy set in addOptionGroup.
    pnlCurrentParam->hide();
    // Code "1" is option index 0, which matches the lastIndex_ values of 0 set next.
    freqCode_ = "1";
    simName_.clear();
    currentCode_ = "1";
    lastIndex_ = {0, 0, 0};
    running_ = {false, false, false};
    for (int sim = 0; sim < 3; ++sim) {
        statusLabel(sim)->setText(kOffCaptions[sim]);
        setTextColour(statusLabel(sim), Qt::black);
    }
    optSimType[kFrequency]->setChecked(true);
    // setChecked does not emit clicked, so the handler is called directly to show the right group
    // and set the codes.
    optSimType_Click(kFrequency);
}

QLabel* frmSimulate::statusLabel(int sim) const {
    return sim == kFrequency ? lblFreqStatus : sim == kCurrent1 ? lblCurrent1Status : lblCurrent2Status;
}

int frmSimulate::selectedSim() const {
    for (int i = 0; i < 3; ++i)
        if (optSimType[i]->isChecked()) return i;
    // Reached only if no type button is checked.
    return kFrequency;
}

void frmSimulate::optSimType_Click(int index) {
    if (index < 0 || index > 2) return;
    optSimType[index]->setChecked(true);
    simName_ = kSimNames[index];
    if (index == kFrequency) {
        pnlFreqParam->show();
        pnlCurrentParam->hide();
        // The parameter last started for this simulation is restored. Current 1 and current 2 keep
        // separate indexes but share currentCode_.
        optFreq[lastIndex_[kFrequency]]->setChecked(true);
        optFreq_Click(lastIndex_[kFrequency]);
    } else {
        pnlCurrentParam->show();
        pnlFreqParam->hide();
        optCurrent[lastIndex_[index]]->setChecked(true);
        optCurrent_Click(lastIndex_[index]);
    }
}

// Index 0 gives "1", so an option never yields "0", which sendSimulation callers use to switch
// off.
void frmSimulate::optFreq_Click(int index) { freqCode_ = fnStr(index + 1); }

void frmSimulate::optCurrent_Click(int index) { currentCode_ = fnStr(index + 1); }

void frmSimulate::lock(bool locked) {
    plat::ui().setBusy(locked);
    setEnabled(!locked);
}

bool frmSimulate::beginCommands(const std::string& devId) {
    lock(true);
    fnResetCommState();
    return fnEstablishComm(devId, true);
}

void frmSimulate::cmdStart_Click() {
    const std::string devId = fnDeviceId();
    // beginCommands locks the window even when it fails, so the failure path must unlock it too.
    if (!beginCommands(devId)) {
        lock(false);
        return;
    }
    const int sim = selectedSim();
    const std::string code = sim == kFrequency ? freqCode_ : currentCode_;
    const bool ok = sendSimulation(devId, sim, code);
    if (ok) {
        // The code is turned back into its option index to build the caption. For example,
        // frequency code "3" gives index 2 and "Frequency simulation running at 1.0 hz".
        const int index = static_cast<int>(fnVal(code)) - 1;
        const QRadioButton* option = sim == kFrequency ? optFreq[index] : optCurrent[index];
        setTextColour(statusLabel(sim), Qt::red);
        // lastIndex_ changes only after a successful send, so a failed start keeps the earlier
        // parameter.
        lastIndex_[sim] = index;
        statusLabel(sim)->setText(toQ(kRunningCaptions[sim]) + option->text());
        running_[sim] = true;
    }
    // The window is unlocked before any error message is shown.
    lock(false);
    if (!ok) MsgBox(std::string("Communication error sending ") + kSimNames[sim], vbExclamation);
}

bool frmSimulate::stopSim(const std::string& devId, int sim) {
    if (!sendSimulation(devId, sim, "0")) return false;
    setTextColour(statusLabel(sim), Qt::black);
    statusLabel(sim)->setText(kOffCaptions[sim]);
    running_[sim] = false;
    return true;
}

void frmSimulate::cmdStop_Click() {
    // When nothing runs, Stop sends nothing and does not contact the instrument.
    if (!running_[0] && !running_[1] && !running_[2]) return;
    const std::string devId = fnDeviceId();
    if (!beginCommands(devId)) {
        lock(false);
        return;
    }
    const int sim = selectedSim();
    bool ok = true;
    // Only the selected simulation is stopped. If it is not running, nothing is sent and no error
    // is shown.
    if (running_[sim]) ok = stopSim(devId, sim);
    lock(false);
    if (!ok) MsgBox(std::string("Communication error trying to stop ") + kSimNames[sim], vbExclamation);
}

bool frmSimulate::stopAllForClose() {
    // With nothing running, the window may close at once.
    if (!running_[0] && !running_[1] && !running_[2]) return true;
    const std::string& nl = gCrLf;
    const std::string closeAnyway = nl + nl + "Close this window anyway ?";
    const std::string devId = fnDeviceId();
    if (!beginCommands(devId)) {
        lock(false);
        // When the instrument cannot be reached, the person decides: Yes closes the window and
        // leaves the simulations as they are.
        return MsgBox("Unable to stop simulations." + closeAnyway, vbYesNo + vbExclamation) == vbYes;
    }
    // Every stop is tried; one that fails leaves its simulation marked running.
    bool allStopped = true;
    for (int sim = 0; sim < 3; ++sim)
        if (running_[sim] && !stopSim(devId, sim)) allStopped = false;
    // After the stop commands there is a 250 ms pause before the window is unlocked.
    fnWaitMs(250);
    lock(false);
    if (allStopped) return true;
    return MsgBox("Communication error trying to stop simulations" + closeAnyway, vbYesNo + vbExclamation) ==
           vbYes;
}

void frmSimulate::cmdClose_Click() { reject(); }

// The Close button, Escape and the close box all come here. If stopAllForClose refuses, the window
// stays open.
void frmSimulate::reject() {
    if (stopAllForClose()) QDialog::reject();
}
