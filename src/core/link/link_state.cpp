// The link-wide state, the status signals and the link's own lines.
#include "link/link.h"
#include "link/link_internal.h"

#include "link/modem.h"
#include "platform/program_end.h"
#include "platform/reset.h"

int32_t gReplyTimeout = 2000;
int16_t gReplyStatus = 0;
int16_t gCommAbort = 0;
int16_t gUserStop = 0;
int16_t gCommLost = 0;
int16_t gPortResetCount = 0;
int16_t gMaxPortResets = 300;
int16_t gReadFailed = 0;
int16_t gWriteFailed = 0;
int16_t gProtocolVariant = 0;
int16_t gViewLogFile = 0;
int16_t gConnectType = kConnectSerial;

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
Transport* gSerialOverride = nullptr;
Transport* gNetworkOverride = nullptr;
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
    gCommLost = 0;
    gPortResetCount = 0;
    gReadFailed = 0;
    gWriteFailed = 0;
    gMaxPortResets = 300;
}

void comm::requestStop() {
    gCommAbort = -1;
    gUserStop = -1;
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
    fnResetCommState();
    gReplyTimeout = 2000;
    gReplyStatus = 0;
    gProtocolVariant = 0;
    fnCloseViewLog();
    gConnectType = kConnectSerial;
    comm::linkStatus().reset();
    comm::setSerialLine(nullptr);
    comm::setNetworkLine(nullptr);
});
} // namespace
