/*
 * Keeps the PC link settings a template carries and the load's busy depth in one namespace-scope
 * struct, reached from outside through reference globals. A registered state reset clears that
 * struct and drops every connection and answerer of the service singleton. The service turns
 * loader requests into flag changes and signals. It falls back to ending the program when no one
 * listens for an unknown model. BusyScope raises and lowers the busy depth that
 * refuseWhileTemplateBusy checks before a save starts.
 */
#include "setup/template_service.h"

#include <QMetaMethod>
#include <cstdlib>

#include "platform/program_end.h"
#include "platform/reset.h"
#include "platform/uiport.h"
#include "setup/flags.h"
#include "setup/template_busy.h"
#include "setup/template_keys.h"

namespace {
struct TemplateLinkState {  // the PC link settings a template carries, and the load's busy depth
    std::string modemPCPhoneNum;
    int16_t modemPCHangUpDelay = 0;
    int busyDepth = 0;
};
TemplateLinkState state;
int& gBusyDepth = state.busyDepth;
} // namespace

// These references are bound to fields of the one state object, so the reset's `state = {}` clears
// them too and they never dangle.
std::string& gModemPCPhoneNum = state.modemPCPhoneNum;
int16_t& gModemPCHangUpDelay = state.modemPCHangUpDelay;

namespace {

// Link kind from the address alone: an empty address gives 2 (serial cable), one holding a dot
// gives 1 (network), and any other gives 0 (modem dial string).
int16_t kindOfAddress(const std::string& address) {
    if (address.empty()) return 2;
    return address.find('.') != std::string::npos ? 1 : 0;
}

// On each state reset, clears the link settings and busy depth, then the service's connections,
// answerers and remembered kind.
const bool registered = plat::registerStateReset([] {
    state = {};
    templateService().reset();
});

} // namespace

TemplateService& templateService() {
    // Never destroyed: windows may still disconnect from it while the program ends.
    static auto* service = new TemplateService;
    return *service;
}

void TemplateService::pressOptionButton(OptionButton button) {
    if (button == OptionButton::ThreeRelays && !IsFlagSet(FLAG_FAMILY_ZR2)) return;
    const int16_t flag = tpl::optionFlag(button);
    // Toggles the flag: it is set when it was clear and cleared when it was set.
    SetFlagTo(flag, IsFlagClear(flag));
    emit optionButtonPressed(button);
}

void TemplateService::setConnectType(const std::string& address, int16_t kind) {
    // Kind 0 with "" remembers 2, kind 2 stays 2, and kind 5 remembers -1; the signal still
    // carries the kind as passed, not the one remembered.
    const int16_t shown = kind == 0 ? kindOfAddress(address) : kind == 1 || kind == 2 ? kind : -1;
    connectType_ = shown;
    emit connectTypeSelected(address, kind);
}

void TemplateService::unknownModel() {
    if (isSignalConnected(QMetaMethod::fromSignal(&TemplateService::unknownModelMet)))
        emit unknownModelMet();
    else
        plat::endProgramNow(EXIT_FAILURE);
}

void TemplateService::reset() {
    disconnect();
    netConnect_.clear();
    fileDialog_.clear();
    selectTemplateWindow_.clear();
    saveAs_.clear();
    flowInputListSel_.clear();
    connectType_ = -1;
}

// Scopes nest, so a save started inside a load still sees the template busy until the outermost
// scope ends.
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
