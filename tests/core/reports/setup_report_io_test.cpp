// The input, fluid, output and printing sections of the system setup report:
// the cases the standard templates do not reach.
#include <functional>

#include "reports/setup_report_sections.h"
#include "setup/choice_lists.h"
#include "setup/flags.h"
#include "setup/program_state.h"
#include "setup/state.h"
#include "setup_report_fixture.h"

namespace {
using namespace rpt;
using Lines = std::vector<std::string>;

// --- linearization tables ----------------------------------------------------

class LinearizationTest : public SetupReportTest {
protected:
    // Model 1, a linear table meter on a pulse input.
    void SetUp() override {
        // The model 1 template is loaded anew, then every flag is cleared and only the table and
        // pulse input flags are set, so each case starts from one known flag set rather than the
        // one the model selection left.
        loadStandard(1);
        gSetup.gFlowmeterType = "6";
        gSetup.gPulseInputType = "0";
        gSetup.Indicators.gUnitLabelVol = "gal";
        ClearAllFlags();
        SetFlag(FLAG_LIN_TABLE);
        SetFlag(FLAG_PULSE_INPUT);
    }
    // Only the linearization writer's output is returned, because written() clears the report
    // before calling it.
    Lines tables() { return written(WriteLinearizationTables); }
};

// A table holds an empty line, its title, the dashes and the column heading before its points, so
// 16 points give 20 lines and 40 give 44.
TEST_F(LinearizationTest, PointsHeadingsAndFormat) {
    gSetup.gLinTableA[0][0] = "2.5";
    gSetup.gLinTableA[0][1] = "1";
    // The row count follows gNumLinearPoints, not a fixed table size; the last row starts with the
    // point number, two digits wide.
    for (int16_t points : {16, 40}) {
        gNumLinearPoints = points;
        const Lines rows = tables();
        ASSERT_EQ(rows.size(), 4u + points) << points;
        EXPECT_EQ(rows[1], "Linearization A Table :");
        EXPECT_EQ(rows[2], "---------------------");
        EXPECT_EQ(rows[3], "Point      Hz            pulses/gal");
        // Point numbers are zero-padded to two digits, and the stored strings "2.5" and "1" print
        // with six decimals.
        EXPECT_EQ(rows[4], "01         2.500000      1.000000");
        EXPECT_EQ(rows.back().substr(0, 2), std::to_string(points));
    }
}

// Each heading puts "Point" and the first quantity in fixed columns with no separator, so a long
// quantity runs into the next one: "Hz" is padded to 14 characters, while "gallons (US)/sec" has
// 16 and touches "Correction Factor".
TEST_F(LinearizationTest, HeadingChain) {
    struct Case {
        std::function<void()> set;
        std::string heading;
    } cases[] = {
        {[] {}, "Point      Hz            pulses/gal"},
        {[] { ClearFlag(FLAG_FAMILY_ZR1); gSetup.gUnitsVolTotal = "2"; }, "Point      Hz            P/l"},
        {[] { SetFlag(FLAG_UVC_METER); }, "Point      Hz/cstks      P/gal"},
        {[] { SetFlag(FLAG_ANALOG_INPUT); gSetup.Indicators.gIndicatorTimebase = 1; },
         "Point      gal/min       Correction Factor"},
        {[] { SetFlag(FLAG_ANALOG_INPUT); gSetup.Indicators.gUnitLabelVol = "gallons (US)"; },
         "Point      gallons (US)/secCorrection Factor"},
        {[] { SetFlag(FLAG_ANALOG_INPUT); ClearFlag(FLAG_FAMILY_ZR1); }, "Point      Rn            Correction Factor"},
        {[] { SetFlag(FLAG_ANALOG_INPUT); SetFlag(FLAG_SQRLAW_METER); }, "Point      Rn            DPFactor"},
        {[] { SetFlag(FLAG_ANALOG_INPUT); SetFlag(FLAG_SQRLAW_METER); gSetup.gSquareLawType = "6"; },
         "Point      gal/sec       Correction Factor"},
        // Type 20 heads table A (and B) with its own quantities, whatever table was edited last.
        {[] { gSetup.gFlowmeterType = "20"; gLinTableSel = 2; }, "Point      Ro            St"},
    };
    // The index goes into each failure message, because the cases carry no name.
    for (size_t i = 0; i < std::size(cases); ++i) {
        // SetUp is called by hand so the flags and fields set by the previous case never leak into
        // the next one.
        SetUp();
        cases[i].set();
        // Row 3 is the heading: it follows the empty line, the title and the dashes.
        EXPECT_EQ(tables()[3], cases[i].heading) << "case " << i;
    }
}

TEST_F(LinearizationTest, TableBAndSelfDiagnosticFollowThePulseInput) {
    gNumLinearPoints = 16;
    // The lambda writes the tables again on every call, so each count reflects the flags and
    // fields set just before it.
    const auto count = [&] { return tables().size(); };
    // With 16 points, one table is 4 + 16 = 20 lines, so 20 means table A only.
    EXPECT_EQ(count(), 20u);
    SetFlag(FLAG_QUAD_PULSE);
    // Quad pulse input adds table B, giving two tables of 20 lines.
    EXPECT_EQ(count(), 40u);
    ClearFlag(FLAG_QUAD_PULSE);
    // Pulse input type 4 gives three tables of 20 lines: A, B and the self diagnostic table.
    gSetup.gPulseInputType = "4";
    const Lines rows = tables();
    ASSERT_EQ(rows.size(), 60u);
    // Row 20 is table B's empty line, so its title is row 21; the self diagnostic title follows 20
    // lines later at 41.
    EXPECT_EQ(rows[21], "Linearization B Table :");
    EXPECT_EQ(rows[41], "Self Diagnostic Table :");
    // The self diagnostic table's first point prints zeros from the template.
    EXPECT_EQ(rows[44], "01         0.000000      0.000000");
    gSetup.gFlowmeterType = "20";
    // Type 20 keeps tables A and B but drops the self diagnostic table, even with pulse input type
    // 4.
    EXPECT_EQ(count(), 40u);
    gSetup.gFlowmeterType = "3";
    // Flowmeter type 3 writes no table at all, whatever the flags say.
    EXPECT_TRUE(tables().empty());
}

// --- flow input ----------------------------------------------------------------

TEST_F(SetupReportTest, FlowInputPulseRowsOfFamilyZR1) {
    loadStandard(3);
    ClearAllFlags();
    SetFlag(FLAG_FAMILY_ZR1);
    SetFlag(FLAG_LINEAR_METER);
    gSetup.gFlowmeterType = "3";
    gSetup.gFlowInputSignal = "1";
    gSetup.gPulseInputType = "4";
    // An empty low pass filter selection still prints "40 Hz" in the expected rows.
    gSetup.gLowPassFilterSel = "";
    // "12.50" prints as "12.5": trailing zeros of the stored number are dropped.
    gSetup.gKFactor = "12.50";
    // Excitation voltage 7 has no entry, so the DC Output row prints *ERR* and the section goes
    // on.
    gSetup.gExcitVolt = "7";
    gSetup.Indicators.gUnitLabelVol = "gal";
    // Time base 1 makes the alarm rows read "gal /min", with a space before the slash in this
    // family.
    gSetup.Indicators.gIndicatorTimebase = 1;
    const Lines rows = written(WriteFlowInputZR1);
    const Lines expected = {"",
                            "Flow Input:",
                            "-----------",
                            "Flowmeter Type            LINEAR",
                            "Flow input                Digital, 10 mv Trigger Level",
                            "DC Output                 *ERR*",
                            "Low Pass Filter           40 Hz",
                            "K-Factor A                12.5 P / gal",
                            "K-Factor B                1 P / gal",
                            "Pulse Input Type          Dual Rotor",
                            "Input Termination         Pull up",
                            "Max Sample Window Time    1 sec",
                            "Low Flow rate alarm       0 gal /min",
                            "High Flow rate alarm      0 gal /min",
                            "Set Diag. Set point       10 %",
                            "Diag. Error Delay         5 Sec."};
    // The whole section is compared, including its leading empty line, so any added, missing or
    // reordered row fails.
    EXPECT_EQ(rows, expected);
}

TEST_F(SetupReportTest, FlowInputOfModelsTwoAndFour) {
    loadStandard(2);
    ClearAllFlags();
    SetFlag(FLAG_FAMILY_ZR2);
    SetFlag(FLAG_ANALOG_INPUT);
    SetFlag(FLAG_SQRLAW_METER);
    SetFlag(FLAG_GAS);
    SetFlag(FLAG_STACKED_INPUT);
    gSetup.gFlowmeterType = "4";
    // Signal 10 with the stacked input flag gives the Switch Up and High Range rows, which are
    // indented two more spaces than the other values.
    gSetup.gFlowInputSignal = "10";
    gSetup.gSquareLawType = "0";
    // Pressure unit 3 prints as "in H2O" on every scale row of the square law meter.
    gSetup.gUnitsPressure = "3";
    const Lines rows = written(WriteFlowInputZR2);
    EXPECT_TRUE(has(rows, "Square Law Type           Orifice"));
    EXPECT_TRUE(has(rows, "Low Scale                 0 in H2O"));
    EXPECT_TRUE(has(rows, "Switch Up                   9 in H2O"));
    EXPECT_TRUE(has(rows, "High Range Low Scale        0 in H2O"));
    EXPECT_TRUE(has(rows, "Beta factor               0.75"));
    EXPECT_TRUE(has(rows, "DP Factor                 1"));
    // This family ends on the diagnostic delay with no unit, unlike the "5 Sec." of family ZR1.
    EXPECT_EQ(rows.back(), "Diag. Error Delay         5");

    // The second pass reuses the model 2 template with a linear, quad pulse meter, so the K-factor
    // rows replace the square law rows.
    ClearAllFlags();
    SetFlag(FLAG_FAMILY_ZR2);
    SetFlag(FLAG_PULSE_INPUT);
    SetFlag(FLAG_LINEAR_METER);
    SetFlag(FLAG_QUAD_PULSE);
    gSetup.gUnitsVolTotal = "1";
    // "2.0" prints as "2"; K-factor rows read "P/gal" here, without the spaces family ZR1 puts
    // round the slash.
    gSetup.gKFactorB = "2.0";
    const Lines pulse = written(WriteFlowInputZR2);
    EXPECT_TRUE(has(pulse, "K-Factor                  1 P/gal"));
    EXPECT_TRUE(has(pulse, "K-Factor B                2 P/gal"));
    EXPECT_TRUE(has(pulse, "Low Pass Filter           0 Hz"));
    // Volume total unit 12 has no label, so only the unit of the row becomes *ERR* and the value
    // stays.
    gSetup.gUnitsVolTotal = "12";
    EXPECT_TRUE(has(written(WriteFlowInputZR2), "K-Factor                  1 *ERR*"));
}

// Rows whose unit is the volume flow print it with the units' time base.
TEST_F(SetupReportTest, FlowInputRowsInTheVolumeFlowUnit) {
    // Each case reloads model 4, so the first case's fields never reach the second.
    struct Case {
        const char* name;
        int flag;  // the meter
        const char* squareLawType;
        Lines expected;
    };
    const Case cases[] = {
        {"linear meter", FLAG_LINEAR_METER, "0",
         {"Low Scale                 0 gal/min", "Full Scale                1000 gal/min",
          "Low Flow Cutoff           0 gal/min", "Switch Up                   9 gal/min",
          "High Range Low Scale        0 gal/min"}},
        {"square law type 6", FLAG_SQRLAW_METER, "6",
         {"Low Scale                 0 gal/min", "Full Scale                1000 gal/min",
          "Switch Up                   9 in H2O"}},
    };
    for (const auto& c : cases) {
        // SCOPED_TRACE puts the case name on every failure inside the loop.
        SCOPED_TRACE(c.name);
        loadStandard(4);
        ClearAllFlags();
        SetFlag(FLAG_FAMILY_RQV);
        SetFlag(FLAG_ANALOG_INPUT);
        SetFlag(FLAG_STACKED_INPUT);
        SetFlag(c.flag);
        gSetup.gFlowInputSignal = "9";
        gSetup.gSquareLawType = c.squareLawType;
        // Volume flow unit 1 and time base 1 together print "gal/min".
        gSetup.gUnitsVolumeFlow = "1";
        gSetup.gUnitsTimeBase = "1";
        gSetup.gUnitsPressure = "3";
        // For square law type 6 the scale rows switch to the volume flow unit, but Switch Up stays
        // in the pressure unit, "in H2O".
        const Lines rows = written(WriteFlowInputZR2);
        for (const auto& l : c.expected) EXPECT_TRUE(has(rows, l)) << "missing: " << l;
    }
}

// --- compensation inputs and fluids ---------------------------------------------

TEST_F(SetupReportTest, CompensationInputScaleRows) {
    loadStandard(3);
    ClearAllFlags();
    SetFlag(FLAG_FAMILY_ZR1);
    SetFlag(FLAG_COMP1_TEMPERATURE);
    // The unit label is a single-byte Windows string, as the report lines hold it.
    gSetup.Indicators.gIndicatorUnitLabel[3] = "\xB0" "F";
    struct Case {
        const char* signal;
        bool scale;
    } cases[] = {{"2", true}, {"4", false}, {"30", false}, {"1", false}, {"18", true}};
    for (const auto& c : cases) {
        gSetup.gCompInput[0].InputSignal = c.signal;
        const Lines rows = written(WriteOtherInput1);
        EXPECT_EQ(has(rows, "Low Scale                  32 \xB0" "F"), c.scale) << c.signal;
        EXPECT_TRUE(has(rows, "Comp Low Alarm Setpoint    0 \xB0" "F")) << c.signal;
        EXPECT_TRUE(has(rows, "Offset Temperature         0 \xB0" "F")) << c.signal;
    }
    // Signal 31 has no entry in the table, so the Input Signal row, row 3, prints *ERR*.
    gSetup.gCompInput[0].InputSignal = "31";
    EXPECT_EQ(written(WriteOtherInput1)[3], "Input Signal               *ERR*");
    // Signal 0 leaves the empty line, the title, the dashes and the signal row: four lines.
    gSetup.gCompInput[0].InputSignal = "0";
    EXPECT_EQ(written(WriteOtherInput1).size(), 4u);

    // Model 3's second channel: pressure gauge or absolute by the indicators.
    SetFlag(FLAG_COMP2_PRESSURE);
    // With no pressure label, the label comes from indicator 4; pressure units 1 append a "g", so
    // "psi" prints as "psig".
    gSetup.Indicators.gUnitLabelPres = "";
    gSetup.Indicators.gIndicatorUnitLabel[4] = "psi";
    gSetup.Indicators.gIndicatorPresUnits = 1;
    gSetup.gCompInput[1].InputSignal = "8";
    // Channel 2 puts its values at column 22, narrower than the 27 columns of channel 1's rows.
    const Lines second = written(WriteOtherInput2);
    EXPECT_EQ(second, (Lines{"", "Other Input Channel 2 :", "-----------------------",
                              "Input Signal          MANUAL PRESSURE", "Low Alarm             0 psig",
                              "High Alarm            0 psig"}));
}

TEST_F(SetupReportTest, FluidDataKeepsGoingPastABadUnit) {
    loadStandard(2);
    // Density unit 9 and pressure scale 5 have no entry, so the affected rows print *ERR* as their
    // unit.
    gSetup.gUnitsDensity = "9";
    gSetup.Indicators.gIndicatorPresScale = 5;
    const Lines lines = build();
    EXPECT_TRUE(has(lines, "   Barometric Pressure       0 *ERR*"));
    EXPECT_TRUE(has(lines, "   Ref Density               1 *ERR*"));
    // Rows after the bad units are still written, up to the fluid number.
    EXPECT_TRUE(has(lines, "Fluid #9"));
    // The last line of the whole report shows the build ran through to the printing section.
    EXPECT_EQ(lines.back(), "Print Time                00:00:00");
    // Only the absent instrument of the live block marks the report incomplete.
    // The rows say nothing: the one message is the live block's (no instrument here).
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].title, "Cannot find device");
}

