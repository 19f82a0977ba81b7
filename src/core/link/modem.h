#pragma once
// The modem link: a Hayes modem on the PC's serial port calls the instrument's
// modem before a series of commands, passes the remote password, asks the
// remote modem for access to the instrument's port, keeps the call while it is
// used and hangs up after the idle delay or on request.
//
// The modem task drives the modem with AT commands and reads its numeric
// result codes. Its time-outs, the idle delay and the port access wait are
// counted in ticks of 500 ms by ModemTick, which the main window's timer calls;
// the task only waits (processing events) until a countdown runs out.
#include <QObject>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/answerer.h"

// ---------------------------------------------------------------------------
// Module state. Boolean values are -1 (true) and 0 (false).

enum ModemConnState : int16_t {
    kModemNotConnected = 0,
    kModemConnected = 1,
    kModemPasswordAccepted = 100,  // connected; remote port access still to be requested
};

enum ModemTaskPhase : int16_t {
    kModemPhaseIdle = 0,
    kModemPhaseConnected = 1,
    kModemPhaseAccessGranted = 2,
    kModemPhaseCalling = 3,
};

extern int16_t& gModemAbort;           // stop request for the running task
extern int16_t& gModemTimer;           // the task's countdown, ticks of 500 ms
extern int16_t& gHangupCountdown;      // idle delay countdown; the line is hung up when it runs out
extern int16_t& gPortAccessCountdown;  // remote port access wait, ticks
extern int16_t& gModemConnState;       // ModemConnState
extern int16_t& gModemTaskPhase;       // ModemTaskPhase
extern std::string& gModemRemotePassword;  // taken from the dial string; never shown or traced

// What the task sends. They are the user's settings (fnLoadModemSettings reads
// them at the start of every task); an empty setup or initialisation command
// is sent as "AT".
extern std::string& gModemInitCmd;     // sent on setup (reset)
extern std::string& gModemReinitCmd;   // sent on initialisation (numeric results, no echo)
extern std::string& gModemDialPrefix;  // put before the number
extern std::string& gModemHangupCmd;   // sent to hang up after the escape to command mode
extern int16_t& gModemDialWait;        // seconds to wait for the connection after dialling
extern std::string& gModemAccessWord;  // the remote modem's port access word

// ---------------------------------------------------------------------------
// Operations

// Runs the modem task on the dial string (the address field): 1 connected,
// 100 connected and password accepted, 0 not connected. "+++" runs the hang-up
// part only. The dial string may start with "T" (ask for remote port access
// after the call) and end with "PW" and a password of two or more characters.
int16_t fnModemTask(const std::string& dialString);

// The modem call before a series of commands: 1 when a call was due (modem link,
// address not empty), else 0; the outcome is in gModemConnState.
int16_t fnModemCall();

// Hangs up the modem call (or closes the network connection). A hang-up while
// the idle delay still counts is left to ModemTick.
void fnModemHangup();

// Asks the remote modem for access to the instrument's port: 99 granted, 1 no
// "OK" in the answer, 2 the wait was cut short, 0 a failure shown in the status
// label (showMessage).
int16_t fnRequestRemotePortAccess(bool showMessage);

// One tick of the main window's 500 ms modem timer: counts the countdowns down,
// shows the idle delay, keeps the menus and labels in step with the link,
// posts the hang-up when the idle delay runs out, and notices the far end
// hanging up (the modem's NO CARRIER) while a call is up. Returns false once
// there is nothing left to count or watch: the timer may stop until
// fnModemWake.
bool ModemTick();

// Something for the tick to watch begins (a call, a hang-up, a series of
// commands) or the address changed: the menus and labels are brought in step
// at once, and the main window's timer runs again while there is something to
// count or watch.
void fnModemWake();

// While the modem dials, logs in or hangs up, the port is the modem's: a
// command that would use it is refused with a beep (true).
bool refuseWhileModemBusy();

// Every item exchange over the call restarts the idle delay.
void fnModemNoteActivity();

// Held by the item protocol for the length of one exchange: the idle delay
// starts over, and a hang-up that falls due meanwhile waits for its end.
class ModemExchangeGuard {
public:
    ModemExchangeGuard();
    ~ModemExchangeGuard();
    ModemExchangeGuard(const ModemExchangeGuard&) = delete;
    ModemExchangeGuard& operator=(const ModemExchangeGuard&) = delete;
};

// The menu entries "PC Modem Call" and "PC Modem Hang-up".
void fnModemMenuCall();
void fnModemMenuHangup();

// Before the program ends: hangs up a call that is up. False while a modem task
// still runs (it has been asked to stop); the window closes once this is true.
bool fnModemHangupBeforeExit();

// The password sent to the remote side: every character code raised by one.
// False (and nothing in *out) when a character is already 255.
bool fnModemPasswordTransform(const std::string& password, std::string* out);

// The address as it may be shown: a password part is replaced by "PW****".
std::string fnModemDisplayAddress(const std::string& address);

// Reads the command texts, the dial wait and the access word from the user's
// settings (defaults for missing ones).
void fnLoadModemSettings();

// ---------------------------------------------------------------------------
// What the modem link shows on the main window. The status label lblModemMsg
// is comm::linkStatus().statusTextChanged.

namespace comm {

class ModemLabels : public QObject {
    Q_OBJECT
public:
    // True while a series of instrument commands runs (a hang-up then waits
    // for its end). One answerer, the main window's, which knows every kind
    // of series (load or save, live view, action, transfer); without one:
    // false.
    void setSeriesRunning(QObject* context, std::function<bool()> running) {
        seriesRunning_.set(context, std::move(running));
    }
    bool seriesRunning() const { return seriesRunning_.ask(false); }

    // Every connection and the answerer dropped (the state reset).
    void reset();

signals:
    // Caption of the address label lblModemMsg2.
    void addressTextChanged(const std::string& text);
    // Both status labels shown or hidden.
    void statusLabelsShown(bool visible);
    // mnuPCModemCall and mnuPCModemHangup.
    void callMenuChanged(bool visible, bool enabled);
    void hangupMenuChanged(bool visible, bool enabled);
    // cmdExit with mnuFileExit, and cmdActions_Simulation with mnuActionsServiceSimulation.
    void exitEnabledChanged(bool enabled);
    void simulationEnabledChanged(bool enabled);
    // The timer that calls ModemTick is to run (see fnModemWake).
    void tickWanted();

private:
    plat::Answerer<bool()> seriesRunning_;
};
ModemLabels& modemLabels();

// The state of the two modem menu entries as the link last set it.
struct ModemMenuState {
    bool callVisible = true, callEnabled = false;
    bool hangupVisible = true, hangupEnabled = false;
};
const ModemMenuState& modemMenus();

// True while a modem call or hang-up runs (its task, or the remote port access wait).
bool modemTaskRunning();

} // namespace comm
