/*
 * Points the program's link at an instrument simulator for a test, over a pseudo-terminal or local
 * TCP, and undoes that setup on destruction.
 */
#include "support/sim_link.h"

#include "link/link.h"
#include "platform/reset.h"
#include "platform/settings.h"
#include "setup/flags.h"
#include "setup/state.h"

SimLink::SimLink(Wire w, int model, int unit) : sim(model, unit), wire(w) {
    plat::resetAllState();
    plat::setSettingsFile(tmp_.filePath("flowsetup.ini").toStdString());
    plat::setUserDataFolder(tmp_.path().toStdString());
    gModelNumber = static_cast<int16_t>(model);
    SetFlagTo(FLAG_FAMILY_ZR1, (model == 1 || model == 3 || model == 5) ? 1 : 0);
    gSetup.gCommDeviceID = std::to_string(unit);
    if (wire == Wire::Serial) {
        devicePath = sim.openPty();
        plat::setSerialDevicePath(1, devicePath);
        gModemPCPhoneNum.clear();
        fnSetConnectType(gModemPCPhoneNum, 0);
        // Ready only if a pseudo-terminal path came back and COM1 opened; an empty path skips the
        // open.
        ready = !devicePath.empty() && fnOpenCommPort(1, "9600,n,8,1");
    } else {
        const uint16_t port = sim.listenTcp();
        address = "127.0.0.1P" + std::to_string(port);
        gModemPCPhoneNum = address;
        fnSetConnectType(gModemPCPhoneNum, 0);
        ready = port != 0;
    }
}

SimLink::~SimLink() {
    // Both the serial port and the network line are closed before the simulator stops.
    fnCloseCommPort();
    comm::netLine().close();
    sim.stop();
    plat::resetAllState();
    plat::setSettingsFile("");
    plat::setUserDataFolder("");
}

bool SimLink::connect() {
    if (wire == Wire::Serial) return ready;
    // A serial link is already open after construction; TCP counts as connected only when
    // fnNetConnect returns 1.
    return ready && fnNetConnect(address, [](const std::string&) {}) == 1;
}

std::string SimLink::dataFolder() const { return tmp_.path().toStdString(); }
