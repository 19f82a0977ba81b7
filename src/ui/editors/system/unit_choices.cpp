/*
 * Holds the quantities the units editor lists, the rules that hide whole quantities or single unit
 * options by the feature flags, and an English or metric preset for all selections. Each quantity
 * row ties a caption and a choice list to a global selection and to the matching SetupRecord
 * member. The hide functions read the flags and the current selections on every call.
 * applyUnitPreset writes the global selections directly, taking the preset column that presetFluid
 * picks.
 */
#include "editors/system/unit_choices.h"

#include "setup/check_setup.h"
#include "setup/flag_groups.h"
#include "setup/flags.h"
#include "setup/state.h"

namespace {

// The position in this array is the quantity row number that kOptionHides and kQuantityRules use.
// Rows 5 and 6 are the standard volumes, 7 and 8 the volumes, and 9 the Bbl definition.
const std::array<UnitQuantity, kUnitQuantityCount> kQuantities = {{
    {"TimeBase", gTimeBaseUnits, 4, false, &gTimeBaseSel, &SetupRecord::gUnitsTimeBase},
    {"Heat Flow", gHeatFlowUnits, 6, false, &gHeatFlowSel, &SetupRecord::gUnitsHeatFlow},
    {"Heat Total", gHeatTotalUnits, 6, false, &gHeatTotalSel, &SetupRecord::gUnitsHeatTotal},
    {"Mass Flow", gMassUnits, 6, true, &gMassFlowSel, &SetupRecord::gUnitsMassFlow},
    {"Mass Total", gMassUnits, 6, false, &gMassTotalSel, &SetupRecord::gUnitsMassTotal},
    {"Volume Flow", gStdVolUnits, 11, true, &gStdVolFlowSel, &SetupRecord::gUnitsStdVolFlow},
    {"Volume Total", gStdVolUnits, 11, false, &gStdVolTotalSel, &SetupRecord::gUnitsStdVolTotal},
    {"Volume Flow", gVolumeUnits, 9, true, &gVolumeFlowSel, &SetupRecord::gUnitsVolumeFlow},
    {"Volume total", gVolumeUnits, 9, false, &gVolTotalSel, &SetupRecord::gUnitsVolTotal},
    {"Bbl Definition", gBblDefinitions, 6, false, &gBblDefinitionSel, &SetupRecord::gUnitsBblDefinition},
    {"Temperature", gTemperatureUnits, 4, false, &gTemperatureSel, &SetupRecord::gUnitsTemperature},
    {"Pressure", gPressureUnits, 8, false, &gPressureSel, &SetupRecord::gUnitsPressure},
    {"Density", gDensityUnits, 4, false, &gDensitySel, &SetupRecord::gUnitsDensity},
    {"Spec. Enthalpy", gEnthalpyUnits, 4, false, &gSpEnthalpySel, &SetupRecord::gUnitsSpEnthalpy},
    {"Length", gLengthUnits, 2, false, &gLengthSel, &SetupRecord::gUnitsLength},
}};

// Units a fluid cannot have: liquid measures without a liquid, the gas
// standard volumes without a gas, m3 of corrected steam flow.
struct OptionHide {
    int quantity;
    int16_t flag;
    // When true, the rows hide while the flag is set. When false, they hide while it is clear.
    bool hideWhenSet;
    std::vector<int> rows;
};
// Several entries may name one quantity, and their rows are appended in table order. For example,
// quantity 5 with none of liquid, steam or gas set hides 0, 1, 5, 10, 7, 8 and 9.
const OptionHide kOptionHides[] = {
    {5, FLAG_LIQUID, false, {0, 1, 5, 10}},
    {5, FLAG_STEAM, true, {6}},
    {5, FLAG_GAS, false, {7, 8, 9}},
    {6, FLAG_LIQUID, false, {0, 1, 5, 10}},
    {6, FLAG_GAS, false, {7, 8, 9}},
    {7, FLAG_LIQUID, false, {0, 1, 8}},
    {8, FLAG_LIQUID, false, {0, 1, 8}},
};

bool anyVolumeInBbl() {
    // True when any of the four volume selections is at index 0. Only when none is does this,
    // alone, hide the Bbl definition row.
    return gStdVolFlowSel == 0 || gStdVolTotalSel == 0 || gVolumeFlowSel == 0 || gVolTotalSel == 0;
}

// Quantities the equation and inputs do not compute. Rows 0, 7 and 8 always show.
struct QuantityRule {
    int row;
    bool (*hidden)();
    bool reshown;
};
const QuantityRule kQuantityRules[] = {
    {1, [] { return !fnAnyHeatEquation(); }, false},
    {2, [] { return !fnAnyHeatEquation(); }, false},
    {3, [] { return !IsFlagOn(FLAG_MASS); }, false},
    {4, [] { return !IsFlagOn(FLAG_MASS); }, false},
    {5, [] { return !IsFlagOn(FLAG_CORR_VOLUME) && !(IsFlagOn(FLAG_SQRLAW_METER) && IsFlagOn(FLAG_GAS)); }, false},
    {6, [] { return !IsFlagOn(FLAG_CORR_VOLUME); }, false},
    {kBblDefinitionRow, [] { return !IsFlagOn(FLAG_LIQUID) || !anyVolumeInBbl(); }, true},
    {10, [] { return !IsFlagOn(FLAG_STEAM) && !IsFlagOn(FLAG_COMP1_TEMPERATURE); }, false},
    {11, [] { return !IsFlagOn(FLAG_COMP2_PRESSURE) && !IsFlagOn(FLAG_STEAM) && !IsFlagOn(FLAG_SQRLAW_METER); }, false},
    {12,
     [] { return !IsFlagOn(FLAG_MASS) && !IsFlagOn(FLAG_SQRLAW_METER) && !IsFlagOn(FLAG_UVC_METER) && !IsFlagOn(FLAG_DENSITY_INPUT); },
     false},
    {13, [] { return !(IsFlagOn(FLAG_STEAM) && IsFlagOn(FLAG_HEAT)); }, false},
    {14, [] { return !(IsFlagOn(FLAG_SQRLAW_METER) && IsFlagOn(FLAG_LIN_TABLE)); }, false},
};

// A row with no rule is never hidden and never reshown. That is how rows 0, 7 and 8 always show.
const QuantityRule* ruleFor(int row) {
    for (const auto& r : kQuantityRules)
        if (r.row == row) return &r;
    return nullptr;
}

// The unit sets, by fluid (liquid, gas, other); -1 keeps the choice.
struct PresetRow {
    int16_t* selection;
    std::array<int16_t, 3> english;
    std::array<int16_t, 3> metric;
};
// A -1 leaves that selection as it was. Here that happens only for the standard volumes of a fluid
// that is neither liquid nor gas. For example, metric on a gas sets gStdVolFlowSel to 8 and
// gDensitySel to 1.
const PresetRow kPresets[] = {
    {&gTimeBaseSel, {2, 2, 2}, {2, 2, 2}},
    {&gLengthSel, {1, 1, 1}, {0, 0, 0}},
    {&gHeatFlowSel, {0, 0, 0}, {2, 2, 2}},
    {&gHeatTotalSel, {0, 0, 0}, {2, 2, 2}},
    {&gMassFlowSel, {0, 0, 0}, {1, 1, 1}},
    {&gMassTotalSel, {0, 0, 0}, {1, 1, 1}},
    {&gTemperatureSel, {1, 1, 1}, {0, 0, 0}},
    {&gPressureSel, {3, 3, 3}, {0, 0, 0}},
    {&gSpEnthalpySel, {0, 0, 0}, {2, 2, 2}},
    {&gBblDefinitionSel, {0, 0, 0}, {0, 0, 0}},
    {&gDensitySel, {2, 3, 3}, {0, 1, 1}},
    {&gStdVolFlowSel, {1, 7, -1}, {4, 8, -1}},
    {&gStdVolTotalSel, {1, 7, -1}, {4, 8, -1}},
    {&gVolumeFlowSel, {1, 5, 5}, {4, 6, 6}},
    {&gVolTotalSel, {1, 5, 5}, {4, 6, 6}},
};

} // namespace

