/*
 * Holds the display texts of the setup's choices, each list indexed by the code stored in the
 * setup, and turns stored codes back into those texts. FillUnitLists, FillChoiceLists2 and
 * FillChoiceLists1 write the lists. The last two write disjoint entries of the shared equation,
 * compensation, pulse output and analog output lists, so their order does not change the result.
 * choiceText looks a text up by index or by stored value and returns one shared empty text for
 * anything it cannot place. controlInputCaption, fnBuildIndicatorText and fnPressureUnitIndex
 * serve the check and the indicator labels.
 */
#include "setup/choice_lists.h"

#include <initializer_list>

#include "platform/reset.h"
#include "platform/text.h"
#include "setup/flags.h"
#include "setup/state.h"

namespace {
// Every list starts with empty texts; the reset assigns a fresh object, so the lists stay empty
// until a Fill function runs again.
struct ChoiceListState {  // this module's globals, at their start values
    std::array<std::string, 5> timeBaseUnits;
    std::array<std::string, 3> lengthUnits;
    std::array<std::string, 7> heatFlowUnits;
    std::array<std::string, 7> heatTotalUnits;
    std::array<std::string, 7> massUnits;
    // Twelve entries and eleven texts, so index 11 stays empty and choiceText returns an empty
    // text for it.
    std::array<std::string, 12> stdVolUnits;
    std::array<std::string, 10> volumeUnits;
    std::array<std::string, 7> bblDefinitions;
    std::array<std::string, 5> temperatureUnits;
    std::array<std::string, 9> pressureUnits;
    std::array<std::string, 9> dpUnits;
    std::array<std::string, 5> densityUnits;
    std::array<std::string, 5> enthalpyUnits;
    std::array<std::string, 3> psiBarNames;
    std::array<std::string, 3> absGaugeNames;
    std::array<std::string, 15> unitQuantityNames;

    // Entries 0..12 and 14 come from FillChoiceLists2, and 13 from FillChoiceLists1; entries 6 and
    // 9 hold empty texts.
    std::array<std::string, 15> equationNames;
    std::array<std::string, 14> f1KeyNames;
    std::array<std::string, 14> f2KeyNames;
    std::array<std::string, 14> f3KeyNames;
    // Only 0..9 and 20 are filled; 10..19 stay empty.
    std::array<std::string, 21> flowmeterTypeNames;
    std::array<std::string, 11> flowInputSignalNames;
    std::array<std::string, 8> dpMeterTypeNames;
    // FillChoiceLists2 fills 0..17 and FillChoiceLists1 fills 18..30; codes 0 and 5 both read "Not
    // Assigned".
    std::array<std::string, 31> compInputSignalNames;
    std::array<std::string, 5> pulseOutAssignNames;
    std::array<std::string, 4> pulseTypeNames;
    // Codes 12 and 13 are never filled; 9..11 come from FillChoiceLists1.
    std::array<std::string, 16> currentOutAssignNames;
    // The empty texts at 21, 22, 24, 25 and 28 give those codes no name, so correct records the
    // bare value for them.
    std::array<std::string, 29> relayFunctionNames;
    // Five modes are written, so entry 5 stays empty.
    std::array<std::string, 6> relayModeNames;
    std::array<std::string, 2> lineFeedNames;
    std::array<std::string, 4> baudRateNames;
    std::array<std::string, 5> parityNames;
    std::array<std::string, 3> handshakeNames;
    std::array<std::string, 2> serialTypeNames;
    std::array<std::string, 3> rs232UsageNames;
    std::array<std::string, 4> printInitiateNames;
    std::array<std::string, 1> netProtocolNames;
    std::array<std::string, 7> netBaudRateNames;
    std::array<std::string, 3> languageNames;
    std::array<std::string, 28> displayItemNames;
    // Thirty-five texts for 37 entries, so 35 and 36 stay empty.
    std::array<std::string, 37> printItemNames;

    std::array<std::string, 2> applicationNames;
    std::array<std::string, 2> countModeNames;
    std::array<std::string, 2> noYes1;
    std::array<std::string, 2> noYes2;
    std::array<std::string, 2> noYes3;
    std::array<std::string, 3> excitVoltNames;
    std::array<std::string, 6> pulseInputTypeNames;
    std::array<std::string, 3> inpTerminationNames;
    std::array<std::string, 3> lowPassFilterNames;
    std::array<std::string, 4> ctrlInput1Names;
    std::array<std::string, 5> ctrlInput2Names;
    std::array<std::string, 5> ctrlInput3Names;
    std::array<std::string, 2> pulseWidthNames;
    // Which texts it holds depends on gTemplateZR1LE at the time FillChoiceLists1 runs.
    std::array<std::string, 8> batchItemNames;

