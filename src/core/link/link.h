#pragma once
// The instrument link: the item protocol (device id, echo of every character,
// reply words, retries, resynchronisation), the serial port and TCP links that
// carry it, establishing communication, and the communication trace.
//
// The serial port and the socket belong to the link (comm::serialPort(),
// comm::netLine()); windows never touch them. What the link must show on the
// main window (status label, link picture, the PC link window) goes out as
// the signals of comm::linkStatus(), which the windows connect to.
#include <QObject>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/answerer.h"
#include "setup/template_service.h"

#include "link/transport.h"

// ---------------------------------------------------------------------------
// Link-wide state. Boolean values are -1 (true) and 0 (false).

extern int32_t& gReplyTimeout;    // reply time T in ms; deadlines are 2 x (T + 100)
extern int16_t& gReplyStatus;     // ReplyStatus of the last command
extern int16_t& gCommAbort;       // stop all communication
extern int16_t& gUserStop;        // the user pressed Stop
extern int16_t& gCommLost;        // too many port resets: the link is lost
extern int16_t& gPortResetCount;  // port resets since the last good reply
extern int16_t& gMaxPortResets;   // 300 after fnResetCommState, 2 after fnEstablishComm
extern int16_t& gReadFailed;      // a read failed for good since fnResetCommState
extern int16_t& gWriteFailed;     // a modify failed for good since fnResetCommState
extern int16_t& gNoAnswer;        // the last item command got no reply to any attempt, echoed or
                                  // not (a reply word is a reply): the instrument is silent
extern int16_t& gProtocolVariant; // 0 undetermined, 1 m-form items, 2 v-form items

// The PC-side link address gModemPCPhoneNum and gModemPCHangUpDelay travel in
// a template: the setup layer keeps them (setup/template_service.h).

// Non-zero while the view log file is open (see fnOpenViewLog).
extern int16_t& gViewLogFile;

// ReplyStatus values.
enum ReplyStatus : int16_t {
    kReplyNone = -1,          // no valid reply: the exchange failed
    kReplyOk = 0,             // "OK", or any other text (a value)
    kReplyReadOnly = 1,       // "READ ONLY ITEM"
    kReplyNotFound = 2,       // "COMMAND NOT FOUND"
    kReplyInvalid = 3,        // "INVALID COMMAND"
    kReplyInactive = 4,       // "INACTIVE ITEM"
    kReplyBadValue = 5,       // "BAD VALUE"
};

// Link kind (ConnectType): which of the three links is selected.
enum ConnectType : int16_t {
    kConnectModem = 0,
    kConnectNetwork = 1,
    kConnectSerial = 2,
};
// The selected link kind; -1 while none is shown.
extern int16_t& gConnectType;

// ---------------------------------------------------------------------------
// Item protocol

// "d" & the setup's unit address as at least two digits ("d01"; "d00" when not a number).
std::string fnDeviceId();
// Reads one item, up to 3 attempts; reply gets the value ("" on failure and for
// "INACTIVE ITEM"), its bytes as the instrument sent them; a reply holding a
// control character is line noise and fails its attempt. Sets gReplyStatus.
bool fnReadItem(const std::string& deviceId, const std::string& item, std::string& reply);
// Modifies one item (item code immediately followed by the value), up to 3
// attempts; sets gReplyStatus. The value goes out byte for byte, 128..255
// included. An item holding a character outside 32..126, or a value holding a
// control character (below 32, or 127), is refused without sending (False,
// status -1).
bool fnModifyItem(const std::string& deviceId, const std::string& item, const std::string& value);
// One attempt each; used by the two above.
bool fnReadExchange(const std::string& deviceId, const std::string& item, std::string& reply);
bool fnModifyExchange(const std::string& deviceId, const std::string& item, const std::string& value,
                      std::string& reply);
