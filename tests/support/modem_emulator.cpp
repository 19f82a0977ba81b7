/*
 * Three test helpers live here, driven by one virtual clock. VirtualClock is a plat::Clock whose
 * time moves only inside waits: each wait first runs Qt events and every registered pump until two
 * passes in a row move nothing, then jumps to the next timer or the deadline. ModemEmulator plays
 * an AT-command modem behind a pseudo-terminal, with command, dialing, online and online-command
 * modes, a timed "+++" escape, and a remote side that may ask for a password or an access word
 * before bytes are bridged to an attached instrument. ModemRig builds a fresh program state around
 * one emulator, opens the program's serial port on the emulator's device path, records every label
 * text, and calls ModemTick every 500 ms of clock time.
 */
#include "modem_emulator.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

#include "link/link.h"

// ---------------------------------------------------------------------------
// VirtualClock

VirtualClock::VirtualClock() { plat::setClock(this); }

// The global clock is cleared only while it is still this one, so a clock installed later is left
// in place.
VirtualClock::~VirtualClock() {
    if (&plat::clock() == this) plat::setClock(nullptr);
}

// The first call comes one period from now; fireNextDue re-arms the timer by adding the period to
// its due time, so after a jump it fires once for each period it missed.
int VirtualClock::every(int64_t periodMs, std::function<void()> fn) {
    const int id = nextId_++;
    timers_.push_back({id, now_ + periodMs, periodMs, std::move(fn)});
    return id;
}

// A period of 0 makes a one-shot, which fireNextDue erases before calling it; a negative delay
// counts as 0.
int VirtualClock::after(int64_t delayMs, std::function<void()> fn) {
    const int id = nextId_++;
    timers_.push_back({id, now_ + std::max<int64_t>(0, delayMs), 0, std::move(fn)});
    return id;
}

void VirtualClock::cancel(int id) {
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [id](const Timer& t) { return t.id == id; }),
                  timers_.end());
}

// A pump returns true when it moved bytes, and settle keeps going for as long as any pump or event
// did.
int VirtualClock::addPump(std::function<bool()> pump) {
    const int id = nextId_++;
    pumps_[id] = std::move(pump);
    return id;
}

void VirtualClock::removePump(int id) { pumps_.erase(id); }

// INT64_MAX when no timer is set, so waitFor's std::min falls straight to the deadline.
int64_t VirtualClock::nextDue() const {
    int64_t due = INT64_MAX;
    for (const auto& t : timers_) due = std::min(due, t.due);
    return due;
}

// The earliest due timer fires, and among equal due times the one added first. fn is copied before
// the erase because the callback may itself add or cancel timers and move the vector.
bool VirtualClock::fireNextDue() {
    auto it = std::min_element(timers_.begin(), timers_.end(),
                               [](const Timer& a, const Timer& b) { return a.due < b.due; });
    if (it == timers_.end() || it->due > now_) return false;
    std::function<void()> fn = it->fn;
    if (it->period > 0)
        it->due += it->period;
    else
        timers_.erase(it);
    fn();
    return true;
}

// Two quiet passes in a row are needed before time may move.
void VirtualClock::settle() {
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    int quiet = 0;
    while (quiet < 2) {
        bool moved = false;
        if (dispatcher) moved = dispatcher->processEvents(QEventLoop::AllEvents);
        // A pump may remove itself (its emulator ended), so walk a copy.
        const auto pumps = pumps_;
        for (const auto& [id, pump] : pumps) moved = pump() || moved;
        quiet = moved ? 0 : quiet + 1;
    }
}

// Example: now 1000, ms 300, a timer due at 1100. Settle, then now becomes 1100 and the timer
// fires; settle again, and unless done() holds, now becomes 1300 and the wait ends. std::max keeps
// time from going backwards when a timer is already overdue.
bool VirtualClock::waitFor(int64_t ms, const std::function<bool()>& done) {
    const int64_t deadline = now_ + std::max<int64_t>(0, ms);
    while (true) {
        settle();
        if (done && done()) return true;
        if (now_ >= deadline) return done ? done() : false;
        now_ = std::max(now_, std::min(deadline, nextDue()));
        while (fireNextDue()) {
        }
    }
}

