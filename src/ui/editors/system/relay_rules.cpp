#include "editors/system/relay_rules.h"

#include <algorithm>
#include <set>

#include "platform/text.h"
#include "setup/check_setup.h"
#include "setup/choice_lists.h"
#include "setup/flag_groups.h"
#include "setup/flags.h"
#include "setup/state.h"
#include "setup/unit_labels.h"

namespace {

using Holds = bool (*)();

bool familyZR1() { return IsFlagOn(FLAG_FAMILY_ZR1); }
bool light() { return gTemplateZR1LE != 0; }
bool ga318() { return gTemplateGA318 != 0; }

bool always() { return true; }
bool models1or5() { return gModelNumber == 1 || gModelNumber == 5; }
bool notLight() { return !light(); }
bool withGA318() { return ga318(); }
bool elseNotLight() { return !ga318() && !light(); }
bool elseLight() { return !ga318() && light(); }
bool elseModel3() { return !ga318() && gModelNumber == 3; }

bool isOneOf(int v, std::initializer_list<int> set) { return std::find(set.begin(), set.end(), v) != set.end(); }

// ---------------------------------------------------------------- functions

// Models 1, 3 and 5: what each relay offers, by instrument kind. Besides row
// numbers a rule may name the flow rows (the mass, corrected-volume or volume
// pair the instrument totalizes) or an auxiliary input (offered when its
// compensation input has a signal).
constexpr int kFlowRows = -1;
constexpr int kAux1 = -2;
constexpr int kAux2 = -3;

enum class Kind { Batcher, RateTotalizer };

struct Zr1RelayRule {
    int relay;
    Kind kind;
    int offers;
    Holds when;
};

constexpr Kind B = Kind::Batcher;
constexpr Kind R = Kind::RateTotalizer;

const Zr1RelayRule kZr1RelayRules[] = {
    {0, B, 16, always},
    {0, R, kFlowRows, always},
    {0, R, 20, always},

    {1, B, 17, always},
    {1, B, 20, models1or5},
    {1, R, kFlowRows, always},
    {1, R, 20, always},

    {2, B, kFlowRows, always},
    {2, B, kAux1, always},
    {2, B, 18, always},
    {2, B, 20, always},
    {2, B, 23, withGA318},
    {2, B, 27, withGA318},
    {2, B, kAux1, elseNotLight},
    {2, B, 19, elseLight},
    {2, B, kAux2, elseModel3},
    {2, R, kFlowRows, always},
    {2, R, 20, always},
    {2, R, kAux1, notLight},
    {2, R, 23, withGA318},
    {2, R, 27, withGA318},
    {2, R, kAux2, elseModel3},
    {2, R, 19, elseLight},

    {3, B, kFlowRows, always},
    {3, B, kAux1, always},
    {3, B, 19, always},
    {3, B, 20, always},
    {3, B, 23, withGA318},
    {3, B, 27, withGA318},
    {3, B, kAux1, elseNotLight},
    {3, B, kAux2, elseModel3},
    {3, B, 18, elseLight},
    {3, R, kFlowRows, always},
    {3, R, 20, always},
    {3, R, kAux1, notLight},
    {3, R, 23, withGA318},
    {3, R, 27, withGA318},
    {3, R, kAux2, elseModel3},
    {3, R, 19, elseLight},
    {3, R, 19, always},
};

bool compInputAssigned(int input) { return fnVal(gSetup.gCompInput[static_cast<std::size_t>(input)].InputSignal) != 0; }

void addOffer(int offers, std::set<int>& rows) {
    switch (offers) {
    case kFlowRows:
        if (IsFlagOn(FLAG_MASS)) rows.insert({5, 1});
        else if (IsFlagOn(FLAG_CORR_VOLUME)) rows.insert({6, 2});
        else rows.insert({7, 3});
        break;
    case kAux1:
        if (compInputAssigned(0)) rows.insert(23);
        break;
    case kAux2:
        if (compInputAssigned(1)) rows.insert(27);
        break;
    default: rows.insert(offers); break;
    }
}

// Models 2 and 4: every relay offers the same rows, by flags.
struct OtherFamilyRow {
    int row;
    Holds when;
};

bool anyHeat() { return fnAnyHeatEquation() != 0; }
bool mass() { return IsFlagOn(FLAG_MASS); }
bool corrVolume() { return IsFlagOn(FLAG_CORR_VOLUME); }
bool deltaHeat() { return IsFlagOn(FLAG_LIQUID_DELTA_HEAT); }
bool peakDemand() { return IsFlagOn(FLAG_PEAK_DEMAND); }

const OtherFamilyRow kOtherFamilyRows[] = {
    {0, anyHeat},
    {1, mass},
    {2, corrVolume},
    {3, always},
    {4, anyHeat},
    {5, mass},
    {6, corrVolume},
    {7, always},
    {8, [] { return IsFlagOn(FLAG_COMP1_TEMPERATURE) || IsFlagOn(FLAG_COMP1_SPECIAL); }},
    {9, deltaHeat},
    {10, deltaHeat},
    {11, [] { return IsFlagOn(FLAG_COMP2_PRESSURE) || IsFlagOn(FLAG_COMP2_UNASSIGNED); }},
    {12, [] { return mass() || IsFlagOn(FLAG_SQRLAW_METER) || IsFlagOn(FLAG_DENSITY_INPUT) || IsFlagOn(FLAG_UVC_METER); }},
    {13, [] { return IsFlagOn(FLAG_STEAM) && IsFlagOn(FLAG_FLUID_C); }},
    {14, always},
    {15, peakDemand},
    {24, peakDemand},
    {25, always},
    {26, always},
    {27, always},
};

// -------------------------------------------------------------------- modes

constexpr int kPulseMode = 4;
constexpr int kAuxInput2 = 27;

} // namespace

