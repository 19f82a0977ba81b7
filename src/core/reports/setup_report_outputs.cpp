// The output and printing sections of the system setup report: pulse output,
// current outputs, relays and the data-log and print settings.
#include <cmath>
#include <string>

#include "platform/text.h"
#include "reports/setup_report_sections.h"
#include "reports/setup_report_values.h"
#include "document/showrpt.h"
#include "setup/choice_lists.h"
#include "setup/flags.h"
#include "setup/program_state.h"
#include "setup/state.h"
#include "setup/unit_labels.h"

namespace rpt {
namespace {

void line(const std::string& text) { AppendReportLine(text); }

Value unitOf(ChoiceList list, const std::string& stored) { return choiceForm(list, stored); }

// The indicators' time base, which the first family's rates use.
Value timeBaseA() { return entryAt(gTimeBaseUnits, static_cast<long>(gSetup.Indicators.gIndicatorTimebase)); }

bool oneOf(int v, std::initializer_list<int> set) {
    for (int x : set)
        if (v == x) return true;
    return false;
}

} // namespace

void WritePulseOutput() {
    const SetupRecord& s = gSetup;
    const IndicatorsRecord& ind = s.Indicators;
    const bool family1 = IsFlagOn(FLAG_FAMILY_ZR1);
    writeTitle("Pulse Output :", "--------------");
    // An empty stored text reads as 0, so it is reported as assignment 0. An overflowing one gives
    // -1.
    const int16_t a = zeroPrefixedIndexOf(s.gAssignPulseOut);
    line(row("Assign Pulse Output       ", upper(entryAt(gPulseOutAssignNames, static_cast<long>(a)))));

    Value total;
    switch (a) {
    case 0: total = family1 ? Value(ind.gIndicatorUnitLabel[3]) : unitOf(gHeatTotalUnits, s.gUnitsHeatTotal); break;
    case 1: total = family1 ? Value(ind.gUnitLabelMass) : unitOf(gMassUnits, s.gUnitsMassTotal); break;
    case 2: total = family1 ? Value(ind.gUnitLabelVol) : unitOf(gStdVolUnits, s.gUnitsStdVolTotal); break;
    case 3: total = family1 ? Value(ind.gUnitLabelVol) : unitOf(gVolumeUnits, s.gUnitsVolTotal); break;
    // Any assignment other than 0 to 3 ends the section right after the assignment row.
    default: return;
    }
    // For example, a volume unit "m3" gives "m3 /p". A failed lookup gives "*ERR*".
    const std::string unit = unitText(join(total, std::string(" /p")));

    line(row("Pulse Type                ", upperChoiceForm(gPulseTypeNames, s.gPulseType)));
    line("Pulse Value               " + numberForm(s.gPulseValue) + " " + unit);
    if (family1) {
        // Family ZR1 stores the position of its width list (10 or 100 ms).
        const Value ms = choiceForm(gPulseWidthNames, s.gPulseWidth);
        // The width entry is in milliseconds and is shown in seconds, so "10" becomes 0.01 sec. An
        // out-of-list choice prints "*ERR*" without " sec".
        line(row("Pulse Width               ", ms ? Value(fnFormat(fnVal(*ms) / 1000, "")) : std::nullopt, " sec"));
    } else {
        // Models 2 and 4 store the width itself, in seconds.
        line("Pulse Width               " + numberForm(s.gPulseWidth) + " sec");
    }
}

namespace {
// The unit of a current output's scale by its assignment; "*ERR*" where the
// assignment has none on this family.
Value currentOutUnit(int a) {
    const SetupRecord& s = gSetup;
    const IndicatorsRecord& ind = s.Indicators;
    if (IsFlagOn(FLAG_FAMILY_ZR1)) {
        switch (a) {
        case 1: return join(ind.gUnitLabelMass, timeBaseA());
        case 2:
        case 3: return join(ind.gUnitLabelVol, timeBaseA());
        case 4: return ind.gIndicatorUnitLabel[3];
        case 7:
            return ind.gIndicatorUnitLabel[4] +
                   (IsFlagOn(FLAG_COMP2_ABS_PRESSURE) ? "a" : ind.gIndicatorPresUnits != 0 ? "g" : "a");
        case 8: return ind.gIndicatorUnitLabel[1];
        case 9:
        case 10: return ind.gUnitLabelVol;
        case 11: return ind.gUnitLabelMass;
        case 14:
        case 15: return volumeFlowUnit();
        default: return std::nullopt;
        }
    }
    switch (a) {
    case 0: return heatFlowUnit();
    case 1: return join(unitOf(gMassUnits, s.gUnitsMassFlow), unitsTimeBase());
    case 2: return join(unitOf(gStdVolUnits, s.gUnitsStdVolFlow), unitsTimeBase());
    case 3:
    case 14:
    case 15: return volumeFlowUnit();
    case 4:
    case 5:
    case 6: return unitOf(gTemperatureUnits, s.gUnitsTemperature);
    case 7: return unitOf(gPressureUnits, s.gUnitsPressure);
    case 8: return unitOf(gDensityUnits, s.gUnitsDensity);
    default: return std::nullopt;
    }
}
} // namespace

void WriteCurrentOutput(int n) {
    // n is zero-based and is not checked against the array here.
    const CurrentOutputRecord& c = gSetup.gCurrentOut[static_cast<size_t>(n)];
    const std::string title =
        IsFlagOn(FLAG_FAMILY_ZR1) ? std::string("Current Output ") : "Current Output " + fnStr(n + 1) + " :";
    writeTitle(title.c_str(), "------------------");
    const int16_t a = zeroPrefixedIndexOf(c.AssignCurrentOut);
    line(row("Assign Current Out        ", upper(entryAt(gCurrentOutAssignNames, static_cast<long>(a)))));
    line("Current Range             " + currentRangeForm(c.CurrentRange));
    // An assignment with no unit on this family leaves " *ERR*" after both scale values.
    const std::string unit = " " + unitText(currentOutUnit(a));
    line("Low Scale                 " + numberForm(c.LowScale) + unit);
    line("Full Scale                " + numberForm(c.FullScale) + unit);
    line("Time Constant             " + numberForm(c.TimeConstant));
}

void WriteRelay(int n) {
    const SetupRecord& s = gSetup;
    const IndicatorsRecord& ind = s.Indicators;
    const RelayRecord& r = s.gRelay[static_cast<size_t>(n)];
    const bool batcher = IsFlagOn(FLAG_BATCHER);
    const std::optional<int16_t> function = indexOf(r.Function);
    // A non-numeric function becomes -1, which none of the function sets below contain.
    const int f = function.value_or(int16_t(-1));
    const int m = intOf(r.Mode);

    if (gTemplateV425) SetPumpFunctionText(n);
    const std::string title = "System Relay " + fnStr(n + 1) + " :";
    writeTitle(title.c_str(), "----------------");
    line(row("Relay Function            ", upper(entryAt(gRelayFunctionNames, function))));
    // Family ZR1 batchers and functions 19 and 20 have no mode row.
    if (!(IsFlagOn(FLAG_FAMILY_ZR1) && batcher) && f != 19 && f != 20)
        line(row("Relay Mode                ", upper(entryAt(gRelayModeNames, indexOf(r.Mode)))));
    const std::string unit = fnItemUnitLabel(f, m);

    // Functions 13, 14 and 20 have no setpoint or hysteresis.
    if (!oneOf(f, {13, 14, 20})) {
        // Function 19 on relay 4 has no setpoint. On relay 3 the same holds only for a ZR1LE
        // batcher.
        const bool noLimit = (n == 3 && f == 19) || (n == 2 && f == 19 && gTemplateZR1LE && batcher);
        if (!noLimit) line("Limit Setpoint            " + numberForm(r.LimitSetpoint) + " " + unit);
        // A digital valve's first relay switches on the batch quantity.
        const bool valveRelay = numberIs(s.gValveTypeSelection, 1) && batcher && n == 0;
        if (oneOf(f, {5, 6, 7, 23, 27}) || valveRelay) {
            const int16_t eq = intOf(s.gFlowEquation);
            const std::string hysteresisUnit =
                valveRelay ? (eq == 13 || eq == 7 ? ind.gUnitLabelVol : ind.gUnitLabelMass) : unit;
            line("Hysterisis                " + numberForm(r.Hysterisis) + " " + hysteresisUnit);
        }
    }
    // Only the timed functions 1, 2, 3, 18 and 19 have a duration.
    if (oneOf(f, {1, 2, 3, 18, 19})) line("Relay Duration            " + numberForm(r.PulseWidth) + " s");

    bool delay;
    if (batcher) {
        // For example, a batcher's relay 3 with function 5 gets a delay row. With function 18 it
        // does not.
        delay = !((n == 2 && oneOf(f, {3, 18, 19})) || (n == 3 && oneOf(f, {3, 19})) ||
                  (n == 3 && oneOf(f, {18, 20}) && gTemplateZR1LE));
        // With these templates only relays 3 and 4 of a batcher can get the delay, and relay 3
        // never with function 20.
        if (gTemplateV425 || gTemplateZR1LE) delay = delay && (n == 2 || n == 3) && !(n == 2 && f == 20);
    } else {
        // Without a batcher, the delay follows the same functions as hysteresis.
        delay = oneOf(f, {5, 6, 7, 23, 27});
    }
    if (delay) line("Relay N Delay             " + numberForm(r.RelayNDelay) + " Seconds");
    if (gTemplateZR1LE) line("Preset Label              " + r.PresetLabel);
}

void WriteDatalogPrint() {
    const SetupRecord& s = gSetup;
    const bool family1 = IsFlagOn(FLAG_FAMILY_ZR1);
    writeTitle("Datalog/Print", "-------------");
    if (!family1) line(row("Print Initiate            ", choiceForm(gPrintInitiateNames, s.gPrintInitiate)));
    // For example, a stored "5" prints "00:00:05".
    line("Print Interval            " + hhmmssForm(s.gPrintInterval));
    line("Print Time                " + hhmmssForm(s.gPrintTime));
    // Models 2 and 4 stop after the print times. The rest is family ZR1 only.
    if (!family1) return;
    line("Enable Print Key          " + yesNoForm(isOne(s.gEnablePrintKey)));
    if (IsFlagOn(FLAG_BATCHER))
        line("Print End Of Batch        " + yesNoForm(isOne(s.gPrintEndOfBatch)));
    else
        line("Enable Clear Total        " + yesNoForm(isOne(s.gClearTotal)));
    line("Enable Datalog Only       " + yesNoForm(isOne(s.gDatalogOnly)));
    // Stored as the printing dialog writes it: 0 or 1 Printer, 2 Terminal, 3 Dbase.
    const double format = fnVal(s.gOutputFormat);
    // Any value other than 2 or 3 prints "Printer".
    line("Output Format             " + std::string(format == 2 ? "Terminal" : format == 3 ? "Dbase" : "Printer"));
    line("Page Length               " + trimmedForm(s.gPageLength));
    line("Top Margin                " + trimmedForm(s.gTopMargin));
}

} // namespace rpt
