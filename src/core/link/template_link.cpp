// Loading a template applies the PC link settings it holds: the link kind,
// the short connect test of a network link, and the serial port settings.
// The setup layer asks for these through its hooks; the link answers them here.
#include "link/template_link.h"

#include "link/link.h"
#include "link/modem.h"
#include "setup/template_hooks.h"

void installLinkTemplateHooks() {
    auto& h = templateHooks();
    h.setConnectType = [](const std::string& address, int16_t kind) {
        fnSetConnectType(address, kind);
        fnModemWake();  // the modem menus follow the loaded address
    };
    h.connectType = [] { return gConnectType; };
    h.netConnect = [](const std::string& address) { return fnNetConnect(address) == 1; };
    h.netClose = [] { fnNetClose(); };
    h.applyTemplateCommSettings = [] { fnApplyTemplateCommSettings(); };
    h.pcAddress = []() -> std::string& { return gModemPCPhoneNum; };
    h.pcHangUpDelay = []() -> int16_t& { return gModemPCHangUpDelay; };
}
