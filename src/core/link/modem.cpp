#include "link/modem.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <algorithm>

#include "link/link.h"
#include "platform/clock.h"
#include "platform/reset.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "platform/uiport.h"
#include "setup/state.h"

namespace {

// Working defaults: reset, then numeric result codes without echo (the task
// reads the leading number of what comes back), tone dialling, and the hang-up
// command sent after the "+++" escape.
const char* const kDefaultInit = "ATZ";
const char* const kDefaultReinit = "ATE0V0";
const char* const kDefaultDialPrefix = "ATDT";
const char* const kDefaultHangup = "ATH0";
const int kDefaultDialWait = 60;
const char* const kDefaultAccessWord = "vorn";

// The escape to command mode needs this much silence from the PC on both sides of "+++".
constexpr int64_t kGuardMs = 1300;

// While a call is up and no modem task reads the line, the far end hanging up
// shows only as the modem's NO CARRIER result among the bytes taken from the
// line: the word, or with numeric results "3" and CR on a line of its own and
// not followed by LF (an instrument's reply "3" ends in CR LF).
class CarrierWatch {
public:
    void reset() { *this = CarrierWatch{}; }
    void feed(const std::string& bytes, int64_t now) {
        for (char c : bytes) {
            if (candidate_ && c != '\n') lost_ = true;
            candidate_ = false;
            if (c == '\r' && p1_ == '3' && (p2_ == '\r' || p2_ == '\n')) {
                candidate_ = true;
                candidateAt_ = now;
            }
            tail_ += c;
            if (tail_.size() > 16) tail_.erase(0, tail_.size() - 16);
            if (tail_.find("NO CARRIER") != std::string::npos) lost_ = true;
            p2_ = p1_;
            p1_ = c;
        }
    }
    // A numeric result stays undecided until a byte follows it or the line has been quiet a while.
    bool lost(int64_t now) const { return lost_ || (candidate_ && now - candidateAt_ >= 1000); }

private:
    std::string tail_;
    char p1_ = '\n', p2_ = '\n';  // the call starts on a fresh line
    bool candidate_ = false;
    int64_t candidateAt_ = 0;
    bool lost_ = false;
};

struct ModemState {  // the modem's globals, at their start values
    int16_t modemAbort = 0;
    int16_t modemTimer = 0;
    int16_t hangupCountdown = 0;
    int16_t portAccessCountdown = 0;
    int16_t modemConnState = kModemNotConnected;
    int16_t modemTaskPhase = kModemPhaseIdle;
    std::string modemRemotePassword;
    std::string modemInitCmd = kDefaultInit;
    std::string modemReinitCmd = kDefaultReinit;
    std::string modemDialPrefix = kDefaultDialPrefix;
    std::string modemHangupCmd = kDefaultHangup;
    int16_t modemDialWait = kDefaultDialWait;
    std::string modemAccessWord = kDefaultAccessWord;
    comm::ModemMenuState menus;
    int tickTag = 0;
    int busyDepth = 0;             // the call, the hang-up or a modem task runs: the port is theirs
    bool hangupPosted = false;     // a hang-up is queued to run after the current event
    bool hangupPending = false;    // a due hang-up waits for the running series to end
    bool hangupByRequest = false;  // the user asked for it: activity does not cancel it
    int exchanges = 0;             // item exchanges in progress
    CarrierWatch carrier;
};
ModemState state;

comm::ModemMenuState& gMenus = state.menus;
int& gTickTag = state.tickTag;
int& gBusyDepth = state.busyDepth;
bool& gHangupPosted = state.hangupPosted;
bool& gHangupPending = state.hangupPending;
bool& gHangupByRequest = state.hangupByRequest;
int& gExchanges = state.exchanges;
CarrierWatch& gCarrier = state.carrier;

} // namespace

int16_t& gModemAbort = state.modemAbort;
int16_t& gModemTimer = state.modemTimer;
int16_t& gHangupCountdown = state.hangupCountdown;
int16_t& gPortAccessCountdown = state.portAccessCountdown;
int16_t& gModemConnState = state.modemConnState;
int16_t& gModemTaskPhase = state.modemTaskPhase;
std::string& gModemRemotePassword = state.modemRemotePassword;

