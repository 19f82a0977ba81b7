// The input and fluid sections of the system setup report: the flow input, its
// linearization tables, the two compensation inputs and the fluid table.
#include <algorithm>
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

// Every line of these sections goes through this one call, in the order the writer functions run.
void line(const std::string& text) { AppendReportLine(text); }
// Models 1 and 5 keep one fluid. They also skip the barometric pressure, calibration temperature
// and offset temperature rows.
bool modelIs1or5() { return gModelNumber == 1 || gModelNumber == 5; }

// label & number of the stored text & suffix.
void numberRow(const std::string& label, const std::string& stored, const std::string& suffix = "") {
    // numberForm always yields a number, so these rows never print "*ERR*" for the value. Only a
    // suffix built with unitText can carry it.
    line(label + numberForm(stored) + suffix);
}

// Models 1, 3 and 5: volume unit, a blank, the indicators' time base.
std::string zr1RateUnit() {
    const IndicatorsRecord& ind = gSetup.Indicators;
    // If the time-base index lies outside gTimeBaseUnits, join is empty and the whole unit becomes
    // "*ERR*". Otherwise, for example, a label "gal" and an entry "min" give "gal min".
    return unitText(join(ind.gUnitLabelVol + " ", entryAt(gTimeBaseUnits, static_cast<long>(ind.gIndicatorTimebase))));
}

// numberIs counts a non-numeric text as 0, so a blank type is never type 20.
bool isType20() { return numberIs(gSetup.gFlowmeterType, 20); }
bool pulseType4() { return numberIs(gSetup.gPulseInputType, 4); }

} // namespace

void WriteFlowInputZR1() {
    const SetupRecord& s = gSetup;
    const IndicatorsRecord& ind = s.Indicators;
    // Built once with its leading blank and reused by every rate row below.
    const std::string rate = " " + zr1RateUnit();
    writeTitle("Flow Input:", "-----------");
    line(row("Flowmeter Type            ", upperChoiceForm(gFlowmeterTypeNames, s.gFlowmeterType)));
    line(row("Flow input                ", choiceForm(gFlowInputSignalNames, s.gFlowInputSignal)));
    line(row("DC Output                 ", choiceForm(gExcitVoltNames, s.gExcitVolt), " VDC"));
    // An analog input shows its scale in the rate unit. Otherwise the pulse settings are shown
    // instead.
    if (IsFlagOn(FLAG_ANALOG_INPUT)) {
        numberRow("Low Scale                 ", s.gFlowLowScale, rate);
        numberRow("Full Scale                ", s.gFlowFullScale, rate);
        numberRow("Low Flow Cutoff           ", s.gLowFlowCutoff, rate);
    } else {
        line(row("Low Pass Filter           ", zeroChoiceForm(gLowPassFilterNames, s.gLowPassFilterSel), " Hz"));
        // K-factor rows appear only when neither the linearization-table flag nor the UVC flag is
        // on.
        const bool noTable = !IsFlagOn(FLAG_LIN_TABLE) && !IsFlagOn(FLAG_UVC_METER);
        if (noTable && !isType20()) numberRow("K-Factor A                ", s.gKFactor, " P / " + ind.gUnitLabelVol);
        // K-Factor B needs a linear meter, quadrature pulses or pulse input type 4, and no table.
        if (IsFlagOn(FLAG_LINEAR_METER) && (IsFlagOn(FLAG_QUAD_PULSE) || pulseType4()) && noTable)
            numberRow("K-Factor B                ", s.gKFactorB, " P / " + ind.gUnitLabelVol);
        line(row("Pulse Input Type          ", zeroChoiceForm(gPulseInputTypeNames, s.gPulseInputType)));
        line(row("Input Termination         ", zeroChoiceForm(gInpTerminationNames, s.gInpTermination)));
        numberRow("Max Sample Window Time    ", s.gMaxSampleWndTime, " sec");
    }
    numberRow("Low Flow rate alarm       ", s.gLowFlowAlarm, rate);
    numberRow("High Flow rate alarm      ", s.gHighFlowAlarm, rate);
    // Indicator label 3 is the temperature label. It is trimmed here, so "C " becomes "C" before
    // "e-6/" is added.
    const std::string temperature = fnTrim(ind.gIndicatorUnitLabel[3]);
    // Type 20 takes precedence, so a type-20 meter never gets the diagnostic rows even with pulse
    // type 4.
    if (isType20()) {
        numberRow("Calibration Temp          ", s.gCompInput[0].Calibration, " " + temperature);
        numberRow("Meter Exp. Coeff          ", s.gMeterExpCoeff, " e-6/" + temperature);
    } else if (pulseType4()) {
        numberRow("Set Diag. Set point       ", s.gDiagSetPt, " %");
        numberRow("Diag. Error Delay         ", s.gDiagErrDelay, " Sec.");
    }
}

