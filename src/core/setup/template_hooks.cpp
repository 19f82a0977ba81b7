/*
 * Holds the single TemplateHooks instance, filled on first use with the least behaviour, and the
 * counter behind templateBusy(). BusyScope raises and lowers that counter, so nested loads and
 * saves keep it above zero until the outermost scope ends. The least hooks keep the shown link
 * kind and the PC link settings in this file's own globals. The registered reset restores the
 * hooks and clears those globals and the counter.
 */
#include "setup/template_hooks.h"

#include <cstdlib>

#include "platform/program_end.h"
#include "platform/reset.h"
#include "platform/uiport.h"
#include "setup/flags.h"
#include "setup/template_busy.h"
#include "setup/template_keys.h"

namespace {

int gBusyDepth = 0;
int16_t gShownConnectType = -1;
std::string gPcAddress;
int16_t gPcHangUpDelay = 0;

int16_t kindOfAddress(const std::string& address) {
    if (address.empty()) return 2;
    return address.find('.') != std::string::npos ? 1 : 0;
}

TemplateHooks leastHooks() {
    TemplateHooks h;
    h.pressOptionButton = [](OptionButton b) {
        if (b == OptionButton::ThreeRelays && !IsFlagSet(FLAG_FAMILY_ZR2)) return;
        const int16_t flag = tpl::optionFlag(b);
        // Toggles the flag, setting it to whether it was clear.
        SetFlagTo(flag, IsFlagClear(flag));
    };
    h.setConnectType = [](const std::string& address, int16_t kind) {
        if (kind == 0) kind = kindOfAddress(address);
        // A kind outside 0..2 is remembered as -1, so connectType() reports that no kind is shown.
        gShownConnectType = kind >= 0 && kind <= 2 ? kind : -1;
    };
    h.connectType = [] { return gShownConnectType; };
    h.setLinkLabelText = [](const std::string&) {};
    h.setLinkLabelColour = [](uint32_t) {};
    h.showNetState = [] {};
    h.netConnect = [](const std::string&) { return false; };
    h.netClose = [] {};
    h.applyTemplateCommSettings = [] {};
    h.pcAddress = []() -> std::string& { return gPcAddress; };
    h.pcHangUpDelay = []() -> int16_t& { return gPcHangUpDelay; };
    h.unknownModel = [] { plat::endProgramNow(EXIT_FAILURE); };
    return h;
}

TemplateHooks& hooks() {
    static TemplateHooks h = leastHooks();
    return h;
}

const bool registered = plat::registerStateReset([] {
    resetTemplateHooks();
    gPcAddress.clear();
    gPcHangUpDelay = 0;
    gBusyDepth = 0;
});

} // namespace

TemplateHooks& templateHooks() { return hooks(); }

// Forgets the shown kind as well. The PC address, the hang-up delay and the busy counter are
// cleared only by the registered state reset.
void resetTemplateHooks() {
    hooks() = leastHooks();
    gShownConnectType = -1;
}

bool templateBusy() { return gBusyDepth > 0; }

bool refuseWhileTemplateBusy() {
    if (!templateBusy()) return false;
    plat::ui().beep();
    return true;
}

namespace tpl {
BusyScope::BusyScope() { ++gBusyDepth; }
BusyScope::~BusyScope() { --gBusyDepth; }
} // namespace tpl
