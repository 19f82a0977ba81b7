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
    fnModemWake();
    std::optional<BusyCursor> busy(std::in_place);
    if (comm::networkLine()) {
        if (fnNetConnect(gModemPCPhoneNum, nullptr, 2) == 0) {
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

    fnResetCommState();
    gMaxPortResets = 2;
    gReplyTimeout = 2000;
    fnResyncComm();

    std::string reply;
    const int64_t t1 = plat::clock().nowMs();
    const bool ok = fnReadItem(deviceId, "v00,11", reply);
    const int64_t t2 = plat::clock().nowMs();
    gReplyTimeout = static_cast<int32_t>(std::min<int64_t>(5 * (t2 - t1), 2000));

    if (!ok) {
        tell(showMessage, "Device " + deviceId + " not responding");
        return false;
    }
    if (gModelNumber == 2 || gModelNumber == 4) gProtocolVariant = fnReadVersionGeneration(deviceId);
    return true;
}

int16_t fnReadVersionGeneration(const std::string& deviceId) {
    std::string a, b;
    for (const auto& [item, generation] : {std::pair<const char*, int16_t>{"v19,01", 2}, {"m19,01", 1}}) {
        fnReadItem(deviceId, item, a);
        if (fnReadItem(deviceId, item, b) && a == b) return generation;
    }
    const std::string text = "Error reading Software Version Number";
    // A report reading the instrument keeps the line in its own view.
    rpt::reportReadError(text);
    if (gReportShown) AppendReportLine("********" + text);
    return 0;
}