TEST_F(SetupReportTest, FluidDataOfGasAndViscosityMeters) {
    loadStandard(1);
    // The variant is selected by setting its template flag to -1, as the other variant tests do.
    gTemplateLH4092 = -1;
    ClearAllFlags();
    SetFlag(FLAG_FAMILY_ZR1);
    SetFlag(FLAG_SQRLAW_METER);
    gSetup.gFlowmeterType = "20";
    gSetup.Indicators.gIndicatorUnitLabel[1] = "lb/gal";
    const Lines rows = written(WriteFluidData);
    // The H2O density row appears twice: once with no unit and once with the lb/gal label of
    // indicator 1.
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "   H2O Density at 4\xB0" "C        0"), 1);
    EXPECT_TRUE(has(rows, "   H2O Density at 4\xB0" "C        0 lb/gal"));
    // Flowmeter type 20 adds the viscosity coefficients.
    EXPECT_TRUE(has(rows, "   Visc Coef B               0"));
    // The calibration density row closes the section for this meter.
    EXPECT_EQ(rows.back(), "   Calibration Density       0 lb/gal");

    loadStandard(3);
    ClearAllFlags();
    SetFlag(FLAG_FAMILY_ZR1);
    SetFlag(FLAG_GAS);
    SetFlag(FLAG_FLUID_A);
    // Model 3, gas, with fluid A: there is no density method row, but there are Z factor and
    // reference pressure rows in psia.
    const Lines gas = written(WriteFluidData);
    EXPECT_FALSE(has(gas, "   Density Ext. Method       Therm Ex"));
    EXPECT_TRUE(has(gas, "   Ref Z Factor              1"));
    EXPECT_TRUE(has(gas, "   Reference Pressure        0 psia"));
}

