// The builder of the system setup report and its sections of general settings
// (administrative data, system parameters, indicators, display, units,
// communication, modem, network card, control inputs).
#include "reports/setup_report.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "link/link.h"
#include "platform/reset.h"
#include "platform/text.h"
#include "platform/uiport.h"
#include "reports/maintenance_report.h"
#include "reports/setup_report_sections.h"
#include "reports/setup_report_values.h"
#include "document/showrpt.h"
#include "setup/choice_lists.h"
#include "setup/flag_groups.h"
#include "setup/flags.h"
#include "setup/program_state.h"
#include "setup/state.h"

namespace {
// Every mutable global of this module sits in one struct, so the reset hook below can restore them
// all with one assignment.
struct SetupReportState {  // this module's globals, at their start values
    std::string reportDeviceId;
};
SetupReportState state;
} // namespace
// A reference bound once to the struct field: `state = {}` empties the text through it without
// rebinding. BuildSetupReport sets it before any section runs, and the live reads of the Version &
// Audit block use it.
std::string& ReportDeviceId = state.reportDeviceId;

namespace rpt {
// Each section starts with this: a blank separator line, then the title, then its underline.
void writeTitle(const char* title, const char* underline) {
    AppendReportLine("");
    AppendReportLine(title);
    AppendReportLine(underline);
}

// The time-base choice; the flow units below join it as their "per time" part.
Value unitsTimeBase() { return choiceForm(gTimeBaseUnits, gSetup.gUnitsTimeBase); }

Value volumeFlowUnit() { return join(choiceForm(gVolumeUnits, gSetup.gUnitsVolumeFlow), unitsTimeBase()); }

Value heatFlowUnit() {
    // The stored value is read once as a number for the rate test and once through choiceForm for
    // the text.
    const int16_t i = intOf(gSetup.gUnitsHeatFlow);
    const Value unit = choiceForm(gHeatFlowUnits, gSetup.gUnitsHeatFlow);
    // These heat-flow units are a rate already.
    if (i == 1 || i == 4 || i == 5) return unit;
    return join(unit, unitsTimeBase());
}
} // namespace rpt

namespace {
using namespace rpt;

// Registered during static initialisation; the reset empties ReportDeviceId along with the rest of
// the module state.
const bool registered = plat::registerStateReset([] { state = {}; });

void line(const std::string& text) { AppendReportLine(text); }

// Models 1 and 5 leave out several rows of the shared sections; this is the single test they use.
bool modelIs1or5() { return gModelNumber == 1 || gModelNumber == 5; }

// The index of a stored Boolean that may be held as -1 or 1.
std::optional<int16_t> absIndexOf(const std::string& stored) {
    std::optional<int16_t> i = indexOf(stored);
    // Negating maps -1 to 1, so both stored forms of true pick the same list entry; 0 and positive
    // values are unchanged, and an unreadable value stays empty.
    if (i && *i < 0) i = static_cast<int16_t>(-*i);
    return i;
}

// The live Version & Audit block that opens the report of models 2 and 4. It
// reads the instrument and lives with the maintenance report; this is the one
// place the setup report calls it.
void writeVersionAuditBlock() { WriteVersionAuditBlock(); }

// ---------------------------------------------------------------------------

void writeFamilyZR1() {
    // Sections of models 1, 3 and 5, in print order; this family has no live block and reads
    // nothing from the instrument.
    WriteAdministrative();
    WriteSystemParamsZR1();
    WriteIndicators();
    WriteFlowInputZR1();
    WriteLinearizationTables();
    // The LE template has neither fluid data nor the first other input.
    if (!gTemplateZR1LE) {
        WriteFluidData();
        WriteOtherInput1();
    }
    if (!modelIs1or5()) WriteOtherInput2();
    WritePulseOutput();
    WriteCurrentOutput(0);
    // This family always prints four relays, numbered 0 to 3.
    for (int n = 0; n < 4; ++n) WriteRelay(n);
    WriteControlInput();
    WriteSystemComm();
    WriteModemSetup();
    // The network card section depends on the flag, the modem section does not.
    if (IsFlagSet(FLAG_NETWORK_CARD)) WriteNetworkCard();
    WriteDatalogPrint();
}

void writeFamilyZR2() {
    // The live block comes first and reads the instrument. When it cannot connect it writes a
    // notice, marks the report incomplete and returns; the stored-setup sections below are still
    // written.
    writeVersionAuditBlock();
    WriteAdministrative();
    WriteSystemParamsZR2();
    WriteSystemDisplay();
    WriteSystemUnits();
    WriteFluidData();
    WriteFlowInputZR2();
    WriteLinearizationTables();
    WriteOtherInput1();
    WriteOtherInput2();
    WritePulseOutput();
    WriteCurrentOutput(0);
    // Two current outputs; the third relay only with the three-relay flag.
    WriteCurrentOutput(1);
    WriteRelay(0);
    WriteRelay(1);
    if (IsFlagSet(FLAG_THREE_RELAYS)) WriteRelay(2);
    WriteSystemComm();
    if (IsFlagSet(FLAG_NETWORK_CARD)) WriteNetworkCard();
    WriteDatalogPrint();
}

} // namespace