    std::string auditTrailCounter;
    std::string softwareVersion;
    std::string hardwareVersion;
    std::string nextCalibrationDate;
};
ChoiceListState state;
} // namespace
// These references stay bound to the same members across resets, because the reset assigns to
// state rather than replacing it.
std::array<std::string, 5>& gTimeBaseUnits = state.timeBaseUnits;
std::array<std::string, 3>& gLengthUnits = state.lengthUnits;
std::array<std::string, 7>& gHeatFlowUnits = state.heatFlowUnits;
std::array<std::string, 7>& gHeatTotalUnits = state.heatTotalUnits;
std::array<std::string, 7>& gMassUnits = state.massUnits;
std::array<std::string, 12>& gStdVolUnits = state.stdVolUnits;
std::array<std::string, 10>& gVolumeUnits = state.volumeUnits;
std::array<std::string, 7>& gBblDefinitions = state.bblDefinitions;
std::array<std::string, 5>& gTemperatureUnits = state.temperatureUnits;
std::array<std::string, 9>& gPressureUnits = state.pressureUnits;
std::array<std::string, 9>& gDPUnits = state.dpUnits;
std::array<std::string, 5>& gDensityUnits = state.densityUnits;
std::array<std::string, 5>& gEnthalpyUnits = state.enthalpyUnits;
std::array<std::string, 3>& gPsiBarNames = state.psiBarNames;
std::array<std::string, 3>& gAbsGaugeNames = state.absGaugeNames;
std::array<std::string, 15>& gUnitQuantityNames = state.unitQuantityNames;

std::array<std::string, 15>& gEquationNames = state.equationNames;
std::array<std::string, 14>& gF1KeyNames = state.f1KeyNames;
std::array<std::string, 14>& gF2KeyNames = state.f2KeyNames;
std::array<std::string, 14>& gF3KeyNames = state.f3KeyNames;
std::array<std::string, 21>& gFlowmeterTypeNames = state.flowmeterTypeNames;
std::array<std::string, 11>& gFlowInputSignalNames = state.flowInputSignalNames;
std::array<std::string, 8>& gDPMeterTypeNames = state.dpMeterTypeNames;
std::array<std::string, 31>& gCompInputSignalNames = state.compInputSignalNames;
std::array<std::string, 5>& gPulseOutAssignNames = state.pulseOutAssignNames;
std::array<std::string, 4>& gPulseTypeNames = state.pulseTypeNames;
std::array<std::string, 16>& gCurrentOutAssignNames = state.currentOutAssignNames;
std::array<std::string, 29>& gRelayFunctionNames = state.relayFunctionNames;
std::array<std::string, 6>& gRelayModeNames = state.relayModeNames;
std::array<std::string, 2>& gLineFeedNames = state.lineFeedNames;
std::array<std::string, 4>& gBaudRateNames = state.baudRateNames;
std::array<std::string, 5>& gParityNames = state.parityNames;
std::array<std::string, 3>& gHandshakeNames = state.handshakeNames;
std::array<std::string, 2>& gSerialTypeNames = state.serialTypeNames;
std::array<std::string, 3>& gRS232UsageNames = state.rs232UsageNames;
std::array<std::string, 4>& gPrintInitiateNames = state.printInitiateNames;
std::array<std::string, 1>& gNetProtocolNames = state.netProtocolNames;
std::array<std::string, 7>& gNetBaudRateNames = state.netBaudRateNames;
std::array<std::string, 3>& gLanguageNames = state.languageNames;
std::array<std::string, 28>& gDisplayItemNames = state.displayItemNames;
std::array<std::string, 37>& gPrintItemNames = state.printItemNames;

std::array<std::string, 2>& gApplicationNames = state.applicationNames;
std::array<std::string, 2>& gCountModeNames = state.countModeNames;
std::array<std::string, 2>& gNoYes1 = state.noYes1;
std::array<std::string, 2>& gNoYes2 = state.noYes2;
std::array<std::string, 2>& gNoYes3 = state.noYes3;
std::array<std::string, 3>& gExcitVoltNames = state.excitVoltNames;
std::array<std::string, 6>& gPulseInputTypeNames = state.pulseInputTypeNames;
std::array<std::string, 3>& gInpTerminationNames = state.inpTerminationNames;
std::array<std::string, 3>& gLowPassFilterNames = state.lowPassFilterNames;
std::array<std::string, 4>& gCtrlInput1Names = state.ctrlInput1Names;
std::array<std::string, 5>& gCtrlInput2Names = state.ctrlInput2Names;
std::array<std::string, 5>& gCtrlInput3Names = state.ctrlInput3Names;
std::array<std::string, 2>& gPulseWidthNames = state.pulseWidthNames;
std::array<std::string, 8>& gBatchItemNames = state.batchItemNames;

