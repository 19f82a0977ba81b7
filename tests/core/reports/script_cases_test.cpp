// The test script's rules beyond the standard templates: the per-model
// sections, the stored forms the editors and uploads leave, and values that
// lie outside their lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "document/showrpt.h"
#include "reports/test_script.h"
#include "script_fixture.h"
#include "setup/choice_lists.h"
#include "setup/flags.h"
#include "support/fake_ui.h"

namespace {

// Rebuilds the test script from the current state. Clearing first keeps lines from an earlier call
// out of the result.
std::vector<std::string> script() {
    ClearReport();
    BuildTestScript();
    return reportLines();
}

// Matches whole lines exactly: an expected line with a trailing space, such as "// Current Output
// ", only matches a line ending in that space.
bool has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// rfind from position 0 tests only the start of each line, so the prefix "Select RELAY " counts
// "Select RELAY 1" to "Select RELAY 4" as four lines.
long count(const std::vector<std::string>& lines, const std::string& prefix) {
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
}

// The lines of the section whose title is `title`, up to the next title.
std::vector<std::string> sectionOf(const std::vector<std::string>& lines, const std::string& title) {
    // The title must match exactly; if no line matches, the section is empty.
    auto at = std::find(lines.begin(), lines.end(), title);
    if (at == lines.end()) return {};
    std::vector<std::string> out;
    // Collection starts after the title, so the title's underline is the section's first line. If
    // no later heading shape is found, the section runs to the end, and the bounds checks keep the
    // look-ahead from passing the end. For model 4 without the fluid option, this yields the
    // underline, a blank line, "Fluid #0" and one name line.
    for (++at; at != lines.end(); ++at) {
        // The next section starts with a blank line and a "// " title.
        if (at->empty() && at + 1 != lines.end() && (at + 1)->rfind("// ", 0) == 0 && at + 2 != lines.end() &&
            (at + 2)->rfind("// -", 0) == 0)
            break;
        out.push_back(*at);
    }
    return out;
}

// One row of the table: the standard template for model is loaded and change edits the loaded
// state. Then every line in present must appear whole, and no line in absent may appear.
struct Case {
    const char* name;
    int model;
    std::function<void()> change;
    std::vector<std::string> present;
    std::vector<std::string> absent;
};

TEST(TestScriptCases, Rows) {
    // Rows set stored values the templates do not hold, including values outside their lists. A
    // language of 7 is limited to 2 and -3 to 0. Display and print flags count both -1 and 1 as
    // Yes. An output format of 9 prints as Printer, like 1. A current range that is not a number
    // prints 4 - 20 mA. An equation or relay code outside its list prints *ERR*, and the script
    // still goes on to the next section.
    const Case cases[] = {
        {"pulse output not used: only the usage line", 1, [] { gSetup.gAssignPulseOut = "4"; },
         {"Set Pulse usage to OFF/NOT USED", "// Current Output "}, {"Set Pulse Type to ACTIVE/POSITIVE"}},
        {"control input codes, one missing from its table", 1,
         [] { gSetup.gCtrlInput = {6, 11, 42, 0}; },
         {"Set Control input usage to Reset/Start", "Set Control input usage to Print",
          "Set Control input usage to *ERR*"},
         {}},
        {"language limited to 0..2", 2, [] { gSetup.gLanguage = "7"; }, {"Set Language to 2"}, {}},
        {"language below 0", 4, [] { gSetup.gLanguage = "-3"; }, {"Set Language to 0"}, {}},
        {"display items as the dialog and an upload store them, model 4", 4,
         [] { gSetup.gDisplayList[0] = "-1", gSetup.gDisplayList[1] = "1"; },
         {"// Heat Flow                 Yes", "// Mass Flow                 Yes", "// Corr Volume Flow          No"}, {}},
        {"display items on model 2 name their row", 2,
         [] { gSetup.gDisplayList[3] = "1", gSetup.gDisplayRow[3] = "1st"; },
         {"// Volume Flow               1st Line"}, {}},
        {"print items: -1 and 1 are ticked", 2, [] { gSetup.gPrintList[0] = "-1", gSetup.gPrintList[1] = "1"; },
         {"//  Print Header                  Yes", "//  Instrument Tag                Yes",
          "//  Fluid Type                    No"},
         {}},
        {"peak demand adds the last print items", 4,
         [] { SetFlag(FLAG_PEAK_DEMAND), gSetup.gPrintList[36] = "-1"; },
         {"//  Zl                            No", "//  Fp                            Yes",
          "//  Demand Last Hour              No"},
         {}},
        {"output format 2", 1, [] { gSetup.gOutputFormat = "2"; }, {"// Set Output Format to Terminal"}, {}},
        {"output format 3", 1, [] { gSetup.gOutputFormat = "3"; }, {"// Set Output Format to Dbase"}, {}},
        {"output format 1", 1, [] { gSetup.gOutputFormat = "1"; }, {"// Set Output Format to Printer"}, {}},
        {"output format 9", 1, [] { gSetup.gOutputFormat = "9"; }, {"// Set Output Format to Printer"}, {}},
        {"first family printing options ticked by the dialog", 3,
         [] { gSetup.gEnablePrintKey = "-1", gSetup.gClearTotal = "1"; },
         {"// Set Enable Print Key to Yes", "// Set Clear Total After Print to Yes", "// Set Datalog Only to No"},
         {"// Print Items          "}},
        {"pulse width on model 2 is the stored seconds", 2, [] { gSetup.gPulseWidth = "0.250"; },
         {"Set Pulse Width to 0.25 //  sec"}, {}},
        {"pulse width on model 1 is the list's milliseconds", 1, [] { gSetup.gPulseWidth = "1"; },
         {"Set Pulse Width to 0.1 //  sec"}, {}},
        {"current range 0", 1, [] { gSetup.gCurrentOut[0].CurrentRange = " 0"; },
         {"Set Current Range to 4 - 20 mA"}, {}},
        {"current range 1", 2, [] { gSetup.gCurrentOut[1].CurrentRange = " 1"; },
         {"Set Current Range to 0 - 20 mA"}, {}},
        // The templates store 2, which the current output editor shows as 4 - 20 mA.
        {"current range 2", 1, [] { gSetup.gCurrentOut[0].CurrentRange = "2"; },
         {"Set Current Range to 4 - 20 mA"}, {}},
        {"current range 1, first family", 5, [] { gSetup.gCurrentOut[0].CurrentRange = "1"; },
         {"Set Current Range to 0 - 20 mA"}, {}},
        {"current range not a number", 4, [] { gSetup.gCurrentOut[0].CurrentRange = "x"; },
         {"Set Current Range to 4 - 20 mA"}, {"Set Current Range to Not Assigned"}},
        {"second compensation input without a unit", 2,
         [] {
             // Comma operators run the three ClearFlag calls left to right as one statement. With
             // them cleared and the gas flag set, the STP line ends with an empty unit and the
             // bara barometric line does not appear.
             ClearFlag(FLAG_COMP2_TEMPERATURE2), ClearFlag(FLAG_COMP2_PRESSURE), ClearFlag(FLAG_DENSITY_INPUT);
             gSetup.gCompInput[1].InputSignal = "1";
             SetFlag(FLAG_GAS);
         },
         {"Set STP ref to 0 // "}, {"Set Barometric pressure to 14.696 // bara"}},
        {"first family equation without Gas and Liquid", 1,
         [] { gSetup.gFlowEquation = "4"; }, {"Set Flow Equation to Corrected Volume"}, {}},
        {"other families keep the equation whole, in capitals", 2,
         [] { gSetup.gFlowEquation = "4"; }, {"Set Flow Equation to GAS CORRECTED VOLUME"}, {}},
        {"an equation outside the list", 1, [] { gSetup.gFlowEquation = "99"; },
         {"Set Flow Equation to *ERR*", "// Printing"}, {}},
        {"a relay function outside the list", 2, [] { gSetup.gRelay[0].Function = "40"; },
         {"Set Relay usage to *ERR*", "Select RELAY 2"}, {}},
        {"a batcher of model 3", 3,
         [] {
             // Instrument 1 prints as Batcher, and the no-total value 1 prints Yes directly after
             // the label with no separator. The standard preset and relay mode lines do not
             // appear.
             gSetup.gInstrument = "1", gSetup.gNoTotalForBatchDelay = "1", gSetup.gTimeDelay = "5";
             SetFlag(FLAG_BATCHER);
         },
         {"Set Instrument to Batcher", "Set No ToT For Batch DlyYes", "Set Time Delay to 5",
          "Set batch overrun compensation to No"},
         {"Set PresetType to Standard", "Set Relay Mode to HI ALARM, FOLLOW"}},
        {"a batcher of model 1 with the overrun modes", 1,
         [] {
             // On model 1, overrun mode 2 prints as Manual, and with gTemplateV425 at -1 the
             // PresetType line appears while a Time Delay line with 0 does not.
             gSetup.gInstrument = "1", gSetup.gBatchOverrun = "2";
             gTemplateV425 = -1;
         },
         {"Set PresetType to Standard", "Set batch overrun compensation to Manual"}, {"Set Time Delay to 0"}},
        {"three relays on model 2", 2, [] { SetFlag(FLAG_THREE_RELAYS); }, {"Select RELAY 3"}, {"Select RELAY 4"}},
    };
    // Each case reloads its standard template and gets its own FakeUi, so no row's change or
    // message reaches the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeUi ui;
        loadStandardTemplate(c.model);
        c.change();
        const auto lines = script();
        for (const auto& p : c.present) EXPECT_TRUE(has(lines, p)) << "missing: " << p;
        for (const auto& a : c.absent) EXPECT_FALSE(has(lines, a)) << "present: " << a;
        // Even with values outside their lists, the script is marked complete.
        EXPECT_TRUE(gReportComplete);
    }
}

