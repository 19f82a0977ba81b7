/*
 * Derives groups of feature flags from setup selection codes, and saves or restores each group
 * around an edit. Each group is a list of flag indices, and its table maps codes to the flags they
 * set. An update clears the group, then sets the flags of every row that holds the code, so an
 * unknown code leaves the group clear. A save copies a group's current values into gSavedFlags,
 * indexed by flag, and a restore writes them back. RecomputeAllFlags runs every update from
 * gSetup, in an order that later groups rely on.
 */
#include "setup/flag_groups.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/reset.h"
#include "platform/text.h"
#include "setup/state.h"

namespace {
// One row of a group's table: the codes that select it and the flags it sets.
struct FlagRow {
    // Several codes can share one row; a code that appears in more than one row would get the
    // flags of all of them.
    std::vector<long> codes;
    std::vector<int16_t> flags;
};
using FlagTable = std::vector<FlagRow>;

// Flags of each group, in the order they are saved.
const std::vector<int16_t> kInstrumentGroup{FLAG_BATCHER, FLAG_RATE_TOTALIZER};
// FLAG_EQN_SPARE is in the group, so it is cleared, saved and restored, but no row of
// kFlowEqnTable ever sets it.
const std::vector<int16_t> kFlowEqnGroup{FLAG_STEAM,           FLAG_MASS,   FLAG_HEAT,   FLAG_NET_HEAT,
                                          FLAG_STEAM_DELTA_HEAT, FLAG_GAS,   FLAG_CORR_VOLUME,
                                          FLAG_LIQUID,           FLAG_LIQUID_DELTA_HEAT, FLAG_EQN_SPARE};
const std::vector<int16_t> kSignalGroup{FLAG_ANALOG_INPUT, FLAG_PULSE_INPUT, FLAG_STACKED_INPUT};
const std::vector<int16_t> kMeterGroup{FLAG_LINEAR_METER, FLAG_SQRLAW_METER, FLAG_SQRT_EXTRACTED,
                                       FLAG_LIN_TABLE, FLAG_UVC_METER};
// FLAG_DENSITY_INPUT is in both compensation groups, so clearing or restoring either group also
// changes the flag 7 the other input set.
const std::vector<int16_t> kComp1Group{FLAG_COMP1_SPECIAL, FLAG_COMP1_TEMPERATURE, FLAG_DENSITY_INPUT};
const std::vector<int16_t> kComp2Group{FLAG_COMP2_UNASSIGNED, FLAG_COMP2_ABS_PRESSURE, FLAG_COMP2_PRESSURE,
                                       FLAG_COMP2_TEMPERATURE2, FLAG_DENSITY_INPUT};
const std::vector<int16_t> kCommGroup{FLAG_RS232_PRINTER, FLAG_RS232_COMPUTER, FLAG_RS232_MODEM};
const std::vector<int16_t> kPrintGroup{FLAG_PRINT_NONE, FLAG_PRINT_TIME_OF_DAY, FLAG_PRINT_INTERVAL};
const std::vector<int16_t> kFluidGroup{FLAG_FLUID_A, FLAG_FLUID_B, FLAG_FLUID_C};

// Example: equation 3 sets steam, mass, steam delta heat and heat; codes 6, 9 and 12 have no row
// and leave the whole group clear.
const FlagTable kFlowEqnTable{
    {{0}, {FLAG_STEAM, FLAG_MASS}},
    {{1}, {FLAG_STEAM, FLAG_MASS, FLAG_HEAT}},
    {{2}, {FLAG_STEAM, FLAG_MASS, FLAG_NET_HEAT, FLAG_HEAT}},
    {{3}, {FLAG_STEAM, FLAG_MASS, FLAG_STEAM_DELTA_HEAT, FLAG_HEAT}},
    {{4}, {FLAG_GAS, FLAG_CORR_VOLUME}},
    {{5}, {FLAG_GAS, FLAG_MASS}},
    {{7}, {FLAG_LIQUID, FLAG_CORR_VOLUME}},
    {{8}, {FLAG_LIQUID, FLAG_MASS}},
    {{10}, {FLAG_LIQUID, FLAG_MASS, FLAG_HEAT}},
    {{11}, {FLAG_LIQUID, FLAG_MASS, FLAG_HEAT, FLAG_LIQUID_DELTA_HEAT}},
    {{13}, {FLAG_LIQUID}},
    {{14}, {FLAG_GAS}},
};

// Codes 9 and 10 set both analog and stacked, so a test of FLAG_ANALOG_INPUT also holds for a
// stacked input.
const FlagTable kSignalTable{
    {{0, 1, 2, 3}, {FLAG_PULSE_INPUT}},
    {{4, 5, 6, 7, 8}, {FLAG_ANALOG_INPUT}},
    {{9, 10}, {FLAG_ANALOG_INPUT, FLAG_STACKED_INPUT}},
};

const FlagTable kMeterTable{
    {{0, 1, 3}, {FLAG_LINEAR_METER}},
    {{2, 4}, {FLAG_SQRLAW_METER}},
    {{5}, {FLAG_SQRLAW_METER, FLAG_SQRT_EXTRACTED}},
    {{6}, {FLAG_LINEAR_METER, FLAG_LIN_TABLE}},
    {{7}, {FLAG_SQRLAW_METER, FLAG_LIN_TABLE}},
    {{8}, {FLAG_SQRLAW_METER, FLAG_SQRT_EXTRACTED, FLAG_LIN_TABLE}},
    {{9}, {FLAG_LINEAR_METER, FLAG_UVC_METER}},
};

// Code 0 of input 1 (flag 2) depends on other flags and is handled apart.
const FlagTable kComp1Table{
    {{1, 2, 3, 4, 21, 22, 23, 30}, {FLAG_COMP1_TEMPERATURE}},
    {{15, 16, 18, 19, 20}, {FLAG_DENSITY_INPUT}},
};

const FlagTable kComp2Table{
    {{5}, {FLAG_COMP2_UNASSIGNED}},
    {{6, 7, 8, 24, 25, 26}, {FLAG_COMP2_PRESSURE}},
    {{9, 10, 27, 28, 29}, {FLAG_COMP2_PRESSURE, FLAG_COMP2_ABS_PRESSURE}},
    {{11, 12, 13, 14, 21, 22, 23}, {FLAG_COMP2_TEMPERATURE2}},
    {{15, 16, 17, 18, 19, 20}, {FLAG_DENSITY_INPUT}},
};

const FlagTable kCommTable{
    {{0}, {FLAG_RS232_PRINTER}},
    {{1}, {FLAG_RS232_MODEM, FLAG_RS232_COMPUTER}},
    {{2}, {FLAG_RS232_COMPUTER}},
};

const FlagTable kPrintTable{
    {{0}, {FLAG_PRINT_NONE}},
    {{1}, {FLAG_PRINT_TIME_OF_DAY}},
    {{2}, {FLAG_PRINT_INTERVAL}},
};

struct FlagGroupState {  // this module's globals, at their start values
    // Saved copies, one per flag index (flag 7 thus has one copy for both inputs).
    std::array<int16_t, kFlagCount> savedFlags{};
};
FlagGroupState state;
// The reset assigns a fresh value to state, which keeps the same object, so this reference stays
// bound. All copies start at 0, so a restore with no earlier save clears the group's flags.
std::array<int16_t, kFlagCount>& gSavedFlags = state.savedFlags;

void saveGroup(const std::vector<int16_t>& group) {
    for (int16_t f : group) gSavedFlags[f] = FlagValue(f);
}
void restoreGroup(const std::vector<int16_t>& group) {
    for (int16_t f : group) SetFlagTo(f, gSavedFlags[f]);
}
void clearGroup(const std::vector<int16_t>& group) {
    for (int16_t f : group) ClearFlag(f);
}
// Scans every row. Nothing here clears flags, so callers clear the group first, and a code absent
// from all rows sets nothing.
void applyTable(const FlagTable& table, long code) {
    for (const FlagRow& row : table)
        if (std::find(row.codes.begin(), row.codes.end(), code) != row.codes.end())
            for (int16_t f : row.flags) SetFlag(f);
}
void updateGroup(const std::vector<int16_t>& group, const FlagTable& table, long code) {
    clearGroup(group);
    applyTable(table, code);
}

const std::vector<int16_t>* compGroup(long input) {
    if (input == 0) return &kComp1Group;
    if (input == 1) return &kComp2Group;
    return nullptr;
}

// Any value outside 16 bits is turned into this, which no table holds.
constexpr long kNoCode = 0x10000;

const bool registered = plat::registerStateReset([] { state = {}; });
} // namespace

