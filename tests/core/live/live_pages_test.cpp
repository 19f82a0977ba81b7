// The live-view page tables: which rows each model and setup shows, their units,
// the value formats and the status-word texts.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "live/live_pages.h"
#include "platform/reset.h"
#include "setup/choice_lists.h"
#include "setup/flags.h"
#include "setup/state.h"

namespace {

// Every test starts and ends with all global state reset, so flags and setup values set in one
// test never reach the next.
class LivePagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::resetAllState();
        // The unit lists are filled before any table is built, because units for the other family
        // are looked up in them.
        FillUnitLists();
    }
    void TearDown() override { plat::resetAllState(); }
};

// Labels of the enabled entries of a view table, in table order; disabled entries are the rows a
// page hides.
template <size_t N>
std::vector<std::string> shownLabels(const std::array<ViewEntry, N>& table) {
    std::vector<std::string> labels;
    for (const auto& e : table)
        if (e.Enabled) labels.push_back(e.Label);
    return labels;
}

std::vector<std::string> trimmed(std::vector<std::string> v) {
    // Drops trailing blanks; an all-blank label becomes empty, because npos plus one wraps to
    // zero.
    for (auto& s : v) s.erase(s.find_last_not_of(' ') + 1);
    return v;
}

// One setup, with the process and totals labels it must show, each list in table order with
// padding trimmed.
struct RowsCase {
    const char* name;
    std::function<void()> setup;
    std::vector<std::string> process;  // in row order
    std::vector<std::string> totals;
};