// Sequence: hourglass on, report window disabled, report assumed complete, device id taken for the
// live reads, then the sections of the model's family. A model number outside 1 to 5 writes no
// sections and leaves the report marked complete.
void BuildSetupReport() {
    plat::ui().setBusy(true);
    rpt::setReportWindowEnabled(false);
    gReportComplete = true;
    ReportDeviceId = fnDeviceId();
    // Tracks the exception path so the hourglass is turned off exactly once: in the catch before
    // the error box appears, otherwise after the window messages ran. Busy calls may nest, so a
    // second false would unbalance them.
    bool failed = false;
    try {
        switch (gModelNumber) {
        case 1:
        case 3:
        case 5: writeFamilyZR1(); break;
        case 2:
        case 4: writeFamilyZR2(); break;
        default: break;
        }
    } catch (const std::exception& e) {
        failed = true;
        gReportComplete = false;
        plat::ui().setBusy(false);
        ShowErrorMessage("Error generating the system setup report.", e.what());
    }
    if (!failed) rpt::letWindowMessagesRun();
    // Runs on success and on failure; this is where the network connection left open by the
    // Version & Audit block is closed.
    if (fnNetworkSelected()) fnNetClose();
    if (!failed) plat::ui().setBusy(false);
    // The report window is enabled again on every path.
    rpt::setReportWindowEnabled(true);
}

// ---------------------------------------------------------------------------
// Sections of general settings