long selectionCode(const std::string& storedValue) {
    bool overflow = false;
    // Example: "3" gives 3, while "70000" overflows 16 bits and gives kNoCode, so the group it
    // feeds stays clear.
    const int16_t n = fnCInt(fnVal(storedValue), &overflow);
    return overflow ? kNoCode : n;
}

void SaveInstrumentFlag() { gSavedFlags[FLAG_BATCHER] = FlagValue(FLAG_BATCHER); }
// Only the batcher flag has a saved copy; the rate/totalizer flag is set to the opposite of the
// restored batcher value rather than restored.
void RestoreInstrumentFlags() {
    SetFlagTo(FLAG_BATCHER, gSavedFlags[FLAG_BATCHER]);
    SetFlagTo(FLAG_RATE_TOTALIZER, IsFlagClear(FLAG_BATCHER));
}
void ClearInstrumentFlags() { clearGroup(kInstrumentGroup); }
void UpdateInstrumentFlags(long kind) {
    ClearInstrumentFlags();
    // Kind 1 is a batcher; any other kind, kNoCode included, is a rate/totalizer, so exactly one
    // of the two flags ends up set.
    SetFlagTo(FLAG_BATCHER, kind == 1);
    SetFlagTo(FLAG_RATE_TOTALIZER, kind != 1);
}