// Sends text on the selected link, then checks its echo (echoMode) or collects
// the reply up to CR (reply mode). False on a wrong echo, and in reply mode when
// no CR came before the deadline. Stop does not cut its waits short: an abort
// takes effect between exchanges, so a command once begun is finished.
bool fnCommWriteRead(const std::string& text, std::string& reply, bool echoMode);
// Puts the instrument's command parser back into a known state and discards
// pending input. Sent also after Stop: it cuts off a half-sent command.
void fnResyncComm();
// Clears the abort, stop, lost and failure flags and the reset count; 300 resets tolerated.
// A series of commands starts with it (its Start), and only there: a Stop
// asked from then on must reach the series, wherever it is waiting, until
// the series' result is decided (comm::settleSeries).
void fnResetCommState();
namespace comm {
// The user's stop, however it is asked for (Stop, closing a window or the
// program, a termination signal): every running series of commands ends at
// its next check, and says the user stopped it. Asked while a ClosingScope
// lives, it takes effect when the scope ends. Announced at once through
// linkStatus().stopRequested(). Once the series is settled it changes
// nothing at all.
void requestStop();
// The running series' result is decided: its last item is done, or it is
// ending (stopped, lost, failed) and only puts the instrument back. From now
// until the next series starts (fnResetCommState) a Stop, however asked,
// changes nothing: a report that says complete stays complete, and one that
// says the instrument stopped answering is not turned into the person's
// cancel. Announced once through linkStatus().seriesSettled(). The end limit
// still bounds the writes that follow.
void settleSeries();
// What a window whose run was stopped shows from the click until the run has
// ended: the command under way is finished first, which on a slow or silent
// instrument takes seconds.
inline constexpr const char* kStoppingText = "Stopping after the command under way ...";
// After a connection is made: the lost and failure flags and the reset count
// cleared, maxResets port resets tolerated from now. Unlike fnResetCommState
// it keeps a Stop asked while connecting (and the link's giving up then).
void resetAfterConnect(int16_t maxResets);
} // namespace comm
// The reply status of a reply word (0 for any other text).
int16_t fnReplyCode(const std::string& word);

// ---------------------------------------------------------------------------
// Establishing communication

// Checks or connects the selected link, resynchronises, probes "v00,11" and
// measures the reply time. With showMessage False no message box is shown: the
// texts go to the status label. A Stop asked since the series began (before
// or during the call) makes it return False without a word, having sent
// nothing after the Stop: the caller reports the stop.
bool fnEstablishComm(const std::string& deviceId, bool showMessage);
// The protocol generation of models 2 and 4: 2 v-form, 1 m-form, 0 unreadable.
int16_t fnReadVersionGeneration(const std::string& deviceId);

// ---------------------------------------------------------------------------
// Serial port

// Opens COM port N (its device path from the program's settings) with the
// settings text ("9600,n,8,1"). False when the port cannot be opened.
bool fnOpenCommPort(int16_t port, const std::string& settings);
// Closes the port when it is open.
void fnCloseCommPort();
// Opens the port with the loaded template's settings (gSetup.gCommPort, BaudRate, Parity codes).
void fnApplyTemplateCommSettings();
// Opens the port with the PC link window's settings; True when open with them afterwards.
bool fnApplyCommSettings(int16_t& port, int32_t baud, const std::string& parity);
// After a failed exchange: discards buffered bytes, counts the reset, reopens a
// stuck port, and abandons the link after too many resets.
void fnResetCommPort();
// True while the serial port is open.
bool fnCommPortOpen();
// Why the last fnOpenCommPort failed: the device and the cause ("" after a success).
std::string fnCommPortError();
// The COM number and settings text of the port as last opened (0 and "" before).
int16_t fnCommPortNumber();
std::string fnCommPortSettings();
// Reply time T for a baud rate (300..19200); -1 for any other rate.
int32_t fnReplyTimeForBaud(int32_t baud);

// ---------------------------------------------------------------------------
// Network link

// Connects to "host" & "P" & port within 10 s; 1 connected, 0 not. Status texts
// go to statusLabel (the main window's status label when none is given).
int16_t fnNetConnect(const std::string& address,
                     const std::function<void(const std::string&)>& statusLabel = nullptr,
                     int16_t mode = 2);
