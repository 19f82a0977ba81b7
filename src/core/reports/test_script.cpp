/*
 * Restates the setup held in gSetup as script lines, one section at a time, each sent to the
 * report through AppendReportLine. BuildTestScript disables the report window, marks the report
 * complete and runs writeSections, which picks the section writers and their order from
 * gModelNumber: one sequence for 1, 3 and 5, another for 2 and 4, and nothing for any other value.
 * Each writer reads gSetup, feature flags and choice lists. A stored index goes through entry,
 * which returns a V whose ok flag survives concatenation; setting, unitsSetting or
 * indicatorSetting then decide how a failed line is written. Only an exception thrown while
 * writing stops the script: it is shown to the person and clears gReportComplete.
 */
#include "reports/test_script.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>
#include <string>

#include "platform/text.h"
#include "platform/uiport.h"
#include "reports/setup_report_values.h"
#include "document/showrpt.h"
#include "setup/choice_lists.h"
#include "setup/flag_groups.h"
#include "setup/flags.h"
#include "setup/program_state.h"
#include "setup/setup_record.h"
#include "setup/state.h"
#include "setup/unit_labels.h"

namespace {

// A value that may have failed: an index outside its list. Joining texts keeps
// the failure, so a whole line knows whether any of its parts went wrong.
struct V {
    std::string s;
    // Starts true and turns false once any joined part has failed, because operator+ ANDs the
    // flags.
    bool ok = true;
    V() = default;
    // Implicit on purpose, so a std::string or a literal on either side of + becomes a V; such
    // plain texts count as ok.
    V(std::string text) : s(std::move(text)) {}
    V(const char* text) : s(text) {}
};
// Appends into the copied left side. For example, V("kg") + bad() gives the text "kg" with ok
// false, so the writers drop the text and report the failure.
V operator+(V a, const V& b) {
    a.s += b.s;
    a.ok = a.ok && b.ok;
    return a;
}
// An empty value marked failed; none of the line writers shows its text.
V bad() {
    V v;
    v.ok = false;
    return v;
}

// Written in place of a failed value. The current output section also uses it directly as unit
// text for unknown assignments, and there ok stays true.
constexpr const char* kErr = "*ERR*";
// What the old runtime said about an index outside a list.
constexpr const char* kOutOfRange = "Subscript out of range";

// The stored text read as a number.
double num(const std::string& stored) { return fnVal(stored); }

// Entry `number` of the list, rounded as an index is; a failure outside the list.
V entry(ChoiceList list, double number) {
    bool overflow = false;
    // fnCInt sets overflow when the number does not fit a 16-bit index. An overflow, a negative
    // index or one at or past size() gives bad(); with three entries, index 2 returns the last
    // entry and index 3 fails.
    const int16_t i = fnCInt(number, &overflow);
    if (overflow || i < 0 || static_cast<size_t>(i) >= list.size()) return bad();
    return V(list[static_cast<size_t>(i)]);
}
// Reads the stored text with num, then indexes the list as in the overload above.
V entry(ChoiceList list, const std::string& stored) { return entry(list, num(stored)); }
// Changes only the text, so a failed value stays failed.
V caps(V v) {
    v.s = fnUCase(v.s);
    return v;
}

bool familyZR1() { return IsFlagOn(FLAG_FAMILY_ZR1); }
// Models 2 and 4 are the ones writeSections runs through its second sequence.
bool models24() { return gModelNumber == 2 || gModelNumber == 4; }

const IndicatorsRecord& ind() { return gSetup.Indicators; }
// Within this file, slot 0 serves totals, 1 density, 2 rate and 3 temperature.
const std::string& unitLabel(int k) { return gSetup.Indicators.gIndicatorUnitLabel[static_cast<size_t>(k)]; }
// The time base stored in the indicators record, as an entry of gTimeBaseUnits.
V timeBase() { return entry(gTimeBaseUnits, ind().gIndicatorTimebase); }
// The time base of models 2 and 4 (the units section's own).
V timeBase24() { return entry(gTimeBaseUnits, gSetup.gUnitsTimeBase); }

// A number as the old runtime wrote it: no leading blank, no trailing zeros.
std::string numberText(double value) { return fnFormat(value, ""); }

// Every script line goes out through here, in the order the writers call it.
void put(const std::string& line) { AppendReportLine(line); }

// Blank, title, underline, blank: how every section starts.
void section(const std::string& title, const std::string& underline) {
    // The leading blank separates the title from the previous section's last line.
    put("");
    put(title);
    put(underline);
    put("");
}

// label & value; label & "*ERR*" when the value could not be had.
void setting(const std::string& label, const V& value) { put(label + (value.ok ? value.s : kErr)); }

// The two sections whose failures the person is told about, each with its own
// message and marker line.
void unitsSetting(const std::string& label, const V& value) {
    if (value.ok) {
        put(label + value.s);
        return;
    }
    // One message box per failed line. The value text is dropped, and the marker line carries only
    // the label.
    ShowErrorMessage("Error saving system units to script file.", kOutOfRange);
    put("*** Error saving system units: " + label);
}
void indicatorSetting(const std::string& label, const V& value) {
    if (value.ok) {
        put(label + value.s);
        return;
    }
    // Same pattern as unitsSetting with the Indicators message. In this file only timeBase can
    // fail among its inputs; the rest are plain texts.
    ShowErrorMessage("Error printing system units.", kOutOfRange);
    put("*** Error printing system units: " + label);
}

// Print items and the first family's printing options: the dialog stores a
// ticked box as "-1", an upload as "1".
std::string yesNo(const std::string& stored) { return std::fabs(num(stored)) == 1 ? "Yes" : "No"; }

// The pressure unit of models 2 and 4; its entries carry the absolute or
// gauge letter already.
V pressureUnit24() { return entry(gPressureUnits, gSetup.gUnitsPressure); }

} // namespace