// --- outputs ------------------------------------------------------------------------

TEST_F(SetupReportTest, PulseOutputRows) {
    loadStandard(1);
    // Code 4 prints OFF/NOT USED and nothing else: the width row is not written.
    gSetup.gAssignPulseOut = "4";
    EXPECT_EQ(written(WritePulseOutput),
              (Lines{"", "Pulse Output :", "--------------", "Assign Pulse Output       OFF/NOT USED"}));
    // An empty assignment prints as HEAT TOTAL, and the width row follows.
    gSetup.gAssignPulseOut = "";
    // Model 1 stores the width as a code: 1 prints as 0.1 sec, and 2 has no entry.
    gSetup.gPulseWidth = "1";
    const Lines heat = written(WritePulseOutput);
    EXPECT_EQ(heat[3], "Assign Pulse Output       HEAT TOTAL");
    EXPECT_EQ(heat.back(), "Pulse Width               0.1 sec");
    gSetup.gPulseWidth = "2";
    EXPECT_EQ(written(WritePulseOutput).back(), "Pulse Width               *ERR*");

    // Models 2 and 4 store the width in seconds.
    loadStandard(2);
    // "0.250" prints as "0.25 sec", with trailing zeros dropped.
    gSetup.gPulseWidth = "0.250";
    EXPECT_EQ(written(WritePulseOutput).back(), "Pulse Width               0.25 sec");
}

