/*
 * Brings gSetup into agreement with the instrument model and with its own selections, records each
 * correction, and derives the feature flags again. CheckSetup clears the flags and the record,
 * sorts the model into one of three families, and fixes the flow equation first. It then runs one
 * check per setup area in a fixed order. Every correction goes through correct or record, which
 * append to gCheckSummary and gCheckChanges under the current gItem. The Kept functions reuse the
 * same rules so that lists offer only what a check would keep, and a live CheckSetupDeferral turns
 * both entry points into no-ops.
 */
#include "setup/check_setup.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "platform/reset.h"
#include "platform/text.h"
#include "platform/uiport.h"
#include "setup/choice_lists.h"
#include "setup/flag_groups.h"
#include "setup/flags.h"
#include "setup/program_state.h"
#include "setup/state.h"
#include "setup/template_service.h"

namespace {
// All mutable module state lives in one object, so the registered reset restores every field with
// one assignment; the exported references and the private ones below bind to its members.
struct CheckState {  // this module's globals, at their start values
    std::string checkSummary;
    int16_t lengthSel = 0;
    int16_t unitsSystemSel = 0, timeBaseSel = 0, heatFlowSel = 0, heatTotalSel = 0, massFlowSel = 0,
            massTotalSel = 0, stdVolFlowSel = 0, stdVolTotalSel = 0, volumeFlowSel = 0, volTotalSel = 0,
            bblDefinitionSel = 0, temperatureSel = 0, pressureSel = 0, densitySel = 0, spEnthalpySel = 0;

    // Counts live CheckSetupDeferral objects, so nested deferrals stack and checking resumes only
    // when the count is back at zero.
    int deferDepth = 0;
    std::string item;          // the group under test
    // Compared with gItem in record, so a run of corrections under one item adds a single summary
    // line.
    std::string lastRecorded;  // the item last added to the summary
    std::vector<CheckChange> changes;
};
CheckState state;
} // namespace
// The reset assigns state = {}, which replaces the member values in place, so these references
// stay bound to the same storage.
std::string& gCheckSummary = state.checkSummary;
std::vector<CheckChange>& gCheckChanges = state.changes;
int16_t& gLengthSel = state.lengthSel;
int16_t& gUnitsSystemSel = state.unitsSystemSel;
int16_t& gTimeBaseSel = state.timeBaseSel;
int16_t& gHeatFlowSel = state.heatFlowSel;
int16_t& gHeatTotalSel = state.heatTotalSel;
int16_t& gMassFlowSel = state.massFlowSel;
int16_t& gMassTotalSel = state.massTotalSel;
int16_t& gStdVolFlowSel = state.stdVolFlowSel;
int16_t& gStdVolTotalSel = state.stdVolTotalSel;
int16_t& gVolumeFlowSel = state.volumeFlowSel;
int16_t& gVolTotalSel = state.volTotalSel;
int16_t& gBblDefinitionSel = state.bblDefinitionSel;
int16_t& gTemperatureSel = state.temperatureSel;
int16_t& gPressureSel = state.pressureSel;
int16_t& gDensitySel = state.densitySel;
int16_t& gSpEnthalpySel = state.spEnthalpySel;