// ------------------------------------------------------------------ sections

void WriteScriptSystemParamsZR1() {
    const SetupRecord& s = gSetup;
    section("// System Parameters:", "// ------------------");
    setting("Set Instrument to ", entry(gApplicationNames, s.gInstrument));
    // Instrument 1 is treated as the batcher, and each batch line below is written only for it.
    const bool batcher = num(s.gInstrument) == 1;
    const bool model3 = gModelNumber == 3;
    // A stored preset type of 0 writes "Standard"; any other number writes "EZ".
    if (batcher && (gModelNumber == 1 || gModelNumber == 5))
        setting("Set PresetType to ", V(num(s.gPresetType) == 0 ? "Standard" : "EZ"));
    if (batcher) {
        setting("Set Batch count mode to ", entry(gCountModeNames, s.gBatchCountMode));
        V overrun;
        // With gTemplateV425 the stored value indexes the three overrun choices directly.
        // Otherwise its absolute value indexes gNoYes1, so the dialog's "-1" and an upload's "1"
        // both pick entry 1.
        if (gTemplateV425) {
            static const std::string kOverrun[] = {"Off", "Auto", "Manual"};
            overrun = entry(kOverrun, s.gBatchOverrun);
        } else {
            overrun = entry(gNoYes1, std::fabs(num(s.gBatchOverrun)));
        }
        setting("Set batch overrun compensation to ", overrun);
    }
    if (batcher && model3) {
        // The absolute value again folds a stored -1 onto entry 1.
        setting("Set Auto batch Restart to ", entry(gNoYes1, std::fabs(num(s.gAutoBatchRestart))));
        // Indexed as stored, without taking the absolute value.
        setting("Set No ToT For Batch Dly", entry(gNoYes2, s.gNoTotalForBatchDelay));
        if (gTemplateLH4092)
            setting("Set Inhibit Start/Stop key ", entry(gNoYes3, std::fabs(num(s.gInhibitStartStopKey))));
    }
    // These batch settings are written as stored text, so they cannot fail.
    if (batcher) setting("Set Maximum Batch Preset to ", V(s.gMaxBatchPreset));
    if (batcher && model3) setting("Set Time Delay to ", V(s.gTimeDelay));
    if (batcher) {
        setting("Set Signal Timeout to ", V(s.gTimeOut));
        setting("Set Max Drain Time to ", V(s.gMaxDrainTime));
        setting("Set Slow Start Qty to ", V(s.gSlowStart));
    }
    V eq = entry(gEquationNames, s.gFlowEquation);
    // Drops the "Gas " and "Liquid " words from the equation name. On a failed entry the text is
    // empty, and setting writes *ERR* anyway.
    eq.s = fnReplaceText(fnReplaceText(eq.s, "Gas ", ""), "Liquid ", "");
    setting("Set Flow Equation to ", eq);
}

void WriteScriptSystemParamsZR2() {
    const SetupRecord& s = gSetup;
    section("// System Parameters:", "// ------------------");
    // The second family writes the equation name uppercased and unabridged.
    setting("Set Flow Equation to ", caps(entry(gEquationNames, s.gFlowEquation)));
    // The function key lines exist only when the RQV family flag is on.
    if (IsFlagOn(FLAG_FAMILY_RQV)) {
        setting("Set F1 Key Function to ", caps(entry(gF1KeyNames, s.gF1Key)));
        setting("Set F2 Key Function to ", caps(entry(gF2KeyNames, s.gF2Key)));
        setting("Set F3 Key Function to ", caps(entry(gF3KeyNames, s.gF3Key)));
    }
}