// Runs the whole span, firing every timer due within it.
void VirtualClock::advance(int64_t ms) { waitFor(ms, nullptr); }

// ---------------------------------------------------------------------------
// ModemEmulator

namespace {

// Codes with no case here answer "CONNECT".
std::string resultText(int code) {
    switch (code) {
    case 0: return "OK";
    case 1: return "CONNECT";
    case 2: return "RING";
    case 3: return "NO CARRIER";
    case 4: return "ERROR";
    case 6: return "NO DIALTONE";
    case 7: return "BUSY";
    case 8: return "NO ANSWER";
    case 10: return "CONNECT 2400";
    case 12: return "CONNECT 9600";
    default: return "CONNECT";
    }
}

// The number of bytes waiting to be read on fd, or 0 when the ioctl fails.
int pendingInput(int fd) {
    int n = 0;
    if (::ioctl(fd, FIONREAD, &n) != 0) return 0;
    return n;
}

// The slave's input queue of the terminal holds a little over 4 KB.
const int kTerminalRoom = 4000;

} // namespace

// If openpty fails the constructor returns at once, path_ stays empty and nothing is wired up. The
// master is made non-blocking so the read loop in pump ends once it is drained. With a clock,
// settle drives pump; without one, a notifier calls it whenever the master is readable.
ModemEmulator::ModemEmulator(VirtualClock* clock) : clock_(clock), alive_(std::make_shared<bool>(true)) {
    char name[256] = {0};
    if (::openpty(&master_, &slave_, name, nullptr, nullptr) != 0) return;
    path_ = name;
    // Raw on both sides: the terminal must neither echo nor translate line ends.
    for (int fd : {master_, slave_}) {
        termios t{};
        if (::tcgetattr(fd, &t) == 0) {
            ::cfmakeraw(&t);
            ::tcsetattr(fd, TCSANOW, &t);
        }
    }
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    if (clock_) {
        pumpId_ = clock_->addPump([this] { return pump(); });
    } else {
        notifier_ = std::make_unique<QSocketNotifier>(master_, QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { pump(); });
    }
}

// alive_ goes false first, so real-time callbacks still queued after destruction do nothing;
// timers on the virtual clock are cancelled because the clock would otherwise call into a dead
// object.
ModemEmulator::~ModemEmulator() {
    *alive_ = false;
    if (clock_) {
        clock_->removePump(pumpId_);
        for (int* id : {&escapeTimer_, &dialTimer_, &promptTimer_}) cancelScheduled(*id);
    }
    notifier_.reset();
    if (master_ >= 0) ::close(master_);
    if (slave_ >= 0) ::close(slave_);
}

// Whatever clock is installed, virtual or real.
int64_t ModemEmulator::now() const { return plat::clock().nowMs(); }

// Virtual-clock ids come from the clock and real-timer ids from nextRealTimer_; cancelScheduled
// tells them apart by clock_. A real timer runs only while its own flag is set (cleared on cancel)
// and the emulator is alive.
int ModemEmulator::schedule(int64_t delayMs, std::function<void()> fn) {
    if (clock_) return clock_->after(delayMs, std::move(fn));
    const int id = nextRealTimer_++;
    auto live = std::make_shared<bool>(true);
    realTimers_[id] = live;
    std::weak_ptr<bool> alive = alive_;
    QTimer::singleShot(static_cast<int>(delayMs), [live, alive, fn] {
        if (*live && !alive.expired() && *alive.lock()) fn();
    });
    return id;
}