const std::array<UnitQuantity, kUnitQuantityCount>& unitQuantities() { return kQuantities; }

std::vector<int> hiddenUnitOptions(int row) {
    std::vector<int> rows;
    for (const auto& h : kOptionHides)
        if (h.quantity == row && IsFlagOn(h.flag) == h.hideWhenSet) rows.insert(rows.end(), h.rows.begin(), h.rows.end());
    return rows;
}

bool unitQuantityHidden(int row) {
    const QuantityRule* r = ruleFor(row);
    return r && r->hidden();
}

bool unitQuantityReshown(int row) {
    const QuantityRule* r = ruleFor(row);
    return r && r->reshown;
}

PresetFluid presetFluid() {
    // Liquid is tested first, so when both the liquid and gas flags are on, the liquid column is
    // used.
    if (IsFlagOn(FLAG_LIQUID)) return PresetFluid::Liquid;
    if (IsFlagOn(FLAG_GAS)) return PresetFluid::Gas;
    return PresetFluid::Other;
}

void applyUnitPreset(int system) {
    // System 1 takes the English column and 2 the metric one. Any other value changes no
    // selection.
    if (system != 1 && system != 2) return;
    // The cast uses the enum's value as the column index into kPresets, whose columns run liquid,
    // gas, other.
    const auto fluid = static_cast<std::size_t>(presetFluid());
    for (const auto& p : kPresets) {
        const int16_t v = system == 1 ? p.english[fluid] : p.metric[fluid];
        if (v >= 0) *p.selection = v;
    }
}

std::string unitSystemQuestion() {
    return "This will modify all the units !" + gCrLf + gCrLf + "Do you really wish to proceed ?";
}