void WriteScriptIndicators() {
    const IndicatorsRecord& i = ind();
    const bool model15 = gModelNumber == 1 || gModelNumber == 5;
    const bool model3 = gModelNumber == 3;
    // fnStr of the stored decimal count: a plain text that never fails. Slot 0 is total, 1
    // density, 2 rate and 3 temperature.
    const auto decimals = [&](int k) { return V(fnStr(i.gIndicatorDecimals[static_cast<size_t>(k)])); };
    section("// Indicators:", "// -----------");
    put("// Basic units");
    indicatorSetting("Set ST1 vol units to ", V(i.gUnitLabelVol));
    indicatorSetting("Set ST1 mass units to ", V(i.gUnitLabelMass));
    // The label's first character is the degree sign (one byte).
    indicatorSetting("Set Temperature units to ", V("Deg " + fnMid(fnTrim(unitLabel(3)), 2)));
    indicatorSetting("Set Decimal places for total to ", decimals(0));
    // Models 1 and 5 name only RATE; model 3 also names cRATE, with the same slot.
    if (model15) indicatorSetting("Set Decimal places for RATE ", decimals(2));
    if (model3) indicatorSetting("Set Decimal places for cRATE and RATE to ", decimals(2));
    indicatorSetting("Set Decimal places for temp to ", decimals(3));
    indicatorSetting("Set Decimal places for density to ", decimals(1));
    put("// Rate");
    indicatorSetting("Set Time Base to ", timeBase());
    // Descriptor slot 5 is written for every model; model 3 adds a second descriptor line from
    // slot 2.
    indicatorSetting("// Set Rate Descriptor to ", V(i.gIndicatorDescriptor[5]));
    if (model15) indicatorSetting("// Set Rate Unit label to ", V(unitLabel(2)));
    if (model3) {
        indicatorSetting("// Set Rate Descriptor to ", V(i.gIndicatorDescriptor[2]));
        indicatorSetting("// Set cRate and Rate Unit label to ", V(unitLabel(2)));
    }
    indicatorSetting("Set Rate averaging filter to ", V(i.gRateAvg));
    indicatorSetting("Set Rate Quick update to ", V(i.gQuickPctChg));
    put("// Totalizer");
    indicatorSetting("// Set Totalizer Descriptor to ", V(i.gIndicatorDescriptor[0]));
    indicatorSetting("// Set Totalizer Unit label to ", V(unitLabel(0)));
    put("// Density");
    indicatorSetting("// Set Density Descriptor to ", V(i.gIndicatorDescriptor[1]));
    indicatorSetting("// Set Density Unit label to ", V(unitLabel(1)));
    put("// Temperature");
    indicatorSetting("// Set Temperature Descriptor to ", V(i.gIndicatorDescriptor[3]));
    // Only the temperature label is trimmed before it is written.
    indicatorSetting("// Set Temperature Unit label to ", V(fnTrim(unitLabel(3))));
}

void WriteScriptSystemDisplay() {
    const SetupRecord& s = gSetup;
    section("// System Display:", "// ---------------");
    setting("Set Display Damping to ", V(s.gDisplayDamping));
    setting("Set Max decimal pt to ", V(s.gMaxDecPt));
    const double language = num(s.gLanguage);
    // Clamps the language to 0..2 and rounds in-range values with fnCInt: a stored "3" writes "2"
    // and "-1" writes "0".
    setting("Set Language to ", V(fnStr(language < 0 ? 0 : language > 2 ? 2 : fnCInt(language))));
    put("");
    put("// Display Items");
    // The "!" makes fnFormatText fill the 26 "@" placeholders from the left, so each name takes a
    // 26-character column and the states line up.
    const std::string pad = "!" + std::string(26, '@');
    const bool model2 = IsFlagOn(FLAG_FAMILY_ZR2);
    // Exactly 28 display items, indices 0 to 27, read from both gDisplayItemNames and
    // gDisplayList.
    for (size_t i = 0; i < 28; ++i) {
        // An upload stores a shown item as "1", the dialog as "-1".
        const bool shown = num(s.gDisplayList[i]) != 0;
        std::string state = "No";
        // For the ZR2 family a shown item writes its stored row followed by " Line"; for other
        // families it writes "Yes".
        if (shown) state = model2 ? s.gDisplayRow[i] + " Line" : "Yes";
        put("// " + fnFormatText(gDisplayItemNames[i], pad) + state);
    }
}

void WriteScriptSystemUnits() {
    const SetupRecord& s = gSetup;
    section("// System Units:", "// --------------");
    // Models 2 and 4 take the time base from the units section, not from the indicators record.
    unitsSetting("Set Time Base to ", timeBase24());
    if (fnAnyHeatEquation()) {
        // The "/t" is joined as a V, so a failed heat unit still fails the whole line.
        unitsSetting("Set Heat Flow units to ", entry(gHeatFlowUnits, s.gUnitsHeatFlow) + "/t");
        unitsSetting("Set Heat Total units to ", entry(gHeatTotalUnits, s.gUnitsHeatTotal));
    }
    if (IsFlagOn(FLAG_MASS)) {
        unitsSetting("Set Mass Flow units to ", entry(gMassUnits, s.gUnitsMassFlow) + "/t");
        unitsSetting("Set Mass Total units to ", entry(gMassUnits, s.gUnitsMassTotal));
    }
    if (IsFlagOn(FLAG_CORR_VOLUME)) {
        unitsSetting("Set Std vol flow units to ", entry(gStdVolUnits, s.gUnitsStdVolFlow) + "/t");
        unitsSetting("Set Std vol total units to ", entry(gStdVolUnits, s.gUnitsStdVolTotal));
    }
    if (IsFlagOn(FLAG_LIQUID) || IsFlagOn(FLAG_GAS) || IsFlagOn(FLAG_STEAM)) {
        unitsSetting("Set Vol flow units to ", entry(gVolumeUnits, s.gUnitsVolumeFlow) + "/t");
        unitsSetting("Set Vol total units to ", entry(gVolumeUnits, s.gUnitsVolTotal));
    }
    // The barrel definition line appears only for liquid with volume total unit 0.
    if (IsFlagOn(FLAG_LIQUID) && num(s.gUnitsVolTotal) == 0)
        unitsSetting("Set Definition bbl units to ", entry(gBblDefinitions, s.gUnitsBblDefinition));
    if (IsFlagOn(FLAG_COMP1_TEMPERATURE) || IsFlagOn(FLAG_STEAM)) {
        V t = entry(gTemperatureUnits, s.gUnitsTemperature);
        // Drops the first character, as the Indicators section does, before "Deg " is put in
        // front.
        t.s = fnMid(t.s, 2);
        unitsSetting("Set Temperature units to ", "Deg " + t);
    }
    if (IsFlagOn(FLAG_COMP2_PRESSURE) || IsFlagOn(FLAG_STEAM)) unitsSetting("Set Pressure scale to ", pressureUnit24());
    if (IsFlagOn(FLAG_MASS) || IsFlagOn(FLAG_SQRLAW_METER))
        unitsSetting("Set Density units to ", entry(gDensityUnits, s.gUnitsDensity));
    if (IsFlagOn(FLAG_STEAM) && IsFlagOn(FLAG_HEAT))
        unitsSetting("Set Spec enthalpy units to ", entry(gEnthalpyUnits, s.gUnitsSpEnthalpy));
    // The length unit is written regardless of the flags.
    unitsSetting("Set Length units to ", entry(gLengthUnits, s.gUnitsLength));
}

