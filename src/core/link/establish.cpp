// Establishing communication before a series of item commands.
#include "link/link.h"
#include "link/link_internal.h"
#include "link/modem.h"

#include "platform/clock.h"
#include "platform/uiport.h"
#include "document/showrpt.h"
#include "setup/state.h"

#include <algorithm>
#include <optional>

namespace {

// On the network link every exchange once waited 40 ms before it took what
// came: in the drain, after each of the two echoes and after the reply. Data
// is taken the moment it is there now, but the reply time still counts those
// waits: an instrument behind a serial-to-network converter or a cellular
// router, which now and then answers seconds late, keeps the deadlines it had
// (T 800 ms on a prompt instrument, 1300 ms with the family pause).
constexpr int64_t kNetExchangeWaits = 4 * 40;

// A warning box, or with messages off a text in the status label.
void tell(bool showMessage, const std::string& text) {
    if (showMessage)
        MsgBox(text, vbExclamation);
    else
        comm::showStatus(text);
}

// The pointer is normal again before the window comes up.
void showPcCommWindow(std::optional<BusyCursor>& busy) {
    busy.reset();
    comm::linkStatus().showPcCommWindow();
}

void addressColour(uint32_t colour) {
    emit comm::linkStatus().addressColourChanged(colour);
}

} // namespace

bool fnEstablishComm(const std::string& deviceId, bool showMessage) {
    // Nothing may reach the modem while it dials or hangs up. The commands
    // refuse before they get here; this is the last stop.
    if (refuseWhileModemBusy()) return false;
    // The series' Start cleared the stop; one asked since is the person's
    // answer to this very run, however early it came.
    auto stopped = [] { return gUserStop != 0; };
    if (stopped()) return false;
    fnModemWake();
    std::optional<BusyCursor> busy(std::in_place);
    if (comm::networkLine()) {
        if (comm::netConnectForRun(gModemPCPhoneNum) == 0) {
            if (stopped()) return false;
            addressColour(255);
            tell(showMessage, "Check IP number and network, no connection!");
            showPcCommWindow(busy);
            return false;
        }
        addressColour(0xC00000);
    } else if (!fnCommPortOpen()) {
        tell(showMessage, "Communication port not open!");
        showPcCommWindow(busy);
        return false;
    }
    if (stopped()) return false;

    // What an earlier attempt lost (the link giving up) is forgotten; a Stop
    // is not, and there was none.
    gCommAbort = 0;
    comm::resetAfterConnect(2);
    gReplyTimeout = 2000;
    fnResyncComm();

    std::string reply;
    const int64_t t1 = plat::clock().nowMs();
    const bool ok = fnReadItem(deviceId, "v00,11", reply);
    const int64_t t2 = plat::clock().nowMs();
    const int64_t probe = t2 - t1 + (comm::networkLine() ? kNetExchangeWaits : 0);
    gReplyTimeout = static_cast<int32_t>(std::min<int64_t>(5 * probe, 2000));

    // A Stop in the resynchronisation's pause keeps the probe from going out;
    // one under the probe or the version reads ends the run after them.
    if (!ok) {
        if (!stopped()) tell(showMessage, "Device " + deviceId + " not responding");
        return false;
    }
    if (gModelNumber == 2 || gModelNumber == 4) gProtocolVariant = fnReadVersionGeneration(deviceId);
    return !stopped();
}

int16_t fnReadVersionGeneration(const std::string& deviceId) {
    std::string a, b;
    for (const auto& [item, generation] : {std::pair<const char*, int16_t>{"v19,01", 2}, {"m19,01", 1}}) {
        fnReadItem(deviceId, item, a);
        if (fnReadItem(deviceId, item, b) && a == b) return generation;
    }
    // Reads a Stop cut short say nothing of the instrument.
    if (gUserStop) return 0;
    const std::string text = "Error reading Software Version Number";
    // A report reading the instrument keeps the line in its own view.
    rpt::reportReadError(text);
    if (gReportShown) AppendReportLine("********" + text);
    return 0;
}