// Sections by model: model 1 has four relays and the control input but no fluid or system-units
// section. Model 3 lists ten fluids, #0 to #9. Model 4 has two relays and neither control input
// nor indicators.
TEST(TestScriptCases, SectionsPerModel) {
    FakeUi ui;
    loadStandardTemplate(1);
    auto lines = script();
    EXPECT_EQ(count(lines, "Select RELAY "), 4);
    EXPECT_EQ(count(lines, "Fluid #"), 0);
    EXPECT_FALSE(has(lines, "// System Units:"));
    EXPECT_TRUE(has(lines, "// Control Input"));

    loadStandardTemplate(3);
    lines = script();
    EXPECT_EQ(count(lines, "Fluid #"), 10);
    EXPECT_TRUE(has(lines, "Fluid #9"));

    loadStandardTemplate(4);
    lines = script();
    EXPECT_EQ(count(lines, "Select RELAY "), 2);
    EXPECT_FALSE(has(lines, "// Control Input"));
    EXPECT_FALSE(has(lines, "// Indicators:"));
    // Model 4 without the fluid table option: the first fluid's two lines only.
    ClearFlag(FLAG_FLUID_A);
    lines = script();
    EXPECT_EQ(sectionOf(lines, "// Fluid Data:"),
              (std::vector<std::string>{"// -----------", "", "Fluid #0", "   Fluid Name: 2"}));
}