TEST_F(SetupReportTest, CurrentOutputRangeAndUnits) {
    loadStandard(1);
    // A reference is taken so every assignment below edits the stored current output itself.
    auto& c = gSetup.gCurrentOut[0];
    c.AssignCurrentOut = "0";
    c.CurrentRange = "1";
    // Model 1's heading is "Current Output " with no number; with model 1's template units, the
    // heat flow scale rows carry *ERR* as their unit.
    Lines rows = written([] { WriteCurrentOutput(0); });
    EXPECT_EQ(rows, (Lines{"", "Current Output ", "------------------", "Assign Current Out        HEAT FLOW",
                           "Current Range             0 - 20 mA", "Low Scale                 0 *ERR*",
                           "Full Scale                50000 *ERR*", "Time Constant             1"}));
    // As the current output editor shows the field: 1 is 0 - 20 mA, anything else
    // (the templates store 2) 4 - 20 mA.
    const std::pair<const char*, const char*> ranges[] = {
        {"0", "4 - 20 mA"}, {" 1", "0 - 20 mA"}, {"2", "4 - 20 mA"}, {"7", "4 - 20 mA"}, {"x", "4 - 20 mA"}};
    // " 1" still reads 0 - 20 mA, so leading spaces are ignored before the compare.
    for (const auto& [stored, shown] : ranges) {
        c.CurrentRange = stored;
        EXPECT_EQ(written([] { WriteCurrentOutput(0); })[4], std::string("Current Range             ") + shown);
    }
    // Assignment 16 has no entry and prints *ERR*.
    c.AssignCurrentOut = "16";
    EXPECT_EQ(written([] { WriteCurrentOutput(0); })[3], "Assign Current Out        *ERR*");

    loadStandard(4);
    gSetup.gCurrentOut[1].AssignCurrentOut = "0";
    gSetup.gUnitsHeatFlow = "1";
    // In model 4 the heading numbers the output from one, so index 1 is "Current Output 2 :".
    rows = written([] { WriteCurrentOutput(1); });
    EXPECT_EQ(rows[1], "Current Output 2 :");
    // Heat flow unit 1 prints kW and 0 prints kBtu/hr, in the Low Scale row, row 5.
    EXPECT_EQ(rows[5], "Low Scale                 0 kW");
    gSetup.gUnitsHeatFlow = "0";
    EXPECT_EQ(written([] { WriteCurrentOutput(1); })[5], "Low Scale                 0 kBtu/hr");
}

