/*
 * Decides which rows of the assignment list a current output offers, and the caption and range tag
 * its scale fields take for a chosen row. kAssignmentRows holds two predicates per row: one for
 * the ZR1 family and one for the other families. CurrentOutputRowsShown picks one column per call
 * and keeps the rows whose predicate holds. CurrentScaleForAssignment looks the assignment up in
 * kZr1Scales (indicator labels plus a tag) or in kSystemUnitCaptions (system units, no tag). Every
 * predicate and caption reads the global flags and setup when it is called, so results follow the
 * setup as it stands at that moment.
 */
#include "editors/system/current_output_rules.h"

#include "platform/text.h"
#include "setup/choice_lists.h"
#include "setup/flag_groups.h"
#include "setup/flags.h"
#include "setup/state.h"

namespace {

using Holds = bool (*)();

// True for the light variant. The ZR1 predicates of rows 1, 2, 4 and 8 test it to withhold those
// rows.
bool light() { return gTemplateZR1LE != 0; }
bool familyZR1() { return IsFlagOn(FLAG_FAMILY_ZR1); }

// Constant predicates, so every row can fill both family columns with a plain function pointer.
bool never() { return false; }
bool always() { return true; }

// One row of the assignment list: when models 1, 3 and 5 offer it, and when
// models 2 and 4 do.
struct AssignmentRow {
    // The value returned to the caller. Because the table is listed in ascending row order, the
    // result is ascending too.
    int row;
    Holds zr1Family;
    Holds otherFamilies;
};

// Example: ZR1 family, mass on, not light, model not 3. Rows 1, 3, 4, 8 and 11 hold, so the result
// is {1, 3, 4, 8, 11}. Row 2 fails its !mass test and row 9 fails its !mass test as well.
const AssignmentRow kAssignmentRows[] = {
    {0, never, [] { return fnAnyHeatEquation() != 0; }},
    {1, [] { return IsFlagOn(FLAG_MASS) && !light(); }, [] { return IsFlagOn(FLAG_MASS); }},
    {2, [] { return !IsFlagOn(FLAG_MASS) && IsFlagOn(FLAG_CORR_VOLUME) && !light(); }, [] { return IsFlagOn(FLAG_CORR_VOLUME); }},
    {3, always, always},
    {4, [] { return !light(); }, [] { return IsFlagOn(FLAG_COMP1_SPECIAL) || IsFlagOn(FLAG_COMP1_TEMPERATURE); }},
    {5, never, [] { return IsFlagOn(FLAG_LIQUID_DELTA_HEAT); }},
    {6, never, [] { return IsFlagOn(FLAG_LIQUID_DELTA_HEAT); }},
    {7, [] { return gModelNumber == 3; }, [] { return IsFlagOn(FLAG_COMP2_UNASSIGNED) || IsFlagOn(FLAG_COMP2_PRESSURE); }},
    {8, [] { return !light(); },
     [] { return IsFlagOn(FLAG_UVC_METER) || IsFlagOn(FLAG_DENSITY_INPUT) || IsFlagOn(FLAG_MASS) || IsFlagOn(FLAG_SQRLAW_METER); }},
    {9, [] { return !IsFlagOn(FLAG_MASS) && !IsFlagOn(FLAG_CORR_VOLUME); }, never},
    {10, [] { return !IsFlagOn(FLAG_MASS) && IsFlagOn(FLAG_CORR_VOLUME); }, never},
    {11, [] { return IsFlagOn(FLAG_MASS); }, never},
    {12, never, never},
    {13, never, never},
    {14, never, [] { return IsFlagOn(FLAG_PEAK_DEMAND); }},
    {15, never, [] { return IsFlagOn(FLAG_PEAK_DEMAND); }},
};

// --- unit captions of models 1, 3 and 5: the indicator labels -----------------

const IndicatorsRecord& indicators() { return gSetup.Indicators; }
// Time-base text appended to the mass and volume labels to turn them into rates.
std::string rateBase() { return choiceText(gTimeBaseUnits, indicators().gIndicatorTimebase); }
std::string indicatorPressure() {
    // Absolute when the flag is on or the indicator pressure unit is 0. The caption then ends in
    // "a"; otherwise it ends in "g".
    const bool absolute = IsFlagOn(FLAG_COMP2_ABS_PRESSURE) || indicators().gIndicatorPresUnits == 0;
    return indicators().gIndicatorUnitLabel[4] + (absolute ? "a" : "g");
}

// Shared range tag of the flow, volume, mass and pressure rows.
constexpr const char* kWideTag = "9.3+-[-999999999.999][9999999.999]";

struct Zr1Scale {
    int assignment;
    std::string (*caption)();
    const char* tag;
};

// Covers exactly rows 1-4 and 7-11, the rows the ZR1 column of kAssignmentRows can offer. An
// offered row therefore never falls through to kNoRowCaption.
const Zr1Scale kZr1Scales[] = {
    {1, [] { return indicators().gUnitLabelMass + rateBase(); }, kWideTag},
    {2, [] { return indicators().gUnitLabelVol + rateBase(); }, kWideTag},
    {3, [] { return indicators().gUnitLabelVol + rateBase(); }, kWideTag},
    {4, [] { return indicators().gIndicatorUnitLabel[3]; }, "4.0+-[-460][3000]"},
    {7, indicatorPressure, kWideTag},
    {8, [] { return indicators().gIndicatorUnitLabel[1]; }, "3.0+[0][999]"},
    {9, [] { return indicators().gUnitLabelVol; }, kWideTag},
    {10, [] { return indicators().gUnitLabelVol; }, kWideTag},
    {11, [] { return indicators().gUnitLabelMass; }, kWideTag},
};

// --- unit captions of models 2 and 4: the system units ----------------------

std::string timeBase() { return choiceText(gTimeBaseUnits, gSetup.gUnitsTimeBase); }
// Settings 1, 4 and 5 take the unit text alone. Any other setting, e.g. 0, appends timeBase().
std::string heatFlow() {
    // kW, MW and tons are rates already.
    const int setting = fnCInt(fnVal(gSetup.gUnitsHeatFlow));
    const bool isRate = setting == 1 || setting == 4 || setting == 5;
    return choiceText(gHeatFlowUnits, gSetup.gUnitsHeatFlow) + (isRate ? "" : timeBase());
}
std::string massFlow() { return choiceText(gMassUnits, gSetup.gUnitsMassFlow) + timeBase(); }
std::string corrVolumeFlow() { return choiceText(gStdVolUnits, gSetup.gUnitsStdVolFlow) + timeBase(); }
std::string volumeFlow() { return choiceText(gVolumeUnits, gSetup.gUnitsVolumeFlow) + timeBase(); }
std::string temperature() { return choiceText(gTemperatureUnits, gSetup.gUnitsTemperature); }
// Demand follows what the instrument totalizes.
std::string demand() {
    if (IsFlagOn(FLAG_HEAT)) return heatFlow();
    if (IsFlagOn(FLAG_MASS)) return massFlow();
    if (IsFlagOn(FLAG_CORR_VOLUME)) return corrVolumeFlow();
    return volumeFlow();
}

struct SystemUnitCaption {
    int assignment;
    std::string (*caption)();
};

// Lists rows 0-8, 14 and 15, exactly what the other families' column can offer.
const SystemUnitCaption kSystemUnitCaptions[] = {
    {0, heatFlow},
    {1, massFlow},
    {2, corrVolumeFlow},
    {3, volumeFlow},
    {4, temperature},
    {5, temperature},
    {6, temperature},
    {7, [] { return choiceText(gPressureUnits, gSetup.gUnitsPressure); }},
    {8, [] { return choiceText(gDensityUnits, gSetup.gUnitsDensity); }},
    {14, demand},
    {15, demand},
};

// Caption returned for any assignment neither table lists.
constexpr const char* kNoRowCaption = "*ERR*";

} // namespace

std::vector<int> CurrentOutputRowsShown() {
    const bool zr1 = familyZR1();
    std::vector<int> rows;
    for (const auto& r : kAssignmentRows)
        if ((zr1 ? r.zr1Family : r.otherFamilies)()) rows.push_back(r.row);
    return rows;
}

CurrentScale CurrentScaleForAssignment(int assignment) {
    // ZR1 captions come with a tag; the other families never carry one.
    if (familyZR1()) {
        for (const auto& s : kZr1Scales)
            if (s.assignment == assignment) return {s.caption(), std::string(s.tag)};
        return {kNoRowCaption, std::nullopt};
    }
    for (const auto& c : kSystemUnitCaptions)
        if (c.assignment == assignment) return {c.caption(), std::nullopt};
    return {kNoRowCaption, std::nullopt};
}