void WriteScriptFlowInputZR1() {
    const SetupRecord& s = gSetup;
    section("// Flow Input:", "//  -----------");
    const std::string& vol = ind().gUnitLabelVol;
    // Volume label, a space, then the time base. If the time base fails, every line that uses
    // perTime writes *ERR*.
    const V perTime = V(vol + " ") + timeBase();
    setting("Set Flow meter type to ", caps(entry(gFlowmeterTypeNames, s.gFlowmeterType)));
    setting("Set Flow input signal to ", entry(gFlowInputSignalNames, s.gFlowInputSignal));
    setting("Set Excitation voltage to ", entry(gExcitVoltNames, s.gExcitVolt) + " V");
    const bool analog = IsFlagOn(FLAG_ANALOG_INPUT);
    // Analog input writes scale and cutoff lines; any other input writes the low pass filter
    // choice instead.
    if (analog) {
        setting("Set Flow Low Scale to ", V(s.gFlowLowScale + " // ") + perTime);
        setting("Set Flow Full Scale to ", V(s.gFlowFullScale + " // ") + perTime);
        setting("Set Flow Low Cutoff to ", V(s.gLowFlowCutoff + " // ") + perTime);
    } else {
        setting("Set Low Pass Filter to ", entry(gLowPassFilterNames, s.gLowPassFilterSel) + " // Hz");
    }
    // K factor A needs a non-analog pulse input with neither a linearization table nor a UVC
    // meter.
    const bool pulseNoTable = !analog && IsFlagOn(FLAG_PULSE_INPUT) && !IsFlagOn(FLAG_LIN_TABLE) && !IsFlagOn(FLAG_UVC_METER);
    if (pulseNoTable) setting("Set K Factor A to ", V(s.gKFactor + " // P / " + vol));
    // K factor B also needs a linear meter with quadrature pulses.
    if (pulseNoTable && IsFlagOn(FLAG_LINEAR_METER) && IsFlagOn(FLAG_QUAD_PULSE))
        setting("Set K Factor B to ", V(s.gKFactorB + " // P / " + vol));
    if (!analog) {
        setting("// Set Flow Pulse Input Type to ", entry(gPulseInputTypeNames, s.gPulseInputType));
        setting("Set Input Termination to ", entry(gInpTerminationNames, s.gInpTermination));
        setting("Set Sample Window Time to ", V(s.gMaxSampleWndTime + " sec"));
    }
    setting("Set Flow low alarm to ", V(s.gLowFlowAlarm + " ") + perTime);
    setting("Set Flow high alarm to ", V(s.gHighFlowAlarm + " ") + perTime);
    // numberText normalizes the stored text; a stored "2.50", for example, is written as "2.5".
    setting("Set Self Diag Setpt. to", V(numberText(num(s.gDiagSetPt))));
    setting("Set Diag Error Delay to", V(numberText(num(s.gDiagErrDelay))));
}

void WriteScriptFlowInputZR2() {
    const SetupRecord& s = gSetup;
    section("// Flow Input:", "// -----------");
    const V vol = entry(gVolumeUnits, s.gUnitsVolumeFlow);
    setting("Set Flow meter type to ", caps(entry(gFlowmeterTypeNames, s.gFlowmeterType)));
    setting("Set Flow input signal to ", entry(gFlowInputSignalNames, s.gFlowInputSignal));
    if (IsFlagOn(FLAG_ANALOG_INPUT)) {
        // The volume unit and time base are joined without a separator.
        const V unit = vol + timeBase24();
        setting("Set Flow low scale to ", V(s.gFlowLowScale + " // ") + unit);
        setting("Set Flow full scale to ", V(s.gFlowFullScale + " // ") + unit);
        setting("Set Flow low cutoff to ", V(s.gLowFlowCutoff + " // ") + unit);
    }
    if (IsFlagOn(FLAG_PULSE_INPUT) && !IsFlagOn(FLAG_LIN_TABLE) && !IsFlagOn(FLAG_UVC_METER)) {
        // Model 2 writes the configured volume unit; model 4 writes dm3 regardless of the volume
        // unit.
        if (gModelNumber == 2) setting("Set K factor to ", V(s.gKFactor + " // P/") + vol);
        else setting("Set K factor to ", V(s.gKFactor + " // P/dm3"));
    }
    if (IsFlagOn(FLAG_ANALOG_INPUT) && (IsFlagOn(FLAG_SQRLAW_METER) || IsFlagOn(FLAG_SQRT_EXTRACTED)) && !IsFlagOn(FLAG_LIQUID))
        setting("Set beta factor to ", V(s.gBetaFactor));
    if (IsFlagOn(FLAG_SQRLAW_METER) && IsFlagOn(FLAG_ANALOG_INPUT) && !IsFlagOn(FLAG_LIN_TABLE))
        setting("Set DP Factor to ", V(s.gDPFactor));
    // Written only for stored flowmeter type 20, with the temperature unit entry after "e-6/".
    if (num(s.gFlowmeterType) == 20)
        setting("Set Meter exp coeff to ", V(s.gMeterExpCoeff + " // e-6/") + entry(gTemperatureUnits, s.gUnitsTemperature));
    // Written as stored text, whereas the first family's flow input indexes gLowPassFilterNames.
    if (IsFlagOn(FLAG_PULSE_INPUT)) setting("Set Low Pass Filter to ", V(s.gLowPassFilter + " // Hz"));
}