namespace {

int& gDeferDepth = state.deferDepth;
std::string& gItem = state.item;
std::string& gLastRecorded = state.lastRecorded;

const bool registered = plat::registerStateReset([] { state = {}; });

// A stored code as a whole number. A value beyond 16 bits keeps its sign at
// the edge of the range, where no list has an entry, so every rule that
// allows only listed codes rejects it.
int16_t code(const Text& t) {
    // Worked cases: 40000 gives INT16_MAX, -40000 gives INT16_MIN, and a NaN from fnVal also maps
    // to INT16_MAX, so it falls outside every list.
    const double v = fnVal(t);
    if (std::isnan(v)) return INT16_MAX;
    if (v >= 32767.5) return INT16_MAX;
    if (v < -32768.5) return INT16_MIN;
    return fnCInt(v);
}

double number(const Text& t) { return fnVal(t); }
bool flag(int16_t i) { return IsFlagSet(i) != 0; }
bool in(int v, std::initializer_list<int> set) {
    return std::find(set.begin(), set.end(), v) != set.end();
}
// Inclusive at both ends: between(4, 0, 4) holds.
bool between(int v, int lo, int hi) { return v >= lo && v <= hi; }

// `now` is what the corrected field holds, as the person knows it.
void record(const std::string& now) {
    SetSetupChanged();
    RecomputeAllFlags();
    // For example, two corrections to Comp 2 in one run share gItem, so the summary gains one line
    // while gCheckChanges gains two entries.
    if (gItem != gLastRecorded) {
        gCheckSummary += "    " + gItem + "\r";
        gLastRecorded = gItem;
    }
    // Every correction is listed here even when its summary line is suppressed;
    // CheckSetupAfterEdit reports from this list.
    gCheckChanges.push_back({gItem, now});
}

// A code field takes `value`; `names` names its choices.
void correct(Text& field, const std::string& value, ChoiceList names = {}) {
    field = value;
    // choiceText gives an empty text for a value outside the list or beyond 16 bits, and then the
    // value itself is recorded.
    const std::string& name = choiceText(names, value);
    record(name.empty() ? fnTrim(value) : name);
}

// Overload for integer fields: the number is recorded as fnStr gives it, with no list name.
void correct(int16_t& field, int16_t value) {
    field = value;
    record(fnStr(value));
}

// At most one flag is set, and none for a model outside 1..5, which CheckSetup rejects with a
// message.
struct Family {
    bool zr1 = false, zr2 = false, rqv = false;
};

Family familyOf(int model) {
    Family f;
    f.zr1 = model == 1 || model == 3 || model == 5;
    f.zr2 = model == 2;
    f.rqv = model == 4;
    return f;
}

// ZR1 keeps only equations 4, 5, 7, 8, 13 and 14, while the other families keep 0..11. So equation
// 12 on a ZR2 fails, and CheckSetup replaces it with 0.
bool equationKept(const Family& fam, int eq) { return fam.zr1 ? in(eq, {4, 5, 7, 8, 13, 14}) : between(eq, 0, 11); }

// Reads FLAG_LIQUID; CheckSetup calls it after UpdateFlowEqnFlags so that flag matches the
// corrected equation. It writes only working selections, never gSetup, and records nothing.
void presetUnitSelections(int16_t system) {
    const bool liquid = flag(FLAG_LIQUID);
    gTimeBaseSel = 2;
    gBblDefinitionSel = 0;
    if (system == 1) {  // English
        gHeatFlowSel = gHeatTotalSel = 0;
        gMassFlowSel = gMassTotalSel = 0;
        gTemperatureSel = 1;
        gPressureSel = 3;
        gSpEnthalpySel = 0;
        // Liquid and gas get different rows; for example, English gas sets both corrected volume
        // selections to 5 and density to 3.
        gStdVolFlowSel = gStdVolTotalSel = liquid ? 1 : 5;
        gVolumeFlowSel = gVolTotalSel = liquid ? 1 : 5;
        gDensitySel = liquid ? 2 : 3;
    } else {  // Metric
        gHeatFlowSel = gHeatTotalSel = 2;
        gMassFlowSel = gMassTotalSel = 1;
        gTemperatureSel = 0;
        gPressureSel = 0;
        gSpEnthalpySel = 2;
        gStdVolFlowSel = gStdVolTotalSel = liquid ? 4 : 8;
        gVolumeFlowSel = gVolTotalSel = liquid ? 4 : 6;
        gDensitySel = liquid ? 0 : 1;
    }
}

void checkIndicators() {
    auto& r = gSetup.Indicators;
    gItem = "Indicators";
    // Indices of the lists the indicator texts are built from.
    if (!between(r.gIndicatorTimebase, 0, 4)) correct(r.gIndicatorTimebase, 0);
    if (!between(r.gIndicatorTempUnits, 0, 4)) correct(r.gIndicatorTempUnits, 0);
    if (!between(r.gIndicatorPresScale, 0, 2)) correct(r.gIndicatorPresScale, 0);
    // Built after the three index checks, so the lookups get in-range indices; the labels are
    // derived output and are not recorded.
    fnBuildIndicatorText(r);
    gItem = "% Quick change";
    const double q = number(r.gQuickPctChg);
    // Compared as a number, so 0 and 9.5 both fail and become "1".
    if (q < 1 || q > 9) correct(r.gQuickPctChg, "1");
}

void checkMeterAndSignal(const Family& fam) {
    auto& s = gSetup;
    gItem = "Flowmeter input signal type";
    // These locals follow each correction, so the flag updates at the end see the values now
    // stored.
    int16_t meter = code(s.gFlowmeterType);
    int16_t signal = code(s.gFlowInputSignal);
    auto setSignal4 = [&] {
        correct(s.gFlowInputSignal, "4", gFlowInputSignalNames);
        signal = 4;
    };
    // RQV leaves the meter type alone and only lifts a signal below 4 on meters 2, 4, 5, 7 and 8;
    // meter 5 with signal 1 becomes signal 4.
    if (fam.rqv) {
        if (in(meter, {2, 4, 5, 7, 8}) && signal < 4) setSignal4();
    } else {
        // A meter below 3 becomes 3, and ZR1 also rejects any meter outside 3, 4, 6, 9 and 20; for
        // example, ZR1 meter 5 becomes 3.
        if (meter < 3 || (fam.zr1 && !in(meter, {3, 4, 6, 9, 20}))) {
            correct(s.gFlowmeterType, "3", gFlowmeterTypeNames);
            meter = 3;
        }
        if (signal == 0) setSignal4();
        if (fam.zr2 && !flag(FLAG_STACKING) && (signal == 9 || signal == 10)) setSignal4();
    }
    // Called whether or not anything changed, so the meter and signal flags follow the final
    // codes.
    UpdateMeterFlags(meter);
    UpdateSignalFlags(signal);
}

// The compensation rules of families ZR2 and RQV, each with its replacement.
// Input 1 needs an assignment unless the equation is a steam one.
bool comp1Unassigned(int c1) { return !flag(FLAG_STEAM) && c1 == 0; }
bool comp2Unassigned(int c2) { return !flag(FLAG_STEAM) && c2 == 5; }
// A second temperature only for, and always for, liquid delta heat.
bool comp2StraySecondTemperature(int c2) { return !flag(FLAG_LIQUID_DELTA_HEAT) && between(c2, 11, 14); }
// Together with the rule above, codes 11..14 are required exactly when FLAG_LIQUID_DELTA_HEAT is
// set.
bool comp2MissingSecondTemperature(int c2) { return flag(FLAG_LIQUID_DELTA_HEAT) && !between(c2, 11, 14); }
bool comp2StrayDensity(int c2) {
    return (!flag(FLAG_LIQUID) || flag(FLAG_LIQUID_DELTA_HEAT) || flag(FLAG_STEAM_DELTA_HEAT)) && between(c2, 15, 17);
}
// True when none of the four replacement rules would fire for c2.
bool comp2Kept(int c2) {
    return !comp2Unassigned(c2) && !comp2StraySecondTemperature(c2) && !comp2MissingSecondTemperature(c2) &&
           !comp2StrayDensity(c2);
}
// Comp 1 on the RTD leaves Comp 2 nothing but "Not Assigned" (the compensation
// dialog's OK sets it so). Where the rules above replace that, the two cannot
// stand together: Comp 1's list offers no RTD there, and an RTD already
// stored (the equation picked after it) gives way as an unassigned Comp 1
// does, so that Comp 2 is free for what the equation needs.
constexpr int kCompRtd = 1;
constexpr int kCompNotAssigned = 0;
// comp2Kept(0) can fail only through the missing-second-temperature rule, since 0 is not 5 and
// lies outside 11..17. So an RTD on Comp 1 is undone exactly when FLAG_LIQUID_DELTA_HEAT is set.
bool comp1RtdUndone(int c1) { return c1 == kCompRtd && !comp2Kept(kCompNotAssigned); }

void checkCompensation(const Family& fam) {
    auto& c1Text = gSetup.gCompInput[0].InputSignal;
    auto& c2Text = gSetup.gCompInput[1].InputSignal;
    gItem = "Compensation input assignment (Comp 1, 2)";
    int16_t c1 = code(c1Text);
    int16_t c2 = code(c2Text);
    // Reads the code back from the new text, so each following rule tests the replacement.
    auto setC2 = [&](const std::string& v) {
        correct(c2Text, v, gCompInputSignalNames);
        c2 = code(v);
    };
    // ZR1 skips every compensation rule but still updates both inputs' flags below.
    if (!fam.zr1) {
        if (comp1Unassigned(c1) || comp1RtdUndone(c1)) {
            correct(c1Text, "2", gCompInputSignalNames);
            c1 = 2;
        }
        // Worked case, liquid delta heat without steam: c2 = 5 becomes 6 here, then fails the
        // missing-second-temperature rule and becomes 12. That gives two entries under one summary
        // line.
        if (comp2Unassigned(c2)) setC2("6");
        if (comp2StraySecondTemperature(c2)) setC2(" 6");
        // Liquid delta heat needs a second temperature: the 4-20 mA one, like
        // the other replacements of this group.
        if (comp2MissingSecondTemperature(c2)) setC2("12");
        if (comp2StrayDensity(c2)) setC2(" 6");
    }
    UpdateCompFlags(0, c1);
    UpdateCompFlags(1, c2);
}

// One control input: the allowed values for a batcher and for a
// rate/totalizer, each with its replacement.
void checkCtrlInput(int index, std::initializer_list<int> batcherOk, int16_t batcherElse,
                    std::initializer_list<int> rateOk, int16_t rateElse) {
    gItem = "Control Input " + std::to_string(index + 1);
    int16_t& v = gSetup.gCtrlInput[index];
    // Named by the caption of its option in the control inputs dialog.
    auto set = [&v](int16_t now) {
        v = now;
        // A code absent from controlInputFunctions records an empty text.
        record(controlInputCaption(now));
    };
    // For example, in rate mode Control Input 1 holding 5 is not in {0, 1} and becomes 1.
    if (flag(FLAG_BATCHER)) {
        if (!in(v, batcherOk)) set(batcherElse);
    } else if (!in(v, rateOk)) {
        set(rateElse);
    }
}

void checkCtrlInputs() {
    // Only ZR1 models reach here; model 1 uses the default sets for inputs 2 and 3.
    const int16_t m = gModelNumber;
    checkCtrlInput(0, {5, 6}, 5, {0, 1}, 1);
    if (m == 3) checkCtrlInput(1, {7, 8}, 7, {2, 100}, 2);
    else checkCtrlInput(1, {7, 8, 100}, 7, {2, 11, 100}, 2);
    // On model 5 a rate/totalizer refuses 9 on input 3 and falls back to 300, while a batcher
    // falls back to 9.
    if (m == 5) checkCtrlInput(2, {3, 4, 9, 10, 300}, 9, {3, 4, 10, 300}, 300);
    else checkCtrlInput(2, {3, 4, 9, 10}, 3, {3, 4, 9, 10, 300}, 3);
}

void checkVolumeUnits() {
    auto& s = gSetup;
    const bool metric = code(s.gUnitsSystem) == 2;
    const bool liquid = flag(FLAG_LIQUID);
    auto corrected = [&](const char* item, Text& field) {
        gItem = item;
        const int16_t v = code(field);
        // Gas with corrected unit 0, 1, 5 or 10 moves to 8 (metric) or 7; liquid with 7, 8 or 9
        // moves to 4 or 1.
        if (!liquid && in(v, {0, 1, 5, 10})) correct(field, metric ? " 8" : " 7", gStdVolUnits);
        else if (liquid && in(v, {7, 8, 9})) correct(field, metric ? " 4" : " 1", gStdVolUnits);
    };
    auto actual = [&](const char* item, Text& field) {
        gItem = item;
        const int16_t v = code(field);
        // Only gas is checked: actual volume codes below 2, and code 8, become 6 or 5.
        if (!liquid && (v < 2 || v == 8)) correct(field, metric ? " 6" : " 5", gVolumeUnits);
    };
    corrected("Corrected volume flow unit", s.gUnitsStdVolFlow);
    corrected("Corrected volume total unit", s.gUnitsStdVolTotal);
    actual("Volume flow unit", s.gUnitsVolumeFlow);
    actual("Volume total unit", s.gUnitsVolTotal);
}

bool pulseOutputWrong(const Family& fam, int a) {
    // Any code outside 0..4 is wrong whatever the flags; 4 is allowed only on ZR1, and 0 only off
    // ZR1 with FLAG_HEAT.
    return (a == 0 && (fam.zr1 || !flag(FLAG_HEAT))) || (a == 1 && !flag(FLAG_MASS)) ||
           (a == 2 && !flag(FLAG_CORR_VOLUME)) || (a == 4 && !fam.zr1) || !between(a, 0, 4);
}

void checkPulseOutput(const Family& fam) {
    gItem = "Pulse output assignment";
    // The replacements, 4 on ZR1 and 3 elsewhere, are codes pulseOutputWrong never rejects for
    // those families.
    if (pulseOutputWrong(fam, code(gSetup.gAssignPulseOut)))
        correct(gSetup.gAssignPulseOut, fam.zr1 ? "4" : "3", gPulseOutAssignNames);
}

void clampScale(Text& scale, const char* bottom, const char* top) {
    // Compares numerically but writes the bound text as given; "-500" against bottom "-460"
    // becomes "-460".
    const double v = number(scale);
    if (v > number(top)) scale = top;
    else if (v < number(bottom)) scale = bottom;
}

// What an analog output other than the second of family ZR1 may carry.
bool analogOutputWrong(const Family& fam, int a) {
    return (a == 0 && (fam.zr1 || fnAnyHeatEquation() == 0)) || (a == 1 && !flag(FLAG_MASS)) ||
           (a == 2 && !flag(FLAG_CORR_VOLUME)) ||
           (a == 4 && !flag(FLAG_COMP1_TEMPERATURE) && !flag(FLAG_COMP1_SPECIAL)) ||
           ((a == 5 || a == 6) && (fam.zr1 || !flag(FLAG_LIQUID_DELTA_HEAT))) ||
           (a == 7 && !flag(FLAG_COMP2_PRESSURE) && !flag(FLAG_COMP2_UNASSIGNED)) ||
           (a == 8 && !fam.zr1 && !flag(FLAG_SQRLAW_METER) && !flag(FLAG_MASS) && !flag(FLAG_DENSITY_INPUT) &&
            !flag(FLAG_UVC_METER)) ||
           (a == 9 && (!fam.zr1 || code(gSetup.gFlowEquation) != 13)) ||
           (a == 10 && (!fam.zr1 || !flag(FLAG_CORR_VOLUME))) || (a == 11 && (!fam.zr1 || !flag(FLAG_MASS))) ||
           ((a == 14 || a == 15) && !flag(FLAG_PEAK_DEMAND));
}

void checkAnalogOutput(const Family& fam, int output) {
    auto& out = gSetup.gCurrentOut[output];
    gItem = "Analog output " + std::to_string(output + 1);
    if (fam.zr1 && output == 1) {
        // The family has one analog output.
        if (code(out.AssignCurrentOut) != -1) correct(out.AssignCurrentOut, "-1", gCurrentOutAssignNames);
        return;
    }
    const bool anyHeat = fnAnyHeatEquation() != 0;
    if (analogOutputWrong(fam, code(out.AssignCurrentOut))) {
        // The chain tries heat flow (0) off ZR1 when any heat equation is set, then mass flow,
        // corrected volume flow, and finally volume flow (3).
        const char* now = !fam.zr1 && anyHeat ? "0" : flag(FLAG_MASS) ? "1" : flag(FLAG_CORR_VOLUME) ? "2" : "3";
        correct(out.AssignCurrentOut, now, gCurrentOutAssignNames);
    }
    if (fam.zr1 && output == 0) {
        // Scales follow the range of what the output now carries; not recorded.
        const int16_t now = code(out.AssignCurrentOut);
        const char* bottom = nullptr;
        const char* top = nullptr;
        // For example, assignment 4 with FullScale "5000" clamps to "3000"; codes not listed, such
        // as 0, 5 or 6, leave bottom null and the scales untouched.
        if (in(now, {1, 2, 3})) bottom = "-999999999.999", top = "999999999.999";
        else if (now == 4) bottom = "-460", top = "3000";
        else if (in(now, {7, 9, 10, 11})) bottom = "-99999999", top = "999999999";
        else if (now == 8) bottom = "0", top = "999";
        if (bottom) {
            clampScale(out.LowScale, bottom, top);
            clampScale(out.FullScale, bottom, top);
        }
    }
}

void correctRelay(Text& function, bool batcher, int relay) {
    // Batchers give relays 1 and 2 functions 16 and 17; otherwise it takes the first of 5, 6 and 7
    // that the mass and corrected-volume flags allow.
    const char* now = batcher && relay == 1   ? "16"
                      : batcher && relay == 2 ? "17"
                      : flag(FLAG_MASS)       ? "5"
                      : flag(FLAG_CORR_VOLUME) ? "6"
                                               : "7";
    correct(function, now, gRelayFunctionNames);
}

// Relay r (1..4) of family ZR1: whether function f is allowed.
bool zr1RelayAllowed(int f, int r) {
    const bool batcher = flag(FLAG_BATCHER);
    const bool upper = r >= 3;
    const int eq = code(gSetup.gFlowEquation);
    switch (f) {
    case 1: case 2: case 3: case 20: return true;
    case 5: return (!batcher || upper) && flag(FLAG_MASS);
    case 6: return (!batcher || upper) && flag(FLAG_CORR_VOLUME);
    // A batcher allows 7 only on relays 3 and 4 with equation 13; a rate/totalizer allows it on
    // any relay with equation 13 or 14.
    case 7: return batcher ? upper && eq == 13 : (eq == 13 || eq == 14);
    case 8: case 27: return upper;
    case 18: return batcher && upper;
    case 12: return upper && flag(FLAG_DENSITY_INPUT);
    case 15: case 24: return !batcher && flag(FLAG_PEAK_DEMAND);
    case 16: return batcher && r == 1;
    case 17: return batcher && r == 2;
    case 19: return r == 4 || (r == 3 && gTemplateZR1LE != 0);
    case 23: return upper && (gTemplateGA318 != 0 || code(gSetup.gCompInput[0].InputSignal) != 0);
    // Every code not named above, such as 0, 4 or 9, is refused.
    default: return false;
    }
}

// Relays 1 and 2 of families ZR2 and RQV: whether function f is wrong.
bool otherRelayWrong(int f) {
    // Any code outside 0..12 other than 14, 15 and 24 is always wrong, and that includes 13.
    return (in(f, {0, 4, 8}) && !flag(FLAG_HEAT)) || (in(f, {1, 5}) && !flag(FLAG_MASS)) ||
           (in(f, {2, 6}) && !flag(FLAG_CORR_VOLUME)) ||
           (in(f, {9, 10}) && !flag(FLAG_LIQUID_DELTA_HEAT)) ||
           (f == 11 && !flag(FLAG_COMP2_PRESSURE) && !flag(FLAG_COMP2_UNASSIGNED)) ||
           (f == 12 && !flag(FLAG_SQRLAW_METER) && !flag(FLAG_MASS) && !flag(FLAG_DENSITY_INPUT) &&
            !flag(FLAG_UVC_METER)) ||
           (in(f, {15, 24}) && !flag(FLAG_PEAK_DEMAND)) ||
           !(between(f, 0, 12) || in(f, {14, 15, 24}));
}

// A relay whose function the check replaced takes a mode the new function
// offers, as a pick of that function in the relay dialog would: the mode it
// had where the function offers it, else the function's first.
void moveModeAlong(RelayRecord& relay, int r) {
    const int16_t mode = code(relay.Mode);
    // Example on ZR1: function 16 offers only mode 1, so mode 0 becomes 1 and is recorded, while
    // function 20 offers no mode and nothing changes.
    const int now = RelayModeFor(code(relay.Function), mode);
    if (now == mode) return;
    gItem = "Relay " + std::to_string(r) + " mode";
    correct(relay.Mode, std::to_string(now), gRelayModeNames);
}

void checkRelays(const Family& fam) {
    // ZR1 checks four relays; the other families check only the first two.
    const int count = fam.zr1 ? 4 : 2;
    for (int r = 1; r <= count; ++r) {
        gItem = "Relay " + std::to_string(r) + " assignment";
        RelayRecord& relay = gSetup.gRelay[r - 1];
        Text& function = relay.Function;
        const int16_t f = code(function);
        if (fam.zr1) {
            if (!zr1RelayAllowed(f, r)) correctRelay(function, flag(FLAG_BATCHER), r);
        } else if (otherRelayWrong(f)) {
            // With FLAG_HEAT, 4 is the replacement, which otherRelayWrong accepts under that flag.
            if (flag(FLAG_HEAT)) correct(function, "4", gRelayFunctionNames);
            else correctRelay(function, false, r);
        }
        // The mode follows only when the function code actually changed; gItem stays on the mode
        // item until the next relay sets its own.
        if (code(function) != f) moveModeAlong(relay, r);
    }
}

void checkDisplayList(const Family& fam) {
    auto& s = gSetup;
    gItem = "Display List";
    auto shown = [&](int i) { return number(s.gDisplayList[i]) != 0; };
    // secondRow also moves the entry to the second row; the record names the display item followed
    // by ": No".
    auto reset = [&](int i, bool secondRow) {
        s.gDisplayList[i] = "0";
        if (secondRow) s.gDisplayRow[i] = "2nd";
        record(choiceText(gDisplayItemNames, i) + ": No");
    };
    // ZR1 display lists pass through unchanged.
    if (fam.rqv) {
        const bool noneOf8 = !flag(FLAG_MASS) && !flag(FLAG_SQRLAW_METER) && !flag(FLAG_UVC_METER) &&
                             !flag(FLAG_DENSITY_INPUT);
        const std::pair<int, bool> rules[] = {
            {1, !flag(FLAG_HEAT)},
            {2, !flag(FLAG_MASS)},
            {3, !flag(FLAG_CORR_VOLUME)},
            {5, !flag(FLAG_LIQUID_DELTA_HEAT)},
            {6, !flag(FLAG_LIQUID_DELTA_HEAT)},
            {7, !flag(FLAG_COMP2_PRESSURE) && !flag(FLAG_COMP2_UNASSIGNED)},
            {9, !flag(FLAG_STEAM) && !flag(FLAG_HEAT)},
            {8, noneOf8},
        };
        for (const auto& [entry, resetIt] : rules)
            if (shown(entry) && resetIt) reset(entry, false);
    } else if (fam.zr2) {
        const bool table = (flag(FLAG_SQRLAW_METER) && flag(FLAG_LIN_TABLE)) || flag(FLAG_UVC_METER);
        for (int i : {13, 14})
            if (shown(i) && !table) reset(i, true);
        // On ZR2, entry 8 stays only for a square-law meter whose square law type is not 6.
        if (shown(8) && !(flag(FLAG_SQRLAW_METER) && code(s.gSquareLawType) != 6)) reset(8, true);
        // Cleared on every ZR2 run, with no record, whether or not it was shown.
        s.gDisplayList[15] = "0";
        for (int i : {24, 25, 26, 27})
            if (shown(i) && !flag(FLAG_PEAK_DEMAND)) reset(i, true);
    }
}

void checkPrintList() {
    auto& s = gSetup;
    gItem = "Print List";
    const int16_t meter = code(s.gFlowmeterType);
    const int16_t pulseType = code(s.gPulseInputType);
    auto clearIf = [&](int i, bool cond) {
        // Only a shown entry is cleared and recorded, so a second run finds nothing more to
        // report.
        if (number(s.gPrintList[i]) != 0 && cond) {
            s.gPrintList[i] = "0";
            record(choiceText(gPrintItemNames, i) + ": No");
        }
    };
    clearIf(15, !flag(FLAG_UVC_METER) && meter != 20);
    clearIf(17, !in(pulseType, {2, 3, 4}));
    clearIf(19, !in(pulseType, {2, 3, 4}));
    clearIf(20, meter != 20 || pulseType != 4);
}

bool functionKeyWrong(int v) {
    return (v == 8 && !flag(FLAG_MASS) && !flag(FLAG_SQRLAW_METER) && !flag(FLAG_DENSITY_INPUT) &&
            !flag(FLAG_UVC_METER)) ||
           (in(v, {9, 10, 11}) && !flag(FLAG_LIQUID_DELTA_HEAT)) || (v == 12 && !flag(FLAG_SQRLAW_METER));
}

void checkFunctionKeys() {
    Text* keys[3] = {&gSetup.gF1Key, &gSetup.gF2Key, &gSetup.gF3Key};
    for (int k = 0; k < 3; ++k) {
        gItem = "Function key F" + std::to_string(k + 1);
        // All three keys record through gF1KeyNames; replacement 1 has the same name in all three
        // lists, which differ only at entry 0.
        if (functionKeyWrong(code(*keys[k]))) correct(*keys[k], "1", gF1KeyNames);
    }
}

} // namespace