namespace rpt {

void WriteAdministrative() {
    const SetupRecord& s = gSetup;
    writeTitle("Administrative", "--------------");
    // Rows print the stored text as it is; only the passwords go through numberForm.
    line("EEPROM Software Version   " + s.gAdminSoftwareVersion);
    if (!gTemplateZR1LE) line("Tag Number                " + s.gTagNumber);
    line("Order Code                " + s.gOrderCode);
    line("Serial Number             " + s.gSerialNumber);
    line("Serial Number Sensor      " + s.gSerialNumberSensor);
    line("Operator Password         " + numberForm(s.gPrivateCode));
    // The service code shows only in supervisor mode.
    if (gSupervisorMode) line("Supevisor Password        " + numberForm(s.gServiceCode));
    // True is stored as -1 here, so any other value prints as not enabled.
    if (!modelIs1or5()) line("Display New Error Only    " + enabledForm(s.gNewErrorsOnly == -1));
    // Clock type 0 is the 24-hour clock; every other value prints as 12-hour.
    line("Clock Type                " + std::string(numberIs(s.gClockType, 0) ? "24hr" : "12hr AM/PM"));
}

void WriteSystemParamsZR1() {
    const SetupRecord& s = gSetup;
    const IndicatorsRecord& ind = s.Indicators;
    writeTitle("System Parameters:", "------------------");
    line(row("Instrument                ", choiceForm(gApplicationNames, s.gInstrument)));
    // The batch rows appear only for instrument 1.
    if (numberIs(s.gInstrument, 1)) {
        if (modelIs1or5())
            line("Set PresetType to " + std::string(numberIs(s.gPresetType, 0) ? "Standard" : "EZ"));
        line(row("Batch count mode          ", choiceForm(gCountModeNames, s.gBatchCountMode)));
        // Without the V425 template overrun is a yes/no choice; with it, a three-way numeric
        // setting with extra rows.
        if (!gTemplateV425) {
            line(row("Compensate batch overrun  ", entryAt(gNoYes1, absIndexOf(s.gBatchOverrun))));
        } else {
            const int16_t eq = intOf(s.gFlowEquation);
            // The batch unit follows the flow equation: equations 4, 7, 13 and 14 take the volume
            // label, 5 and 8 the mass label, any other an empty unit. Equation 8 with overrun 2
            // prints the average overrun followed by the mass label.
            const std::string batchUnit = (eq == 4 || eq == 7 || eq == 13 || eq == 14) ? ind.gUnitLabelVol
                                          : (eq == 5 || eq == 8)                        ? ind.gUnitLabelMass
                                                                                        : std::string();
            const int16_t overrun = intOf(s.gBatchOverrun);
            static const char* const kOverrun[] = {"Off", "Auto", "Manual"};
            // A stored overrun outside 0 to 2 hands row an empty value instead of indexing past
            // the table.
            line(row("Compensate batch overrun  ",
                     overrun >= 0 && overrun <= 2 ? Value(kOverrun[overrun]) : std::nullopt));
            if (overrun == 2) line("Average Overrun Value     " + s.gAverageOverrunValue + " " + batchUnit);
            const int16_t valve = intOf(s.gValveTypeSelection);
            line(row("Valve Type Selection      ",
                     valve == 0 ? Value("Standard") : valve == 1 ? Value("Digital") : std::nullopt));
            if (valve == 1) {
                // The fill-rate unit joins the batch unit with the indicator's time-base entry.
                const std::string rateUnit =
                    unitText(join(batchUnit, entryAt(gTimeBaseUnits, static_cast<long>(ind.gIndicatorTimebase))));
                line("Slow Fill Rate            " + s.gSlowFillRate + " " + rateUnit);
                line("Full Fill Rate            " + s.gFullFillRate + " " + rateUnit);
            }
        }
        if (!modelIs1or5()) {
            line(row("Auto Batch Restart        ", entryAt(gNoYes1, absIndexOf(s.gAutoBatchRestart))));
            line(row("No ToT For Batch Count Dly", choiceForm(gNoYes2, s.gNoTotalForBatchDelay)));
        }
        line("Max. Batch Preset         " + s.gMaxBatchPreset);
        // The time delay shows only when auto restart is stored as the number 1.
        if (!modelIs1or5() && numberIs(s.gAutoBatchRestart, 1)) line("Time Delay                " + s.gTimeDelay);
        line("Flow Signal Timeout        " + s.gTimeOut);
        line("Max Drain Time             " + s.gMaxDrainTime);
        line("Slow Start Quantity        " + s.gSlowStart);
    }
    line(row("Flow Equation             ", choiceForm(gEquationNames, s.gFlowEquation)));
}

void WriteSystemParamsZR2() {
    const SetupRecord& s = gSetup;
    writeTitle("System Parameters:", "------------------");
    // This family prints its choices upper-cased.
    line(row("Flow Equation             ", upperChoiceForm(gEquationNames, s.gFlowEquation)));
    // The F-key rows belong only to the family flagged as RQV.
    if (IsFlagSet(FLAG_FAMILY_RQV)) {
        line(row("F1 Key Function           ", upperChoiceForm(gF1KeyNames, s.gF1Key)));
        line(row("F2 Key Function           ", upperChoiceForm(gF2KeyNames, s.gF2Key)));
        line(row("F3 Key Function           ", upperChoiceForm(gF3KeyNames, s.gF3Key)));
    }
    // These labels carry a leading space, one column further in than the other rows.
    line(" Operator Password         " + upperForm(s.gPrivateCode));
    if (!gTemplateZR1LE) line(" Tag Number                " + upperForm(s.gTagNumber));
    line(" Order Code                " + upperForm(s.gOrderCode));
    line(" Serial Number             " + upperForm(s.gSerialNumber));
    line(" Serial No. Sensor         " + upperForm(s.gSerialNumberSensor));
}

namespace {
// A row of the indicators section. A value it cannot form is reported to the
// person and marked in the report, and the section goes on.
void indicatorRow(const std::string& label, const Value& value, const std::string& suffix = "") {
    // The row text is formed first so that the normal line and the marked error line carry the
    // same text.
    const std::string text = row(label, value, suffix);
    if (value) {
        line(text);
        return;
    }
    // One error box for each row that cannot be formed; the row is still written, marked, and the
    // section goes on.
    ShowErrorMessage("Error printing system units.",
                     "The row \"" + fnTrim(label) + "\" refers to an entry its list does not have.");
    line("*** Error printing system units:  " + text);
}
} // namespace

void WriteIndicators() {
    const IndicatorsRecord& ind = gSetup.Indicators;
    const bool notLE = !gTemplateZR1LE;
    const bool not1or5 = !modelIs1or5();
    // Trimmed once and reused for the "Deg_" row, the temperature unit label and its default
    // value.
    const std::string temperature = fnTrim(ind.gIndicatorUnitLabel[3]);
    writeTitle("Indicators:", "-----------");

    line("Basic units");
    line("   Volume unit            " + ind.gUnitLabelVol);
    if (notLE) {
        line("   Mass unit              " + ind.gUnitLabelMass);
        line("   Temperature            Deg_" + temperature);
    }
    // With the LH4092 template the stored label is printed; otherwise models other than 1 and 5
    // look the unit up in the absolute/gauge list; models 1 and 5 without that template get no
    // row.
    if (gTemplateLH4092)
        line("   Pressure unit          " + ind.gUnitLabelPres);
    else if (not1or5)
        indicatorRow("   Pressure unit          ", entryAt(gAbsGaugeNames, static_cast<long>(ind.gIndicatorPresUnits)));

    line("Decimal places");
    // The decimals array is indexed by quantity, not print order: 0 total, 1 density, 2 rate, 3
    // temperature, 4 pressure.
    line("   Total                  " + fnStr(ind.gIndicatorDecimals[0]));
    line(std::string(not1or5 ? "   cRate/Rate             " : "   Rate                   ") +
         fnStr(ind.gIndicatorDecimals[2]));
    if (notLE) {
        line("   Temperature            " + fnStr(ind.gIndicatorDecimals[3]));
        line("   Density                " + fnStr(ind.gIndicatorDecimals[1]));
    }
    if (not1or5) line("   Pressure               " + fnStr(ind.gIndicatorDecimals[4]));

    line("Rate");
    indicatorRow("   Time Base              ", entryAt(gTimeBaseUnits, static_cast<long>(ind.gIndicatorTimebase)));
    // Models other than 1 and 5 print the descriptor at index 5 before the rate descriptor.
    if (not1or5) line("   Descriptor             " + ind.gIndicatorDescriptor[5]);
    line("   Descriptor             " + ind.gIndicatorDescriptor[2]);
    line("   Unit label             " + ind.gIndicatorUnitLabel[2]);
    line("   Rate averaging filter  " + ind.gRateAvg);
    line("   % Quick Change         " + ind.gQuickPctChg + " %");

    line("Totalizer");
    line("   Descriptor             " + ind.gIndicatorDescriptor[0]);
    line("   Unit label             " + ind.gIndicatorUnitLabel[0]);

    if (notLE) {
        line("Density");
        line("   Descriptor             " + ind.gIndicatorDescriptor[1]);
        line("   Unit label             " + ind.gIndicatorUnitLabel[1]);
    }
    // The default-value rows depend only on the model, not on the LE template that gates the
    // headings above them.
    if (not1or5) line("   Default Value          " + ind.gIndicatorDefault[0] + " " + ind.gIndicatorUnitLabel[1]);

    if (notLE) {
        line("Temperature");
        line("   Descriptor             " + ind.gIndicatorDescriptor[3]);
        line("   Unit label             " + temperature);
    }
    if (not1or5) line("   Default Value          " + ind.gIndicatorDefault[1] + " " + temperature);

    if (not1or5) {
        line("Pressure");
        line("   Descriptor             " + ind.gIndicatorDescriptor[4]);
        if (gTemplateLH4092)
            line("   Unit label             " + ind.gIndicatorUnitLabel[4]);
        else
            indicatorRow("   Unit label             ",
                         entryAt(gPsiBarNames, static_cast<long>(ind.gIndicatorPresScale)),
                         ind.gIndicatorPresUnits != 0 ? "g" : "a");
        line("   Default Value          " + ind.gIndicatorDefault[2] + " " + ind.gIndicatorUnitLabel[4]);
    }
}

void WriteSystemDisplay() {
    const SetupRecord& s = gSetup;
    writeTitle("System Display:", "---------------");
    line("Display Damping           " + s.gDisplayDamping);
    line("Maximum Dec. Pt.          " + s.gMaxDecPt);
    std::optional<int16_t> language = indexOf(s.gLanguage);
    // Out-of-range indexes are pulled to the nearest end: stored 5 prints entry 2, stored -1
    // prints entry 0. An unreadable value stays empty.
    if (language) language = std::clamp<int16_t>(*language, 0, 2);
    line(row("Language                  ", upper(entryAt(gLanguageNames, language))));
}

namespace {
// One row of the units table: shown when `when` holds.
struct UnitRow {
    // Function pointers, so the captureless lambdas of the table convert to them.
    const char* label;
    bool (*when)();
    Value (*unit)();
};

// choiceForm under a shorter name for the table rows.
Value unitAt(ChoiceList list, const Text& stored) { return choiceForm(list, stored); }

// Table order is print order. Each predicate reads the current flags when the section is written,
// so the flags must already match the loaded setup.
const UnitRow kUnitRows[] = {
    {"Time Base Unit            ", [] { return true; }, unitsTimeBase},
    {"Heat Flow Unit            ", [] { return fnAnyHeatEquation() != 0; }, heatFlowUnit},
    {"Heat Total Unit           ", [] { return fnAnyHeatEquation() != 0; },
     [] { return unitAt(gHeatTotalUnits, gSetup.gUnitsHeatTotal); }},
    {"Mass Flow Unit            ", [] { return IsFlagOn(FLAG_MASS); },
     [] { return join(unitAt(gMassUnits, gSetup.gUnitsMassFlow), unitsTimeBase()); }},
    {"Mass Total Unit           ", [] { return IsFlagOn(FLAG_MASS); },
     [] { return unitAt(gMassUnits, gSetup.gUnitsMassTotal); }},
    {"Corr Volume Flow Unit     ",
     [] { return IsFlagOn(FLAG_CORR_VOLUME) || (IsFlagOn(FLAG_SQRLAW_METER) && IsFlagOn(FLAG_GAS)); },
     [] { return join(unitAt(gStdVolUnits, gSetup.gUnitsStdVolFlow), unitsTimeBase()); }},
    {"Corr Volume Total Unit:   ", [] { return IsFlagOn(FLAG_CORR_VOLUME); },
     [] { return unitAt(gStdVolUnits, gSetup.gUnitsStdVolTotal); }},
    {"Vol Flow Unit             ", [] { return IsFlagOn(FLAG_LIQUID) || IsFlagOn(FLAG_GAS) || IsFlagOn(FLAG_STEAM); },
     volumeFlowUnit},
    {"Vol Total Unit            ", [] { return IsFlagOn(FLAG_LIQUID) || IsFlagOn(FLAG_GAS) || IsFlagOn(FLAG_STEAM); },
     [] { return unitAt(gVolumeUnits, gSetup.gUnitsVolTotal); }},
    {"Definition bbl Unit       ", [] { return IsFlagOn(FLAG_LIQUID) && numberIs(gSetup.gUnitsVolTotal, 0); },
     [] { return unitAt(gBblDefinitions, gSetup.gUnitsBblDefinition); }},
    {"Temperature Unit          ", [] { return IsFlagOn(FLAG_COMP1_TEMPERATURE) || IsFlagOn(FLAG_STEAM); },
     [] { return unitAt(gTemperatureUnits, gSetup.gUnitsTemperature); }},
    {"Pressure unit            ", [] { return IsFlagOn(FLAG_COMP2_PRESSURE) || IsFlagOn(FLAG_STEAM); },
     [] { return unitAt(gPressureUnits, gSetup.gUnitsPressure); }},
    {"Density Unit             ",
     [] {
         return IsFlagOn(FLAG_MASS) || IsFlagOn(FLAG_SQRLAW_METER) || IsFlagOn(FLAG_UVC_METER) || IsFlagOn(FLAG_DENSITY_INPUT);
     },
     [] { return unitAt(gDensityUnits, gSetup.gUnitsDensity); }},
    {"Sp Enthalpy Unit         ", [] { return IsFlagOn(FLAG_STEAM) && IsFlagOn(FLAG_HEAT); },
     [] { return unitAt(gEnthalpyUnits, gSetup.gUnitsSpEnthalpy); }},
    {"Length Unit              ",
     [] { return (IsFlagOn(FLAG_SQRLAW_METER) && IsFlagOn(FLAG_LIN_TABLE)) || IsFlagOn(FLAG_UVC_METER); },
     [] { return unitAt(gLengthUnits, gSetup.gUnitsLength); }},
};
} // namespace

void WriteSystemUnits() {
    writeTitle("System Units :", "--------------");
    // unit() is called only for rows that are shown, so a hidden row's choice is never looked up.
    for (const UnitRow& r : kUnitRows)
        if (r.when()) line(row(r.label, r.unit()));
}

void WriteSystemComm() {
    const SetupRecord& s = gSetup;
    writeTitle("System Communication :", "----------------------");
    line("Device ID                 " + numberForm(s.gCommDeviceID));
    std::optional<int16_t> baud = indexOf(s.gCommBaudRate);
    // Any index outside 0 to 3, above or below, becomes 3: stored 7 and stored -2 both print entry
    // 3.
    if (baud && (*baud < 0 || *baud > 3)) baud = 3;
    line(row("Baud Rate                 ", entryAt(gBaudRateNames, baud)));
    line(row("Parity                    ", upperChoiceForm(gParityNames, s.gCommParity)));
    line(row("Handshake                 ", upperChoiceForm(gHandshakeNames, s.gCommHandshake)));
    line(row("Serial Hardware           ", upperChoiceForm(gSerialTypeNames, s.gCommSerial)));
    line(row("Line Feed                 ", upperChoiceForm(gLineFeedNames, s.gCommLineFeed)));
    // The call-out number shows only when RS232 usage is 3.
    if (numberIs(s.gCommRS232Usage, 3)) line("Call Out No               " + s.gCallOutNo);
}

void WriteModemSetup() {
    const SetupRecord& s = gSetup;
    writeTitle("Modem Setup :", "-------------");
    const bool control = isOne(s.gModemControl);
    line("Enable Modem Control      " + enabledForm(control));
    // With modem control off the section ends after its first row.
    if (!control) return;
    line("Enable Auto-Answer        " + enabledForm(isOne(s.gModemAutoAnswer)));
    line("Enable Call On Err./Alarm " + enabledForm(isOne(s.gModemCallOnError)));
    line("Hangup If Inactive        " + enabledForm(isOne(s.gModemHangup)));
    line("Modem Init. Master        " + enabledForm(isOne(s.gModemInitMaster)));
    line("Call Out Number           " + trimmedForm(s.gModemPhoneNumber));
    line("Call Out Time             " + hhmmssForm(s.gModemCallOutTime));
    line("Call Out Day              " + s.gModemCallOutDay);
    line("Number Of Redials         " + s.gModemRedials);
}

void WriteNetworkCard() {
    const SetupRecord& s = gSetup;
    writeTitle("Network Card Setup :", "----------------------");
    line(row("Protocol                  ", upperChoiceForm(gNetProtocolNames, s.gNetProtocol)));
    line("Device ID                 " + upperForm(s.gNetDeviceID));
    std::optional<int16_t> baud = indexOf(s.gNetBaudRate);
    // Indexes outside 3 to 6 become 5: stored 2 or 9 both print entry 5.
    if (baud && (*baud < 3 || *baud > 6)) baud = 5;
    line(row("Baud Rate                 ", entryAt(gNetBaudRateNames, baud)));
    line(row("Parity                    ", upperChoiceForm(gParityNames, s.gNetParity)));
}

namespace {
// Pairs a stored function number with the text printed for it.
struct ControlCode {
    int16_t code;
    const char* text;
};
// Each input has its own set of accepted numbers; no number appears under two inputs.
struct ControlInputRow {
    const char* label;
    std::vector<ControlCode> codes;
};
// The stored codes are the instrument's function numbers, not list positions.
const ControlInputRow kControlInputs[] = {
    {"Control input 1           ", {{0, "Not Assigned"}, {1, "Inhibit totalizer"}, {5, "Start"}, {6, "Reset/Start"}}},
    {"Control input 2           ",
     {{2, "Reset total"}, {7, "Stop"}, {8, "Stop/Reset"}, {11, "Print"}, {100, "Not Assigned"}}},
    {"Control input 3           ",
     {{3, "Print"}, {4, "Acknowledge alarms"}, {9, "Reset batch"}, {10, "Key Lock"}, {300, "Not Assigned"}}},
};
} // namespace

void WriteControlInput() {
    writeTitle("Control Input", "--------------");
    // Position i in the table matches gCtrlInput[i], so inputs 1 to 3 read elements 0 to 2.
    for (size_t i = 0; i < std::size(kControlInputs); ++i) {
        Value text;
        for (const ControlCode& c : kControlInputs[i].codes)
            if (c.code == gSetup.gCtrlInput[i]) text = c.text;
        line(row(kControlInputs[i].label, text));
    }
}

} // namespace rpt