void WriteScriptLinearization() {
    // The whole section, both tables included, is skipped unless the stored flowmeter type uses a
    // table.
    if (!FlowmeterUsesTable(static_cast<int>(selectionCode(gSetup.gFlowmeterType)))) return;
    const auto table = [](const std::string& title, const PointTable& points) {
        section(title, "// ---------------------");
        put("// Point      X-Value        Y-Value");
        // Without a leading "!", the 13 placeholders fill from the right, so each value is
        // right-aligned in a 13-character column.
        const std::string right = std::string(13, '@');
        // Each stored coordinate is reparsed and written with six decimals.
        const auto cell = [&](const std::string& stored) { return fnFormatText(fnFormat(num(stored), "0.000000"), right); };
        // Capped at the table's size, so 20 configured points in a 10-row table write 10 rows.
        const int count = std::min<int>(gNumLinearPoints, static_cast<int>(points.size()));
        // Point numbers are 1-based and two digits wide: the first row reads "01".
        for (int i = 0; i < count; ++i)
            put("// " + fnFormat(i + 1, "00") + " " + cell(points[static_cast<size_t>(i)][0]) + " " +
                cell(points[static_cast<size_t>(i)][1]));
    };
    // Table B is written after table A whenever the section runs.
    table("// Linearization Table :", gSetup.gLinTableA);
    table("// Linearization B Table :", gSetup.gLinTableB);
}

void WriteScriptFluids() {
    const SetupRecord& s = gSetup;
    section("// Fluid Data:", "// -----------");
    // Models 1 and 5 write a single fluid from slot 0 and end the section there.
    if (gModelNumber == 1 || gModelNumber == 5) {
        setting("Set Ref Density to ", V(s.gRefDensity[0] + " // " + unitLabel(1)));
        if (!IsFlagOn(FLAG_DENSITY_INPUT)) setting("Set Them. Exp. Coef. to ", V(s.gCFactor[0] + " // e-6/" + unitLabel(3)));
        if (IsFlagOn(FLAG_SQRLAW_METER)) setting("Set Calib density to ", V(s.gCalibDensity + " // " + unitLabel(1)));
        return;
    }
    const bool zr1 = familyZR1();
    // Ten fluids, slots 0 to 9, each with its number and name first.
    for (size_t i = 0; i <= 9; ++i) {
        put("Fluid #" + fnStr(static_cast<long>(i)));
        put("   Fluid Name: " + s.gFluidName[i]);
        // Outside the ZR1 family and without FLAG_FLUID_A, the section ends right after the first
        // fluid's number and name.
        if (!zr1 && !IsFlagOn(FLAG_FLUID_A)) return;
        // The ZR1 family takes the density indicator label; other families take the density unit
        // entry, which can fail.
        const V density = zr1 ? V(unitLabel(1)) : entry(gDensityUnits, s.gUnitsDensity);
        setting("Set Ref Density to ", V(s.gRefDensity[i] + " // ") + density);
        if (!IsFlagOn(FLAG_DENSITY_INPUT)) {
            const V temp = zr1 ? V(unitLabel(3)) : entry(gTemperatureUnits, s.gUnitsTemperature);
            setting("Set Them. Exp. Coef. to ", V(s.gCFactor[i] + " // e-6/") + temp);
        }
        // Gas always gets a flow Z factor; liquid gets one only when density extraction is stored
        // as 0.
        if (IsFlagOn(FLAG_GAS) || (IsFlagOn(FLAG_LIQUID) && num(s.gDensityExtraction) == 0))
            setting("Set Flow Z Factor to ", V(s.gFlowZFactor[i]));
        if (IsFlagOn(FLAG_GAS)) setting("Set Ref Z Factor to ", V(s.gRefZFactor[i]));
        if (zr1) setting("Set Ref temperature to ", V(s.gRefTemperature[i] + " // " + unitLabel(3)));
        // A blank line separates one fluid from the next.
        put("");
    }
}

