#include "setup/choice_lists.h"

#include <initializer_list>

#include "platform/reset.h"
#include "platform/text.h"
#include "setup/flags.h"
#include "setup/state.h"

std::array<std::string, 5> gTimeBaseUnits;
std::array<std::string, 3> gLengthUnits;
std::array<std::string, 7> gHeatFlowUnits;
std::array<std::string, 7> gHeatTotalUnits;
std::array<std::string, 7> gMassUnits;
std::array<std::string, 12> gStdVolUnits;
std::array<std::string, 10> gVolumeUnits;
std::array<std::string, 7> gBblDefinitions;
std::array<std::string, 5> gTemperatureUnits;
std::array<std::string, 9> gPressureUnits;
std::array<std::string, 9> gDPUnits;
std::array<std::string, 5> gDensityUnits;
std::array<std::string, 5> gEnthalpyUnits;
std::array<std::string, 3> gPsiBarNames;
std::array<std::string, 3> gAbsGaugeNames;
std::array<std::string, 15> gUnitQuantityNames;

std::array<std::string, 15> gEquationNames;
std::array<std::string, 14> gF1KeyNames;
std::array<std::string, 14> gF2KeyNames;
std::array<std::string, 14> gF3KeyNames;
std::array<std::string, 21> gFlowmeterTypeNames;
std::array<std::string, 11> gFlowInputSignalNames;
std::array<std::string, 8> gDPMeterTypeNames;
std::array<std::string, 31> gCompInputSignalNames;
std::array<std::string, 5> gPulseOutAssignNames;
std::array<std::string, 4> gPulseTypeNames;
std::array<std::string, 16> gCurrentOutAssignNames;
std::array<std::string, 29> gRelayFunctionNames;
std::array<std::string, 6> gRelayModeNames;
std::array<std::string, 2> gLineFeedNames;
std::array<std::string, 4> gBaudRateNames;
std::array<std::string, 5> gParityNames;
std::array<std::string, 3> gHandshakeNames;
std::array<std::string, 2> gSerialTypeNames;
std::array<std::string, 3> gRS232UsageNames;
std::array<std::string, 4> gPrintInitiateNames;
std::array<std::string, 1> gNetProtocolNames;
std::array<std::string, 7> gNetBaudRateNames;
std::array<std::string, 3> gLanguageNames;
std::array<std::string, 28> gDisplayItemNames;
std::array<std::string, 37> gPrintItemNames;

std::array<std::string, 2> gApplicationNames;
std::array<std::string, 2> gCountModeNames;
std::array<std::string, 2> gNoYes1;
std::array<std::string, 2> gNoYes2;
std::array<std::string, 2> gNoYes3;
std::array<std::string, 3> gExcitVoltNames;
std::array<std::string, 6> gPulseInputTypeNames;
std::array<std::string, 3> gInpTerminationNames;
std::array<std::string, 3> gLowPassFilterNames;
std::array<std::string, 4> gCtrlInput1Names;
std::array<std::string, 5> gCtrlInput2Names;
std::array<std::string, 5> gCtrlInput3Names;
std::array<std::string, 2> gPulseWidthNames;
std::array<std::string, 8> gBatchItemNames;

std::string gAuditTrailCounter;
std::string gSoftwareVersion;
std::string gHardwareVersion;
std::string gNextCalibrationDate;

namespace {
const std::string kEmpty;

// Writes the texts into consecutive entries from `first`; entries past the
// end of the list are ignored.
template <size_t N>
void put(std::array<std::string, N>& list, size_t first, std::initializer_list<const char*> texts) {
    size_t i = first;
    for (const char* t : texts) {
        if (i < N) list[i] = t;
        ++i;
    }
}

template <size_t N>
void putFKeys(std::array<std::string, N>& list, const char* first) {
    put(list, 0,
        {first, "Rate and Total", "Total and Grand Total", "Clear Totalizers", "Print Transaction",
         "Ack. and Clear Alarms", "Change SetPoint 1", "Change SetPoint 2", "Temperature & Density",
         "Temperature & Pressure", "Temperature & Temp.2", "Delta Temp & Vol Flow",
         "Diff Pressure & Vol Flow", "Enthalpy & Density"});
}

template <size_t N>
void blank(std::array<std::string, N>& list) {
    list.fill(std::string());
}
} // namespace

const std::string& choiceText(ChoiceList list, long index) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return kEmpty;
    return list[static_cast<size_t>(index)];
}

const std::string& choiceText(ChoiceList list, const std::string& storedValue) {
    bool overflow = false;
    const int16_t n = fnCInt(fnVal(storedValue), &overflow);
    if (overflow) return kEmpty;
    return choiceText(list, static_cast<long>(n));
}

