#pragma once
// A Hayes-style modem on an in-process pseudo-terminal, for the modem link's
// tests. The program opens devicePath() as its serial port; the emulator
// answers AT commands (echo, numeric or verbal result codes), dials with a
// chosen outcome, goes on line, leaves data mode on "+++" framed by the guard
// time, hangs up, and loses the line on request. After CONNECT the remote side
// answers: an optional password prompt, the port access word, and then the
// instrument, which the test attaches (attachInstrument).
//
// Time: with a VirtualClock installed, every wait of the program runs in
// virtual time. The clock moves time on only when no bytes are in flight: it
// lets the emulator pull what the program wrote and push its answers into the
// terminal before each step, so the outcome never depends on scheduling.
#include <QObject>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"

class QSocketNotifier;

// A clock for tests: time moves only inside waits, straight to the next timer
// or deadline, after the event queue and every registered pump are quiet.
class VirtualClock : public plat::Clock {
public:
    VirtualClock();  // installs itself
    ~VirtualClock() override;

    int64_t nowMs() override { return now_; }
    bool waitFor(int64_t ms, const std::function<bool()>& done) override;

    // Timers in virtual time; they fire inside waits (and inside advance()).
    int every(int64_t periodMs, std::function<void()> fn);
    int after(int64_t delayMs, std::function<void()> fn);
    void cancel(int id);

    // A pump moves bytes that travel outside the event queue; it returns true
    // when it moved something. Removed with removePump(id).
    int addPump(std::function<bool()> pump);
    void removePump(int id);

    // Lets everything pending happen without moving time.
    void settle();
    // Moves time on by ms outside any wait of the program.
    void advance(int64_t ms);

private:
    struct Timer {
        int id;
        int64_t due;
        int64_t period;  // 0: once
        std::function<void()> fn;
    };
    bool fireNextDue();
    int64_t nextDue() const;

    int64_t now_ = 1000000;
    int nextId_ = 1;
    std::vector<Timer> timers_;
    std::map<int, std::function<bool()>> pumps_;
};

class ModemEmulator {
public:
    enum class Outcome { Connect, Busy, NoCarrier, NoDialtone, NoAnswer };

    // Opens the pseudo-terminal. With a VirtualClock, its pump moves the bytes;
    // otherwise a socket notifier and Qt timers drive the emulator in real time.
    explicit ModemEmulator(VirtualClock* clock = nullptr);
    ~ModemEmulator();
    ModemEmulator(const ModemEmulator&) = delete;
    ModemEmulator& operator=(const ModemEmulator&) = delete;

    // The device the program opens as its serial port.
    const std::string& devicePath() const { return path_; }

    // --- what the modem does
    // Outcome of the next dials (after delayMs); Connect reports connectCode (1 = CONNECT).
    void setDialOutcome(Outcome outcome, int64_t delayMs = 5000, int connectCode = 1);
    // The modem answers nothing at all.
    void setSilent(bool silent) { silent_ = silent; }
    // The remote side: a password it asks for ("" none), and whether the
    // instrument's port is reached only after the access word.
    void setRemotePassword(const std::string& password) { remotePassword_ = password; }
    void setRemoteAccessRequired(bool required) { accessRequired_ = required; }
    // How long after the connection the remote side asks for the password.
    void setRemotePromptDelay(int64_t ms) { promptDelay_ = ms; }
    void setRemoteAccessWord(const std::string& word) { accessWord_ = word; }
    // The remote side says nothing to the access word.
    void setRemoteAccessSilent(bool silent) { accessSilent_ = silent; }
    // The instrument behind the remote modem: toInstrument takes the bytes the
    // remote side passes on; the instrument answers with fromInstrument().
    void attachInstrument(std::function<void(const std::string&)> toInstrument);
    void fromInstrument(const std::string& bytes);
    // The carrier drops (the far end hung up): NO CARRIER, back to command
    // mode. The result comes as the modem is set to give it, or as the word.
    void dropLine(bool asWord = false);