void WriteScriptComp1() {
    const CompInputRecord& c = gSetup.gCompInput[0];
    const bool zr1 = familyZR1();
    // The ZR1 family has one channel, so its heading carries no number and no "Select COMP 1"
    // line.
    if (zr1) section("// Other Input Channel ", "// ---------------------");
    else section("// Other Input Channel  1 : ", "// -------------------------");
    if (!zr1) put("Select COMP 1");
    const double signal = num(c.InputSignal);
    V unit;
    // Non-ZR1 families always use the temperature unit entry. ZR1 uses the temperature or density
    // label; with neither flag, unit stays an empty ok text and the tail is just " // ".
    if (!zr1) unit = entry(gTemperatureUnits, gSetup.gUnitsTemperature);
    else if (IsFlagOn(FLAG_COMP1_TEMPERATURE)) unit = V(unitLabel(3));
    else if (IsFlagOn(FLAG_DENSITY_INPUT)) unit = V(unitLabel(1));
    const V tail = V(" // ") + unit;
    setting("Set Comp usage to ", caps(entry(gCompInputSignalNames, signal)));
    // selectionCode turns the stored signal into the code CompInputHasScale tests.
    const bool scale = CompInputHasScale(static_cast<int>(selectionCode(c.InputSignal)));
    if (scale) {
        setting("Set Comp low scale to ", V(c.LowScale) + tail);
        setting("Set Comp high scale to ", V(c.FullScale) + tail);
    }
    // Signal 1 writes a default value even without scale lines.
    if (scale || signal == 1) setting("Set Comp default to ", V(c.DefaultValue) + tail);
    // Alarm lines need the ZR1 family and a nonzero signal; the LH4092 template writes temperature
    // total limits in their place.
    if (signal != 0 && zr1) {
        if (!gTemplateLH4092) {
            setting("Set Comp low alarm setpoint to ", V(c.LowAlarm) + tail);
            setting("Set Comp high alarm setpoint to ", V(c.HighAlarm) + tail);
        } else {
            setting("Set low temp total limit to    ", V(c.LowTempTotalLimit) + tail);
            setting("Set high temp total limit to    ", V(c.HighTempTotalLimit) + tail);
        }
    }
    if (!zr1 && IsFlagOn(FLAG_GAS) && (IsFlagOn(FLAG_COMP1_TEMPERATURE) || IsFlagOn(FLAG_COMP2_PRESSURE))) {
        // Uses the temperature unit when the temperature flag is on. Otherwise it uses the
        // pressure entry at the index fnPressureUnitIndex gives for the stored pressure selection.
        const V stpUnit = IsFlagOn(FLAG_COMP1_TEMPERATURE)
                              ? unit
                              : entry(gPressureUnits, fnPressureUnitIndex(static_cast<int16_t>(selectionCode(gSetup.gUnitsPressure))));
        setting("Set STP ref to ", V(c.STPReferenceTemp + " // ") + stpUnit);
    }
}

void WriteScriptComp2() {
    const CompInputRecord& c = gSetup.gCompInput[1];
    section("// Other Input Channel 2 :", "// -----------------------");
    put("Select COMP 2");
    V unit;
    // The first matching flag picks the unit: temperature, then pressure, then density. With none,
    // the tail is bare " // ".
    if (IsFlagOn(FLAG_COMP2_TEMPERATURE2)) unit = entry(gTemperatureUnits, gSetup.gUnitsTemperature);
    else if (IsFlagOn(FLAG_COMP2_PRESSURE)) unit = pressureUnit24();
    else if (IsFlagOn(FLAG_DENSITY_INPUT)) unit = entry(gDensityUnits, gSetup.gUnitsDensity);
    const V tail = V(" // ") + unit;
    setting("Set Comp usage to ", caps(entry(gCompInputSignalNames, c.InputSignal)));
    if (CompInputHasScale(static_cast<int>(selectionCode(c.InputSignal)))) {
        setting("Set Comp low scale to ", V(c.LowScale) + tail);
        setting("Set Comp high scale to ", V(c.FullScale) + tail);
    }
    if (IsFlagOn(FLAG_COMP2_TEMPERATURE2) || IsFlagOn(FLAG_DENSITY_INPUT) || IsFlagOn(FLAG_COMP2_PRESSURE))
        setting("Set Comp default to ", V(c.DefaultValue) + tail);
    // The STP reference and the barometric pressure reuse the same tail unit.
    if (IsFlagOn(FLAG_GAS)) setting("Set STP ref to ", V(c.STPReferenceTemp) + tail);
    if (IsFlagOn(FLAG_COMP2_PRESSURE)) setting("Set Barometric pressure to ", V(c.BarometricPressure) + tail);
}

void WriteScriptPulseOutput() {
    const SetupRecord& s = gSetup;
    section("// Pulse Output", "// ------------");
    // The stored assignment chooses the unit below as well as naming the usage.
    const double a = num(s.gAssignPulseOut);
    setting("Set Pulse usage to ", caps(entry(gPulseOutAssignNames, a)));
    V perPulse;
    // In the ZR1 family, assignment 0 takes label slot 3, 1 the mass label, and 2 or 3 the volume
    // label. Any other assignment ends the section after the usage line.
    if (familyZR1()) {
        if (a == 0) perPulse = V(unitLabel(3));
        else if (a == 1) perPulse = V(ind().gUnitLabelMass);
        else if (a == 2 || a == 3) perPulse = V(ind().gUnitLabelVol);
        else return;
    } else {
        if (a == 0) perPulse = entry(gHeatTotalUnits, s.gUnitsHeatTotal);
        else if (a == 1) perPulse = entry(gMassUnits, s.gUnitsMassTotal);
        else if (a == 2) perPulse = entry(gStdVolUnits, s.gUnitsStdVolTotal);
        else if (a == 3) perPulse = entry(gVolumeUnits, s.gUnitsVolTotal);
        else return;
    }
    // " /p" reads as per pulse and keeps the unit's ok flag.
    perPulse = perPulse + " /p";
    setting("Set Pulse Type to ", caps(entry(gPulseTypeNames, s.gPulseType)));
    setting("Set Pulse Value to ", V(s.gPulseValue + " // ") + perPulse);
    V width;
    if (familyZR1()) {
        // The list holds milliseconds.
        const V ms = entry(gPulseWidthNames, s.gPulseWidth);
        // Converts milliseconds to seconds: a list entry of "50" is written as "0.05". A failed
        // entry stays failed.
        width = ms.ok ? V(numberText(num(ms.s) / 1000)) : bad();
    } else {
        // The pulse output dialog of models 2 and 4 stores seconds.
        width = V(numberText(num(s.gPulseWidth)));
    }
    setting("Set Pulse Width to ", width + " //  sec");
}