std::string& gAuditTrailCounter = state.auditTrailCounter;
std::string& gSoftwareVersion = state.softwareVersion;
std::string& gHardwareVersion = state.hardwareVersion;
std::string& gNextCalibrationDate = state.nextCalibrationDate;

namespace {
const bool registered = plat::registerStateReset([] { state = {}; });

// Shared empty text that choiceText returns by reference; its static lifetime keeps every such
// reference valid.
const std::string kEmpty;

// Writes the texts into consecutive entries from `first`; entries past the
// end of the list are ignored.
template <size_t N>
void put(std::array<std::string, N>& list, size_t first, std::initializer_list<const char*> texts) {
    // Example: 13 texts from position 18 fill a 31-entry list through 30 exactly; a fourteenth
    // text would be dropped.
    size_t i = first;
    for (const char* t : texts) {
        if (i < N) list[i] = t;
        ++i;
    }
}

// The F1, F2 and F3 lists differ only at entry 0, which comes from the caller.
template <size_t N>
void putFKeys(std::array<std::string, N>& list, const char* first) {
    put(list, 0,
        {first, "Rate and Total", "Total and Grand Total", "Clear Totalizers", "Print Transaction",
         "Ack. and Clear Alarms", "Change SetPoint 1", "Change SetPoint 2", "Temperature & Density",
         "Temperature & Pressure", "Temperature & Temp.2", "Delta Temp & Vol Flow",
         "Diff Pressure & Vol Flow", "Enthalpy & Density"});
}
} // namespace

const std::string& choiceText(ChoiceList list, long index) {
    // A negative or too-large index returns kEmpty rather than failing; index 5 of a 5-entry list
    // is one such case.
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return kEmpty;
    return list[static_cast<size_t>(index)];
}

std::span<const ControlInputFunction> controlInputFunctions() {
    // The middle column splits the table into runs 0, 1 and 2, whose codes are those
    // checkCtrlInputs allows on Control Inputs 1, 2 and 3. Codes are unique, captions are not: 11
    // and 3 both read "Print".
    static constexpr ControlInputFunction kFunctions[] = {
        {5, 0, "Start"},        {6, 0, "Reset / Start"}, {0, 0, "Not Used"},    {1, 0, "Inhibit totalization"},
        {7, 1, "Stop"},         {8, 1, "Stop / Reset"},  {11, 1, "Print"},      {2, 1, "Reset total"},
        {100, 1, "Not Used"},   {9, 2, "Reset batch"},   {3, 2, "Print"},       {300, 2, "Not Assigned"},
        {10, 2, "Key Lock"},    {4, 2, "Acknowledge"},
    };
    // The array has static storage, so the returned span stays valid after the call.
    return kFunctions;
}

std::string controlInputCaption(int code) {
    // The first match wins; an unknown code yields an empty string.
    for (const ControlInputFunction& f : controlInputFunctions())
        if (f.code == code) return f.caption;
    return {};
}

const std::string& choiceText(ChoiceList list, const std::string& storedValue) {
    bool overflow = false;
    // A value beyond 16 bits sets overflow and gives kEmpty; otherwise the number indexes the
    // list, so stored "12" gives entry 12.
    const int16_t n = fnCInt(fnVal(storedValue), &overflow);
    if (overflow) return kEmpty;
    return choiceText(list, static_cast<long>(n));
}