// An id of 0 means nothing is scheduled; resetting the caller's field to 0 keeps that true after a
// cancel.
void ModemEmulator::cancelScheduled(int& id) {
    if (id == 0) return;
    if (clock_) {
        clock_->cancel(id);
    } else if (auto it = realTimers_.find(id); it != realTimers_.end()) {
        *it->second = false;
        realTimers_.erase(it);
    }
    id = 0;
}

// Read by the next dial to finish; connectCode also answers a successful "O".
void ModemEmulator::setDialOutcome(Outcome outcome, int64_t delayMs, int connectCode) {
    outcome_ = outcome;
    dialDelay_ = delayMs;
    connectCode_ = connectCode;
}

void ModemEmulator::attachInstrument(std::function<void(const std::string&)> toInstrument) {
    toInstrument_ = std::move(toInstrument);
}

// Instrument bytes reach the program only while online and bridged; at any other time they are
// dropped.
void ModemEmulator::fromInstrument(const std::string& bytes) {
    if (mode_ == Mode::Online && remote_ == Remote::Bridged) send(bytes);
}

// Bytes the program still has queued count as movement, so settle runs the event pass that writes
// them before time moves on.
bool ModemEmulator::pump() {
    if (master_ < 0) return false;
    bool moved = false;
    // Bytes the program queued are written by its port on the next event pass.
    if (comm::serialLine().bytesToWrite() > 0) moved = true;
    // A non-blocking read of the master also takes what the terminal still
    // holds in flight, so everything the program wrote is seen here.
    char buf[4096];
    ssize_t n;
    while ((n = ::read(master_, buf, sizeof buf)) > 0) {
        feed(std::string(buf, static_cast<size_t>(n)));
        moved = true;
    }
    if (!out_.empty()) {
        writeOut();
        moved = true;
    }
    return moved;
}

// With a clock, at most the room left in the slave's input queue is written. Example: 3900 bytes
// already waiting leave room for 100, so 100 of 300 are written and 200 wait for the next pump.
// The spin then waits up to 10 s of real time for those bytes to reach the slave.
void ModemEmulator::writeOut() {
    if (out_.empty() || master_ < 0) return;
    if (!clock_) {
        const ssize_t n = ::write(master_, out_.data(), out_.size());
        if (n > 0) out_.erase(0, static_cast<size_t>(n));
        return;
    }
    const int before = pendingInput(slave_);
    const int room = kTerminalRoom - before;
    if (room <= 0) return;  // the program reads first
    const size_t chunk = std::min(out_.size(), static_cast<size_t>(room));
    const ssize_t n = ::write(master_, out_.data(), chunk);
    if (n <= 0) return;
    out_.erase(0, static_cast<size_t>(n));
    // The terminal moves the bytes to the slave on a kernel worker; wait until
    // they are in its input queue, so the program sees them on its next pass.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (pendingInput(slave_) < before + n && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::microseconds(50));
}

// With a clock the bytes only queue here; the next pump writes them from inside settle.
void ModemEmulator::send(const std::string& bytes) {
    out_ += bytes;
    if (!clock_) writeOut();
}

// Verbose gives CR LF, word, CR LF ("\r\nNO CARRIER\r\n"); otherwise the code and CR ("3\r"). A
// silent modem answers nothing.
void ModemEmulator::result(int code) {
    if (silent_) return;
    send(verbose_ ? "\r\n" + resultText(code) + "\r\n" : std::to_string(code) + "\r");
}

// Every byte is logged, even while silent. Any byte during dialing cuts the dial off with NO
// CARRIER. lastRx_ is set after each byte is handled, so onlineByte measures the gap since the
// byte before.
void ModemEmulator::feed(const std::string& bytes) {
    allReceived_ += bytes;
    if (silent_) return;
    for (char c : bytes) {
        const int64_t t = now();
        switch (mode_) {
        case Mode::Command:
        case Mode::OnlineCommand: commandByte(c); break;
        case Mode::Dialing:
            ++dialsCutOff_;
            abortDial();
            break;
        case Mode::Online: onlineByte(c); break;
        }
        lastRx_ = t;
    }
}