TEST_F(SetupReportTest, RelayRowsByFunction) {
    loadStandard(1);
    ClearAllFlags();
    SetFlag(FLAG_FAMILY_ZR1);
    // Index 3 is titled "System Relay 4 :", numbered from one.
    auto& r = gSetup.gRelay[3];
    // Mode 0 is kept for every case, so only the function decides which rows appear.
    r.Mode = "0";
    struct Case {
        const char* function;
        bool mode, limit, hysteresis, duration, delay;
    } cases[] = {
        {"7", true, true, true, false, true},    {"13", true, false, false, false, false},
        {"14", true, false, false, false, false}, {"19", false, false, false, true, false},
        {"20", false, false, false, false, false}, {"3", true, true, false, true, false},
    };
    for (const auto& c : cases) {
        r.Function = c.function;
        const Lines rows = written([] { WriteRelay(3); });
        // A row is found by its label at the start of the line, since the values vary.
        const auto starts = [&](const std::string& label) {
            return std::any_of(rows.begin(), rows.end(), [&](const std::string& l) { return l.rfind(label, 0) == 0; });
        };
        EXPECT_EQ(rows[1], "System Relay 4 :");
        EXPECT_EQ(starts("Relay Mode"), c.mode) << c.function;
        EXPECT_EQ(starts("Limit Setpoint"), c.limit) << c.function;
        EXPECT_EQ(starts("Hysterisis"), c.hysteresis) << c.function;
        EXPECT_EQ(starts("Relay Duration"), c.duration) << c.function;
        EXPECT_EQ(starts("Relay N Delay"), c.delay) << c.function;
    }
    // Function 29 and mode 6 have no entry; both rows print *ERR* rather than being left out.
    r.Function = "29";
    r.Mode = "6";
    const Lines bad = written([] { WriteRelay(3); });
    EXPECT_EQ(bad[3], "Relay Function            *ERR*");
    EXPECT_EQ(bad[4], "Relay Mode                *ERR*");
}

