/*
 * Turns plain selections, or the current feature flags, into which controls the system-parameters
 * and display dialogs enable, offer or close. batchEnables, paramsOffer, batchQuantity and
 * flowEqnOption are pure mappings from their arguments. The display functions look up an entry in
 * one of two static rule tables and evaluate that rule's condition against the flags when called.
 * An entry that no rule names is unavailable for model 2 and left open for model 4.
 */
#include "editors/system/system_rules.h"

#include <functional>
#include <initializer_list>
#include <vector>

#include "setup/flag_groups.h"
#include "setup/flags.h"
#include "setup/setup_record.h"

BatchEnables batchEnables(const BatchSelections& s) {
    BatchEnables e;
    e.presetType = s.batcher;
    e.batchControls = s.batcher;
    // Auto restart alone does not open the delay. With Rate / Totalizer chosen, the delay stays
    // closed even when the restart box is ticked.
    e.timeDelay = s.batcher && s.autoRestart;
    e.overrunPanel = s.v425 && s.batcher;
    e.valvePanel = s.v425 && s.batcher;
    e.forceStandardValve = s.v425 && !s.batcher;
    // Only Manual (2) opens the average overrun value. Off (0) and Auto (1) both close it.
    e.averageOverrun = s.overrun == 2;
    e.fillRates = s.digital;
    return e;
}

ParamsOffer paramsOffer(int model, const Variant& v) {
    ParamsOffer o;
    const bool shortFamily = model == 1 || model == 5;  // the batch-only instruments
    o.listLayout = model == 2 || model == 4;
    o.paramList = model == 4;
    o.flowEquationFrame = model != 5;
    o.gasEquations = !shortFamily;
    o.presetType = shortFamily;
    // Models 1 and 5 neither keep nor send the delay and the restart, in any
    // template variant.
    o.timeDelay = !shortFamily;
    // The restart follows the delay, so the two are always offered or withheld together.
    o.autoRestart = o.timeDelay;
    o.noTotalForDelay = !shortFamily;
    // Needs both a model other than 1 or 5 and the LH4092 variant.
    o.inhibitStartStop = !shortFamily && v.lh4092;
    o.overrunCheck = !v.v425;
    o.v425Panels = v.v425;
    o.stackedInstrument = shortFamily;
    return o;
}

BatchQuantity batchQuantity(long flowEquation) {
    switch (flowEquation) {
    // Equations 13, 7, 4 and 14 batch in volume, and 8 and 5 in mass. Any other code, negative
    // ones included, gives None.
    case 13: case 7: case 4: case 14: return BatchQuantity::Volume;
    case 8: case 5: return BatchQuantity::Mass;
    default: return BatchQuantity::None;
    }
}

int flowEqnOption(long code) {
    // This is a linear search over the six codes. For example, code 7 gives 2, and code 9 gives
    // -1.
    for (std::size_t i = 0; i < kFlowEqnOptionCodes.size(); ++i)
        if (kFlowEqnOptionCodes[i] == code) return static_cast<int>(i);
    return -1;
}

// ------------------------------------------------------------ display

namespace {

bool anySet(std::initializer_list<int> flags) {
    for (int f : flags)
        if (IsFlagOn(f)) return true;
    return false;
}

struct Rule {
    std::vector<int> entries;
    std::function<bool()> holds;
};

// The square-law meter type "Target" measures no differential pressure.
constexpr long kTargetMeter = 6;

// Model 2: an entry is offered when its row's condition holds.
const std::vector<Rule>& availabilityRules() {
    // The table is built once, on the first call. Its lambdas read the flags each time holds()
    // runs, so the cached table still follows later flag changes.
    static const std::vector<Rule> rules = {
        {{0, 16, 17}, [] { return fnAnyHeatEquation() != 0; }},
        {{1, 18, 19}, [] { return IsFlagOn(FLAG_MASS); }},
        {{2, 20, 21}, [] { return IsFlagOn(FLAG_CORR_VOLUME); }},
        {{3, 11, 12, 22, 23}, [] { return true; }},
        {{4}, [] { return anySet({FLAG_COMP1_TEMPERATURE, FLAG_COMP1_SPECIAL}); }},
        {{5, 6}, [] { return IsFlagOn(FLAG_LIQUID_DELTA_HEAT); }},
        {{7}, [] { return anySet({FLAG_COMP2_PRESSURE, FLAG_COMP2_UNASSIGNED}); }},
        {{8}, [] { return IsFlagOn(FLAG_SQRLAW_METER) && selectionCode(gSetup.gSquareLawType) != kTargetMeter; }},
        {{9}, [] { return anySet({FLAG_DENSITY_INPUT, FLAG_UVC_METER, FLAG_SQRLAW_METER, FLAG_MASS}); }},
        {{10}, [] { return IsFlagOn(FLAG_HEAT) && IsFlagOn(FLAG_STEAM); }},
        {{13, 14}, [] { return IsFlagOn(FLAG_UVC_METER) || (IsFlagOn(FLAG_LIN_TABLE) && IsFlagOn(FLAG_SQRLAW_METER)); }},
        {{15}, [] { return false; }},
        {{24, 25, 26, 27}, [] { return IsFlagOn(FLAG_PEAK_DEMAND); }},
    };
    return rules;
}

// Model 4: a box is closed when its row's condition holds.
const std::vector<Rule>& disableRules() {
    static const std::vector<Rule> rules = {
        {{1}, [] { return fnAnyHeatEquation() == 0; }},
        {{2}, [] { return !IsFlagOn(FLAG_MASS); }},
        {{8}, [] { return !anySet({FLAG_MASS, FLAG_SQRLAW_METER, FLAG_DENSITY_INPUT}); }},
        {{3}, [] { return !IsFlagOn(FLAG_CORR_VOLUME); }},
        {{5, 6}, [] { return !IsFlagOn(FLAG_LIQUID_DELTA_HEAT); }},
        {{7}, [] { return anySet({FLAG_DENSITY_INPUT, FLAG_LIQUID_DELTA_HEAT}); }},
        {{9}, [] { return !IsFlagOn(FLAG_HEAT) || !IsFlagOn(FLAG_STEAM); }},
        {{0, 4}, [] { return false; }},
    };
    return rules;
}

// Returns the first rule that lists the entry, so an entry listed twice takes the earlier row. An
// entry that no rule lists gives null, and both callers turn that into false.
const Rule* ruleFor(const std::vector<Rule>& rules, int entry) {
    for (const Rule& r : rules)
        for (int e : r.entries)
            if (e == entry) return &r;
    return nullptr;
}

} // namespace

bool displayItemAvailable(int entry) {
    const Rule* r = ruleFor(availabilityRules(), entry);
    return r && r->holds();
}

bool displayBoxDisabled(int box) {
    const Rule* r = ruleFor(disableRules(), box);
    return r && r->holds();
}