// The echo goes out before the line runs, so it comes ahead of the result. LF is ignored,
// backspace removes one character, and characters past 256 are dropped.
void ModemEmulator::commandByte(char c) {
    if (echo_) send(std::string(1, c));
    if (c == '\r') {
        const std::string line = line_;
        line_.clear();
        runCommandLine(line);
    } else if (c == '\b') {
        if (!line_.empty()) line_.pop_back();
    } else if (c != '\n' && line_.size() < 256) {
        line_ += c;
    }
}

// The first "+" needs guardMs_ of silence before it and the next two must each follow within
// guardMs_; the third arms a check guardMs_ later. Example with a guard of 1000: "+" after 1.2 s
// of quiet, two more 100 ms apart, then 1 s of nothing gives OnlineCommand and OK. Any other byte
// first, or a fourth "+", cancels the check and sends the held pluses on as data.
void ModemEmulator::onlineByte(char c) {
    const int64_t gap = now() - lastRx_;
    const bool startsEscape = plusCount_ == 0 && gap >= guardMs_;
    const bool continuesEscape = plusCount_ > 0 && plusCount_ < 3 && gap < guardMs_;
    if (c == '+' && (startsEscape || continuesEscape)) {
        if (++plusCount_ == 3) {
            escapeTimer_ = schedule(guardMs_, [this] {
                escapeTimer_ = 0;
                if (mode_ != Mode::Online || plusCount_ != 3) return;
                plusCount_ = 0;
                mode_ = Mode::OnlineCommand;
                ++escapes_;
                result(0);
            });
        }
        return;
    }
    if (plusCount_ > 0) {
        cancelScheduled(escapeTimer_);
        const std::string held(static_cast<size_t>(plusCount_), '+');
        plusCount_ = 0;
        remoteBytes(held);
    }
    remoteBytes(std::string(1, c));
}

// Text before "AT" is ignored and matching is case-insensitive; commands_ keeps the original case
// from "AT" on. Letters run in order, and unless one ends the line early, the line closes with OK.
void ModemEmulator::runCommandLine(const std::string& text) {
    std::string upper = text;
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    const size_t at = upper.find("AT");
    if (at == std::string::npos) return;  // no attention: not a command
    commands_.push_back(text.substr(at));
    const std::string cmd = upper.substr(at + 2);
    size_t i = 0;
    // Reads the digits at i, or returns def when none are there and leaves i unchanged.
    auto number = [&](int def) {
        if (i >= cmd.size() || !std::isdigit(static_cast<unsigned char>(cmd[i]))) return def;
        int v = 0;
        while (i < cmd.size() && std::isdigit(static_cast<unsigned char>(cmd[i]))) v = v * 10 + (cmd[i++] - '0');
        return v;
    };
    while (i < cmd.size()) {
        const char c = cmd[i++];
        switch (c) {
        case ' ': break;
        case 'Z':
            echo_ = verbose_ = true;
            guardMs_ = 1000;
            result(0);
            return;
        case '&':
            if (i < cmd.size() && cmd[i++] == 'F') {
                echo_ = verbose_ = true;
                guardMs_ = 1000;
            }
            number(0);
            break;
        case 'E': echo_ = number(0) != 0; break;
        case 'V': verbose_ = number(0) != 0; break;
        case 'Q':
        case 'X':
        case 'L':
        case 'M': number(0); break;
        case 'S': {
            const int reg = number(-1);
            if (i < cmd.size() && cmd[i] == '=') {
                ++i;
                const int v = number(0);
                // S12 counts in units of 20 ms: "ATS12=50" sets a 1000 ms guard. Other registers
                // take the value without effect, and "S?" reports 0 for them.
                if (reg == 12) guardMs_ = v * 20;
            } else if (i < cmd.size() && cmd[i] == '?') {
                ++i;
                send(std::to_string(reg == 12 ? guardMs_ / 20 : 0) + (verbose_ ? "\r\n" : "\r"));
            }
            break;
        }
        case 'H':
            number(0);
            if (mode_ == Mode::OnlineCommand) hangUp();
            break;
        case 'O':
            if (mode_ == Mode::OnlineCommand) {
                mode_ = Mode::Online;
                result(connectCode_);
            } else {
                result(3);
            }
            return;
        // Dialing from online-command mode is an ERROR. Otherwise the rest of the line is the
        // number, a leading T or P removed, and the result waits for the dial timer.
        case 'D': {
            if (mode_ == Mode::OnlineCommand) {
                result(4);
                return;
            }
            std::string number = cmd.substr(i);
            if (!number.empty() && (number[0] == 'T' || number[0] == 'P')) number.erase(0, 1);
            dialled_.push_back(number);
            mode_ = Mode::Dialing;
            dialTimer_ = schedule(dialDelay_, [this] {
                dialTimer_ = 0;
                finishDial();
            });
            return;
        }
        // Any letter not handled above answers ERROR and ends the line.
        default: result(4); return;
        }
    }
    result(0);
}