bool FlowEquationKept(int equation) { return equationKept(familyOf(gModelNumber), equation); }

bool RelayFunctionKept(int relay, int function) {
    const Family fam = familyOf(gModelNumber);
    if (fam.zr1) return zr1RelayAllowed(function, relay);
    // The other families check their first two relays only.
    return relay > 2 || !otherRelayWrong(function);
}

std::vector<int> RelayModesOffered(int function) {
    // Off ZR1, function 2 offers modes 0..4, while function 5 offers 0..3.
    if (!familyOf(gModelNumber).zr1) {
        // Every alarm mode; the pulse mode for the totals only.
        if (between(function, 0, 3)) return {0, 1, 2, 3, 4};
        return {0, 1, 2, 3};
    }
    if (in(function, {1, 2, 3})) return {0};
    if (in(function, {5, 6, 7, 8, 12, 23, 27})) return {0, 1};
    if (in(function, {16, 17})) return {1};
    return {};
}

int RelayModeFor(int function, int mode) {
    const std::vector<int> modes = RelayModesOffered(function);
    // Example: ZR1 function 5 with mode 3 is not offered, so 0 is returned; mode 1 is kept.
    if (modes.empty() || std::find(modes.begin(), modes.end(), mode) != modes.end()) return mode;
    return modes.front();
}

