#pragma once
// The consistency check: brings the whole setup into agreement with the model
// and with its own selections, records what it corrected, and derives the
// feature flags again. It never asks anything and never writes a file.
#include <cstdint>
#include <string>
#include <vector>

// The items corrected by the last run: four blanks, the item name and a
// carriage return each.
extern std::string& gCheckSummary;

// Each correction of the last run, in its order: the item and what the field
// now holds, as the person knows it (a choice's name, else the value).
struct CheckChange {
    std::string item;
    std::string now;
};
extern std::vector<CheckChange>& gCheckChanges;

// Runs the check on gSetup.
void CheckSetup();

// Runs the check after a person's edit (a dialog's OK, an option toggled) and
// tells them each setting it had to change, and to what: the edit itself is
// theirs, but a setting elsewhere that no longer fits it is not.
void CheckSetupAfterEdit();

// What the check keeps, for the lists that offer these choices: a list offers
// only what the check would leave as it is. Each reads the model, the feature
// flags and the setup as they stand.
bool FlowEquationKept(int equation);
bool RelayFunctionKept(int relay, int function);  // relay 1..4
// The modes (rows of the relay mode list) a relay offers under `function`
// on this model, ascending; none where the function takes no mode.
std::vector<int> RelayModesOffered(int function);
// The mode a relay holds under `function`: `mode` where the function offers
// it or offers no mode at all, else the function's first mode. A function
// with a single mode so decides its mode itself.
int RelayModeFor(int function, int mode);
bool PulseOutputKept(int assignment);
bool CurrentOutputKept(int output, int assignment);  // output 1..2
// Comp 1's RTD, which leaves Comp 2 only "Not Assigned", is kept where the
// check keeps that on Comp 2.
bool CompInputKept(int input, int signal);           // input 1..2
bool FunctionKeyKept(int value);                   // F1, F2 and F3 alike

// While one is alive CheckSetup does nothing. A load holds one while its
// readers run: the option buttons it presses would otherwise check a setup
// read only halfway, and the corrections made then would be missing from the
// summary the load shows.
class CheckSetupDeferral {
public:
    CheckSetupDeferral();
    ~CheckSetupDeferral();
    CheckSetupDeferral(const CheckSetupDeferral&) = delete;
    CheckSetupDeferral& operator=(const CheckSetupDeferral&) = delete;
};

// Working selections of the units editor, one per unit quantity, each an
// index into that quantity's unit list. The check presets them for the
// English and Metric unit systems; it never touches gLengthSel.
extern int16_t& gLengthSel;
extern int16_t& gUnitsSystemSel;
extern int16_t& gTimeBaseSel;
extern int16_t& gHeatFlowSel;
extern int16_t& gHeatTotalSel;
extern int16_t& gMassFlowSel;
extern int16_t& gMassTotalSel;
extern int16_t& gStdVolFlowSel;
extern int16_t& gStdVolTotalSel;
extern int16_t& gVolumeFlowSel;
extern int16_t& gVolTotalSel;
extern int16_t& gBblDefinitionSel;
extern int16_t& gTemperatureSel;
extern int16_t& gPressureSel;
extern int16_t& gDensitySel;
extern int16_t& gSpEnthalpySel;