void WriteFlowInputZR2() {
    const SetupRecord& s = gSetup;
    const bool squareLaw = IsFlagOn(FLAG_SQRLAW_METER);
    const bool sqrLawOrExtracted = squareLaw || IsFlagOn(FLAG_SQRT_EXTRACTED);
    const bool linear = IsFlagOn(FLAG_LINEAR_METER);
    const int16_t squareLawType = intOf(s.gSquareLawType);
    // The pressure unit is looked up once: an unknown one is reported to the person.
    std::string pressureName;
    bool pressureLooked = false;
    // Called only when a row needs the pressure unit, so fnPressureUnitName runs at most once and
    // not at all otherwise.
    auto pressure = [&] {
        if (!pressureLooked) pressureName = fnPressureUnitName(), pressureLooked = true;
        return pressureName;
    };

    writeTitle("Flow Input:", "-----------");
    line(row("Flowmeter Type            ", upperChoiceForm(gFlowmeterTypeNames, s.gFlowmeterType)));
    line(row("Input Signal              ", choiceForm(gFlowInputSignalNames, s.gFlowInputSignal)));
    if (sqrLawOrExtracted) line(row("Square Law Type           ", choiceForm(gDPMeterTypeNames, s.gSquareLawType)));

    // A linear meter's signal stands for the volume flow ("m3/hr").
    const std::string volumeFlow = unitText(volumeFlowUnit());
    std::string scaleUnit;
    if (IsFlagOn(FLAG_ANALOG_INPUT)) {
        // Square-law type 6 is scaled in volume flow like a linear meter. A plain square-law meter
        // uses pressure, and any other meter leaves the unit empty, so its rows end in a lone
        // blank.
        if (linear || (squareLawType == 6 && sqrLawOrExtracted))
            scaleUnit = volumeFlow;
        else if (squareLaw)
            scaleUnit = pressure();
        numberRow("Low Scale                 ", s.gFlowLowScale, " " + scaleUnit);
        numberRow("Full Scale                ", s.gFlowFullScale, " " + scaleUnit);
        numberRow("Low Flow Cutoff           ", s.gLowFlowCutoff, " " + scaleUnit);
    }
    // Without an analog input scaleUnit is still empty, so a meter that is neither linear nor
    // square-law gets just " ".
    const std::string switchUnit = " " + (linear ? volumeFlow : squareLaw ? pressure() : scaleUnit);
    const int16_t signal = intOf(s.gFlowInputSignal);
    // Only input signals 9 and 10 of a stacked input have the second range.
    if (IsFlagOn(FLAG_STACKED_INPUT) && (signal == 9 || signal == 10)) {
        numberRow("Switch Up                   ", s.gSwitchUp, switchUnit);
        numberRow("Switch Down                 ", s.gSwitchDown, switchUnit);
        numberRow("High Range Full Scale       ", s.gHighFull, switchUnit);
        numberRow("High Range Low Scale        ", s.gHighLow, switchUnit);
    }
    const bool pulse = IsFlagOn(FLAG_PULSE_INPUT);
    const bool noTable = !IsFlagOn(FLAG_LIN_TABLE) && !IsFlagOn(FLAG_UVC_METER);
    std::string kUnit;
    // Family ZR2 builds "P/" plus the total volume unit, which is "*ERR*" if that choice is out of
    // the list. RQV always uses "P/dm3", and any other family has no unit.
    if (IsFlagOn(FLAG_FAMILY_ZR2))
        kUnit = " " + unitText(join(std::string("P/"), choiceForm(gVolumeUnits, s.gUnitsVolTotal)));
    else if (IsFlagOn(FLAG_FAMILY_RQV))
        kUnit = " P/dm3";
    if (pulse && noTable) numberRow("K-Factor                  ", s.gKFactor, kUnit);
    if (pulse && linear && IsFlagOn(FLAG_QUAD_PULSE) && noTable) numberRow("K-Factor B                ", s.gKFactorB, kUnit);
    // A non-numeric square-law type gives -1 from intOf, which is not excluded, so the Beta row
    // still prints for gas or steam.
    if (squareLaw && (IsFlagOn(FLAG_GAS) || IsFlagOn(FLAG_STEAM)) && squareLawType != 2 && squareLawType != 3 &&
        squareLawType != 6)
        numberRow("Beta factor               ", s.gBetaFactor);
    if (squareLaw && !IsFlagOn(FLAG_LIN_TABLE) && squareLawType != 6) numberRow("DP Factor                 ", s.gDPFactor);
    if (isType20())
        numberRow("Meter Exp. Coeff          ", s.gMeterExpCoeff,
                  " e-6/" + unitText(choiceForm(gTemperatureUnits, s.gUnitsTemperature)));
    if (pulse) numberRow("Low Pass Filter           ", s.gLowPassFilter, " Hz");
    // Unlike the ZR1 section, both diagnostic rows here are always written and carry no unit.
    numberRow("Set Diag. Set point       ", s.gDiagSetPt);
    numberRow("Diag. Error Delay         ", s.gDiagErrDelay);
}