void FillUnitLists() {
    // Indexed by unit codes and by the units editor's working selections; gTimeBaseSel 2 selects
    // "/hr".
    put(gTimeBaseUnits, 0, {"/sec", "/min", "/hr", "/day"});
    put(gLengthUnits, 0, {"mm", "in"});
    put(gHeatFlowUnits, 0, {"kBtu", "kW", "MJ", "kcal", "MW", "tons"});
    put(gHeatTotalUnits, 0, {"kBtu", "kWh", "MJ", "kcal", "MWh", "tonhr"});
    put(gMassUnits, 0, {"lbs", "kg", "g", "t", "ton (US)", "ton (long)"});
    put(gStdVolUnits, 0, {"bbl", "gal", "l", "hl", "dm3", "ft3", "m3", "scf", "Nm3", "Nl", "igal"});
    put(gVolumeUnits, 0, {"bbl", "gal", "l", "hl", "dm3", "ft3", "m3", "acf", "igal"});
    put(gBblDefinitions, 0,
        {"US:31.0 gal/bbl", "US:31.5 gal/bbl", "US:42.0 gal/bbl", "US:55.0 gal/bbl",
         "IMP:36.0 gal/bbl", "IMP:42.0 gal/bbl"});
    // Each text is split after the byte escape because C and F are hex digits and would otherwise
    // join the escape.
    put(gTemperatureUnits, 0, {"\xB0" "C", "\xB0" "F", "\xB0" "K", "\xB0" "R"});
    put(gPressureUnits, 0, {"bara", "kpaa", "kc2a", "psia", "barg", "psig", "kpag", "kc2g"});
    put(gDPUnits, 0, {"mbar", "mbar", "mbar", "in H2O", "mbar", "in H2O", "mbar", "mbar"});
    put(gDensityUnits, 0, {"kg /m3", "kg /dm3", "# /gal", "# /ft3"});
    put(gEnthalpyUnits, 0, {"Btu /#", "kW-hr /kg", "MJ /kg", "kCal /kg"});
    put(gPsiBarNames, 0, {"psi", "bar"});
    put(gAbsGaugeNames, 0, {"Absolute", "Gauge"});
    // Names all fifteen quantities the units editor covers; every entry is filled.
    put(gUnitQuantityNames, 0,
        {"Time Base", "Heat Flow", "Heat Total", "Mass Flow", "Mass Total", "Corr Volume Flow",
         "Corr Volume Total", "Volume Flow", "Volume Total", "Definition bbl", "Temperature",
         "Pressure", "Density", "Spec. Enthalpy", "Length"});
}