std::string& gModemInitCmd = state.modemInitCmd;
std::string& gModemReinitCmd = state.modemReinitCmd;
std::string& gModemDialPrefix = state.modemDialPrefix;
std::string& gModemHangupCmd = state.modemHangupCmd;
int16_t& gModemDialWait = state.modemDialWait;
std::string& gModemAccessWord = state.modemAccessWord;

namespace {

void statusText(const std::string& text) {
    emit comm::linkStatus().statusTextChanged(text);
}

void addressText(const std::string& text) {
    emit comm::modemLabels().addressTextChanged(text);
}

void setCallMenu(bool visible, bool enabled) {
    gMenus.callVisible = visible;
    gMenus.callEnabled = enabled;
    emit comm::modemLabels().callMenuChanged(visible, enabled);
}

void setHangupMenu(bool visible, bool enabled) {
    gMenus.hangupVisible = visible;
    gMenus.hangupEnabled = enabled;
    emit comm::modemLabels().hangupMenuChanged(visible, enabled);
}

bool seriesRunning() {
    return gExchanges > 0 || comm::modemLabels().seriesRunning();
}

bool startsWithT(const std::string& s) { return !s.empty() && (s[0] == 'T' || s[0] == 't'); }

// Result codes of the modem after dialling: the text shown and the next state.
struct ResultCode {
    const char* text;
    int next;
};
const ResultCode kResultCodes[] = {
    {"OK <2>", 0},
    {"CONNECT", 7},
    {"RING", 4},
    {"NO CARRIER", 10},
    {"MODEM ERROR - check or reset modem", 10},
    {"CONNECT 1200", 7},
    {"NO DIAL TONE", 10},
    {"BUSY", 10},
    {"NO ANSWER", 10},
    {"CONNECT 600", 7},
    {"CONNECT 2400", 7},
    {"CONNECT 4800", 7},
    {"CONNECT 9600", 7},
    {"CONNECT 7200", 7},
    {"CONNECT 1200", 7},
    {"CONNECT 14400", 7},
    {"CONNECT 19200", 7},
    {"CONNECT 38400", 7},
    {"CONNECT 57600", 7},
    {"CONNECT 115200", 7},
};
const long kResultCodeCount = static_cast<long>(sizeof(kResultCodes) / sizeof(kResultCodes[0]));

// The numeric value of the leading number of a reply (0 when it starts with none).
long leadingNumber(const std::string& reply) {
    const double v = fnVal(reply);
    if (v > 1e9) return 1000000000L;
    if (v < -1e9) return -1000000000L;
    return static_cast<long>(v);
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The serial port failed under the task (closed, or a write refused).
struct PortFailure {
    std::string why;
};

// Why the port is unusable: the line's own error, else why the port could not
// be opened (which device, and what the system said), else the fallback.
std::string portWhy(comm::Transport& line, const char* fallback) {
    if (line.failed()) return line.errorText();
    const std::string openError = fnCommPortError();
    return openError.empty() ? std::string(fallback) : openError;
}

// One run of the modem task: the states of a call and of a hang-up.
class ModemTask {
public:
    int16_t run(const std::string& dialString);

private:
    enum Step { kStay, kNewState, kEnd };

    void send(const std::string& text);
    void waitMs(int64_t ms);
    void escape();
    void hangupCommand();
    // Entry action of the state; kEnd ends the task (result_), kNewState moves on at once.
    Step enter();
    Step judge();
    Step timeout();
    Step otherTimeout();

    comm::Transport& line() { return comm::serialLine(); }

    int state_ = 0;
    int tries_ = 2;
    int verify_ = 0;
    bool online_ = false;  // the modem reported a connection in this run: it is in data mode
    int16_t result_ = 0;
    std::string dial_;
    std::string lastResult_;
    std::string reply_;
    std::string failure_;  // shown beside "Modem task end"
};

void ModemTask::send(const std::string& text) {
    comm::Transport& l = line();
    if (!l.isOpen()) throw PortFailure{portWhy(l, "port not open")};
    if (!l.write(text)) throw PortFailure{portWhy(l, "write failed")};
}

void ModemTask::waitMs(int64_t ms) {
    fnWaitMs(ms);
    if (!line().isOpen()) throw PortFailure{portWhy(line(), "port closed")};
}

// Escape to command mode: the guard time, "+++", the guard time. The modem
// times the silence from the last byte it received, so the first guard counts
// from the last byte that actually left the port, not from when the task began.
void ModemTask::escape() {
    const int64_t start = plat::clock().nowMs();
    while (true) {
        comm::Transport& l = line();
        const int64_t now = plat::clock().nowMs();
        // (A time ahead of the clock is from another clock's run: it does not count.)
        const int64_t sent = l.lastSentMs() <= now ? l.lastSentMs() : start;
        const int64_t quietFrom = l.bytesToWrite() > 0 ? now : std::max(start, sent);
        const int64_t left = quietFrom + kGuardMs - now;
        if (left <= 0) break;
        waitMs(left);
    }
    send("+++");
    waitMs(kGuardMs);
}

void ModemTask::hangupCommand() {
    // While a call is being placed the modem is still in command mode and the
    // escape would only delay the hang-up; once it reported a connection, the
    // escape is what brings it back to command mode.
    if (gModemTaskPhase != kModemPhaseCalling || online_) escape();
    send(gModemHangupCmd + "\r");
    waitMs(3000);
}

ModemTask::Step ModemTask::enter() {
    switch (state_) {
    case 0:
        escape();
        addressText("Modem -- setup");
        statusText("Reset Modem");
        send("\r");
        waitMs(500);
        send((gModemInitCmd.empty() ? std::string("AT") : gModemInitCmd) + "\r");
        waitMs(2000);
        gModemTimer = 24;
        state_ = 1;
        return kNewState;
    case 1:
        statusText("Modem Initilizing");
        addressText("");
        gModemTimer = 24;
        send((gModemReinitCmd.empty() ? std::string("AT") : gModemReinitCmd) + "\r");
        waitMs(2000);
        return kStay;
    case 2: {
        statusText("Modem Dialing " + dial_);
        std::string number = dial_;
        while (!number.empty() && (number.back() < '0' || number.back() > '9')) number.pop_back();
        send(gModemDialPrefix + number + "\r");
        gModemTimer = static_cast<int16_t>(2 * gModemDialWait);
        waitMs(2000);
        return kStay;
    }
    case 4:
        addressText("Waiting for connect" + fnStr(gModemTimer));
        waitMs(500);
        return kStay;
    case 7:
        online_ = true;
        statusText("Modem -- Connected");
        addressText("");
        waitMs(1000);
        if (gModemRemotePassword.empty()) {
            result_ = kModemConnected;
            return kEnd;
        }
        state_ = 70;
        gModemTimer = 24;
        return kNewState;
    case 9:
        if (verify_ < 90)
            verify_ = 92;
        else
            waitMs(1000);
        addressText("Begin hangup");
        if (gModemTaskPhase == kModemPhaseAccessGranted) {
            addressText("Request Remote Modem hangup");
            send("\r***\r");
            waitMs(1000);
        }
        addressText("Modem Request Command mode");
        hangupCommand();
        gModemTimer = 24;
        return kStay;
    case 10:
        if (verify_ < 100)
            verify_ = 102;
        else
            waitMs(1000);
        addressText("Modem -- Hanging up phone");
        statusText("Requesting hang up " + lastResult_);
        waitMs(1000);
        send(gModemHangupCmd + "\r");
        waitMs(2000);
        gModemTimer = 24;
        return kStay;
    case 11:
        statusText("Modem task end");
        // A modem that did not respond stays named until the next call.
        addressText(failure_);
        waitMs(2000);
        gModemTimer = 0;
        result_ = 0;
        return kEnd;
    case 71: {
        statusText("Modem password");
        std::string sent;
        fnModemPasswordTransform(gModemRemotePassword, &sent);
        send(sent + "\r");
        waitMs(2000);
        gModemTimer = 24;
        return kStay;
    }
    default:  // 70: waits for the prompt
        return kStay;
    }
}

ModemTask::Step ModemTask::judge() {
    switch (state_) {
    case 1:
        if (!reply_.empty() && leadingNumber(reply_) == 0) {
            lastResult_ = "OK";
            state_ = 2;
            return kNewState;
        }
        return kStay;
    case 2: {
        const long code = leadingNumber(reply_);
        if (code < 0 || code >= kResultCodeCount) {
            lastResult_ = std::string("UNKNOWN RESULT CODE") + " <" + fnStr(code) + ">";
            state_ = 10;
            return kNewState;
        }
        lastResult_ = kResultCodes[code].text;
        if (code == 0) {
            statusText("Expected non-zero - give-up");
            if (tries_ >= 1) {
                --tries_;
                hangupCommand();
                state_ = 0;
            } else {
                state_ = 11;
            }
            return kNewState;
        }
        state_ = kResultCodes[code].next;
        return kNewState;
    }
    case 9: {
        const long v = leadingNumber(reply_);
        if (contains(reply_, "OK") || v == 0 || v == 3) {
            lastResult_ = "OK";
            state_ = 10;
            return kNewState;
        }
        if (reply_.size() > 3) waitMs(2000);
        return kStay;
    }
    case 10:
        if (contains(reply_, "0")) {
            lastResult_ = "OK";
            state_ = 11;
            return kNewState;
        }
        lastResult_ = "Modem did not verify";
        if (verify_ <= 100) {
            state_ = 11;
            return kNewState;
        }
        --verify_;
        lastResult_ += " Retry";
        return kNewState;
    case 70:
        if (contains(reply_, "password")) {
            state_ = 71;
            return kNewState;
        }
        return kStay;
    case 71:
        if (contains(reply_, "welcome")) {
            statusText("Modem Password accepted");
            waitMs(1000);
            gModemTimer = 0;
            result_ = kModemPasswordAccepted;
            return kEnd;
        }
        return kStay;
    default:  // 4, 7, 11: anything the modem says ends the task once the countdown runs out
        lastResult_ = "Code <W>";
        state_ = 11;
        return kStay;
    }
}

ModemTask::Step ModemTask::otherTimeout() {
    // A call that is up is never left standing: it is hung up instead of ended.
    addressText("End hangup");
    state_ = online_ && (state_ == 7 || state_ == 70) ? 9 : 11;
    return kNewState;
}

ModemTask::Step ModemTask::timeout() {
    if (verify_ == 90 || verify_ == 100) {
        statusText("Modem not responding");
        failure_ = "Modem not responding";
        lastResult_.clear();
        gModemAbort = -1;
        return otherTimeout();
    }
    switch (state_) {
    case 1:
        if (tries_ >= 1) {
            --tries_;
            statusText("Modem no response - Retry");
            hangupCommand();
            state_ = 0;
            return kNewState;
        }
        statusText("Modem not responding");
        failure_ = "Modem not responding";
        gModemAbort = -1;
        return otherTimeout();
    case 9:
        statusText("Modem no verify - Retry");
        --verify_;
        return kNewState;
    case 10:
        if (tries_ >= 1) {
            --tries_;
            statusText("Modem no verify hangup");
            addressText("Trying to hang-up");
            state_ = 9;
        } else {
            statusText("WARNING Check phone line");
            addressText("Could be on");
            state_ = 11;
        }
        return kNewState;
    case 71:
        lastResult_.clear();
        statusText("Modem password fail");
        addressText("Trying to hangup");
        state_ = 9;
        return kNewState;
    default:
        return otherTimeout();
    }
}

int16_t ModemTask::run(const std::string& dialString) {
    gModemAbort = 0;
    state_ = dialString == "+++" ? 9 : 0;
    dial_ = dialString;
    if (state_ == 0) {
        // A password belongs to one dial string only.
        gModemRemotePassword.clear();
        const long p = fnInStr(fnUCase(dial_), "PW");
        if (p > 0) {
            const std::string password = dial_.substr(static_cast<size_t>(p + 1));
            std::string sendable;
            if (password.size() < 2 || !fnModemPasswordTransform(password, &sendable)) {
                statusText("-> Modem password ERROR <-");
                return 0;
            }
            gModemRemotePassword = password;
            dial_ = dial_.substr(0, static_cast<size_t>(p - 1));
        }
        if (startsWithT(dial_)) dial_.erase(0, 1);
    }
    tries_ = 2;
    verify_ = 0;
    online_ = false;
    if (state_ != 9) statusText("");
    gModemTimer = 0;

    try {
        bool keepInput = false;
        while (true) {
            // The remote side may prompt for the password while the connection
            // is announced: what arrived since then is kept for the prompt wait.
            if (!keepInput) line().readAll();
            keepInput = false;
            reply_.clear();
            addressText("Modem -- Start task " + lastResult_);
            if (tries_ < 2) statusText("Retry " + fnStr(2 - tries_) + " of 2");

            Step step = enter();
            if (step == kEnd) return result_;
            if (step == kNewState) {
                keepInput = state_ == 70;
                continue;
            }

            int16_t shown = gModemTimer;
            while (step == kStay) {
                plat::clock().waitFor(1000, [&] {
                    return (gModemAbort && state_ < 9) || line().bytesAvailable() > 0 || gModemTimer < 1 ||
                           (state_ == 2 && gModemTimer < shown - 1) || !line().isOpen();
                });
                if (!line().isOpen()) throw PortFailure{portWhy(line(), "port closed")};
                if (gModemAbort && state_ < 9) {
                    state_ = 9;
                    step = kNewState;
                    break;
                }
                if (line().bytesAvailable() > 0) {
                    reply_ += line().readAll();
                    step = judge();
                    if (step != kStay) break;
                }
                if (gModemTimer < 1) {
                    step = timeout();
                    break;
                }
                if (state_ == 2 && gModemTimer < shown - 1) {
                    statusText("Modem -- Waiting for connect " + fnStr(gModemTimer / 2));
                    shown = gModemTimer;
                }
            }
            if (step == kEnd) return result_;
        }
    } catch (const PortFailure& e) {
        statusText("Port Modem Error " + e.why + " " + fnStr(state_));
        gModemTimer = 0;
        return 0;
    }
}

void postDueHangup();

void startTick() {
    emit comm::modemLabels().tickWanted();
}

void runDueHangup() {
    if (!gHangupByRequest && gHangupCountdown > 0) {
        gHangupPending = false;  // the line was used again: the idle delay starts over
        return;
    }
    if (gBusyDepth > 0 || seriesRunning()) {
        gHangupPending = true;  // ModemTick tries again
        startTick();
        return;
    }
    gHangupPending = false;
    gHangupByRequest = false;
    gHangupCountdown = 0;
    fnModemHangup();
}

// The hang-up waits on the modem while ModemTick counts its time-outs, so it
// must not run inside the tick that finds it due.
void postDueHangup() {
    gHangupPending = true;
    if (gHangupPosted) return;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    gHangupPosted = true;
    QMetaObject::invokeMethod(
        app,
        [] {
            gHangupPosted = false;
            if (gHangupPending) runDueHangup();
        },
        Qt::QueuedConnection);
}

// The port belongs to the modem for the life of the object.
struct ModemBusy {
    ModemBusy() {
        ++gBusyDepth;
        gCarrier.reset();
    }
    ~ModemBusy() {
        --gBusyDepth;
        gCarrier.reset();
    }
    ModemBusy(const ModemBusy&) = delete;
    ModemBusy& operator=(const ModemBusy&) = delete;
};

// The far end hung up: the call is over, and the window says so and offers a new one.
void carrierLost() {
    gModemConnState = kModemNotConnected;
    gModemTaskPhase = kModemPhaseIdle;
    gHangupCountdown = 0;
    gHangupPending = gHangupByRequest = false;
    gCarrier.reset();
    // A series still running has lost the instrument.
    if (seriesRunning()) {
        gCommAbort = -1;
        gCommLost = -1;
    }
    statusText("NO CARRIER");
    addressText("");
    gTickTag = 0;
}

// Sees what anyone takes from the modem's port while a call is up and no modem task reads it.
void watchLine(const std::string& bytes) {
    if (gBusyDepth > 0 || gModemConnState < 1 || fnNetworkSelected()) return;
    gCarrier.feed(bytes, plat::clock().nowMs());
}

// The menus, labels and Exit in step with the link (the tick's refresh).
void refreshControls() {
    const bool haveAddress = !gModemPCPhoneNum.empty();
    if (!haveAddress && gModemConnState > 0 && gBusyDepth == 0) {
        gHangupCountdown = 0;
        postDueHangup();
    }
    if (haveAddress) {
        emit comm::modemLabels().simulationEnabledChanged(false);
        if (gModemConnState < 1) {
            bool hangupEnabled = gMenus.hangupEnabled;
            const bool calling = gModemTaskPhase == kModemPhaseCalling;
            if ((!calling && !gModemAbort) || (calling && gModemAbort)) hangupEnabled = false;
            setCallMenu(gMenus.callVisible, true);
            setHangupMenu(gMenus.hangupVisible, hangupEnabled);
        } else {
            setCallMenu(gMenus.callVisible, false);
            setHangupMenu(gMenus.hangupVisible, true);
        }
    } else {
        setCallMenu(gMenus.callVisible, false);
        setHangupMenu(gMenus.hangupVisible, false);
    }
    emit comm::modemLabels().exitEnabledChanged(!(gModemConnState > 0 || gModemTaskPhase > 0));
    emit comm::modemLabels().statusLabelsShown(haveAddress);
}

// Something the tick must count or watch.
bool watchWanted() {
    return gBusyDepth > 0 || gModemConnState > 0 || gModemTaskPhase > 0 || gModemTimer > 0 ||
           gHangupCountdown > 0 || gPortAccessCountdown > 0 || gHangupPending || gHangupPosted || seriesRunning();
}

const bool registered = plat::registerStateReset([] {
    state = {};
    comm::modemLabels().reset();
});
const bool watching = (comm::serialPort().setOnRead(watchLine), true);

} // namespace

namespace comm {
ModemLabels& modemLabels() {
    // Never destroyed: windows may still disconnect from it while the program ends.
    static auto* labels = new ModemLabels;
    return *labels;
}
void ModemLabels::reset() {
    disconnect();
    seriesRunning_.clear();
}
const ModemMenuState& modemMenus() { return gMenus; }
bool modemTaskRunning() { return gBusyDepth > 0; }
} // namespace comm

void fnLoadModemSettings() {
    gModemInitCmd = plat::userSetting("Modem/InitCommand", kDefaultInit);
    gModemReinitCmd = plat::userSetting("Modem/ReinitCommand", kDefaultReinit);
    gModemDialPrefix = plat::userSetting("Modem/DialPrefix", kDefaultDialPrefix);
    gModemHangupCmd = plat::userSetting("Modem/HangupCommand", kDefaultHangup);
    const double wait = fnVal(plat::userSetting("Modem/DialWait", fnStr(kDefaultDialWait)));
    gModemDialWait = static_cast<int16_t>(std::clamp(wait, 0.0, 16000.0));
    gModemAccessWord = plat::userSetting("Modem/RemoteAccessWord", kDefaultAccessWord);
}

bool fnModemPasswordTransform(const std::string& password, std::string* out) {
    std::string t;
    t.reserve(password.size());
    for (char c : password) {
        const auto code = static_cast<unsigned char>(c);
        if (code >= 255) return false;
        t += static_cast<char>(code + 1);
    }
    if (out) *out = t;
    return true;
}

std::string fnModemDisplayAddress(const std::string& address) {
    const long p = fnInStr(fnUCase(address), "PW");
    if (p <= 0 || address.find('.') != std::string::npos) return address;
    return address.substr(0, static_cast<size_t>(p - 1)) + "PW****";
}

int16_t fnModemTask(const std::string& dialString) {
    fnLoadModemSettings();
    ModemBusy busy;
    ModemTask task;
    return task.run(dialString);
}

int16_t fnModemCall() {
    if (fnNetworkSelected() || gModemPCPhoneNum.empty() || !gRemoteLinkEnabled) return 0;
    ModemBusy busy;
    fnModemWake();
    if (gMenus.callVisible && gModemConnState == kModemNotConnected) {
        setCallMenu(false, gMenus.callEnabled);
        gModemAbort = 0;
        gModemTaskPhase = kModemPhaseCalling;
        setHangupMenu(gMenus.hangupVisible, true);
        gModemConnState = fnModemTask(gModemPCPhoneNum);
        gModemTaskPhase = kModemPhaseIdle;
        gModemAbort = 0;
        setCallMenu(true, gMenus.callEnabled);
    }
    if (gModemConnState > 0) {
        gModemTaskPhase = kModemPhaseConnected;
        bool refused = false;
        if (gModemConnState == kModemPasswordAccepted) {
            if (fnRequestRemotePortAccess(false) == 99) {
                gModemConnState = kModemConnected;
            } else {
                refused = true;
                fnModemHangup();
            }
        }
        // After a refused request a second one would only keep the line busy.
        if (!refused && startsWithT(gModemPCPhoneNum)) {
            if (fnRequestRemotePortAccess(false) == 99)
                gModemTaskPhase = kModemPhaseAccessGranted;
            else
                fnModemHangup();
        }
        if (gModemConnState > 0 && gModemPCHangUpDelay > 0) gHangupCountdown = static_cast<int16_t>(2 * gModemPCHangUpDelay);
    }
    return 1;
}

void fnModemHangup() {
    if (fnNetworkSelected()) {
        fnNetClose();
        return;
    }
    if (gModemConnState > 0 && gHangupCountdown == 0 && gMenus.hangupVisible) {
        ModemBusy busy;
        fnModemWake();
        setHangupMenu(false, gMenus.hangupEnabled);
        gModemConnState = fnModemTask("+++");
        setHangupMenu(true, gMenus.hangupEnabled);
        gModemTaskPhase = kModemPhaseIdle;
    }
}

int16_t fnRequestRemotePortAccess(bool showMessage) {
    ModemBusy busy;
    comm::Transport& line = comm::serialLine();
    statusText("Requesting remote modem port access");
    line.readAll();
    line.write("\r" + gModemAccessWord + "\r");
    gPortAccessCountdown = 30;
    while (gPortAccessCountdown > 1) plat::clock().waitFor(1000, [] { return gPortAccessCountdown <= 1; });
    if (gPortAccessCountdown == 1) {
        if (contains(line.readAll(), "OK")) {
            statusText("OK");
            return 99;
        }
        if (showMessage) {
            statusText("No answer remote modem still trying..");
            return 0;
        }
        return 1;
    }
    if (showMessage) {
        statusText("No response remote modem still trying");
        return 0;
    }
    return 2;
}

bool ModemTick() {
    if (gModemTimer > 0) --gModemTimer;
    if (gModemConnState >= 1 && gHangupCountdown >= 1) {
        addressText("Hangup delay " + fnStr(gHangupCountdown / 2));
        const bool last = gHangupCountdown == 1;
        --gHangupCountdown;
        if (last) postDueHangup();
    } else if (gHangupPending) {
        postDueHangup();
    }
    if (gPortAccessCountdown > 0) --gPortAccessCountdown;

    // With no one else reading the line, what the modem said is taken here.
    if (gModemConnState > 0 && gBusyDepth == 0 && !seriesRunning() && !fnNetworkSelected() &&
        comm::serialLine().bytesAvailable() > 0)
        comm::serialLine().readAll();
    if (gModemConnState > 0 && gBusyDepth == 0 && gCarrier.lost(plat::clock().nowMs())) carrierLost();

    if (gTickTag > 0) {
        --gTickTag;
        // Nothing left to watch: one more tick brings the controls in step, then the tick stops.
        if (!watchWanted()) gTickTag = 0;
        return true;
    }
    gTickTag = 3;
    refreshControls();
    return watchWanted();
}

void fnModemWake() {
    refreshControls();
    gTickTag = 3;
    if (watchWanted()) startTick();
}

bool refuseWhileModemBusy() {
    if (gBusyDepth == 0) return false;
    plat::ui().beep();
    return true;
}

void fnModemNoteActivity() {
    if (gModemConnState >= 1 && gModemPCHangUpDelay > 0 && !gHangupByRequest)
        gHangupCountdown = static_cast<int16_t>(2 * gModemPCHangUpDelay);
}

ModemExchangeGuard::ModemExchangeGuard() {
    ++gExchanges;
    fnModemNoteActivity();
}

ModemExchangeGuard::~ModemExchangeGuard() {
    --gExchanges;
    fnModemNoteActivity();
}

void fnModemMenuCall() {
    if (refuseWhileModemBusy() || seriesRunning()) return;
    fnModemCall();
}

void fnModemMenuHangup() {
    if (gModemTaskPhase == kModemPhaseCalling) {
        gModemAbort = -1;  // the running call goes to its hang-up states
        return;
    }
    gHangupByRequest = true;
    gHangupCountdown = 0;
    runDueHangup();
}

bool fnModemHangupBeforeExit() {
    if (gBusyDepth > 0) {
        gModemAbort = -1;
        return false;
    }
    if (!fnNetworkSelected() && gModemConnState > 0) {
        gHangupCountdown = 0;
        fnModemHangup();
    }
    return true;
}