void WriteScriptCurrentOutput(int n) {
    const SetupRecord& s = gSetup;
    // n is 0-based; the heading and the Select line show n + 1.
    const CurrentOutputRecord& c = s.gCurrentOut[static_cast<size_t>(n)];
    const bool zr1 = familyZR1();
    if (zr1) section("// Current Output ", "// ------------------");
    else section("// Current Output " + fnStr(n + 1) + " :", "// ------------------");
    if (!zr1) put("Select CURRENT " + fnStr(n + 1));
    const double a = num(c.AssignCurrentOut);
    setting("Set Current usage to ", caps(entry(gCurrentOutAssignNames, a)));
    setting("Set Current Range to ", V(rpt::currentRangeForm(c.CurrentRange)));
    V unit;
    if (zr1) {
        // Unit choice for the ZR1 family by assignment. Unlisted assignments write kErr as text
        // with ok true, so setting writes the line normally.
        if (a == 1) unit = V(ind().gUnitLabelMass) + timeBase();
        else if (a == 2 || a == 3) unit = V(ind().gUnitLabelVol) + timeBase();
        else if (a == 4) unit = V(unitLabel(3));
        else if (a == 8) unit = V(unitLabel(1));
        else if (a == 9 || a == 10) unit = V(ind().gUnitLabelVol);
        else if (a == 11) unit = V(ind().gUnitLabelMass);
        else unit = V(kErr);
    } else {
        if (a == 0) {
            const double heat = num(s.gUnitsHeatFlow);
            unit = entry(gHeatFlowUnits, heat);
            // Those heat flow units are rates already.
            if (heat != 1 && heat != 4 && heat != 5) unit = unit + timeBase24();
        } else if (a == 1) unit = entry(gMassUnits, s.gUnitsMassFlow) + timeBase24();
        else if (a == 2) unit = entry(gStdVolUnits, s.gUnitsStdVolFlow) + timeBase24();
        else if (a == 3) unit = entry(gVolumeUnits, s.gUnitsVolumeFlow) + timeBase24();
        else if (a == 4 || a == 5 || a == 6) unit = entry(gTemperatureUnits, s.gUnitsTemperature);
        else if (a == 7) unit = pressureUnit24();
        else if (a == 8) unit = entry(gDensityUnits, s.gUnitsDensity);
        else unit = V(kErr);
    }
    // The unit follows " // ", so a failed unit replaces the whole value with *ERR*.
    setting("Set Current low scale to ", V(c.LowScale + " // ") + unit);
    setting("Set Current high scale to ", V(c.FullScale + " // ") + unit);
    setting("Set Time constant to ", V(c.TimeConstant));
}

void WriteScriptRelay(int n) {
    const RelayRecord& r = gSetup.gRelay[static_cast<size_t>(n)];
    const double f = num(r.Function);
    const double m = num(r.Mode);
    // One label from the function and mode codes serves both the limit and the hysteresis lines.
    const std::string label = fnItemUnitLabel(selectionCode(r.Function), selectionCode(r.Mode));
    section("// System Relay " + fnStr(n + 1) + " :", "// ----------------");
    put("Select RELAY " + fnStr(n + 1));
    setting("Set Relay usage to ", caps(entry(gRelayFunctionNames, f)));
    // The ZR1 batcher writes no mode line.
    if (!(familyZR1() && IsFlagOn(FLAG_BATCHER))) setting("Set Relay Mode to ", caps(entry(gRelayModeNames, m)));
    // Functions 13, 14 and 20 write no limit, hysteresis or delay lines.
    const bool limited = f != 13 && f != 14 && f != 20;
    if (limited) setting("Set Relay limit to ", V(r.LimitSetpoint + " // " + label));
    // Hysteresis needs mode 0 or 1 and a function other than 16 or 17.
    if (limited && (m == 0 || m == 1) && f != 16 && f != 17)
        setting("Set Relay hysterisis to ", V(r.Hysterisis + " // " + label));
    if (limited) setting("Set Relay Delay to ", V(r.RelayNDelay + " // Seconds"));
    // Only the ZR1 family writes a relay pulse width.
    if (familyZR1()) setting("Set Relay Pulse Width to ", V(r.PulseWidth + " // sec"));
}