void FillChoiceLists2() {
    put(gEquationNames, 0,
        {"Steam Mass", "Steam Heat", "Steam Net Heat", "Steam Delta Heat", "Gas Corrected Volume",
         "Gas Mass", "", "Liq. Corrected Volume", "Liquid Mass", "", "Liquid Sensible Heat",
         "Liquid Delta Heat", "Spread Sheet Program"});
    // Entry 13 is left for FillChoiceLists1.
    gEquationNames[14] = "Gas Volume";
    putFKeys(gF1KeyNames, "Language");
    putFKeys(gF2KeyNames, "Measuring System");
    putFKeys(gF3KeyNames, "Quick Setup");
    put(gFlowmeterTypeNames, 0,
        {"VORTELL", "FERRIX", "GRADO-PIN", "LINEAR", "SQRLAW w/o SQRT", "SQRLAW w/ SQRT",
         "LINEAR TABLE", "SQRLAW 16 PT w/o SQRT", "SQRLAW 16 PT w/ SQRT", "LINEAR UVC"});
    // Entry 20 is the meter type ZR1 accepts alongside 3, 4, 6 and 9.
    gFlowmeterTypeNames[20] = "STROUHOL/ROSHKO";
    put(gFlowInputSignalNames, 0,
        {"PFM", "Digital, 10 mv Trigger Level", "Digital, 100 mv Trigger Level",
         "Digital, 2.5 V Trigger Level", "Analog, 4-20 mA", "Analog, 0-20 mA", "Analog, 0-5 V",
         "Analog, 1-5 V", "Analog, 0-10 V", "Analog, 0-20 mA, Stacked", "Analog, 4-20 mA, Stacked"});
    put(gDPMeterTypeNames, 0, {"Orifice", "V-Cone", "Annubar", "Pitot", "Venturi", "Nozzle", "Target", "Wedge"});
    // Codes 0 and 5, the ones comp1Unassigned and comp2Unassigned test, both read "Not Assigned".
    put(gCompInputSignalNames, 0,
        {"Not Assigned", "RTD Temperature", "4-20 mA Temperature", "0-20 mA Temperature",
         "Manual Temperature", "Not Assigned", "4-20 mA Pressure", "0-20 mA Pressure",
         "Manual Pressure", "4-20 mA Pressure (Abs.)", "0-20 mA Pressure (Abs.)",
         "RTD Temperature 2", "4-20 mA Temperature 2", "0-20 mA Temperature 2",
         "Manual Temperature 2", "4-20 mA Density", "0-20 mA Density", "Manual Density"});
    // Entry 4 comes from FillChoiceLists1.
    put(gPulseOutAssignNames, 0, {"Heat Total", "Mass Total", "Corr Volume Total", "Volume Total"});
    put(gPulseTypeNames, 0, {"Passive/Negative", "Passive/Positive", "Active/Negative", "Active/Positive"});
    put(gCurrentOutAssignNames, 0,
        {"Heat Flow", "Mass Flow", "Corr Volume Flow", "Volume Flow", "Temperature", "Temperature 2",
         "Delta Temperature", "Pressure", "Density"});
    // 14 and 15 are the codes analogOutputWrong ties to FLAG_PEAK_DEMAND.
    put(gCurrentOutAssignNames, 14, {"Demand Last Hour", "Peak Demand"});
    // Twenty-nine texts for 29 entries, so every position, including the empty ones, is written.
    put(gRelayFunctionNames, 0,
        {"Heat Total", "Mass Total", "Corr Volume Total", "Volume Total", "Heat Flow Alarm",
         "Mass Flow Alarm", "Corr Vol Flow Alarm", "Volume Flow Alarm", "Temperature",
         "Temperature 2", "Delta Temperature", "Pressure", "Density", "Wet Steam Alarm",
         "Malfunction", "Demand Last Hour", "Preset", "Prewarn", "Overrun", "General Alarm",
         "Not Assigned", "", "", "Aux Input 1", "", "", "Auto Zero Pulse", "Aux. Input 2", ""});
    // Mode 4 is the one RelayModesOffered adds for functions 0..3 off ZR1.
    put(gRelayModeNames, 0,
        {"Hi Alarm, Follow", "Lo Alarm, Follow", "Hi Alarm, Latch", "Lo Alarm, Latch", "Relay Pulse Output"});
    put(gLineFeedNames, 0, {"<CR>", "<CR/LF>"});
    put(gBaudRateNames, 0, {"9600", "2400", "1200", "300"});
    put(gParityNames, 0, {"None", "Odd", "Even", "Mark", "Space"});
    put(gHandshakeNames, 0, {"None", "Hardware", "Software"});
    put(gSerialTypeNames, 0, {"RS232", "RS485"});
    put(gRS232UsageNames, 0, {"Printer", "Modem", "Computer"});
    put(gPrintInitiateNames, 0, {"None", "Time of Day", "Interval"});
    put(gNetProtocolNames, 0, {"Modbus RTU"});
    put(gNetBaudRateNames, 0, {"300", "600", "1200", "2400", "4800", "9600", "19200"});
    put(gLanguageNames, 0, {"English", "Deutsch", "Francais"});
    // Indexed by position in gDisplayList; checkDisplayList names its resets through this list.
    put(gDisplayItemNames, 0,
        {"Heat Flow", "Mass Flow", "Corr Volume Flow", "Volume Flow", "Temperature 1",
         "Temperature 2", "Delta Temperature", "Pressure", "Delta Pressure", "Density",
         "Spec. Enthalpy", "Date", "Time", "Viscosity", "Reynolds Number", "Level", "Heat Total",
         "Heat Grand Total", "Mass Total", "Mass Grand Total", "Corr Volume Total",
         "Corr Vol Grand Total", "Volume Total", "Vol. Grand Total", "Peak Demand",
         "Demand Last Hour", "Peak Demand Time", "Peak Demand Date"});
    // checkPrintList names cleared entries through this list, for example 15 as "Volume Flow".
    put(gPrintItemNames, 0,
        {"Print Header", "Instrument Tag", "Fluid Type", "Time", "Date", "Transaction No",
         "Heat Flow", "Heat Total", "Heat Grand Total", "Mass Flow", "Mass Total",
         "Mass Grand Total", "Corr Volume Flow", "Corr Volume Total", "Corr Vol Grand Total",
         "Volume Flow", "Volume Total", "Volume Grand Total", "Temperature 1", "Temperature 2",
         "Delta Temperature", "Pressure", "Density", "Spec. Enthalpy", "Errors", "Alarms",
         "Reynolds Number", "Viscosity", "Differential Pressure", "Peak Demand Time",
         "Peak Demand Data", "Preset 1", "Preset 2", "Peak Demand", "Demand Last Hour"});

    // Start texts for the audit, version and calibration fields, written again on every call.
    gAuditTrailCounter = "XXX";
    gSoftwareVersion = "XX.XX";
    gHardwareVersion = "XX.XX";
    gNextCalibrationDate = "1/Jan/1995";
}