// A dial already aborted leaves the mode elsewhere and is ignored. On connect, lastRx_ is set so
// the escape guard counts from the connection.
void ModemEmulator::finishDial() {
    if (mode_ != Mode::Dialing) return;
    switch (outcome_) {
    case Outcome::Connect:
        mode_ = Mode::Online;
        lastRx_ = now();
        result(connectCode_);
        connectRemote();
        return;
    case Outcome::Busy: mode_ = Mode::Command; result(7); return;
    case Outcome::NoCarrier: mode_ = Mode::Command; result(3); return;
    case Outcome::NoDialtone: mode_ = Mode::Command; result(6); return;
    case Outcome::NoAnswer: mode_ = Mode::Command; result(8); return;
    }
}

void ModemEmulator::abortDial() {
    cancelScheduled(dialTimer_);
    mode_ = Mode::Command;
    result(3);
}

// With no password the remote side waits for the access word when one is required, and is bridged
// otherwise. The password prompt comes after promptDelay_, and only while still online and
// waiting.
void ModemEmulator::connectRemote() {
    remoteLine_.clear();
    if (remotePassword_.empty()) {
        remote_ = accessRequired_ ? Remote::AccessWait : Remote::Bridged;
        return;
    }
    remote_ = Remote::Password;
    promptTimer_ = schedule(promptDelay_, [this] {
        promptTimer_ = 0;
        if (mode_ == Mode::Online && remote_ == Remote::Password) send("\r\nEnter password: ");
    });
}

// Bridged bytes go to the instrument whole, and are still scanned for lines, so the access word
// and "***" work there too. Once a line hangs up, the rest of the buffer is not parsed.
void ModemEmulator::remoteBytes(const std::string& bytes) {
    remoteReceived_ += bytes;
    if (remote_ == Remote::Bridged && toInstrument_) toInstrument_(bytes);
    for (char c : bytes) {
        if (c == '\r') {
            const std::string line = remoteLine_;
            remoteLine_.clear();
            remoteLine(line);
            if (mode_ != Mode::Online) return;  // the remote side hung up
        } else if (c != '\n' && remoteLine_.size() < 256) {
            remoteLine_ += c;
        }
    }
}

