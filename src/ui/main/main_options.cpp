// The option toggles of the Misc page and their Options menu entries. Each
// option is one feature flag; a click flips it, shows the new state in the
// button's caption and the entry's check mark, lets the consistency check adjust
// the setup where the option matters to it, and refreshes pages and menus.
#include "main/frmMain.h"
#include "setup/check_setup.h"
#include "setup/flags.h"
#include "setup/template_file.h"
#include "setup/template_service.h"

namespace {

struct OptionRow {
    frmMain::Option option;
    QPushButton* frmMain::*button;
    QAction* frmMain::*entry;
    FeatureFlag flag;
    const char* captionOn;
    const char* captionOff;
    bool onlyFamilyZR2;   // the click does nothing outside the ZR2 family
    bool runsCheck;       // the setup depends on it, so the check runs
};

const OptionRow kOptions[] = {
    {frmMain::Option::NetworkCard, &frmMain::btnNetworkCard,
     &frmMain::mnuOptionsNetworkEnable, FLAG_NETWORK_CARD, "Network Card Enabled", "Network Card Disabled",
     false, true},
    {frmMain::Option::NX19, &frmMain::btnNX19, &frmMain::mnuOptions_NX19, FLAG_NX19,
     "NX-19 Enabled", "NX-19 Disabled", false, true},
    {frmMain::Option::Stacking, &frmMain::btnStacking,
     &frmMain::mnuOptions_Stacking, FLAG_STACKING, "Stacking Enabled", "Stacking Disabled", false, true},
    {frmMain::Option::PeakDemand, &frmMain::cmdOptions_PeakDemand,
     &frmMain::mnuOptions_PeakDemand, FLAG_PEAK_DEMAND, "Peak Demand Enabled", "Peak Demand Disabled", false,
     true},
    {frmMain::Option::ThreeRelays, &frmMain::cmdOptions_ThreeRelays,
     &frmMain::mnuOptions_ThreeRelays, FLAG_THREE_RELAYS, "Three Relays Enabled", "Three Relays Disabled", true,
     false},
    {frmMain::Option::FourRelays, &frmMain::cmdOptions_FourRelays,
     &frmMain::mnuOptions_FourRelays, FLAG_FOUR_RELAYS, "Four Relays Enabled", "Four Relays Disabled", false,
     false},
};

const OptionRow& optionRow(frmMain::Option option) {
    for (const OptionRow& s : kOptions)
        if (s.option == option) return s;
    return kOptions[0];
}

void showState(frmMain& w, const OptionRow& s, bool on) {
    (w.*s.button)->setText(on ? s.captionOn : s.captionOff);
    (w.*s.entry)->setChecked(on);
}

} // namespace

// A person's click; refused while a load or save runs (the loader itself sets
// the options through its presses, below).
void frmMain::btnNetworkCard_Click() { pressOption(Option::NetworkCard); }
void frmMain::btnNX19_Click() { pressOption(Option::NX19); }
void frmMain::btnStacking_Click() { pressOption(Option::Stacking); }
void frmMain::cmdOptions_PeakDemand_Click() { pressOption(Option::PeakDemand); }
void frmMain::cmdOptions_ThreeRelays_Click() { pressOption(Option::ThreeRelays); }
void frmMain::cmdOptions_FourRelays_Click() { pressOption(Option::FourRelays); }

void frmMain::pressOption(Option option) {
    if (refuseWhileTemplateBusy()) return;
    // The consistency check that follows these options needs a model.
    if (optionRow(option).runsCheck && !needModel()) return;
    toggleOption(option);
}

void frmMain::toggleOption(Option option) {
    const OptionRow& s = optionRow(option);
    if (s.onlyFamilyZR2 && IsFlagClear(FLAG_FAMILY_ZR2)) return;
    SetFlagTo(s.flag, IsFlagSet(s.flag) ? 0 : 1);
    showOptionToggled(option);
}

void frmMain::showOptionToggled(Option option) {
    const OptionRow& s = optionRow(option);
    showState(*this, s, IsFlagSet(s.flag) != 0);
    if (s.runsCheck) runConsistencyCheck();
    RefreshPageControls(tabMain->currentIndex());
    RefreshMenus();
}

void frmMain::ShowOptionStates() {
    for (const OptionRow& s : kOptions) showState(*this, s, IsFlagSet(s.flag) != 0);
}

void frmMain::runConsistencyCheck() { CheckSetupAfterEdit(); }

// The template loader presses the option buttons after setting each flag to
// the opposite of the stored option, so that the click lands on the stored
// state. Its presses run inside the load, past the refusal a person's click
// gets; the press has toggled the flag already, the window shows it.
void frmMain::connectOptionPresses() {
    connect(&templateService(), &TemplateService::optionButtonPressed, this, [this](OptionButton b) {
        switch (b) {
        case OptionButton::NetworkCard: showOptionToggled(Option::NetworkCard); break;
        case OptionButton::Stacking: showOptionToggled(Option::Stacking); break;
        case OptionButton::NX19: showOptionToggled(Option::NX19); break;
        case OptionButton::PeakDemand: showOptionToggled(Option::PeakDemand); break;
        case OptionButton::ThreeRelays: showOptionToggled(Option::ThreeRelays); break;
        }
    });
}