void FillChoiceLists1() {
    put(gApplicationNames, 0, {"Rate/Totalizer", "Batcher"});
    put(gCountModeNames, 0, {"Up", "Down"});
    put(gNoYes1, 0, {"No", "Yes"});
    put(gNoYes2, 0, {"No", "Yes"});
    put(gNoYes3, 0, {"No", "Yes"});
    put(gExcitVoltNames, 0, {"5", "12", "24"});
    // Codes 2, 3 and 4 are the pulse input types that checkPrintList requires for print items 17
    // and 19.
    put(gPulseInputTypeNames, 0, {"Single", "CHA=CHB", "Quad X1", "Quad X2", "Dual Rotor", "---"});
    put(gInpTerminationNames, 0, {"Pull up", "Pull down", "None"});
    put(gLowPassFilterNames, 0, {"40", "3000", "20000"});
    // Indexed by position, not by the codes in controlInputFunctions; the check names control
    // inputs through controlInputCaption instead.
    put(gCtrlInput1Names, 0, {"Start", "Reset/Start", "Not Assigned", "Inhibit totalizer"});
    put(gCtrlInput2Names, 0, {"Stop", "Stop/Reset", "Reset total", "Not Assigned", "Print"});
    put(gCtrlInput3Names, 0, {"Reset batch", "Print", "Key Lock", "Acknowledge alarms", "Not Assigned"});
    put(gPulseWidthNames, 0, {" 10", "100"});
    // The two sets differ only at entries 5 and 6, and a later change of gTemplateZR1LE needs
    // another call.
    if (gTemplateZR1LE)
        put(gBatchItemNames, 0,
            {"Totalizer", "Grand Totalizer", "Rate", "Preset - 1", "Preset - 2", "Preset - 3",
             "Preset - 4", "Time / Date"});
    else
        put(gBatchItemNames, 0,
            {"Totalizer", "Grand Totalizer", "Rate", "Preset - 1", "Preset - 2", "Temperature",
             "Density", "Time / Date"});

    // Writes only entries FillChoiceLists2 leaves untouched.
    gEquationNames[13] = "Liquid Volume";
    // Thirteen texts fill 18..30, the last entries of the 31-entry list.
    put(gCompInputSignalNames, 18,
        {"0-10 V Density", "0-5 V Density", "1-5 V Density", "0-10 V Temperature",
         "0-5 V Temperature", "1-5 V Temperature", "0-10 V Pressure", "0-5 V Pressure",
         "1-5 V Pressure", "0-10 V Pressure (abs)", "0-5 V Pressure (abs)", "1-5 V Pressure (abs)",
         "10K Thermistor"});
    gPulseOutAssignNames[4] = "Off/Not Used";
    put(gCurrentOutAssignNames, 9, {"Volume Total", "Corr Volume Total", "Mass Total"});
}

void fnBuildIndicatorText(IndicatorsRecord& r) {
    const std::string mass = fnTrim(r.gUnitLabelMass);
    // CheckSetup calls this after the flow equation's flags are updated, so FLAG_MASS picks the
    // mass label or the volume label to match.
    r.gIndicatorUnitLabel[0] = IsFlagSet(FLAG_MASS) ? mass : fnTrim(r.gUnitLabelVol);
    // Example: mass label "kg" with time base index 2 gives "kg /hr".
    r.gIndicatorUnitLabel[2] = r.gIndicatorUnitLabel[0] + " " + choiceText(gTimeBaseUnits, r.gIndicatorTimebase);
    // Joins the trimmed mass label and the volume label as stored.
    r.gIndicatorUnitLabel[1] = mass + " / " + r.gUnitLabelVol;
    // An index outside its list gives an empty label.
    r.gIndicatorUnitLabel[3] = choiceText(gTemperatureUnits, r.gIndicatorTempUnits);
    r.gIndicatorUnitLabel[4] =
        gTemplateLH4092 ? fnTrim(r.gUnitLabelPres) : choiceText(gPsiBarNames, r.gIndicatorPresScale);
}

int16_t fnPressureUnitIndex(int16_t unit) {
    // Folds the absolute and gauge forms of each unit in gPressureUnits into one index: 1 and 6
    // give 1, 2 and 7 give 2, 3 and 5 give 3.
    switch (unit) {
    case 1:
    case 6: return 1;
    case 2:
    case 7: return 2;
    case 3:
    case 5: return 3;
    default: return 0;  // 0 and 4 are bar; anything unknown falls back to bar too
    }
}