void WriteScriptControlInputs() {
    // Pairs a stored code with the name written for it.
    struct Code {
        int code;
        const char* name;
    };
    // Codes the control inputs dialog stores, per input.
    static const std::vector<Code> kInputs[3] = {
        {{0, "Not Assigned"}, {1, "Inhibit totalizer"}, {5, "Start"}, {6, "Reset/Start"}},
        {{2, "Reset total"}, {7, "Stop"}, {8, "Stop/Reset"}, {11, "Print"}, {100, "Not Assigned"}},
        {{3, "Print"}, {4, "Acknowledge alarms"}, {9, "Reset batch"}, {10, "Key Lock"}, {300, "Not Assigned"}},
    };
    section("// Control Input", "// --------------");
    // Inputs are numbered 1 to 3 in the script and read from slots 0 to 2.
    for (int k = 1; k <= 3; ++k) {
        put("Select Control Input " + fnStr(k));
        V name = bad();
        for (const Code& c : kInputs[k - 1])
            if (c.code == gSetup.gCtrlInput[static_cast<size_t>(k - 1)]) name = V(c.name);
        setting("Set Control input usage to ", name);
    }
}

void WriteScriptPrinting() {
    const SetupRecord& s = gSetup;
    const bool zr1 = familyZR1();
    section("// Printing", "// --------");
    // Print initiate, interval and time exist only for models 2 and 4.
    if (models24()) {
        setting("// Set Print Initiate to ", entry(gPrintInitiateNames, s.gPrintInitiate));
        setting("// Set Print Interval to ", V(s.gPrintInterval));
        setting("// Set Print Time to ", V(s.gPrintTime));
    }
    if (zr1) {
        // yesNo writes "Yes" for a stored -1 or 1 and "No" for anything else.
        setting("// Set Enable Print Key to ", V(yesNo(s.gEnablePrintKey)));
        if (IsFlagOn(FLAG_BATCHER)) setting("// Set Print End Of Batch to ", V(yesNo(s.gPrintEndOfBatch)));
        setting("// Set Clear Total After Print to ", V(yesNo(s.gClearTotal)));
        setting("// Set Datalog Only to ", V(yesNo(s.gDatalogOnly)));
        const double format = num(s.gOutputFormat);
        // Format 2 is "Terminal" and 3 is "Dbase"; any other stored value writes "Printer".
        const char* formatName = format == 2 ? "Terminal" : format == 3 ? "Dbase" : "Printer";
        setting("// Set Output Format to ", V(formatName));
        setting("// Set Page Length to ", V(s.gPageLength));
        setting("// Set Top Margin to ", V(s.gTopMargin));
    }
    put("");
    // The print item list is written only for models 2 and 4 outside the ZR1 family.
    if (zr1 || !models24()) return;
    put("// Print Items          ");
    // Peak demand extends the list to items 0 to 36 (37 items); otherwise it covers 0 to 26 (27
    // items).
    const int last = IsFlagOn(FLAG_PEAK_DEMAND) ? 36 : 26;
    // Names are left-aligned in a 30-character column, the same way the display items are.
    const std::string pad = "!" + std::string(30, '@');
    for (int i = 0; i <= last; ++i) {
        std::string name = gPrintItemNames[static_cast<size_t>(i)];
        // The list names items up to 34; the printing dialog calls the last two so.
        if (name.empty() && i == 35) name = "Zl";
        if (name.empty() && i == 36) name = "Fp";
        put("//  " + fnFormatText(name, pad) + yesNo(s.gPrintList[static_cast<size_t>(i)]));
    }
}

// ------------------------------------------------------------------ builder

namespace {
// The order of calls here is the section order in the script; models 2 and 4 write fluids before
// flow input.
void writeSections() {
    switch (gModelNumber) {
    case 1:
    case 3:
    case 5:
        WriteScriptSystemParamsZR1();
        WriteScriptIndicators();
        WriteScriptFlowInputZR1();
        WriteScriptLinearization();
        WriteScriptFluids();
        WriteScriptComp1();
        WriteScriptPulseOutput();
        WriteScriptCurrentOutput(0);
        WriteScriptRelay(0);
        WriteScriptRelay(1);
        // Relays 3 and 4 are written only when the four-relay flag is on.
        if (IsFlagOn(FLAG_FOUR_RELAYS)) {
            WriteScriptRelay(2);
            WriteScriptRelay(3);
        }
        WriteScriptControlInputs();
        WriteScriptPrinting();
        break;
    case 2:
    case 4:
        WriteScriptSystemParamsZR2();
        WriteScriptSystemDisplay();
        WriteScriptSystemUnits();
        WriteScriptFluids();
        WriteScriptFlowInputZR2();
        WriteScriptLinearization();
        WriteScriptComp1();
        WriteScriptComp2();
        WriteScriptPulseOutput();
        WriteScriptCurrentOutput(0);
        WriteScriptCurrentOutput(1);
        WriteScriptRelay(0);
        WriteScriptRelay(1);
        // The third relay of models 2 and 4 depends on the three-relay flag.
        if (IsFlagOn(FLAG_THREE_RELAYS)) WriteScriptRelay(2);
        WriteScriptPrinting();
        break;
    default: break;
    }
}
} // namespace

void BuildTestScript() {
    // Shows the busy cursor until this function returns.
    BusyCursor busy;
    // The report window stays disabled while lines are appended and is enabled again on both paths
    // below.
    rpt::setReportWindowEnabled(false);
    // Set before writing and cleared only when an exception breaks the build off.
    gReportComplete = true;
    // Out-of-list values are handled row by row; what is left is running out
    // of memory, which must not take the program down with the script.
    try {
        writeSections();
    } catch (const std::exception& e) {
        ShowErrorMessage("Error saving the setup as script file.", e.what());
        gReportComplete = false;
    }
    // Pending window messages run while the window is still disabled, before it is enabled again.
    rpt::letWindowMessagesRun();
    rpt::setReportWindowEnabled(true);
}
