#pragma once
// The choice lists: program-wide tables of display texts, indexed by the small
// numbers the setup stores for its selections. They are empty until the main
// window's first activation fills them, and are only read afterwards (apart from
// the language entries, relay function 20 and a refill of the unit lists).
//
// Each list has a fixed size (its last valid index + 1); entries that no fill
// routine assigns stay empty. Read them through choiceText(): an index outside
// a list gives "" instead of a crash, because the index usually comes from a
// template or from the instrument.
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "setup/setup_record.h"

using ChoiceList = std::span<const std::string>;

// The entry at `index`, or "" when the index lies outside the list.
const std::string& choiceText(ChoiceList list, long index);
// The entry for a stored setup value: the leading number of the text, rounded
// half to even; "" when that lies outside the list or outside 16 bits.
const std::string& choiceText(ChoiceList list, const std::string& storedValue);

// Engineering units (FillUnitLists)
extern std::array<std::string, 5>& gTimeBaseUnits;
extern std::array<std::string, 3>& gLengthUnits;
extern std::array<std::string, 7>& gHeatFlowUnits;
extern std::array<std::string, 7>& gHeatTotalUnits;
extern std::array<std::string, 7>& gMassUnits;
extern std::array<std::string, 12>& gStdVolUnits;
extern std::array<std::string, 10>& gVolumeUnits;
extern std::array<std::string, 7>& gBblDefinitions;
extern std::array<std::string, 5>& gTemperatureUnits;
extern std::array<std::string, 9>& gPressureUnits;
extern std::array<std::string, 9>& gDPUnits;
extern std::array<std::string, 5>& gDensityUnits;
extern std::array<std::string, 5>& gEnthalpyUnits;
extern std::array<std::string, 3>& gPsiBarNames;
extern std::array<std::string, 3>& gAbsGaugeNames;
// The 15 quantities of the units editor, in its row order.
extern std::array<std::string, 15>& gUnitQuantityNames;

// FillChoiceLists2 (a few entries come from FillChoiceLists1)
extern std::array<std::string, 15>& gEquationNames;
extern std::array<std::string, 14>& gF1KeyNames;
extern std::array<std::string, 14>& gF2KeyNames;
extern std::array<std::string, 14>& gF3KeyNames;
extern std::array<std::string, 21>& gFlowmeterTypeNames;
extern std::array<std::string, 11>& gFlowInputSignalNames;
extern std::array<std::string, 8>& gDPMeterTypeNames;
extern std::array<std::string, 31>& gCompInputSignalNames;
extern std::array<std::string, 5>& gPulseOutAssignNames;
extern std::array<std::string, 4>& gPulseTypeNames;
extern std::array<std::string, 16>& gCurrentOutAssignNames;
extern std::array<std::string, 29>& gRelayFunctionNames;
extern std::array<std::string, 6>& gRelayModeNames;
extern std::array<std::string, 2>& gLineFeedNames;
extern std::array<std::string, 4>& gBaudRateNames;
extern std::array<std::string, 5>& gParityNames;
extern std::array<std::string, 3>& gHandshakeNames;
extern std::array<std::string, 2>& gSerialTypeNames;
extern std::array<std::string, 3>& gRS232UsageNames;
extern std::array<std::string, 4>& gPrintInitiateNames;
extern std::array<std::string, 1>& gNetProtocolNames;
extern std::array<std::string, 7>& gNetBaudRateNames;
extern std::array<std::string, 3>& gLanguageNames;
extern std::array<std::string, 28>& gDisplayItemNames;
// One name per print-list entry 0..36; names exist for 0..34 only.
extern std::array<std::string, 37>& gPrintItemNames;

// FillChoiceLists1
extern std::array<std::string, 2>& gApplicationNames;
extern std::array<std::string, 2>& gCountModeNames;
extern std::array<std::string, 2>& gNoYes1;
extern std::array<std::string, 2>& gNoYes2;
extern std::array<std::string, 2>& gNoYes3;
extern std::array<std::string, 3>& gExcitVoltNames;
extern std::array<std::string, 6>& gPulseInputTypeNames;
extern std::array<std::string, 3>& gInpTerminationNames;
extern std::array<std::string, 3>& gLowPassFilterNames;
extern std::array<std::string, 4>& gCtrlInput1Names;
extern std::array<std::string, 5>& gCtrlInput2Names;
extern std::array<std::string, 5>& gCtrlInput3Names;
extern std::array<std::string, 2>& gPulseWidthNames;
extern std::array<std::string, 8>& gBatchItemNames;

// The functions of the three control inputs, as the control inputs dialog
// offers them: each its code (the instrument's function number, which the
// setup stores), its input (0..2) and its option's caption. Fixed: no fill
// routine sets them.
struct ControlInputFunction {
    int code;
    int input;
    const char* caption;
};
std::span<const ControlInputFunction> controlInputFunctions();
// The caption of a control input function; "" for a code that is none.
std::string controlInputCaption(int code);

// Report placeholders that FillChoiceLists2 sets.
extern std::string& gAuditTrailCounter;
extern std::string& gSoftwareVersion;
extern std::string& gHardwareVersion;
extern std::string& gNextCalibrationDate;

// Each assigns its entries unconditionally, so a second call restores them.
// FillChoiceLists1 reads gTemplateZR1LE: the OEM data must be read first.
void FillUnitLists();
void FillChoiceLists1();
void FillChoiceLists2();

// Fills the five unit texts of an indicators record (0 total, 1 density,
// 2 rate, 3 temperature, 4 pressure) from its own unit fields.
void fnBuildIndicatorText(IndicatorsRecord& record);

// The pressure unit without its absolute/gauge reference: 0 bar, 1 kPa,
// 2 kg/cm2, 3 psi (any unknown unit gives 0).
int16_t fnPressureUnitIndex(int16_t unit);