std::vector<int> RelayFunctionRowsShown(int relayIndex) {
    std::set<int> rows;
    if (familyZR1()) {
        const Kind kind = IsFlagOn(FLAG_BATCHER) ? Kind::Batcher : Kind::RateTotalizer;
        for (const auto& r : kZr1RelayRules)
            if (r.relay == relayIndex && r.kind == kind && r.when()) addOffer(r.offers, rows);
    } else {
        for (const auto& r : kOtherFamilyRows)
            if (r.when()) rows.insert(r.row);
    }
    // Never a function the setup check would replace on OK, nor an entry
    // without a name.
    std::vector<int> shown;
    for (int row : rows)
        if (RelayFunctionKept(relayIndex + 1, row) && !choiceText(gRelayFunctionNames, row).empty())
            shown.push_back(row);
    return shown;
}

GridRowChange FillRelayModeRows(int f) {
    const std::vector<int> modes = RelayModesOffered(f);
    const auto offers = [&](int mode) { return std::find(modes.begin(), modes.end(), mode) != modes.end(); };
    GridRowChange change;
    // Models 1, 3 and 5 switch the two follow modes; the others the pulse mode.
    for (int mode : familyZR1() ? std::vector<int>{0, 1} : std::vector<int>{kPulseMode})
        (offers(mode) ? change.show : change.hide).push_back(mode);
    return change;
}

GridRowChange SelectRelayModeRows(int f) {
    if (!familyZR1()) return {{}, {0, 1, 2, 3, 4}, true};
    // Load's preparation leaves "Aux. Input 2" without a mode until the field
    // rules enable the list again.
    const std::vector<int> modes = f == kAuxInput2 ? std::vector<int>{} : RelayModesOffered(f);
    if (modes.empty()) return {{2, 3, 4}, {}, false};
    return {{2, 3, 4}, modes, true};
}

RelayFieldConfig ConfigureRelayFields(const RelayFieldInput& in) {
    const int f = in.function;
    const int m = in.mode;
    const int relay = in.relayIndex;
    const bool zr1 = familyZR1();
    const bool batcher = IsFlagOn(FLAG_BATCHER);
    const bool firstTwoRelays = relay == 0 || relay == 1;
    // The V425 batcher's first relay with valve type 1 carries a hysteresis of its own.
    const bool v425ValveRelay =
        gTemplateV425 != 0 && relay == 0 && fnVal(gSetup.gValveTypeSelection) == 1 && batcher;
    const std::string unit = fnItemUnitLabel(f, m);
    RelayFieldConfig c;

    // 1. The batcher's preset relays and the overrun relay count in the batched quantity.
    if (zr1 && ((batcher && firstTwoRelays) || (relay == 2 && f == 18))) {
        const double equation = fnVal(gSetup.gFlowEquation);
        c.limitUnit = equation == 13 || equation == 7 ? gSetup.Indicators.gUnitLabelVol
                                                      : gSetup.Indicators.gUnitLabelMass;
    } else {
        c.limitUnit = unit;
    }
    // 2.
    c.hysteresisUnit = v425ValveRelay ? c.limitUnit : unit;
    // 3.
    c.pulseWidthEnabled = isOneOf(f, {1, 2, 3});
    // 4, 5. Alarms without a setpoint and the unassigned relay.
    if (isOneOf(f, {13, 14, 19, 20})) {
        c.limitEnabled = false;
        c.hysteresisEnabled = false;
        if (isOneOf(f, {13, 20})) c.modeEnabled = false;
    } else {
        c.limitEnabled = true;
        c.modeEnabled = true;
        c.hysteresisEnabled = zr1 ? isOneOf(f, {5, 6, 7, 8, 12, 23, 27}) || v425ValveRelay
                                  : !isOneOf(f, {16, 17}) && (m == 0 || m == 1);
    }
    if (zr1) {
        // 6.
        c.limitTag = "9.3+-[-999999.999][999999999]";
        c.hysteresisTag = "7.2+[0][9999999]";
        c.pulseWidthEnabled = isOneOf(f, {1, 2, 3, 18, 19});
        c.delayEnabled = isOneOf(f, {5, 6, 7, 23, 27}) && !(batcher && firstTwoRelays);
    } else if (m != kPulseMode) {
        // 7. The delay stays available on these models.
        c.limitLabel = "Limit Setpoint";
        c.limitTag = "9.3+-[-999999][999999999]";
        c.pulseWidthTag = "3.1+[0][999.9]";
    } else {
        c.limitLabel = "Pulse Value";
        c.limitTag = "9.3+[0.001][999999999]";
        // In the form the field shows a stored 1 in, so that what OK stores opens again as it was.
        if (fnVal(in.limitText) <= 0) c.limitText = "1";
        c.pulseWidthTag = "3.1+[0.1][999.9]";
        if (fnVal(in.pulseWidthText) <= 0) c.pulseWidthText = "0.1";
    }
    return c;
}