// Each byte is taken one lower before the comparison, so a sent "b" matches a stored "a". An
// access request is counted even when accessSilent_ leaves it unanswered and the side still
// waiting.
void ModemEmulator::remoteLine(const std::string& line) {
    if (line.empty()) return;
    if (remote_ == Remote::Password) {
        passwords_.push_back(line);
        std::string decoded;
        for (char c : line) decoded += static_cast<char>(static_cast<unsigned char>(c) - 1);
        if (decoded == remotePassword_) {
            remote_ = accessRequired_ ? Remote::AccessWait : Remote::Bridged;
            send("\r\nwelcome\r\n");
        } else {
            send("\r\nwrong, try again\r\nEnter password: ");
        }
        return;
    }
    if (line == accessWord_) {
        ++accessRequests_;
        if (accessSilent_) return;
        remote_ = Remote::Bridged;
        send("\r\nOK\r\n");
        return;
    }
    if (line == "***") {
        // The remote modem hangs up on request: the carrier goes.
        mode_ = Mode::Command;
        cancelScheduled(promptTimer_);
        ++hangups_;
        result(3);
    }
}

// No result here: the command line's closing OK answers ATH.
void ModemEmulator::hangUp() {
    mode_ = Mode::Command;
    cancelScheduled(promptTimer_);
    plusCount_ = 0;
    ++hangups_;
}

// During a dial this acts as a dial cut off. In command mode nothing happens. asWord sends the
// verbose form whatever the V setting is; otherwise result(3) follows it.
void ModemEmulator::dropLine(bool asWord) {
    if (mode_ == Mode::Dialing) {
        abortDial();
        return;
    }
    if (mode_ != Mode::Online && mode_ != Mode::OnlineCommand) return;
    mode_ = Mode::Command;
    cancelScheduled(promptTimer_);
    cancelScheduled(escapeTimer_);
    plusCount_ = 0;
    if (asWord && !silent_)
        send("\r\nNO CARRIER\r\n");
    else
        result(3);
}

// ---------------------------------------------------------------------------
// ModemRig

#include <QFile>
#include <QTemporaryDir>

#include "link/modem.h"
#include "platform/reset.h"
#include "platform/settings.h"
#include "setup/state.h"

namespace {
// One temporary folder per process, shared by every rig and removed by QTemporaryDir when the
// process exits.
std::string rigFolder() {
    static QTemporaryDir dir;
    return dir.path().toStdString();
}
} // namespace

// Global state is reset before the settings file is set, so nothing of an earlier test is written
// to it. gRemoteLinkEnabled is set to -1 right after. Each status and address label text is
// appended to msg and msg2, and the serial port is opened on the emulator's device path.
ModemRig::ModemRig() {
    plat::resetAllState();
    settingsFile = rigFolder() + "/settings.ini";
    QFile::remove(QString::fromStdString(settingsFile));
    plat::setSettingsFile(settingsFile);
    gRemoteLinkEnabled = -1;
    QObject::connect(&comm::linkStatus(), &comm::LinkStatus::statusTextChanged, &labels,
                     [this](const std::string& t) { msg.push_back(t); });
    QObject::connect(&comm::modemLabels(), &comm::ModemLabels::addressTextChanged, &labels,
                     [this](const std::string& t) { msg2.push_back(t); });
    comm::SerialFraming framing;
    comm::serialPort().open(modem.devicePath(), framing);
    tickTimer = clock.every(500, [] { ModemTick(); });
}

// The tick timer is cancelled first, so no ModemTick runs against a closed port.
ModemRig::~ModemRig() {
    clock.cancel(tickTimer);
    comm::serialPort().close();
    plat::resetAllState();
    plat::setSettingsFile("");
}

// Stores the number to dial and switches the connection type to modem.
void ModemRig::setAddress(const std::string& address) {
    gModemPCPhoneNum = address;
    gConnectType = kConnectModem;
}

// True when any recorded text, status or address, equals text exactly.
bool ModemRig::shown(const std::string& text) const {
    return std::find(msg.begin(), msg.end(), text) != msg.end() ||
           std::find(msg2.begin(), msg2.end(), text) != msg2.end();
}

// Matches a part of any recorded text instead of the whole.
bool ModemRig::anyLabelContains(const std::string& part) const {
    for (const auto* v : {&msg, &msg2})
        for (const auto& t : *v)
            if (t.find(part) != std::string::npos) return true;
    return false;
}