namespace {
void writePointTable(const char* title, const char* underline, const std::string& x, const std::string& y,
                     const PointTable& table) {
    writeTitle(title, underline);
    // Pads the x heading to 14 characters so y starts at a fixed column. For example, "Hz" gets 12
    // blanks. A heading of 14 or more characters gets no padding and y follows it directly.
    line("Point      " + x + std::string(x.size() < 14 ? 14 - x.size() : 0, ' ') + y);
    // The clamp keeps the loop inside the table: a negative count prints no points, and a count
    // above the table's size prints only the table's rows.
    const int points = std::clamp<int>(gNumLinearPoints, 0, static_cast<int>(table.size()));
    for (int i = 0; i < points; ++i)
        line(pointNumber(i + 1) + "    " + pointForm(table[i][0]) + " " + pointForm(table[i][1]));
}
} // namespace

void WriteLinearizationTables() {
    const SetupRecord& s = gSetup;
    const IndicatorsRecord& ind = s.Indicators;
    // A non-numeric flowmeter type gives -1 to FlowmeterUsesTable.
    if (!FlowmeterUsesTable(intOf(s.gFlowmeterType))) return;

    // The column headings follow the stored selections; each step overrides the one before.
    const bool family1 = IsFlagOn(FLAG_FAMILY_ZR1);
    const bool analog = IsFlagOn(FLAG_ANALOG_INPUT);
    const bool linTable = IsFlagOn(FLAG_LIN_TABLE);
    const bool squareLaw6 = numberIs(s.gSquareLawType, 6);
    // If no step below applies, both headings stay empty and the header is "Point" followed by
    // blanks.
    std::string x, y;
    if (linTable && IsFlagOn(FLAG_PULSE_INPUT)) {
        x = "Hz";
        y = family1 ? "pulses/" + ind.gUnitLabelVol
                    : unitText(join(std::string("P/"), choiceForm(gVolumeUnits, s.gUnitsVolTotal)));
    }
    if (IsFlagOn(FLAG_UVC_METER)) x = "Hz/cstks", y = "P/" + ind.gUnitLabelVol;
    if (analog && (linTable || squareLaw6)) {
        // Family ZR1 joins the volume label and time base with no blank between them, unlike the
        // flow-input rate unit.
        x = family1 ? unitText(join(ind.gUnitLabelVol, entryAt(gTimeBaseUnits, static_cast<long>(ind.gIndicatorTimebase))))
                    : "Rn";
        y = "Correction Factor";
    }
    // For example, an analog square-law meter with a table and type other than 6 first gets the
    // correction-factor headings from the step above. This step then replaces them with "Rn" and
    // "DPFactor".
    if (analog && linTable && !squareLaw6 && IsFlagOn(FLAG_SQRLAW_METER)) x = "Rn", y = "DPFactor";
    // Type 20 heads both tables with its own quantities.
    if (isType20()) x = "Ro", y = "St";

    writePointTable("Linearization A Table :", "---------------------", x, y, s.gLinTableA);
    // A second table exists only with quadrature pulses or pulse input type 4.
    if (!IsFlagOn(FLAG_QUAD_PULSE) && !pulseType4()) return;
    writePointTable("Linearization B Table :", "---------------------", x, y, s.gLinTableB);
    // The self-diagnostic table reuses the same headings as the A and B tables.
    if (!isType20() && pulseType4())
        writePointTable("Self Diagnostic Table :", "---------------------", x, y, s.gLinTableDiag);
}