TEST_F(SetupReportTest, BatcherRelaysOfTheValveVariant) {
    loadStandard(1);
    // The valve variant is selected by setting its template flag to -1.
    gTemplateV425 = -1;
    SetFlag(FLAG_BATCHER);
    gSetup.gValveTypeSelection = "1";
    gSetup.Indicators.gUnitLabelVol = "gal";
    gSetup.Indicators.gUnitLabelMass = "lb";
    // Every relay gets function 20 first, so relays 1 to 3 show how function 20 prints beside
    // relay 0's function 16.
    for (auto& r : gSetup.gRelay) r.Function = "20";
    gSetup.gRelay[0].Function = "16";
    // Equation 13 prints the hysteresis in the volume label, while equation 8 prints it in the
    // mass label.
    gSetup.gFlowEquation = "13";
    const Lines first = written([] { WriteRelay(0); });
    EXPECT_TRUE(has(first, "Hysterisis                0 gal"));
    // With function 16, relay 0 writes no mode row and no delay row.
    EXPECT_FALSE(std::any_of(first.begin(), first.end(), [](const std::string& l) { return l.rfind("Relay Mode", 0) == 0; }));
    EXPECT_FALSE(has(first, "Relay N Delay             0 Seconds"));
    gSetup.gFlowEquation = "8";
    EXPECT_TRUE(has(written([] { WriteRelay(0); }), "Hysterisis                0 lb"));
    // Function 20 reads "Pump" on the third relay of a batcher only.
    EXPECT_EQ(written([] { WriteRelay(2); })[3], "Relay Function            PUMP");
    EXPECT_FALSE(has(written([] { WriteRelay(2); }), "Relay N Delay             0 Seconds"));
    // Relay 1, also function 20, reads NOT ASSIGNED.
    EXPECT_EQ(written([] { WriteRelay(1); })[3], "Relay Function            NOT ASSIGNED");
    // Relay 3 writes the delay row that relay 2 leaves out.
    EXPECT_TRUE(has(written([] { WriteRelay(3); }), "Relay N Delay             0 Seconds"));
}