TEST(TestScriptCases, LinearizationTablesOnlyForTheirMeters) {
    FakeUi ui;
    // The standard model 2 template prints no linearization table. Setting the meter type to 7
    // below makes both the A and B tables appear.
    loadStandardTemplate(2);
    EXPECT_FALSE(has(script(), "// Linearization Table :"));
    gSetup.gFlowmeterType = "7";
    // Two points are in use. Values are printed as numbers, so "abc" prints as 0.000000.
    gNumLinearPoints = 2;
    gSetup.gLinTableA[0] = {"1.5", "20", ""};
    gSetup.gLinTableA[1] = {"-3", "abc", ""};
    gSetup.gLinTableB[0] = {"1234567.25", "0", ""};
    const auto lines = script();
    const auto a = sectionOf(lines, "// Linearization Table :");
    ASSERT_GE(a.size(), 5u);
    // Index 0 is the underline after the title and 2 the column heading; the points start at 3.
    EXPECT_EQ(a[0], "// ---------------------");
    EXPECT_EQ(a[2], "// Point      X-Value        Y-Value");
    // Each point prints a two-digit number, then each value after a space, right-aligned in 13
    // characters with six decimals. For example, 1.5 gives six spaces before "1.500000" and -3
    // gives five before "-3.000000".
    EXPECT_EQ(a[3], "// 01      1.500000     20.000000");
    EXPECT_EQ(a[4], "// 02     -3.000000      0.000000");
    const auto b = sectionOf(lines, "// Linearization B Table :");
    ASSERT_GE(b.size(), 4u);
    // "1234567.250000" is 14 characters, wider than the column, so only the separating space comes
    // before it.
    EXPECT_EQ(b[3], "// 01 1234567.250000      0.000000");
}

// The two sections that tell the person: a message, a "***" line, and on.
TEST(TestScriptCases, UnitsAndIndicatorsReportOutOfListValues) {
    {
        FakeUi ui;
        loadStandardTemplate(2);
        // 9 and -1 lie outside the length and mass total unit lists.
        gSetup.gUnitsLength = "9";
        gSetup.gUnitsMassTotal = "-1";
        // Boxes from loading the template are dropped, so the count below covers only the script.
        ui.boxes.clear();
        const auto lines = script();
        // Each bad unit prints a "***" line that ends after "to " with no unit, and the units
        // after it are still written.
        EXPECT_TRUE(has(lines, "*** Error saving system units: Set Length units to "));
        EXPECT_TRUE(has(lines, "*** Error saving system units: Set Mass Total units to "));
        EXPECT_TRUE(has(lines, "Set Mass Flow units to kg/t"));
        // There is one message per bad unit, each giving "Subscript out of range" after the fixed
        // sentence. The script still reaches the fluid data and is marked complete.
        ASSERT_EQ(ui.boxes.size(), 2u);
        EXPECT_EQ(ui.boxes[0].text, "Error saving system units to script file.\r\n\r\nSubscript out of range");
        EXPECT_TRUE(has(lines, "// Fluid Data:"));
        EXPECT_TRUE(gReportComplete);
    }
    {
        FakeUi ui;
        loadStandardTemplate(5);
        // A time base of 7 is outside its list. It gives one message and a "***" line, and the
        // later indicator rows are still printed.
        gSetup.Indicators.gIndicatorTimebase = 7;
        ui.boxes.clear();
        const auto lines = script();
        EXPECT_TRUE(has(lines, "*** Error printing system units: Set Time Base to "));
        EXPECT_TRUE(has(lines, "Set Rate averaging filter to 0"));
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].text.rfind("Error printing system units.", 0), 0u);
        // The flow input's time base is the same out-of-list value: its rows say so.
        EXPECT_TRUE(has(lines, "Set Flow Low Scale to *ERR*"));
    }
}

} // namespace