void WriteOtherInput1() {
    const SetupRecord& s = gSetup;
    const IndicatorsRecord& ind = s.Indicators;
    const CompInputRecord& c = s.gCompInput[0];
    const bool family1 = IsFlagOn(FLAG_FAMILY_ZR1);
    // The underline length differs by family, matching the title as each family prints it.
    writeTitle("Other Input Channel 1 :", family1 ? "----------------------" : "--------------------------");
    const std::optional<int16_t> signalIndex = indexOf(c.InputSignal);
    // A non-numeric signal prints "*ERR*" on the signal row. It becomes -1, which is not 0, so the
    // rest of the section still follows.
    const int16_t signal = signalIndex.value_or(int16_t(-1));
    line(row("Input Signal               ", upper(entryAt(gCompInputSignalNames, signalIndex))));
    // Signal 0 ends the section after its signal row.
    if (signal == 0) return;

    std::string unit;
    if (family1) {
        // The checks run in order: temperature, then density, then pressure. With none of them
        // set, the unit stays empty and rows end in a lone blank.
        if (IsFlagOn(FLAG_COMP1_TEMPERATURE))
            unit = ind.gIndicatorUnitLabel[3];
        else if (IsFlagOn(FLAG_DENSITY_INPUT))
            unit = ind.gIndicatorUnitLabel[1];
        else if (IsFlagOn(FLAG_COMP2_PRESSURE))
            unit = ind.gIndicatorUnitLabel[4];
    } else {
        // Models 2 and 4 always show the units section's temperature unit, whatever the channel
        // measures.
        unit = unitText(choiceForm(gTemperatureUnits, s.gUnitsTemperature));
    }
    const std::string u = " " + unit;
    const bool hasScale = CompInputHasScale(signal);
    // Signals 4 and 30 skip the scale rows even though CompInputHasScale says they are scaled.
    if (hasScale && signal != 4 && signal != 30) {
        numberRow("Low Scale                  ", c.LowScale, u);
        numberRow("Full Scale                 ", c.FullScale, u);
    }
    // Only these two templates have a default value, shown for a scaled signal or for signal 1.
    if ((gTemplateV425 || gTemplateNJ582) && (hasScale || signal == 1))
        numberRow("Default Value              ", c.DefaultValue, u);
    if (family1) {
        numberRow("Comp Low Alarm Setpoint    ", c.LowAlarm, u);
        numberRow("Comp high Alarm Setpoint   ", c.HighAlarm, u);
    }
    if (!modelIs1or5() && !family1) numberRow("Calibration Temperature    ", c.Calibration, u);
    if (!family1 && ((IsFlagOn(FLAG_LIQUID) && IsFlagOn(FLAG_FLUID_A)) || IsFlagOn(FLAG_GAS)) &&
        (IsFlagOn(FLAG_COMP1_TEMPERATURE) || IsFlagOn(FLAG_COMP2_PRESSURE)))
        numberRow("STP Reference              ", c.STPReferenceTemp, u);
    // The offset row always uses the indicators' temperature label, not the unit chosen above.
    if (!modelIs1or5()) numberRow("Offset Temperature         ", c.OffsetTemp, " " + ind.gIndicatorUnitLabel[3]);
}

void WriteOtherInput2() {
    const IndicatorsRecord& ind = gSetup.Indicators;
    const CompInputRecord& c = gSetup.gCompInput[1];
    writeTitle("Other Input Channel 2 :", "-----------------------");
    const std::optional<int16_t> signalIndex = indexOf(c.InputSignal);
    const int16_t signal = signalIndex.value_or(int16_t(-1));
    line(row("Input Signal          ", upper(entryAt(gCompInputSignalNames, signalIndex))));
    if (signal == 0) return;

    std::string unit;
    // Temperature wins over pressure, and pressure wins over density.
    if (IsFlagOn(FLAG_COMP2_TEMPERATURE2))
        unit = ind.gIndicatorUnitLabel[3];
    else if (IsFlagOn(FLAG_COMP2_PRESSURE))
        unit = ind.gIndicatorUnitLabel[4] + (ind.gIndicatorPresUnits != 0 ? "g" : "a");
    else if (IsFlagOn(FLAG_DENSITY_INPUT))
        unit = ind.gIndicatorUnitLabel[1];
    const std::string u = " " + unit;
    // Unlike channel 1, every scaled signal here shows its scale, including signals 4 and 30.
    if (CompInputHasScale(signal)) {
        numberRow("Low Scale             ", c.LowScale, u);
        numberRow("Full Scale            ", c.FullScale, u);
    }
    numberRow("Low Alarm             ", c.LowAlarm, u);
    numberRow("High Alarm            ", c.HighAlarm, u);
}