bool PulseOutputKept(int assignment) { return !pulseOutputWrong(familyOf(gModelNumber), assignment); }

bool CurrentOutputKept(int output, int assignment) {
    const Family fam = familyOf(gModelNumber);
    // Outputs are numbered from 1 here, unlike checkAnalogOutput's index, so output 2 is the one
    // ZR1 holds at -1.
    if (fam.zr1 && output == 2) return assignment == -1;  // the family has one analog output
    return !analogOutputWrong(fam, assignment);
}

bool CompInputKept(int input, int signal) {
    if (familyOf(gModelNumber).zr1) return true;
    if (input == 1) return !comp1Unassigned(signal) && !comp1RtdUndone(signal);
    return comp2Kept(signal);
}

// Only RQV restricts function keys, as CheckSetup runs checkFunctionKeys only for RQV.
bool FunctionKeyKept(int value) { return !familyOf(gModelNumber).rqv || !functionKeyWrong(value); }

void CheckSetupAfterEdit() {
    if (gDeferDepth > 0) return;  // the load checks, and tells, once it has read everything
    CheckSetup();
    if (gCheckChanges.empty()) return;
    std::string lines;
    // One line per correction, even when several share an item.
    for (const CheckChange& c : gCheckChanges) lines += gCrLf + "    " + c.item + ": " + c.now;
    MsgBox("These settings no longer agreed with the setup and were changed:" + gCrLf + lines + gCrLf + gCrLf +
               "Please check them.",
           vbExclamation, "Check Setup");
}