void SaveFlowEqnFlags() { saveGroup(kFlowEqnGroup); }
void RestoreFlowEqnFlags() { restoreGroup(kFlowEqnGroup); }
void ClearFlowEqnFlags() { clearGroup(kFlowEqnGroup); }
void UpdateFlowEqnFlags(long equation) { updateGroup(kFlowEqnGroup, kFlowEqnTable, equation); }

void SaveFlag41() { gSavedFlags[FLAG_QUAD_PULSE] = FlagValue(FLAG_QUAD_PULSE); }
void RestoreFlag41() { SetFlagTo(FLAG_QUAD_PULSE, gSavedFlags[FLAG_QUAD_PULSE]); }
// SetFlagTo both sets and clears, so no clear step is needed: types 2 and 3 set flag 41 and any
// other type clears it.
void UpdateFlag41(long pulseInputType) {
    SetFlagTo(FLAG_QUAD_PULSE, pulseInputType == 2 || pulseInputType == 3);
}

void SaveSignalFlags() { saveGroup(kSignalGroup); }
void RestoreSignalFlags() { restoreGroup(kSignalGroup); }
void ClearSignalFlags() { clearGroup(kSignalGroup); }
void UpdateSignalFlags(long signal) { updateGroup(kSignalGroup, kSignalTable, signal); }

void SaveMeterFlags() { saveGroup(kMeterGroup); }
void RestoreMeterFlags() { restoreGroup(kMeterGroup); }
void ClearMeterFlags() { clearGroup(kMeterGroup); }
void UpdateMeterFlags(long flowmeterType) { updateGroup(kMeterGroup, kMeterTable, flowmeterType); }

void SaveCompFlags(long input) {
    if (const auto* g = compGroup(input)) saveGroup(*g);
}
void RestoreCompFlags(long input) {
    if (const auto* g = compGroup(input)) restoreGroup(*g);
}
void ClearCompFlags(long input) {
    if (const auto* g = compGroup(input)) clearGroup(*g);
}
// An input index other than 0 or 1 returns before anything is cleared.
void UpdateCompFlags(long input, long signal) {
    const auto* g = compGroup(input);
    if (!g) return;
    // The code 0 rule below reads FLAG_STEAM, so the flow equation flags must be current before
    // this runs.
    clearGroup(*g);
    if (input == 0) {
        // Flag 21 is never set, so this stays clear in practice; kept so the
        // rule holds should the fluid flags ever be derived.
        if (signal == 0 && IsFlagSet(FLAG_STEAM) && IsFlagSet(FLAG_FLUID_B)) SetFlag(FLAG_COMP1_SPECIAL);
        applyTable(kComp1Table, signal);
    } else {
        applyTable(kComp2Table, signal);
    }
}

void ClearCommFlags() { clearGroup(kCommGroup); }
void UpdateCommFlags(long rs232Usage) { updateGroup(kCommGroup, kCommTable, rs232Usage); }

void SavePrintFlags() { saveGroup(kPrintGroup); }
void RestorePrintFlags() { restoreGroup(kPrintGroup); }
void ClearPrintFlags() { clearGroup(kPrintGroup); }
void UpdatePrintFlags(long printInitiate) { updateGroup(kPrintGroup, kPrintTable, printInitiate); }

void SaveFluidFlags() { saveGroup(kFluidGroup); }
void RestoreFluidFlags() { restoreGroup(kFluidGroup); }

void RecomputeAllFlags() {
    UpdateInstrumentFlags(selectionCode(gSetup.gInstrument));
    // Must run before compensation input 0, whose code 0 rule reads FLAG_STEAM.
    UpdateFlowEqnFlags(selectionCode(gSetup.gFlowEquation));
    UpdateMeterFlags(selectionCode(gSetup.gFlowmeterType));
    UpdateSignalFlags(selectionCode(gSetup.gFlowInputSignal));
    UpdateCompFlags(0, selectionCode(gSetup.gCompInput[0].InputSignal));
    // Input 1 runs after input 0 and clears flag 7, which both groups share, so flag 7 ends up set
    // only when input 1's code is 15..20.
    UpdateCompFlags(1, selectionCode(gSetup.gCompInput[1].InputSignal));
    UpdateCommFlags(selectionCode(gSetup.gCommRS232Usage));
    UpdatePrintFlags(selectionCode(gSetup.gPrintInitiate));
}

// Example: equations 1, 2, 3, 10 and 11 all set FLAG_HEAT and give -1; equation 0 gives 0.
int16_t fnAnyHeatEquation() {
    return IsFlagSet(FLAG_STEAM_DELTA_HEAT) || IsFlagSet(FLAG_EQN_SPARE) || IsFlagSet(FLAG_LIQUID_DELTA_HEAT) ||
                   IsFlagSet(FLAG_HEAT)
               ? -1
               : 0;
}
