#pragma once
// The whole setup of one instrument, as the template file holds it: every value
// is text exactly as read, typed or received (numbers are converted where they
// are used), with a few integer fields. The record is copied by value as one
// unit; the upload window and the indicators editor rely on that to undo.
#include <array>
#include <cstdint>
#include <string>

using Text = std::string;

// Indicators section. The indicators editor copies it whole and assigns it back.
struct IndicatorsRecord {
    std::array<Text, 6> gIndicatorDescriptor{};
    std::array<Text, 5> gIndicatorUnitLabel{};
    std::array<int16_t, 6> gIndicatorDecimals{};
    std::array<Text, 3> gIndicatorDefault{};
    int16_t gIndicatorTimebase = 0;
    int16_t gIndicatorTempUnits = 0;
    Text gUnitLabelVol;
    Text gUnitLabelMass;
    Text gUnitLabelPres;
    int16_t gIndicatorPresUnits = 0;
    int16_t gIndicatorPresScale = 0;
    Text gUnitLabelLength;  // set by the units dialog; no template key
    Text gRateAvg;
    Text gQuickPctChg;
    bool operator==(const IndicatorsRecord&) const = default;
};

// Inputs of the differential-pressure factor calculator.
struct DPCalcRecord {
    Text gDeltaPressure;
    Text gDPFlowRate;
    Text gDPDensity;
    Text gDPTemperature;
    Text gInletPressure;
    bool operator==(const DPCalcRecord&) const = default;
};

struct CompInputRecord {
    Text LowScale, FullScale, DefaultValue, STPReferenceTemp, BarometricPressure, Calibration,
        InputSignal, LowAlarm, HighAlarm, OffsetTemp, LowTempTotalLimit, HighTempTotalLimit;
    bool operator==(const CompInputRecord&) const = default;
};

struct CurrentOutputRecord {
    Text LowScale, FullScale, TimeConstant, CurrentRange, AssignCurrentOut;
    bool operator==(const CurrentOutputRecord&) const = default;
};

struct RelayRecord {
    Text LimitSetpoint, ResetAlarm, PulseWidth, Hysterisis, RelayNDelay, Function, Mode, PresetLabel;
    bool operator==(const RelayRecord&) const = default;
};

// A linearization point table: row i holds point i, column 0 X, column 1 Y
// (column 2 is never used). Always 41 rows.
using PointTable = std::array<std::array<Text, 3>, 41>;

struct SetupRecord {
    // Print Header
    std::array<Text, 5> gPrintHeader{};

    // Administrative
    Text gTagNumber, gOrderCode, gSerialNumber, gSerialNumberSensor, gAdminHardwareVersion,
        gAdminSoftwareVersion;
    int16_t gAdminDownload = 0;   // 0 or 1: administrative items are downloaded only when 1
    int16_t gNewErrorsOnly = 0;   // Boolean -1/0; no template key
    Text gFirmwareVersion;        // shown by the main window's firmware label; no key, no item

    // SystemParam
    Text gFlowEquation, gF1Key, gF2Key, gF3Key, gInstrumentDate, gInstrumentTime, gPrivateCode,
        gServiceCode, gInstrument, gBatchCountMode, gBatchOverrun, gAutoBatchRestart,
        gNoTotalForBatchDelay, gMaxBatchPreset, gTimeDelay, gPresetType, gInhibitStartStopKey,
        gTimeOut, gMaxDrainTime, gSlowStart, gValveTypeSelection, gSlowFillRate, gFullFillRate,
        gAverageOverrunValue;

    // Indicators
    IndicatorsRecord Indicators;

    // SystemDisp: elements 0..27 are used
    std::array<Text, 29> gDisplayList{};
    Text gLanguage, gDisplayDamping, gMaxDecPt;
    std::array<Text, 29> gDisplayRow{};

    // SystemUnits: each the position text of its unit list
    Text gUnitsSystem, gUnitsTimeBase, gUnitsLength, gUnitsHeatFlow, gUnitsHeatTotal,
        gUnitsMassFlow, gUnitsMassTotal, gUnitsStdVolFlow, gUnitsStdVolTotal, gUnitsVolumeFlow,
        gUnitsVolTotal, gUnitsBblDefinition, gUnitsTemperature, gUnitsPressure, gUnitsDensity,
        gUnitsSpEnthalpy;

    // SystemInputMedium and SystemInputMedium_0..9 (element 10 is never used)
    Text gH2ODensity, gDensityExtraction, gBarPressure, gFluidNumber;
    std::array<Text, 11> gFluidName{}, gRefDensity{}, gCFactor{}, gFlowZFactor{}, gRefZFactor{},
        gRefTemperature{};
    Text gCalibDensity;
    std::array<Text, 11> gViscCoeffA{}, gViscCoeffB{}, gRefPressure{};

    // SystemInputFlow, Linearization, LinearizationB
    Text gFlowLowScale, gFlowFullScale, gLowFlowCutoff, gKFactor, gKFactorB, gDPFactor,
        gMeterExpCoeff, gMeterFactor, gLowPassFilter, gFlowmeterType, gFlowInputSignal,
        gSquareLawType, gBetaFactor, gSwitchDown, gSwitchUp, gHighLow, gHighFull;
    DPCalcRecord DPCalc;
    PointTable gLinTableA{}, gLinTableB{}, gLinTableDiag{};
    Text gExcitVolt, gPulseInputType, gLowPassFilterSel, gInpTermination, gLowFlowAlarm,
        gHighFlowAlarm, gMaxSampleWndTime, gDiagSetPt, gDiagErrDelay;

    // SystemInputCompensation1/2: elements 0 and 1
    std::array<CompInputRecord, 3> gCompInput{};

    // SystemOutputPulse
    Text gPulseValue, gPulseWidth, gAssignPulseOut, gPulseType;

    // SystemOutputCurrent1/2: elements 0 and 1
    std::array<CurrentOutputRecord, 3> gCurrentOut{};

    // SystemRelay1..4: elements 0..3
    std::array<RelayRecord, 5> gRelay{};

    // SystemComm
    int16_t gCommPort = 0;  // the PC serial port number
    Text gCommProtocol, gCommRS232Usage, gCommBaudRate, gCommParity, gCommHandshake, gCommDeviceID,
        gCommLineFeed, gCommSerial;

    // TimeClock
    Text gClockType, gAMPM;

    // SystemPrint: entries 0..36 of the list are used
    std::array<Text, 38> gPrintList{};
    Text gPrintInterval, gPrintTime, gCallOutNo, gPrintInitiate, gDataLogCount, gEnablePrintKey,
        gPrintEndOfBatch, gClearTotal, gDatalogOnly, gOutputFormat, gPageLength, gTopMargin;
    // Control inputs 1..3 in elements 0..2 (SystemPrint keys Ctrl_Input_1..3)
    std::array<int16_t, 4> gCtrlInput{};

    // Changed since the last load or save (Boolean -1/0); travels with a whole copy.
    int16_t gSetupChanged = 0;

    // NetworkCard
    Text gNetProtocol, gNetBaudRate, gNetParity, gNetDeviceID;

    // Modem (the instrument's own modem)
    Text gModemControl, gModemAutoAnswer, gModemPhoneNumber, gModemCallOutTime, gModemCallOnError,
        gModemRedials, gModemHangup, gModemInitMaster, gModemCallOutDay;

    bool operator==(const SetupRecord&) const = default;
};

// The one setup of the program.
extern SetupRecord& gSetup;