// Copying is deleted, so each increment is matched by one decrement when the object's scope ends.
CheckSetupDeferral::CheckSetupDeferral() { ++gDeferDepth; }
CheckSetupDeferral::~CheckSetupDeferral() { --gDeferDepth; }

void CheckSetup() {
    // A deferred call leaves the previous run's summary and changes in place.
    if (gDeferDepth > 0) return;
    auto& s = gSetup;

    ClearAllFlags();
    gCheckSummary.clear();
    gCheckChanges.clear();
    gItem.clear();
    // Makes the first correction of this run add its item line, even if the last run ended on the
    // same item.
    gLastRecorded.clear();

    const Family fam = familyOf(gModelNumber);
    if (fam.zr1) SetFlag(FLAG_FAMILY_ZR1);
    else if (fam.zr2) SetFlag(FLAG_FAMILY_ZR2);
    else if (fam.rqv) SetFlag(FLAG_FAMILY_RQV);
    else {
        // Leaves the flags cleared and returns before any field is checked.
        MsgBox("Internal error, unknown instrument model, cannot proceed.", vbExclamation | vbOKOnly);
        templateService().unknownModel();
        return;
    }

    if (fam.zr1) {
        const int16_t kind = code(s.gInstrument);
        // An instrument code outside 0..1 derives flags as for 0, but the stored field is not
        // corrected.
        UpdateInstrumentFlags(between(kind, 0, 1) ? kind : 0);
    }

    gItem = "Flow equation";
    // Fixed, and its flags updated, before the other checks, which read feature flags in their
    // rules.
    int16_t eq = code(s.gFlowEquation);
    if (!equationKept(fam, eq)) {
        eq = fam.zr1 ? 13 : 0;
        correct(s.gFlowEquation, fnStr(eq), gEquationNames);
    }
    UpdateFlowEqnFlags(eq);

    // For gas, any of the ten Z factors equal to zero becomes 1, with no record.
    if (flag(FLAG_GAS))
        for (int i = 0; i <= 9; ++i)
            if (number(s.gFlowZFactor[i]) == 0) s.gFlowZFactor[i] = "1";

    if (fam.zr1) {
        gItem = "Max sample window";
        const double w = number(s.gMaxSampleWndTime);
        if (w < 1 || w > 99) correct(s.gMaxSampleWndTime, "1");
        checkIndicators();
    }

    gItem = "Unit System";
    gUnitsSystemSel = code(s.gUnitsSystem);
    // Other unit system codes leave the working selections as they were.
    if (gUnitsSystemSel == 1 || gUnitsSystemSel == 2) presetUnitSelections(gUnitsSystemSel);

    SetFlag(FLAG_FLUID_A);

    // The meter, signal and compensation flags are updated here, ahead of the output, relay and
    // list checks that read such flags.
    checkMeterAndSignal(fam);
    checkCompensation(fam);
    if (fam.zr1) checkCtrlInputs();
    else checkVolumeUnits();
    checkPulseOutput(fam);
    checkAnalogOutput(fam, 0);
    checkAnalogOutput(fam, 1);
    checkRelays(fam);
    checkDisplayList(fam);
    checkPrintList();
    if (fam.rqv) checkFunctionKeys();

    const int16_t usage = code(s.gCommRS232Usage);
    // Any usage other than 0 and 2 becomes 2, with no record.
    if (usage != 0 && usage != 2) s.gCommRS232Usage = "2";
    RecomputeAllFlags();
    gItem.clear();
}
