// The system setup report's section order per model and the rows the
// standard templates do not reach.
#include <functional>

#include "reports/setup_report_sections.h"
#include "setup/choice_lists.h"
#include "setup/flags.h"
#include "setup/program_state.h"
#include "setup_report_fixture.h"

namespace {
using namespace rpt;

// The section titles in order: a line after an empty line and before dashes.
std::vector<std::string> titles(const std::vector<std::string>& lines) {
    // A line is taken as a title when it follows an empty line and the next line is non-empty and
    // all dashes: "", "Flow Input:", "-----------" gives "Flow Input:".
    std::vector<std::string> t;
    // The loop starts at 1 and stops before the last line, so neither the first nor the last line
    // can be a title.
    for (size_t i = 1; i + 1 < lines.size(); ++i)
        if (lines[i - 1].empty() && !lines[i + 1].empty() &&
            lines[i + 1].find_first_not_of('-') == std::string::npos)
            t.push_back(lines[i]);
    // The non-empty check matters, because find_first_not_of on an empty string also returns npos,
    // and an empty line would otherwise count as dashes.
    return t;
}

using Lines = std::vector<std::string>;

TEST_F(SetupReportTest, SectionsFollowTheFamilyOrder) {
    const Lines zr1 = {"Administrative", "System Parameters:", "Indicators:", "Flow Input:", "Fluid Data:",
                       "Other Input Channel 1 :", "Pulse Output :", "Current Output ", "System Relay 1 :",
                       "System Relay 2 :", "System Relay 3 :", "System Relay 4 :", "Control Input",
                       "System Communication :", "Modem Setup :", "Datalog/Print"};
    Lines zr3 = zr1;
    // Model 3 adds the second channel right after the first, at index 6.
    zr3.insert(zr3.begin() + 6, "Other Input Channel 2 :");
    // Models 2 and 4 put display, units and fluid before the flow input, and write two current
    // outputs and two relays.
    Lines zr2 = {"Administrative", "System Parameters:", "System Display:", "System Units :",
                       "Fluid Data:", "Flow Input:", "Other Input Channel 1 :", "Other Input Channel 2 :",
                       "Pulse Output :", "Current Output 1 :", "Current Output 2 :", "System Relay 1 :",
                       "System Relay 2 :", "System Communication :", "Datalog/Print"};
    // Models 2 and 4 open with the report title of the live block.
    Lines zr2t = zr2, rqvt = zr2;
    zr2t.insert(zr2t.begin(), "FlowComputer - 2 System Setup Report ");
    rqvt.insert(rqvt.begin(), "RQV 9K1 System Setup Report ");
    // Models 1 and 5 share one order, so a change for either model shows up in both.
    const std::pair<int, Lines> cases[] = {{1, zr1}, {5, zr1}, {3, zr3}, {2, zr2t}, {4, rqvt}};
    for (const auto& [model, expected] : cases) {
        loadStandard(static_cast<int16_t>(model));
        EXPECT_EQ(titles(build()), expected) << "model " << model;
    }
}

TEST_F(SetupReportTest, RelayCountsAndNetworkCardFollowTheFlags) {
    loadStandard(2);
    // On model 2, the three-relay flag adds exactly relay 3 and no relay 4.
    SetFlag(FLAG_THREE_RELAYS);
    SetFlag(FLAG_NETWORK_CARD);
    Lines t = titles(build());
    EXPECT_EQ(std::count(t.begin(), t.end(), "System Relay 3 :"), 1);
    EXPECT_EQ(std::count(t.begin(), t.end(), "System Relay 4 :"), 0);
    // The network card section comes second to last, just before Datalog/Print.
    EXPECT_EQ(t[t.size() - 2], "Network Card Setup :");

    // Models 1, 3 and 5 print four relays whatever the relay options say.
    loadStandard(3);
    // Clearing both relay flags still leaves four relays on model 3.
    ClearFlag(FLAG_FOUR_RELAYS);
    ClearFlag(FLAG_THREE_RELAYS);
    SetFlag(FLAG_NETWORK_CARD);
    t = titles(build());
    EXPECT_EQ(std::count(t.begin(), t.end(), "System Relay 4 :"), 1);
    EXPECT_EQ(t[t.size() - 2], "Network Card Setup :");
}

TEST_F(SetupReportTest, OtherModelNumbersWriteNothing) {
    loadStandard(1);
    // The model number is changed after loading, so the template stays model 1's while the builder
    // sees model 6.
    gModelNumber = 6;
    EXPECT_TRUE(build().empty());
    // An empty report still counts as complete.
    EXPECT_TRUE(gReportComplete);
}

TEST_F(SetupReportTest, LightVariantLeavesOutFluidsFirstInputAndTag) {
    loadStandard(5);
    // The light variant is selected by setting its template flag to -1 on model 5.
    gTemplateZR1LE = -1;
    gSetup.gRelay[0].PresetLabel = "P1";
    const Lines lines = build();
    const Lines t = titles(lines);
    EXPECT_EQ(std::count(t.begin(), t.end(), "Fluid Data:"), 0);
    EXPECT_EQ(std::count(t.begin(), t.end(), "Other Input Channel 1 :"), 0);
    EXPECT_FALSE(has(lines, "Tag Number                FT101"));
    // The preset label row is still written from relay 0's label.
    EXPECT_TRUE(has(lines, "Preset Label              P1"));
    // The ZR2 system parameters writer also omits the tag row; its label there starts with a
    // space.
    EXPECT_FALSE(has(written(WriteSystemParamsZR2), " Tag Number                FT101"));
}

TEST_F(SetupReportTest, AdministrativeRows) {
    loadStandard(3);
    // "0042" prints as 42: leading zeros are dropped.
    gSetup.gPrivateCode = "0042";
    gSetup.gServiceCode = "0777";
    gSetup.gNewErrorsOnly = -1;
    gSetup.gClockType = "1";
    Lines rows = written(WriteAdministrative);
    EXPECT_TRUE(has(rows, "Operator Password         42"));
    // The supervisor row stays hidden until gSupervisorMode is -1.
    EXPECT_FALSE(has(rows, "Supevisor Password        777"));
    EXPECT_TRUE(has(rows, "Display New Error Only    Enabled"));
    EXPECT_TRUE(has(rows, "Clock Type                12hr AM/PM"));
    gSupervisorMode = -1;
    EXPECT_TRUE(has(written(WriteAdministrative), "Supevisor Password        777"));
    // Only the model number changes, with no reload, so the missing row comes from the model check
    // alone.
    gModelNumber = 1;
    EXPECT_FALSE(has(written(WriteAdministrative), "Display New Error Only    Enabled"));
}

TEST_F(SetupReportTest, BatcherParametersOfTheValveVariant) {
    loadStandard(1);
    gTemplateV425 = -1;
    auto& s = gSetup;
    s.gInstrument = "1";
    s.gFlowEquation = "8";
    s.gBatchOverrun = "2";
    s.gAverageOverrunValue = "1.5";
    s.gValveTypeSelection = "1";
    s.gSlowFillRate = "10";
    s.gFullFillRate = "100";
    s.Indicators.gUnitLabelMass = "kg";
    s.Indicators.gIndicatorTimebase = 1;
    // Model 1's variant writes the batcher rows, with rates in "kg/min" from the mass label and
    // time base 1.
    const Lines rows = written(WriteSystemParamsZR1);
    const Lines expected = {"",
                            "System Parameters:",
                            "------------------",
                            "Instrument                Batcher",
                            "Set PresetType to Standard",
                            "Batch count mode          Up",
                            "Compensate batch overrun  Manual",
                            "Average Overrun Value     1.5 kg",
                            "Valve Type Selection      Digital",
                            "Slow Fill Rate            10 kg/min",
                            "Full Fill Rate            100 kg/min",
                            "Max. Batch Preset         " + s.gMaxBatchPreset,
                            "Flow Signal Timeout        " + s.gTimeOut,
                            "Max Drain Time             " + s.gMaxDrainTime,
                            "Slow Start Quantity        " + s.gSlowStart,
                            "Flow Equation             Liquid Mass"};
    EXPECT_EQ(rows, expected);
}

TEST_F(SetupReportTest, ControlCodesOutsideTheirTablePrintErr) {
    loadStandard(1);
    // Four codes are stored but three rows are written; a code past its table prints *ERR*.
    gSetup.gCtrlInput = {6, 1, 300, 0};
    EXPECT_EQ(written(WriteControlInput),
              (Lines{"", "Control Input", "--------------", "Control input 1           Reset/Start",
                     "Control input 2           *ERR*", "Control input 3           Not Assigned"}));
}

TEST_F(SetupReportTest, BaudRatesOutsideTheirRangeAndLanguageAreClamped) {
    loadStandard(4);
    // Out-of-range baud and language numbers are clamped to an end of their list, as the expected
    // rows show.
    gSetup.gCommBaudRate = "7";
    gSetup.gNetBaudRate = "2";
    gSetup.gLanguage = "5";
    gSetup.gCommRS232Usage = "3";
    gSetup.gCallOutNo = "5550001";
    const Lines comm = written(WriteSystemComm);
    EXPECT_TRUE(has(comm, "Baud Rate                 300"));
    EXPECT_TRUE(has(comm, "Call Out No               5550001"));
    EXPECT_TRUE(has(written(WriteNetworkCard), "Baud Rate                 9600"));
    EXPECT_TRUE(has(written(WriteSystemDisplay), "Language                  FRANCAIS"));
    gSetup.gLanguage = "-3";
    EXPECT_TRUE(has(written(WriteSystemDisplay), "Language                  ENGLISH"));
    // A non-number is not clamped: it prints *ERR*.
    gSetup.gCommBaudRate = "x";
    EXPECT_TRUE(has(written(WriteSystemComm), "Baud Rate                 *ERR*"));
}

TEST_F(SetupReportTest, ModemRowsAndCallOutTime) {
    loadStandard(1);
    gSetup.gModemControl = "1";
    gSetup.gModemAutoAnswer = "1";
    // The spaces round the phone number are dropped in the output.
    gSetup.gModemPhoneNumber = " 5551212 ";
    // Call out time "5" prints as 00:00:05.
    gSetup.gModemCallOutTime = "5";
    const Lines rows = written(WriteModemSetup);
    // The 12 lines are the empty line, the title, the dashes and nine rows.
    EXPECT_EQ(rows.size(), 12u);
    EXPECT_TRUE(has(rows, "Enable Auto-Answer        Enabled"));
    EXPECT_TRUE(has(rows, "Enable Call On Err./Alarm Disabled"));
    EXPECT_TRUE(has(rows, "Call Out Number           5551212"));
    EXPECT_TRUE(has(rows, "Call Out Time             00:00:05"));
}

// A bad index in the indicators tells the person, marks the row and goes on.
TEST_F(SetupReportTest, IndicatorErrorsAreShownAndMarked) {
    loadStandard(3);
    // Time base 9 and pressure scale 4 each give one marked row and one message box.
    gSetup.Indicators.gIndicatorTimebase = 9;
    gSetup.Indicators.gIndicatorPresScale = 4;
    const Lines lines = build();
    EXPECT_TRUE(has(lines, "*** Error printing system units:     Time Base              *ERR*"));
    EXPECT_TRUE(has(lines, "*** Error printing system units:     Unit label             *ERR*"));
    // Indicator rows after the failing ones are still written.
    EXPECT_TRUE(has(lines, "   Rate averaging filter  0"));
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[0].text.rfind("Error printing system units.", 0), 0u);
    EXPECT_TRUE(gReportComplete);
    // The build runs on to the last section despite both errors.
    EXPECT_EQ(titles(lines).back(), "Datalog/Print");
}

TEST_F(SetupReportTest, UnitsRowsFollowTheFlags) {
    loadStandard(2);
    ClearAllFlags();
    SetFlag(FLAG_LIQUID);
    SetFlag(FLAG_UVC_METER);
    gSetup.gUnitsVolTotal = "0";
    gSetup.gUnitsTimeBase = "1";
    gSetup.gUnitsVolumeFlow = "1";
    // bbl definition 9 has no entry and prints *ERR*; the density and length rows sit one column
    // left of the others.
    gSetup.gUnitsBblDefinition = "9";
    EXPECT_EQ(written(WriteSystemUnits),
              (Lines{"", "System Units :", "--------------", "Time Base Unit            /min",
                     "Vol Flow Unit             gal/min", "Vol Total Unit            bbl",
                     "Definition bbl Unit       *ERR*", "Density Unit             kg /m3",
                     "Length Unit              mm"}));
}

} // namespace