namespace comm {
// fnNetConnect for a run of commands, into the main window's status label: a
// Stop (gUserStop) ends each of its waits at once, and then no connection is
// left (0, the socket closed, no failure text): the run reports the stop.
int16_t netConnectForRun(const std::string& address);
} // namespace comm
// Closes the connection, shows its state text in the status label, waits 300 ms.
void fnNetClose();
// The text of the connection state ("Closed", "Connected", ...).
std::string fnNetStateText();
// Kind 0 derives the kind from the address ("" serial, "." network, else modem);
// 1 or 2 selects that kind; any other kind shows none.
void fnSetConnectType(const std::string& address, int16_t kind);
// True when the network link is selected.
bool fnNetworkSelected();
// True while the selected line (serial port or connection) is open.
bool fnLineOpen();

// ---------------------------------------------------------------------------
// Trace

// Writes a trace line to the report window (while it takes lines) and to the view log (while open).
void fnCommTrace(const std::string& line);
// Opens the view log "Rqv_View.Log" in the per-user data folder (emptied, mode
// 0600). When it cannot be opened, one notice goes to the status label and the
// log stays off. Returns gViewLogFile.
int16_t fnOpenViewLog();
void fnCloseViewLog();
// The view log's path.
std::string fnViewLogPath();
// True for an item that carries an access code; its value is never traced in the clear.
bool fnIsSecretItem(const std::string& item);

// ---------------------------------------------------------------------------
// What the link shows on the main window. The link emits; the main window
// connects with itself as the context, so a closed window hears nothing.

namespace comm {

class LinkStatus : public QObject {
    Q_OBJECT
public:
    // Shows the PC link window modally; true when the person accepted it
    // with OK. One answerer, registered by the window that can open it;
    // without one nothing is shown and the answer is false.
    void setPcCommWindow(QObject* context, std::function<bool()> show) { pcCommWindow_.set(context, std::move(show)); }
    bool showPcCommWindow() const { return pcCommWindow_.ask(false); }

    // Every connection and the answerer dropped (the state reset).
    void reset();

signals:
    // Caption of the main window's status label lblModemMsg.
    void statusTextChanged(const std::string& text);
    // Text colour of the address label lblModemMsg2 (0xC00000 dark blue, 255 red).
    void addressColourChanged(uint32_t colour);
    // The picture of the selected link kind (0..2) or none (-1) is to show.
    void connectTypeShown(int16_t kind);
    // requestStop() was called. A window whose run is going says at once
    // that it is stopping (kStoppingText) and keeps its Stop disabled until
    // the run has ended, when the run's closing report takes the place of
    // that text.
    void stopRequested();
    // settleSeries() was called: the running series' result stands. A window
    // whose run is going turns Stop off at once.
    void seriesSettled();

private:
    plat::Answerer<bool()> pcCommWindow_;
};
LinkStatus& linkStatus();

// The link's own lines. serialLine() is the serial port, and the network
// link talks through the socket, unless a test put another transport in
// their place.
SerialTransport& serialPort();
Transport& serialLine();
void setSerialLine(Transport* line);   // nullptr: the serial port again
TcpTransport& netLine();
void setNetworkLine(Transport* line);  // nullptr: the socket again

// True while a command begun on the line was neither finished nor cut off
// by a resynchronisation; the next exchange resynchronises first.
bool commandOpen();
// Before the program ends: a half-sent command is cut off (the
// resynchronisation written and flushed, nothing waited for).
void cutOpenCommand();

// A point on the clock beyond which the link waits for nothing: every wait
// ends there and no further attempt starts (-1: no limit). For the bounded
// closing writes when the program is told to end.
void setEndLimit(int64_t atMs);
bool pastEndLimit();

// The one way commands pass a Stop: the writes that put the instrument back
// however a series ended. While an object lives, the abort flag is lifted and
// a Stop asked meanwhile (pressed again, a close request, a termination
// signal) waits for the scope's end, so commands get their full attempts; the
// link giving up and the end limit still end them. Afterwards the flags say
// what they said before, and whatever was asked or lost meanwhile.
class ClosingScope {
public:
    ClosingScope();
    ~ClosingScope();
    ClosingScope(const ClosingScope&) = delete;
    ClosingScope& operator=(const ClosingScope&) = delete;

    // The series was stopped (or had lost the link) when the scope began.
    bool stopped() const { return abort_ != 0; }

private:
    int16_t abort_, userStop_, lost_;
};

} // namespace comm
