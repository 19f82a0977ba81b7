/*
 * Describes every template key once, as a walk over the setup in save order. Each keys* function
 * names a section and then, for each key, the field it maps to, its default text and the
 * conditions under which the current model keeps it, all through the KeyIo passed in.
 * keysInSaveOrder fixes the order of the sections and how many relay sections are walked. Because
 * loading and saving share these lists, a key added here serves both directions.
 */
#include "setup/template_keys.h"

#include <algorithm>

#include "setup/flags.h"
#include "setup/state.h"

namespace tpl {
namespace {

bool family1() { return IsFlagSet(FLAG_FAMILY_ZR1) != 0; }
// The default -2 never equals a model number (1..5, or -1 while none is chosen), so a one-argument
// call tests a single model.
bool modelIs(int16_t a, int16_t b = -2) { return gModelNumber == a || gModelNumber == b; }
bool on(int16_t variant) { return variant != 0; }
std::string num(long i) { return std::to_string(i); }

} // namespace

int16_t optionFlag(OptionButton b) {
    switch (b) {
    case OptionButton::NetworkCard: return FLAG_NETWORK_CARD;
    case OptionButton::Stacking: return FLAG_STACKING;
    case OptionButton::NX19: return FLAG_NX19;
    case OptionButton::PeakDemand: return FLAG_PEAK_DEMAND;
    case OptionButton::ThreeRelays: return FLAG_THREE_RELAYS;
    }
    // Reached only for a value outside the enumerators, such as a cast integer.
    return -1;
}

void keysPrintHeader(KeyIo& io) {
    for (int i = 0; i < 5; ++i) {
        io.section("Print Header", "Print Header");
        io.quoted("Header" + num(i + 1), gSetup.gPrintHeader[i]);
    }
}

void keysAdministrative(KeyIo& io) {
    static const char* const kOrderCode[] = {"ZR1", "VK2XXXXXXX", "ZR3", "RQV9K1XXXX", "ZR1LE"};
    // The table is indexed by model number minus one. Any model outside 1..5, such as -1 while
    // none is chosen, gets an empty default.
    const std::string orderCode =
        gModelNumber >= 1 && gModelNumber <= 5 ? kOrderCode[gModelNumber - 1] : "";
    auto& s = gSetup;
    io.section("Administrative", "Administrative");
    io.text("TagNumber", s.gTagNumber, "FT101");
    io.text("OrderCode", s.gOrderCode, orderCode);
    io.text("SerialNumber", s.gSerialNumber, "SN00000");
    io.text("SerialNumberSensor", s.gSerialNumberSensor, "SN00000");
    io.text("HardwareVersion", s.gAdminHardwareVersion, "XX.XX.XX");
    io.text("SoftwareVersion", s.gAdminSoftwareVersion, "XX.XX.XX");
}

void keysSystemParam(KeyIo& io) {
    // The access-code defaults follow the family; the first family flag set wins.
    std::string privateDef = "0", serviceDef = "0";
    if (IsFlagSet(FLAG_FAMILY_RQV)) privateDef = "8073", serviceDef = "9152";
    else if (IsFlagSet(FLAG_FAMILY_ZR2)) privateDef = "6428", serviceDef = "3749";
    else if (IsFlagSet(FLAG_FAMILY_ZR1)) privateDef = "7361", serviceDef = "3749";

    const bool f1 = family1();
    // Both values are computed once, so every key below tests the same family and variant.
    const bool v425 = f1 && on(gTemplateV425);
    const bool model3 = f1 && modelIs(3);
    auto& s = gSetup;
    io.section("SystemParam", "SystemParam");
    io.text("PrivateCode", s.gPrivateCode, privateDef);
    io.text("ServiceCode", s.gServiceCode, serviceDef);
    io.text("Date", s.gInstrumentDate, "0");
    io.text("Time", s.gInstrumentTime, "0");
    // The light variant has one fixed equation; its key is written but not read.
    io.text("FlowEquation", s.gFlowEquation, "0", !on(gTemplateZR1LE), true);
    io.text("F1", s.gF1Key, "0");
    io.text("F2", s.gF2Key, "0");
    io.text("F3", s.gF3Key, "0");
    io.text("Instrument", s.gInstrument, "0", f1);
    io.text("BatchCountMode", s.gBatchCountMode, "0", f1);
    io.text("BatchOverrun", s.gBatchOverrun, "0", f1);
    io.text("AverageOverrunValue", s.gAverageOverrunValue, "0", v425);
    io.text("ValveTypeSelection", s.gValveTypeSelection, "0", v425);
    io.text("SlowFillRate", s.gSlowFillRate, "0", v425);
    io.text("FullFillRate", s.gFullFillRate, "0", v425);
    io.text("AutoBatchRestart", s.gAutoBatchRestart, "0", model3);
    io.text("NoTotalForBatchDelay", s.gNoTotalForBatchDelay, "0", model3);
    // This key needs all three conditions: family 1, model 3 and the LH4092 variant.
    io.text("InhibitStartStopKey", s.gInhibitStartStopKey, "0", model3 && on(gTemplateLH4092));
    io.text("MaxBatchPreset", s.gMaxBatchPreset, "0", f1);
    io.text("TimeOut", s.gTimeOut, "0", f1);
    io.text("MaxDrainTime", s.gMaxDrainTime, "0", f1);
    io.text("SlowStart", s.gSlowStart, "0", f1);
    io.text("TimeDelay", s.gTimeDelay, "0", model3);
    // Only models 1 and 5 of family 1 keep this key.
    io.text("PresetType", s.gPresetType, "0", f1 && modelIs(1, 5));
    // These keys map to option buttons rather than to fields; optionFlag gives the flag behind
    // each one.
    io.option("NetworkOption", OptionButton::NetworkCard);
    io.option("StackingOption", OptionButton::Stacking);
    io.option("NX19Option", OptionButton::NX19);
    io.option("PeakDemandOption", OptionButton::PeakDemand);
    io.option("3RelaysOption", OptionButton::ThreeRelays);
}

void keysSystemDisp(KeyIo& io) {
    auto& s = gSetup;
    io.section("SystemDisp", "SystemDisp");
    // Disp0..Disp27 and Row0..Row27 fill elements 0..27 of their arrays; element 28 is never
    // touched.
    for (int i = 0; i <= 27; ++i) io.text("Disp" + num(i), s.gDisplayList[i], "0");
    for (int i = 0; i <= 27; ++i) io.text("Row" + num(i), s.gDisplayRow[i], "2nd");
    io.text("Language", s.gLanguage, "0");
    io.text("Damping", s.gDisplayDamping, "1");
    io.text("MaxDecPt", s.gMaxDecPt, "3");
}

void keysIndicators(KeyIo& io) {
    auto& r = gSetup.Indicators;
    // Models 1 and 5 keep no pressure units or scale.
    const bool notLight = !modelIs(1, 5);
    io.section("Indicators", "Indicators");
    // Descriptor_1..6 and Decimals_1..6 fill elements 0..5; Decimals goes through the integer form
    // into an int16_t field.
    for (int i = 0; i < 6; ++i) {
        io.text("Descriptor_" + num(i + 1), r.gIndicatorDescriptor[i], "");
        io.integer("Decimals_" + num(i + 1), r.gIndicatorDecimals[i], "3");
    }
    for (int i = 0; i < 3; ++i) io.text("Default_" + num(i + 1), r.gIndicatorDefault[i], "1");
    io.text("UnitLabel_Vol", r.gUnitLabelVol, "");
    io.text("UnitLabel_Mass", r.gUnitLabelMass, "");
    // Only the LH4092 variant keeps a pressure unit label.
    io.text("UnitLabel_Pres", r.gUnitLabelPres, "", on(gTemplateLH4092));
    io.integer("Timebase", r.gIndicatorTimebase, "0");
    io.integer("TempUnits", r.gIndicatorTempUnits, "0");
    io.integer("PresUnits", r.gIndicatorPresUnits, "0", notLight);
    io.integer("PresScale", r.gIndicatorPresScale, "0", notLight);
    io.text("RateAvg", r.gRateAvg, "0");
    io.text("QuickPctChg", r.gQuickPctChg, "0");
}

void keysSystemUnits(KeyIo& io) {
    auto& s = gSetup;
    io.section("SystemUnits", "SystemUnits");
    io.text("UnitsSystem", s.gUnitsSystem, "0");
    io.text("TimeBase", s.gUnitsTimeBase, "2");
    io.text("Length", s.gUnitsLength, "0");
    io.text("HeatFlow", s.gUnitsHeatFlow, "2");
    io.text("HeatTotal", s.gUnitsHeatTotal, "2");
    io.text("MassFlow", s.gUnitsMassFlow, "1");
    io.text("MassTotal", s.gUnitsMassTotal, "1");
    io.text("StdVolFlow", s.gUnitsStdVolFlow, "8");
    io.text("StdVolTotal", s.gUnitsStdVolTotal, "8");
    io.text("VolumeFlow", s.gUnitsVolumeFlow, "6");
    io.text("VolTotal", s.gUnitsVolTotal, "6");
    io.text("BblDefinitionUnits", s.gUnitsBblDefinition, "0");
    io.text("Temperature", s.gUnitsTemperature, "0");
    io.text("Pressure", s.gUnitsPressure, "0");
    io.text("Density", s.gUnitsDensity, "0");
    io.text("SpEnthalpy", s.gUnitsSpEnthalpy, "2");
}

void keysSystemInputMedium(KeyIo& io, bool everyModel) {
    auto& s = gSetup;
    io.section("SystemInputMedium", "SystemInputMedium");
    // Models 1 and 5 keep one fluid in the main section at index 0 and return before the per-fluid
    // sections. An everyModel walk goes through both layouts in turn. For model 2, only
    // H2ODensity, DensityExtraction, BarPressure and FluidNumber are in the main section, followed
    // by SystemInputMedium_0 to _9, filling elements 0..9 (element 10 is never touched).
    const bool oneFluid = modelIs(1, 5);
    if (oneFluid || everyModel) {
        // One fluid, all in the main section.
        io.text("CalibDensity", s.gCalibDensity, "0");
        io.text("H2ODensity", s.gH2ODensity, "0");
        io.text("DensityExtraction", s.gDensityExtraction, "0");
        io.text("RefDensity", s.gRefDensity[0], "1.000");
        io.text("CFactor", s.gCFactor[0], "0.0");
        io.text("RefTemperature", s.gRefTemperature[0], "0");
        io.text("ViscCoeff_A", s.gViscCoeffA[0], "0");
        io.text("ViscCoeff_B", s.gViscCoeffB[0], "0");
        if (!everyModel) return;
    }
    io.text("H2ODensity", s.gH2ODensity, "0");
    io.text("DensityExtraction", s.gDensityExtraction, "0");
    io.text("BarPressure", s.gBarPressure, "0");
    io.text("FluidNumber", s.gFluidNumber, "0");
    for (int i = 0; i <= 9; ++i) {
        io.section("SystemInputMedium_" + num(i), "SystemInputMedium");
        io.text("FluidName", s.gFluidName[i], "2");
        io.text("RefDensity", s.gRefDensity[i], "1.000");
        io.text("CFactor", s.gCFactor[i], "0.0");
        io.text("FlowZFactor", s.gFlowZFactor[i], "1.0");
        io.text("RefZFactor", s.gRefZFactor[i], "1.0");
        io.text("RefTemperature", s.gRefTemperature[i], "0");
        io.text("ViscCoeff_A", s.gViscCoeffA[i], "0");
        io.text("ViscCoeff_B", s.gViscCoeffB[i], "0");
        io.text("RefPressure", s.gRefPressure[i], "0");
    }
}

void keysSystemInputFlow(KeyIo& io) {
    auto& s = gSetup;
    auto& dp = s.DPCalc;
    const bool f1 = family1();
    io.section("SystemInputFlow", "SystemInputFlow");
    io.text("LowScale", s.gFlowLowScale, "0.0");
    io.text("FullScale", s.gFlowFullScale, "1000");
    io.text("LowFlowCutoff", s.gLowFlowCutoff, "0.000");
    io.text("KFactor", s.gKFactor, "1");
    // From here on, keys gated on f1 are kept only by family 1.
    io.text("KFactorB", s.gKFactorB, "1", f1);
    io.text("DPFactor", s.gDPFactor, "1.0");
    // Models 1 and 5 keep no meter expansion coefficient.
    io.text("MeterExpCoeff", s.gMeterExpCoeff, "27.111", !modelIs(1, 5));
    // One key serves two fields: family 1 reads it into both, and its later
    // write of the filter selection is the value that stays in the file.
    io.text("LowPassFilter", s.gLowPassFilter, "0");
    io.text("FlowmeterType", s.gFlowmeterType, "0");
    io.text("InputSignal", s.gFlowInputSignal, "0");
    io.text("SquareLawType", s.gSquareLawType, "0");
    io.text("DeltaPressure", dp.gDeltaPressure, "1.0");
    io.text("FlowRate", dp.gDPFlowRate, "1.0");
    io.text("Density", dp.gDPDensity, "1.0");
    io.text("DPTemperature", dp.gDPTemperature, "1.0");
    io.text("InletPressure", dp.gInletPressure, "1.0");
    io.text("BetaFactor", s.gBetaFactor, "0.75");
    io.text("SwitchUp", s.gSwitchUp, "9");
    io.text("SwitchDown", s.gSwitchDown, "8");
    io.text("HighFull", s.gHighFull, "100");
    io.text("HighLow", s.gHighLow, "0");
    io.text("ExcitVolt", s.gExcitVolt, "0", f1);
    io.text("PulseInputType", s.gPulseInputType, "0", f1);
    io.text("LowPassFilter", s.gLowPassFilterSel, "0", f1);
    io.text("InpTermination", s.gInpTermination, "0", f1);
    io.text("LowFlowAlarm", s.gLowFlowAlarm, "0", f1);
    io.text("HighFlowAlarm", s.gHighFlowAlarm, "0", f1);
    io.text("MaxSampleWndTime", s.gMaxSampleWndTime, "1", f1);
    // These two keys are kept by every model, unlike the family-1 block above them.
    io.text("DiagSetPt", s.gDiagSetPt, "10");
    io.text("DiagErrDelay", s.gDiagErrDelay, "5");
}

void keysCompensation(KeyIo& io, int16_t input) {
    auto& c = gSetup.gCompInput[input];
    const bool notLight = !modelIs(1, 5);
    // Input 0 is the first compensation input; callers pass 0 and 1, so element 2 is never
    // touched.
    const bool first = input == 0;
    const bool lh4092 = on(gTemplateLH4092);
    // Input 0 names SystemInputCompensation1, and input 1 names SystemInputCompensation2.
    const std::string name = "SystemInputCompensation" + num(input + 1);
    io.section(name, name);
    io.text("LowScale", c.LowScale, "32");
    io.text("FullScale", c.FullScale, "752");
    io.text("DefaultValue", c.DefaultValue, "0");
    io.text("STPReferenceTemp", c.STPReferenceTemp, "0");
    // The two inputs default to different signal types, "0" for the first and "6" for the second.
    io.text("InputSignal", c.InputSignal, first ? "0" : "6");
    io.text("Calibration", c.Calibration, "70", notLight);
    io.text("OffsetTemp", c.OffsetTemp, "0", notLight);
    // That variant stores temperature-total limits in place of input 1's
    // alarms; the alarms are still read, so an older save's values come back.
    io.text("LowAlarm", c.LowAlarm, "0", true, !first || !lh4092);
    io.text("HighAlarm", c.HighAlarm, "0", true, !first || !lh4092);
    // The limits belong only to the first input, and only with the LH4092 variant.
    io.text("LowTempTotalLimit", c.LowTempTotalLimit, "0", first && lh4092);
    io.text("HighTempTotalLimit", c.HighTempTotalLimit, "0", first && lh4092);
    // Only the second input keeps a barometric pressure.
    io.text("BarometricPressure", c.BarometricPressure, "14.696", !first);
}

void keysOutputPulse(KeyIo& io) {
    auto& s = gSetup;
    io.section("SystemOutputPulse", "SystemOutputPulse");
    io.text("PulseValue", s.gPulseValue, "1000");
    io.text("PulseWidth", s.gPulseWidth, "0.01");
    io.text("AssignPulseOut", s.gAssignPulseOut, "3");
    io.text("PulseType", s.gPulseType, "3");
}

void keysOutputCurrent(KeyIo& io, int16_t output) {
    auto& c = gSetup.gCurrentOut[output];
    // Output 0 names SystemOutputCurrent1, and output 1 names SystemOutputCurrent2.
    const std::string name = "SystemOutputCurrent" + num(output + 1);
    io.section(name, name);
    io.text("LowScale", c.LowScale, "0.0");
    io.text("FullScale", c.FullScale, "50000");
    io.text("TimeConstant", c.TimeConstant, "1");
    io.text("CurrentRange", c.CurrentRange, "2");
    io.text("AssignCurrentOut", c.AssignCurrentOut, "3");
}

void keysRelay(KeyIo& io, int16_t relay) {
    auto& r = gSetup.gRelay[relay];
    // Relay 0 names SystemRelay1. keysInSaveOrder decides how many of relays 0..3 are walked.
    const std::string name = "SystemRelay" + num(relay + 1);
    io.section(name, name);
    io.text("LimitSetpoint", r.LimitSetpoint, "0.000");
    io.text("ResetAlarm", r.ResetAlarm, "0");
    io.text("PulseWidth", r.PulseWidth, "0.0");
    io.text("Hysterisis", r.Hysterisis, "0.00");
    io.text("Function", r.Function, "7");
    io.text("Mode", r.Mode, "0");
    io.text("RelayNDelay", r.RelayNDelay, "0.00");
    // The default is five blanks. The label is kept only with the ZR1LE or NJ582 variant.
    io.text("PresetLabel", r.PresetLabel, "     ", on(gTemplateZR1LE) || on(gTemplateNJ582));
}

void keysSystemComm(KeyIo& io) {
    auto& s = gSetup;
    // Whether the PC link keys at the end of the section are read.
    const bool pcLink = gRemoteLinkEnabled != 0;
    io.section("SystemComm", "SystemComm");
    io.integer("Port", s.gCommPort, "1");
    io.text("Protocol", s.gCommProtocol, "0");
    io.text("LineFeed", s.gCommLineFeed, "0");
    io.text("RS232Usage", s.gCommRS232Usage, "1");
    io.text("BaudRate", s.gCommBaudRate, "0");
    io.text("Parity", s.gCommParity, "0");
    io.text("Handshake", s.gCommHandshake, "0");
    io.deviceId("DeviceID", s.gCommDeviceID, "0");
    io.text("Serial", s.gCommSerial, "0");
    // The PC link keys are written on every save, whether or not a load reads them.
    io.text("ModemPCPhoneNum", gModemPCPhoneNum, "", pcLink, true);
    io.integer("ModemPCHangUpDelay", gModemPCHangUpDelay, "0", pcLink, true);
}

void keysTimeClock(KeyIo& io) {
    io.section("TimeClock", "TimeClock");
    io.text("ClockType", gSetup.gClockType, "0");
    io.text("AMPM", gSetup.gAMPM, "0");
}

void keysNetworkCard(KeyIo& io) {
    auto& s = gSetup;
    io.section("NetworkCard", "NetworkCard");
    io.text("Protocol", s.gNetProtocol, "0");
    io.text("DeviceID", s.gNetDeviceID, "01");
    io.text("BaudRate", s.gNetBaudRate, "5");
    io.text("Parity", s.gNetParity, "0");
}

void keysModem(KeyIo& io) {
    auto& s = gSetup;
    io.section("Modem", "Modem");
    io.text("ModemControl", s.gModemControl, "0");
    io.text("AutoAnswer", s.gModemAutoAnswer, "0");
    io.text("PhoneNumber", s.gModemPhoneNumber, "5551212");
    io.text("CallOutTime", s.gModemCallOutTime, "120000");
    io.text("CallOutDay", s.gModemCallOutDay, "0");
    io.text("CallOnError", s.gModemCallOnError, "0");
    io.text("Redials", s.gModemRedials, "0");
    io.text("Hangup", s.gModemHangup, "0");
}

void keysSystemPrint(KeyIo& io) {
    auto& s = gSetup;
    const bool f1 = family1();
    io.section("SystemPrint", "SystemPrint");
    io.text("PrintInterval", s.gPrintInterval, "00:00");
    io.text("PrintTime", s.gPrintTime, "00.00");
    io.text("CallOutNo", s.gCallOutNo, "");
    io.text("PrintInitiate", s.gPrintInitiate, "0");
    // PLS0..PLS36 fill elements 0..36; element 37 is never touched.
    for (int i = 0; i <= 36; ++i) io.text("PLS" + num(i), s.gPrintList[i], "0");
    io.text("DataLogCount", s.gDataLogCount, "0", f1);
    io.text("EnablePrintKey", s.gEnablePrintKey, "0", f1);
    io.text("PrintEndOfBatch", s.gPrintEndOfBatch, "0", f1);
    io.text("ClearTotal", s.gClearTotal, "0", f1);
    io.text("DatalogOnly", s.gDatalogOnly, "0", f1);
    io.text("OutputFormat", s.gOutputFormat, "0", f1);
    io.text("PageLength", s.gPageLength, "0", f1);
    io.text("TopMargin", s.gTopMargin, "0", f1);
}

void keysLinearization(KeyIo& io, int table) {
    static const char* const kName[] = {"Linearization", "LinearizationB", "LinearizationDiag"};
    PointTable* const kTable[] = {&gSetup.gLinTableA, &gSetup.gLinTableB, &gSetup.gLinTableDiag};
    // Keeps the index inside the two three-entry arrays above, so -1 becomes 0 and 5 becomes 2.
    table = std::clamp(table, 0, 2);
    auto& t = *kTable[table];
    const std::string name = kName[table];
    io.section(name, name);
    // Only rows 0..n-1 are walked, and only columns 0 and 1. With 16 points the keys run
    // LinearPt_X_0..LinearPt_X_15, and rows 16..40 keep whatever they hold.
    const int n = linearPointCount();
    for (int i = 0; i < n; ++i) {
        io.text("LinearPt_X_" + num(i), t[i][0], "0.0");
        io.text("LinearPt_Y_" + num(i), t[i][1], "0.0");
    }
}

void keysCtrlInputs(KeyIo& io) {
    // The control inputs share the SystemPrint section but come after the linearization sections
    // in the walk. Ctrl_Input_1..3 fill elements 0..2; element 3 is never touched.
    io.section("SystemPrint", "SystemPrint");
    for (int i = 0; i < 3; ++i)
        io.integer("Ctrl_Input_" + num(i + 1), gSetup.gCtrlInput[i], "0");
}

void keysInSaveOrder(KeyIo& io, KeyIo* comm, KeySet keys) {
    // An everyModel walk also covers the family-1 sections and both medium layouts.
    const bool everyModel = keys == KeySet::EveryModel;
    // The family is taken once: a key's writing must not change it midway.
    const bool f1 = everyModel || family1();
    // A load reads every relay section, whatever the relay options.
    const int relays = keys == KeySet::Saved ? relaySectionCount() : 4;
    keysPrintHeader(io);
    keysAdministrative(io);
    keysSystemParam(io);
    keysSystemDisp(io);
    // Indicators and, at the end, the control inputs are walked only for family 1 or for an
    // everyModel walk.
    if (f1) keysIndicators(io);
    keysSystemUnits(io);
    keysSystemInputMedium(io, everyModel);
    keysSystemInputFlow(io);
    keysCompensation(io, 0);
    keysCompensation(io, 1);
    keysOutputPulse(io);
    keysOutputCurrent(io, 0);
    keysOutputCurrent(io, 1);
    for (int16_t i = 0; i < relays; ++i) keysRelay(io, i);
    // The SystemComm section goes through comm when one is given, and through io otherwise.
    keysSystemComm(comm ? *comm : io);
    keysTimeClock(io);
    keysNetworkCard(io);
    keysModem(io);
    keysSystemPrint(io);
    // All three tables (A, B and Diag) are walked for every model.
    for (int table = 0; table < 3; ++table) keysLinearization(io, table);
    if (f1) keysCtrlInputs(io);
}

// ZR2 is tested before ZR1. ZR2 gives 3 with the three-relays option, else 2. ZR1 gives 4 with the
// four-relays option, else 2. Any other family gives 4.
int relaySectionCount() {
    if (IsFlagSet(FLAG_FAMILY_ZR2)) return IsFlagSet(FLAG_THREE_RELAYS) ? 3 : 2;
    if (IsFlagSet(FLAG_FAMILY_ZR1)) return IsFlagSet(FLAG_FOUR_RELAYS) ? 4 : 2;
    return 4;
}

// Keeps the count within the 41 rows of a PointTable. 40 stays 40, 50 becomes 41 and a negative
// count becomes 0.
int linearPointCount() { return std::clamp<int>(gNumLinearPoints, 0, 41); }

} // namespace tpl