// --- printing -------------------------------------------------------------------------

TEST_F(SetupReportTest, DatalogPrintRows) {
    loadStandard(3);
    // Codes 0, 1 and 4, and an empty string, print Printer; only 2 and 3 differ.
    const std::pair<const char*, const char*> formats[] = {
        {"0", "Printer"}, {"1", "Printer"}, {"2", "Terminal"}, {"3", "Dbase"}, {"4", "Printer"}, {"", "Printer"}};
    for (const auto& [stored, shown] : formats) {
        gSetup.gOutputFormat = stored;
        EXPECT_TRUE(has(written(WriteDatalogPrint), std::string("Output Format             ") + shown)) << stored;
    }
    // The batcher flag adds the end-of-batch row.
    SetFlag(FLAG_BATCHER);
    gSetup.gPrintEndOfBatch = "1";
    // "13000" prints as 01:30:00: the digits are padded to six and read as hours, minutes and
    // seconds.
    gSetup.gPrintInterval = "13000";
    // The spaces round " 66 " are dropped.
    gSetup.gPageLength = " 66 ";
    const Lines rows = written(WriteDatalogPrint);
    EXPECT_TRUE(has(rows, "Print End Of Batch        Yes"));
    EXPECT_TRUE(has(rows, "Print Interval            01:30:00"));
    EXPECT_TRUE(has(rows, "Page Length               66"));

    loadStandard(2);
    gSetup.gPrintInitiate = "7";
    const Lines zr2 = written(WriteDatalogPrint);
    // Model 2's section has only the initiate, interval and time rows; code 7 has no entry and
    // prints *ERR*.
    EXPECT_EQ(zr2, (Lines{"", "Datalog/Print", "-------------", "Print Initiate            *ERR*",
                          "Print Interval            00:00:00", "Print Time                00:00:00"}));
    // The leading space of " 2" is ignored, and 2 reads Interval.
    gSetup.gPrintInitiate = " 2";
    EXPECT_EQ(written(WriteDatalogPrint)[3], "Print Initiate            Interval");
}

} // namespace
