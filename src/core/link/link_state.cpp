// The link-wide state, the status signals and the link's own lines.
#include "link/link.h"
#include "link/link_internal.h"

#include "link/modem.h"
#include "platform/program_end.h"
#include "platform/reset.h"

namespace {
struct LinkState {  // the link's globals, at their start values
    int32_t replyTimeout = 2000;
    int16_t replyStatus = 0;
    int16_t commAbort = 0;
    int16_t userStop = 0;
    int16_t commLost = 0;
    int16_t portResetCount = 0;
    int16_t maxPortResets = 300;
    int16_t readFailed = 0;
    int16_t writeFailed = 0;
    int16_t noAnswer = 0;
    int16_t protocolVariant = 0;
    int16_t viewLogFile = 0;
    int16_t connectType = kConnectSerial;
    comm::Transport* serialOverride = nullptr;
    comm::Transport* networkOverride = nullptr;
    // Closing scopes alive, and a Stop asked under them that waits for their end.
    int closingDepth = 0;
    bool stopWaiting = false;
    // The running series' result is decided: a Stop changes nothing until the next series.
    bool settled = false;
};
LinkState state;
} // namespace

int32_t& gReplyTimeout = state.replyTimeout;
int16_t& gReplyStatus = state.replyStatus;
int16_t& gCommAbort = state.commAbort;
int16_t& gUserStop = state.userStop;
int16_t& gCommLost = state.commLost;
int16_t& gPortResetCount = state.portResetCount;
int16_t& gMaxPortResets = state.maxPortResets;
int16_t& gReadFailed = state.readFailed;
int16_t& gWriteFailed = state.writeFailed;
int16_t& gNoAnswer = state.noAnswer;
int16_t& gProtocolVariant = state.protocolVariant;
int16_t& gViewLogFile = state.viewLogFile;
int16_t& gConnectType = state.connectType;

namespace comm {

LinkStatus& linkStatus() {
    // Never destroyed: windows may still disconnect from it while the program ends.
    static auto* status = new LinkStatus;
    return *status;
}

void LinkStatus::reset() {
    disconnect();
    pcCommWindow_.clear();
}

namespace {
Transport*& gSerialOverride = state.serialOverride;
Transport*& gNetworkOverride = state.networkOverride;
}

SerialTransport& serialPort() {
    static SerialTransport* p = [] {
        auto* port = new SerialTransport;  // lives to the end of the run
        // The port has closed itself after the error: whatever runs now has lost the instrument.
        port->setOnError([](const std::string& why) {
            gCommAbort = -1;
            gCommLost = -1;
            showStatus("Serial port closed after an error: " + why);
        });
        return port;
    }();
    return *p;
}

Transport& serialLine() { return gSerialOverride ? *gSerialOverride : serialPort(); }

void setSerialLine(Transport* line) { gSerialOverride = line; }

TcpTransport& netLine() {
    static TcpTransport* t = [] {
        auto* line = new TcpTransport;  // lives to the end of the run
        // The status label shows the connection as it is, also when the
        // instrument closed it or a run ended with it.
        line->setOnStateChange([] { showStatus(fnNetStateText()); });
        return line;
    }();
    return *t;
}

void setNetworkLine(Transport* line) { gNetworkOverride = line; }

bool networkLine() { return gConnectType == kConnectNetwork; }

Transport& currentLine() {
    if (!networkLine()) return serialLine();
    return gNetworkOverride ? *gNetworkOverride : static_cast<Transport&>(netLine());
}

void showStatus(const std::string& text) {
    emit linkStatus().statusTextChanged(text);
}

} // namespace comm

bool fnLineOpen() { return comm::currentLine().isOpen(); }

void fnResetCommState() {
    gCommAbort = 0;
    gUserStop = 0;
    state.settled = false;
    comm::resetAfterConnect(300);
}

void comm::resetAfterConnect(int16_t maxResets) {
    gCommLost = 0;
    gPortResetCount = 0;
    gReadFailed = 0;
    gWriteFailed = 0;
    gMaxPortResets = maxResets;
}

void comm::requestStop() {
    // A click after the last item must not undo a result the window has reported.
    if (state.settled) return;
    gUserStop = -1;
    if (state.closingDepth > 0)
        state.stopWaiting = true;
    else
        gCommAbort = -1;
    emit linkStatus().stopRequested();
}

void comm::settleSeries() {
    if (state.settled) return;
    state.settled = true;
    emit linkStatus().seriesSettled();
}

comm::ClosingScope::ClosingScope() : abort_(gCommAbort), userStop_(gUserStop), lost_(gCommLost) {
    ++state.closingDepth;
    gCommAbort = 0;
}

comm::ClosingScope::~ClosingScope() {
    if (--state.closingDepth == 0 && state.stopWaiting) {
        state.stopWaiting = false;
        abort_ = userStop_ = -1;
    }
    if (abort_) gCommAbort = abort_;
    if (userStop_) gUserStop = userStop_;
    if (lost_) gCommLost = lost_;
}

namespace {

// Before the program ends, however it ends: every running series of commands
// is told to stop, as Stop tells the live view (nothing more is sent but the
// resynchronisation that cuts off a half-sent command), then the serial port
// and the network connection are freed for the next start.
const bool endStepRegistered = plat::registerEndStep([] {
    comm::requestStop();
    gModemAbort = -1;
    fnCloseViewLog();
    comm::cutOpenCommand();
    comm::setEndLimit(-1);
    comm::serialLine().close();
    fnCloseCommPort();
    comm::netLine().close();
});

const bool registered = plat::registerStateReset([] {
    state = {};
    fnCloseViewLog();
    comm::linkStatus().reset();
});
} // namespace