    // --- what happened
    bool online() const { return mode_ == Mode::Online; }
    bool offHook() const { return mode_ == Mode::Online || mode_ == Mode::OnlineCommand || mode_ == Mode::Dialing; }
    bool echo() const { return echo_; }
    bool verbose() const { return verbose_; }
    const std::vector<std::string>& commands() const { return commands_; }  // AT command lines
    const std::vector<std::string>& dialled() const { return dialled_; }
    int hangups() const { return hangups_; }
    int escapes() const { return escapes_; }
    // Dials cut off by a byte that arrived before the connection.
    int dialsCutOff() const { return dialsCutOff_; }
    // Raw bytes the remote side received while a call was up.
    const std::string& remoteReceived() const { return remoteReceived_; }
    // Password attempts as they came over the line (without the CR).
    const std::vector<std::string>& passwordsReceived() const { return passwords_; }
    int accessRequests() const { return accessRequests_; }
    // Every byte the program wrote, in order.
    const std::string& allReceived() const { return allReceived_; }

    // Moves bytes both ways; true when it moved any (the clock's pump).
    bool pump();

private:
    enum class Mode { Command, Dialing, Online, OnlineCommand };
    enum class Remote { Password, AccessWait, Bridged };

    void feed(const std::string& bytes);
    void commandByte(char c);
    void onlineByte(char c);
    void runCommandLine(const std::string& line);
    void result(int code);
    void send(const std::string& bytes);
    void finishDial();
    void abortDial();
    void connectRemote();
    void remoteBytes(const std::string& bytes);
    void remoteLine(const std::string& line);
    void hangUp();
    int schedule(int64_t delayMs, std::function<void()> fn);
    void cancelScheduled(int& id);
    int64_t now() const;
    void writeOut();

    VirtualClock* clock_;
    int master_ = -1;
    int slave_ = -1;
    std::string path_;
    int pumpId_ = 0;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::map<int, std::shared_ptr<bool>> realTimers_;
    int nextRealTimer_ = 1;
    std::shared_ptr<bool> alive_;

    Mode mode_ = Mode::Command;
    bool echo_ = true;
    bool verbose_ = true;
    bool silent_ = false;
    std::string line_;
    std::string out_;
    int64_t lastRx_ = -1000000;
    int plusCount_ = 0;
    int escapeTimer_ = 0;
    int dialTimer_ = 0;
    int promptTimer_ = 0;
    int64_t guardMs_ = 1000;

    Outcome outcome_ = Outcome::Connect;
    int64_t dialDelay_ = 5000;
    int connectCode_ = 1;

    std::string remotePassword_;
    int64_t promptDelay_ = 1500;
    bool accessRequired_ = false;
    std::string accessWord_ = "vorn";
    bool accessSilent_ = false;
    Remote remote_ = Remote::Bridged;
    std::string remoteLine_;
    std::function<void(const std::string&)> toInstrument_;

    std::vector<std::string> commands_;
    std::vector<std::string> dialled_;
    std::vector<std::string> passwords_;
    int hangups_ = 0;
    int escapes_ = 0;
    int dialsCutOff_ = 0;
    int accessRequests_ = 0;
    std::string remoteReceived_;
    std::string allReceived_;
};

// The modem link's test bench: a virtual clock with the main window's 500 ms
// modem tick, an emulator whose device is the program's open serial port, the
// modem link as the selected link, and the status labels recorded.
struct ModemRig {
    ModemRig();
    ~ModemRig();

    // Sets the address field (the dial string) and selects the modem link.
    void setAddress(const std::string& address);
    // Every caption the two status labels showed, in order.
    bool shown(const std::string& text) const;
    bool anyLabelContains(const std::string& part) const;

    VirtualClock clock;
    ModemEmulator modem{&clock};
    std::vector<std::string> msg;   // lblModemMsg
    std::vector<std::string> msg2;  // lblModemMsg2
    std::string settingsFile;
    int tickTimer = 0;
    QObject labels;  // the context of the label recorders
};