void FillUnitLists() {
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
    put(gTemperatureUnits, 0, {"\xB0" "C", "\xB0" "F", "\xB0" "K", "\xB0" "R"});
    put(gPressureUnits, 0, {"bara", "kpaa", "kc2a", "psia", "barg", "psig", "kpag", "kc2g"});
    put(gDPUnits, 0, {"mbar", "mbar", "mbar", "in H2O", "mbar", "in H2O", "mbar", "mbar"});
    put(gDensityUnits, 0, {"kg /m3", "kg /dm3", "# /gal", "# /ft3"});
    put(gEnthalpyUnits, 0, {"Btu /#", "kW-hr /kg", "MJ /kg", "kCal /kg"});
    put(gPsiBarNames, 0, {"psi", "bar"});
    put(gAbsGaugeNames, 0, {"Absolute", "Gauge"});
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
    gEquationNames[14] = "Gas Volume";
    putFKeys(gF1KeyNames, "Language");
    putFKeys(gF2KeyNames, "Measuring System");
    putFKeys(gF3KeyNames, "Quick Setup");
    put(gFlowmeterTypeNames, 0,
        {"VORTELL", "FERRIX", "GRADO-PIN", "LINEAR", "SQRLAW w/o SQRT", "SQRLAW w/ SQRT",
         "LINEAR TABLE", "SQRLAW 16 PT w/o SQRT", "SQRLAW 16 PT w/ SQRT", "LINEAR UVC"});
    gFlowmeterTypeNames[20] = "STROUHOL/ROSHKO";
    put(gFlowInputSignalNames, 0,
        {"PFM", "Digital, 10 mv Trigger Level", "Digital, 100 mv Trigger Level",
         "Digital, 2.5 V Trigger Level", "Analog, 4-20 mA", "Analog, 0-20 mA", "Analog, 0-5 V",
         "Analog, 1-5 V", "Analog, 0-10 V", "Analog, 0-20 mA, Stacked", "Analog, 4-20 mA, Stacked"});
    put(gDPMeterTypeNames, 0, {"Orifice", "V-Cone", "Annubar", "Pitot", "Venturi", "Nozzle", "Target", "Wedge"});
    put(gCompInputSignalNames, 0,
        {"Not Assigned", "RTD Temperature", "4-20 mA Temperature", "0-20 mA Temperature",
         "Manual Temperature", "Not Assigned", "4-20 mA Pressure", "0-20 mA Pressure",
         "Manual Pressure", "4-20 mA Pressure (Abs.)", "0-20 mA Pressure (Abs.)",
         "RTD Temperature 2", "4-20 mA Temperature 2", "0-20 mA Temperature 2",
         "Manual Temperature 2", "4-20 mA Density", "0-20 mA Density", "Manual Density"});
    put(gPulseOutAssignNames, 0, {"Heat Total", "Mass Total", "Corr Volume Total", "Volume Total"});
    put(gPulseTypeNames, 0, {"Passive/Negative", "Passive/Positive", "Active/Negative", "Active/Positive"});
    put(gCurrentOutAssignNames, 0,
        {"Heat Flow", "Mass Flow", "Corr Volume Flow", "Volume Flow", "Temperature", "Temperature 2",
         "Delta Temperature", "Pressure", "Density"});
    put(gCurrentOutAssignNames, 14, {"Demand Last Hour", "Peak Demand"});
    put(gRelayFunctionNames, 0,
        {"Heat Total", "Mass Total", "Corr Volume Total", "Volume Total", "Heat Flow Alarm",
         "Mass Flow Alarm", "Corr Vol Flow Alarm", "Volume Flow Alarm", "Temperature",
         "Temperature 2", "Delta Temperature", "Pressure", "Density", "Wet Steam Alarm",
         "Malfunction", "Demand Last Hour", "Preset", "Prewarn", "Overrun", "General Alarm",
         "Not Assigned", "", "", "Aux Input 1", "", "", "Auto Zero Pulse", "Aux. Input 2", ""});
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
    put(gDisplayItemNames, 0,
        {"Heat Flow", "Mass Flow", "Corr Volume Flow", "Volume Flow", "Temperature 1",
         "Temperature 2", "Delta Temperature", "Pressure", "Delta Pressure", "Density",
         "Spec. Enthalpy", "Date", "Time", "Viscosity", "Reynolds Number", "Level", "Heat Total",
         "Heat Grand Total", "Mass Total", "Mass Grand Total", "Corr Volume Total",
         "Corr Vol Grand Total", "Volume Total", "Vol. Grand Total", "Peak Demand",
         "Demand Last Hour", "Peak Demand Time", "Peak Demand Date"});
    put(gPrintItemNames, 0,
        {"Print Header", "Instrument Tag", "Fluid Type", "Time", "Date", "Transaction No",
         "Heat Flow", "Heat Total", "Heat Grand Total", "Mass Flow", "Mass Total",
         "Mass Grand Total", "Corr Volume Flow", "Corr Volume Total", "Corr Vol Grand Total",
         "Volume Flow", "Volume Total", "Volume Grand Total", "Temperature 1", "Temperature 2",
         "Delta Temperature", "Pressure", "Density", "Spec. Enthalpy", "Errors", "Alarms",
         "Reynolds Number", "Viscosity", "Differential Pressure", "Peak Demand Time",
         "Peak Demand Data", "Preset 1", "Preset 2", "Peak Demand", "Demand Last Hour"});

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
    put(gPulseInputTypeNames, 0, {"Single", "CHA=CHB", "Quad X1", "Quad X2", "Dual Rotor", "---"});
    put(gInpTerminationNames, 0, {"Pull up", "Pull down", "None"});
    put(gLowPassFilterNames, 0, {"40", "3000", "20000"});
    put(gCtrlInput1Names, 0, {"Start", "Reset/Start", "Not Assigned", "Inhibit totalizer"});
    put(gCtrlInput2Names, 0, {"Stop", "Stop/Reset", "Reset total", "Not Assigned", "Print"});
    put(gCtrlInput3Names, 0, {"Reset batch", "Print", "Key Lock", "Acknowledge alarms", "Not Assigned"});
    put(gPulseWidthNames, 0, {" 10", "100"});
    if (gTemplateZR1LE)
        put(gBatchItemNames, 0,
            {"Totalizer", "Grand Totalizer", "Rate", "Preset - 1", "Preset - 2", "Preset - 3",
             "Preset - 4", "Time / Date"});
    else
        put(gBatchItemNames, 0,
            {"Totalizer", "Grand Totalizer", "Rate", "Preset - 1", "Preset - 2", "Temperature",
             "Density", "Time / Date"});

    gEquationNames[13] = "Liquid Volume";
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
    r.gIndicatorUnitLabel[0] = IsFlagSet(FLAG_MASS) ? mass : fnTrim(r.gUnitLabelVol);
    r.gIndicatorUnitLabel[2] = r.gIndicatorUnitLabel[0] + " " + choiceText(gTimeBaseUnits, r.gIndicatorTimebase);
    r.gIndicatorUnitLabel[1] = mass + " / " + r.gUnitLabelVol;
    r.gIndicatorUnitLabel[3] = choiceText(gTemperatureUnits, r.gIndicatorTempUnits);
    r.gIndicatorUnitLabel[4] =
        gTemplateLH4092 ? fnTrim(r.gUnitLabelPres) : choiceText(gPsiBarNames, r.gIndicatorPresScale);
}