void WriteFluidData() {
    const SetupRecord& s = gSetup;
    const IndicatorsRecord& ind = s.Indicators;
    const bool family1 = IsFlagOn(FLAG_FAMILY_ZR1);
    const bool gas = IsFlagOn(FLAG_GAS);
    const bool densityInput = IsFlagOn(FLAG_DENSITY_INPUT);
    const bool viscosity = IsFlagOn(FLAG_UVC_METER) || isType20();
    // A density-extraction value of 0 means thermal expansion. Any other value, or a non-number,
    // prints "API".
    const bool extractionThermal = numberIs(s.gDensityExtraction, 0);
    // Both pressure sources get "a" appended. An out-of-list scale index makes the whole unit
    // "*ERR*".
    const std::string pressure = unitText(join(
        gTemplateLH4092 ? Value(ind.gUnitLabelPres) : entryAt(gPsiBarNames, static_cast<long>(ind.gIndicatorPresScale)),
        std::string("a")));
    const std::string density =
        family1 ? ind.gIndicatorUnitLabel[1] : unitText(choiceForm(gDensityUnits, s.gUnitsDensity));
    const std::string temperature = ind.gIndicatorUnitLabel[3];

    writeTitle("Fluid Data:", "-----------");
    const bool tenFluids = !modelIs1or5();
    if (tenFluids) {
        if (!gas) line("   Density Ext. Method       " + std::string(extractionThermal ? "Therm Ex" : "API"));
        numberRow("   Barometric Pressure       ", s.gBarPressure, " " + pressure);
    }
    numberRow("   H2O Density at 4\xB0" "C        ", s.gH2ODensity, " " + ind.gIndicatorUnitLabel[1]);
    if (gTemplateLH4092 && viscosity) numberRow("   H2O Density at 4\xB0" "C        ", s.gH2ODensity);

    // Shared by the single-fluid and ten-fluid layouts so both show the same per-fluid rows.
    auto fluidRows = [&](size_t i) {
        if (!densityInput) numberRow("   Therm. Exp. Coef.         ", s.gCFactor[i], " e-6/" + temperature);
        numberRow("   Ref Density               ", s.gRefDensity[i], " " + density);
        if (family1) numberRow("   Ref Temperature           ", s.gRefTemperature[i], " " + temperature);
        if (viscosity) {
            numberRow("   Visc Coef A               ", s.gViscCoeffA[i]);
            numberRow("   Visc Coef B               ", s.gViscCoeffB[i]);
        }
    };

    if (!tenFluids) {
        // Only fluid 0 is shown in the single-fluid layout.
        fluidRows(0);
        if (IsFlagOn(FLAG_SQRLAW_METER) && family1)
            numberRow("   Calibration Density       ", s.gCalibDensity, " " + ind.gIndicatorUnitLabel[1]);
        return;
    }

    line("");
    numberRow("   Fluid Number Selected     ", s.gFluidNumber);
    line("");
    // Fluids are numbered from 0, so the headings run from "Fluid #0" to "Fluid #9".
    for (size_t i = 0; i < 10; ++i) {
        line("Fluid #" + fnStr(static_cast<long>(i)));
        line("   Fluid Name                " + s.gFluidName[i]);
        // This leaves the whole section, not just the loop. Without fluid flag D or A on models 2
        // and 4, only Fluid #0's heading and name are written.
        if (!IsFlagOn(FLAG_FLUID_D) && !IsFlagOn(FLAG_FLUID_A) && !family1) return;
        fluidRows(i);
        if (!gTemplateLH4092 && ((IsFlagOn(FLAG_FLUID_A) && gas) || (IsFlagOn(FLAG_LIQUID) && extractionThermal)))
            numberRow("   Flow Z Factor             ", s.gFlowZFactor[i]);
        if (IsFlagOn(FLAG_FLUID_A) && gas) numberRow("   Ref Z Factor              ", s.gRefZFactor[i]);
        if (gas) numberRow("   Reference Pressure        ", s.gRefPressure[i], " " + pressure);
        // An empty line separates each fluid's block from the next.
        line("");
    }
}

} // namespace rpt
