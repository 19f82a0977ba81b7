/*
 * Decides, from the model family and the feature flags, which of the five totals the pulse output
 * may follow, and builds the unit caption of its pulse value. Both tables below are indexed by the
 * same assignment row: one holds a predicate per row, the other a pair of unit getters, one per
 * family. The two public functions check the row's range and then call into the tables, so each
 * answer follows the flags and setup as they are at that call.
 */
#include "editors/system/pulse_output.h"

#include "setup/choice_lists.h"
#include "setup/flag_groups.h"
#include "setup/flags.h"
#include "setup/state.h"

namespace {

bool zr1Family() { return IsFlagSet(FLAG_FAMILY_ZR1) != 0; }

struct AssignRow {
    bool (*shown)();
};
// Heat Total is offered only outside family ZR1, and Off/Not Used only inside it. Mass Total and
// Corrected Volume Total exclude each other through FLAG_MASS.
const AssignRow kAssignRows[kPulseAssignCount] = {
    {[] { return !zr1Family() && fnAnyHeatEquation() != 0; }},                        // Heat Total
    {[] { return IsFlagSet(FLAG_MASS) != 0; }},                                        // Mass Total
    {[] { return IsFlagClear(FLAG_MASS) != 0 && IsFlagSet(FLAG_CORR_VOLUME) != 0; }},  // Corr Volume Total
    {[] { return true; }},                                                            // Volume Total
    {[] { return zr1Family(); }},                                                     // Off/Not Used
};

// The unit of each total, by family; null where the row has no unit.
struct CaptionRow {
    std::string (*zr1)();
    std::string (*other)();
};
const CaptionRow kCaptions[kPulseAssignCount] = {
    {nullptr, [] { return choiceText(gHeatTotalUnits, gSetup.gUnitsHeatTotal); }},
    {[] { return gSetup.Indicators.gUnitLabelMass; }, [] { return choiceText(gMassUnits, gSetup.gUnitsMassTotal); }},
    {[] { return gSetup.Indicators.gUnitLabelVol; }, [] { return choiceText(gStdVolUnits, gSetup.gUnitsStdVolTotal); }},
    {[] { return gSetup.Indicators.gUnitLabelVol; }, [] { return choiceText(gVolumeUnits, gSetup.gUnitsVolTotal); }},
    {nullptr, nullptr},
};

} // namespace

bool pulseAssignmentShown(int row) { return row >= 0 && row < kPulseAssignCount && kAssignRows[row].shown(); }

std::string pulseValueUnitCaption(int assignment) {
    if (assignment < 0 || assignment >= kPulseAssignCount) return "";
    const CaptionRow& c = kCaptions[assignment];
    const auto unit = zr1Family() ? c.zr1 : c.other;
    // The chosen getter is null for Heat Total on family ZR1 and for Off/Not Used on either
    // family, and those rows give "". For example, Mass Total on ZR1 with the mass label "lb"
    // gives "lb /p".
    return unit ? unit() + " /p" : "";
}