// Each case sets a model number and flags on a freshly reset state and lists every row the tables
// then show.
TEST_F(LivePagesTest, ShownRowsFollowModelFamilyAndSetup) {
    const std::vector<RowsCase> cases = {
        {"ZR1 mass",
         [] {
             gModelNumber = 1;
             SetFlag(FLAG_FAMILY_ZR1);
             SetFlag(FLAG_MASS);
         },
         {"Mass Flow", "Volume Flow", "Temperature", "Density", "Time", "Date", "Preset 1", "Preset 2"},
         {"Mass Total", "Mass Grand Total"}},
        {"ZR1LE corrected volume, pressure, pulse B",
         [] {
             gModelNumber = 5;
             gTemplateZR1LE = -1;
             SetFlag(FLAG_FAMILY_ZR1);
             SetFlag(FLAG_CORR_VOLUME);
             SetFlag(FLAG_COMP2_PRESSURE);
             // Pulse input type "1" is what brings the KFactor B, Preset 3 and Preset 4 rows into
             // this case.
             gSetup.gPulseInputType = "1";
         },
         {"Corr Vol Flow", "Volume Flow", "Process Pressure", "Time", "Date", "Preset 1", "Preset 2",
          "KFactor B", "Preset 3", "Preset 4"},
         {"Corr Vol Total", "Corr Vol Grand"}},
        {"ZR2000 fluid rows, viscosity by meter type",
         [] {
             gModelNumber = 3;
             SetFlag(FLAG_FAMILY_ZR1);
             // Meter type "20" goes with the Viscosity row that follows Preset 2 here.
             gSetup.gFlowmeterType = "20";
         },
         {"Volume Flow", "Temperature", "Density", "Time", "Date", "Preset 1", "Preset 2", "Viscosity",
          "Fluid Number", "Fluid Name"},
         {"Volume Total", "Volume Grand Tot"}},
        {"ZR2 heat with delta temperature and peak demand",
         [] {
             gModelNumber = 2;
             SetFlag(FLAG_HEAT);
             SetFlag(FLAG_STEAM);
             SetFlag(FLAG_LIQUID_DELTA_HEAT);
             SetFlag(FLAG_PEAK_DEMAND);
         },
         {"Heat Flow", "Volume Flow", "Temperature 2", "Delta Temperature", "Specific Enthalpy", "Time",
          "Date", "Peak Demand", "Demand Last Hour", "Peak Demand Time", "Peak Demand Date"},
         {"Heat Total", "Heat Grand Total", "Volume Total", "Volume Grand Tot"}},
        {"RQV square-law meter, target excluded from differential",
         [] {
             gModelNumber = 4;
             SetFlag(FLAG_SQRLAW_METER);
             SetFlag(FLAG_COMP1_TEMPERATURE);
             SetFlag(FLAG_MASS);
             // With square-law type "6", no differential row appears among the expected process
             // rows.
             gSetup.gSquareLawType = "6";
         },
         {"Mass Flow", "Volume Flow", "Temperature", "Density", "Time", "Date"},
         {"Volume Total", "Volume Grand Tot", "Mass Total", "Mass Grand Total"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The reset is repeated for each case because SetFlag only adds flags, so without it a
        // case would inherit the rows of the one before.
        plat::resetAllState();
        FillUnitLists();
        c.setup();
        // Tables are built after the setup, since the Enabled flags are decided when they are
        // built.
        BuildViewTables();
        EXPECT_EQ(trimmed(shownLabels(gViewProcess)), c.process);
        EXPECT_EQ(trimmed(shownLabels(gViewTotals)), c.totals);
    }
}

TEST_F(LivePagesTest, InputsAnalogAndVersionRowsByFamily) {
    // With no family flag, pulse input type "4" shows two frequency rows and signal quality.
    gSetup.gPulseInputType = "4";
    BuildViewTables();  // other family
    EXPECT_EQ(trimmed(shownLabels(gViewInputs)),
              (std::vector<std::string>{"Frequency 1", "Frequency 2", "Signal Quality"}));
    // Only the counts are checked for this family's analog-out and version pages.
    EXPECT_EQ(shownLabels(gViewAnalogOut).size(), 2u);
    EXPECT_EQ(shownLabels(gViewVersion).size(), 8u);

    // In the first family, pulse type "0" leaves one frequency row and one current row.
    SetFlag(FLAG_FAMILY_ZR1);
    gSetup.gPulseInputType = "0";
    BuildViewTables();
    EXPECT_EQ(trimmed(shownLabels(gViewInputs)), (std::vector<std::string>{"Frequency 1"}));
    EXPECT_EQ(trimmed(shownLabels(gViewAnalogOut)), (std::vector<std::string>{"Current 1"}));
    EXPECT_EQ(trimmed(shownLabels(gViewVersion)),
              (std::vector<std::string>{"Audit Trail-CAL", "Audit Trail-CFG", "Software Version",
                                        "Prod. Order Code", "Unit Serial Num", "Sensor Serial Num"}));
    // Labels keep their fixed widths.
    EXPECT_EQ(gViewProcess[24].Label.size(), 14u);
    // The lengths are of the untrimmed labels: the padding is part of each label and sets where
    // the value column starts.
    EXPECT_EQ(gViewProcess[0].Label.size(), 17u);
    EXPECT_EQ(gViewVersion[0].Label.size(), 18u);
}

TEST_F(LivePagesTest, UnitsComeFromUnitListsOrIndicatorLabels) {
    // Other families: unit lists with the time base; kW is a rate already.
    gSetup.gUnitsTimeBase = "2";
    gSetup.gUnitsHeatFlow = "1";
    gSetup.gUnitsMassFlow = "1";
    gSetup.gUnitsPressure = "3";
    gSetup.gUnitsMassTotal = "1";
    SetFlag(FLAG_MASS);
    BuildViewTables();
    EXPECT_EQ(gViewProcess[0].Units, "kW");
    EXPECT_EQ(gViewProcess[1].Units, "kg/hr");
    EXPECT_EQ(gViewProcess[8].Units, "in H2O");
    EXPECT_EQ(gViewProcess[15].Units, "kg/hr");  // peak demand follows mass flow
    EXPECT_EQ(gViewTotals[6].Units, "kg");
    gSetup.gUnitsHeatFlow = "0";
    gSetup.gUnitsTimeBase = "9";  // outside the list: no time base rather than a fault
    BuildViewTables();
    // Heat flow "0" gives kBtu, and time base "9" adds nothing.
    EXPECT_EQ(gViewProcess[0].Units, "kBtu");

    // First family: the indicator labels.
    SetFlag(FLAG_FAMILY_ZR1);
    // Here units come from the indicator labels: mass label lb with indicator time base 1 gives
    // lb/min, label slot 3 gives row 4's degF, and pressure units 1 give psig.
    auto& ind = gSetup.Indicators;
    ind.gUnitLabelMass = "lb";
    ind.gUnitLabelVol = "gal";
    ind.gIndicatorTimebase = 1;
    ind.gIndicatorUnitLabel[3] = "degF";
    ind.gIndicatorPresUnits = 1;
    // Relay 0 function "6" with mode "4" gives rows 13 and 25 per-pulse units built from the
    // volume label: gal/min/P and P/gal.
    gSetup.gRelay[0].Function = "6";
    gSetup.gRelay[0].Mode = "4";
    BuildViewTables();
    EXPECT_EQ(gViewProcess[1].Units, "lb/min");
    EXPECT_EQ(gViewProcess[4].Units, "degF");
    EXPECT_EQ(gViewProcess[7].Units, "psig");
    EXPECT_EQ(gViewProcess[13].Units, "gal/min/P");
    EXPECT_EQ(gViewProcess[25].Units, "P/gal");
    EXPECT_EQ(gViewTotals[2].Units, "gal");
    EXPECT_EQ(gViewAnalogOut[0].Units, "mA");
}

TEST_F(LivePagesTest, ValueFormats) {
    // viewNumber drops leading and trailing zeros and gives "0" for empty or non-numeric text.
    // viewTime joins three two-character pieces with colons, so 0012.50 becomes 00:12:.5. viewDate
    // takes two, two and the rest, so 12122026 becomes 12/12/2026.
    struct Case { std::string in, number, time, date; };
    // "Error" passes through time and date unchanged but is 0 as a number; "abc" splits into ab, c
    // and an empty third piece.
    const std::vector<Case> cases = {
        {"0012.50", "12.5", "00:12:.5", "00/12/.50"},
        {"093015", "93015", "09:30:15", "09/30/15"},
        {"12122026", "12122026", "12:12:20", "12/12/2026"},
        {"", "0", "", ""},
        {"Error", "0", "Error", "Error"},
        {"-0.25", "-0.25", "-0:.2:5", "-0/.2/5"},
        {"abc", "0", "ab:c:", "ab/c/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(viewNumber(c.in), c.number);
        EXPECT_EQ(viewTime(c.in), c.time);
        EXPECT_EQ(viewDate(c.in), c.date);
    }
}

TEST_F(LivePagesTest, StatusWordTextsByBit) {
    // The text tables are filled before their data() pointers are taken below.
    FillStatusTexts();
    // The reply is a decimal number whose bit i selects texts[i]; bits at or above count give no
    // line.
    struct Case { std::string reply; const std::string* texts; int count; std::vector<std::string> lines; };
    // 5 sets bits 0 and 2, so it gives two lines; 64 is bit 6 alone, the last of seven texts; 8192
    // is bit 13, the last of 14; text that is not a number gives no lines.
    const std::vector<Case> cases = {
        {"5", gProcessAlarmTexts.data(), 23, {"Wet steam alarm", "Flow in overrange"}},
        {"64", gSystemErrorTexts.data(), 7, {"Meter Out Of Range"}},
        {"0", gSystemErrorTexts.data(), 7, {}},
        {"65", gMalfunctionTexts.data(), 6, {"A/D malfunction"}},  // bit 6 is past the table
        {"8192", gIoErrorTexts.data(), 14, {"RS-232 error"}},
        {"garbage", gIoErrorTexts.data(), 14, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        EXPECT_EQ(statusWordTexts(c.reply, c.texts, c.count), c.lines);
    }
}

// With the first family and the mass flag, totals rows 6 and 7 are the mass totals, in lb.
TEST_F(LivePagesTest, PageLinesAndHeaders) {
    SetFlag(FLAG_FAMILY_ZR1);
    SetFlag(FLAG_MASS);
    gSetup.Indicators.gUnitLabelMass = "lb";
    BuildViewTables();
    gViewTotals[6].Value = "12.5";
    // An empty value shows as a blank before the units when the second argument is true, and as
    // Not Available with no units when it is false.
    gViewTotals[7].Value = "";
    // A header is the page name followed by ===; the error-log page has no header and no lines
    // here.
    EXPECT_EQ(viewPageHeader(kPageTotalizers), "TOTALIZERS ===");
    EXPECT_EQ(viewPageHeader(kPageProcess), "PROCESS PARAMETERS ===");
    EXPECT_EQ(viewPageHeader(kPageErrorLog), "");
    EXPECT_EQ(viewPageLines(kPageTotalizers, true),
              (std::vector<std::string>{"Mass Total        12.5 lb", "Mass Grand Total   lb"}));
    EXPECT_EQ(viewPageLines(kPageTotalizers, false),
              (std::vector<std::string>{"Mass Total        12.5 lb", "Mass Grand Total  Not Available"}));
    gViewVersion[2].Value = "";
    // A version row with no value keeps its padded label and shows nothing after it, even with
    // false.
    EXPECT_EQ(viewPageLines(kPageVersion, false)[2], "Software Version   ");
    EXPECT_TRUE(viewPageLines(kPageErrorLog, true).empty());
}

} // namespace