int16_t fnPressureUnitIndex(int16_t unit) {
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

namespace {
void blankAll() {
    blank(gTimeBaseUnits), blank(gLengthUnits), blank(gHeatFlowUnits), blank(gHeatTotalUnits);
    blank(gMassUnits), blank(gStdVolUnits), blank(gVolumeUnits), blank(gBblDefinitions);
    blank(gTemperatureUnits), blank(gPressureUnits), blank(gDPUnits), blank(gDensityUnits);
    blank(gEnthalpyUnits), blank(gPsiBarNames), blank(gAbsGaugeNames), blank(gUnitQuantityNames);
    blank(gEquationNames), blank(gF1KeyNames), blank(gF2KeyNames), blank(gF3KeyNames);
    blank(gFlowmeterTypeNames), blank(gFlowInputSignalNames), blank(gDPMeterTypeNames);
    blank(gCompInputSignalNames), blank(gPulseOutAssignNames), blank(gPulseTypeNames);
    blank(gCurrentOutAssignNames), blank(gRelayFunctionNames), blank(gRelayModeNames);
    blank(gLineFeedNames), blank(gBaudRateNames), blank(gParityNames), blank(gHandshakeNames);
    blank(gSerialTypeNames), blank(gRS232UsageNames), blank(gPrintInitiateNames);
    blank(gNetProtocolNames), blank(gNetBaudRateNames), blank(gLanguageNames);
    blank(gDisplayItemNames), blank(gPrintItemNames);
    blank(gApplicationNames), blank(gCountModeNames), blank(gNoYes1), blank(gNoYes2), blank(gNoYes3);
    blank(gExcitVoltNames), blank(gPulseInputTypeNames), blank(gInpTerminationNames);
    blank(gLowPassFilterNames), blank(gCtrlInput1Names), blank(gCtrlInput2Names);
    blank(gCtrlInput3Names), blank(gPulseWidthNames), blank(gBatchItemNames);
    gAuditTrailCounter.clear();
    gSoftwareVersion.clear();
    gHardwareVersion.clear();
    gNextCalibrationDate.clear();
}

const bool registered = plat::registerStateReset(blankAll);
} // namespace
