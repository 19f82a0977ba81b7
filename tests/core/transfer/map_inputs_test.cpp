// The input groups of the item map against the simulated instrument: the exact
// commands each model gets, in order, worked out by hand from the group tables,
// and the conversions at their edges.
#include "platform/text.h"
#include "document/showrpt.h"
#include "transfer/map_cases.h"
#include "transfer/map_inputs.h"

namespace {

using xfer::downloadView;
using xfer::uploadView;
using namespace map_cases;

// The report lines that mention an item, for labels.
Lines logLinesOf(const std::string& item) {
    // Keeps the report lines that end with the given text. So "v06,013" finds the selector line
    // for point 3, and "v08,01" skips a line ending in "v08,010". The size check comes first
    // because, on a line shorter than the item, the unsigned start position would wrap past the
    // line's end and compare would throw std::out_of_range.
    Lines out;
    for (const auto& l : reportLines())
        if (l.size() >= item.size() && l.compare(l.size() - item.size(), item.size(), item) == 0) out.push_back(l);
    return out;
}

// ---- flow input ----------------------------------------------------------------------

TEST(FlowInput, ReadersAskForTheirItemsInOrder) {
    // Models 1, 3 and 5 expect this list. r() puts each code in twice, so 13 codes give 26 reads,
    // each item asked twice in a row.
    const Seq family1 = Seq().r({"v05,01", "v05,03", "v05,11", "v05,26", "v05,36", "v05,37", "v05,16", "v05,12",
                                 "v05,14", "v05,17", "v05,08", "v05,09", "v05,27"});
    // Models 2 and 4 read sixteen items twice each, then the DP factor v05,10 a single time, which
    // is why it goes through once() rather than r().
    const Seq others = Seq()
                           .r({"v05,01", "v05,03", "v05,11", "v05,26", "v05,05", "v05,06", "v05,07", "v05,02",
                               "v05,23", "v05,24", "v05,21", "v05,22", "v21,02", "v05,36", "v05,37", "v05,12"})
                           .once("v05,10");
    // Model 4 with a 20-type meter and a two-point table.
    Seq model4Table = Seq().r({"v05,01", "v05,03", "v05,11", "v05,26", "v05,05", "v05,06", "v05,07", "v05,02",
                               "v05,23", "v05,24", "v05,21", "v05,22", "v21,02", "v05,36", "v05,37", "v05,15",
                               "v05,12"})
                          .once("v05,10");
    // Compared with the plain model 4 list, this adds v05,15 before v05,12. The table reads
    // follow: for each point the v06,01 selector is written with the point number, then that
    // point's X and Y are read twice each. The next line repeats this for table B on v06,05 and
    // v06,06.
    model4Table.w("v06,01", "0").r({"v06,02", "v06,03"}).w("v06,01", "1").r({"v06,02", "v06,03"});
    model4Table.w("v06,01", "0").r({"v06,05", "v06,06"}).w("v06,01", "1").r({"v06,05", "v06,06"});

    // Each row runs on a fresh instrument of its model, and prepare only sets template globals,
    // which changes the expected list. With gTemplateV425 set, model 1 also reads v05,05 to v05,07
    // after v05,26. With gTemplateNJ582 set, model 2 reads that trio twice over.
    runCases({
        {"model 1", 1, nullptr, UploadFlowInput, family1.items},
        {"model 3", 3, nullptr, UploadFlowInput, family1.items},
        {"model 5", 5, nullptr, UploadFlowInput, family1.items},
        {"model 1 V425", 1, [] { gTemplateV425 = -1; }, UploadFlowInput,
         Seq().r({"v05,01", "v05,03", "v05,11", "v05,26", "v05,05", "v05,06", "v05,07", "v05,36", "v05,37", "v05,16",
                  "v05,12", "v05,14", "v05,17", "v05,08", "v05,09", "v05,27"})
             .items},
        {"model 2", 2, nullptr, UploadFlowInput, others.items},
        {"model 4", 4, nullptr, UploadFlowInput, others.items},
        {"model 2 NJ582", 2, [] { gTemplateNJ582 = -1; }, UploadFlowInput,
         Seq().r({"v05,01", "v05,03", "v05,11", "v05,26", "v05,05", "v05,06", "v05,07", "v05,05", "v05,06", "v05,07",
                  "v05,02", "v05,23", "v05,24", "v05,21", "v05,22", "v21,02", "v05,36", "v05,37", "v05,12"})
             .once("v05,10")
             .items},
    });
    {
        // This case is kept outside runCases because prepare takes no arguments and cannot reach
        // the simulator. Here v05,01 must answer meter type 20 so the reader takes the path with
        // v05,15 and two points per table.
        Instrument ins(4);
        gNumLinearPoints = 2;
        ins.link.sim.setItem("v05,01", "20");
        UploadFlowInput();
        EXPECT_EQ(ins.sent(), model4Table.items);
    }
}

// A K factor answer of zero in any spelling, a negative one or a non-number turns both factors
// into "1". An inactive item leaves a set factor alone ("7" stays) but fills an empty one with
// "1". A valid "2.5" replaces an empty setting.
TEST(FlowInput, KFactorRepair) {
    struct Repair {
        const char* answer;  // nullptr: inactive
        const char* before;
        const char* after;
    } cases[] = {{"0", "5", "1"},     {"0.000", "5", "1"}, {"-2.5", "5", "1"}, {"abc", "5", "1"},
                 {nullptr, "", "1"},  {nullptr, "7", "7"}, {"2.5", "", "2.5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer ? c.answer : "inactive");
        // Model 2 reads both v05,11 and v05,26, and each row gives them the same answer, so the
        // two factors are checked together.
        Instrument ins(2);
        for (const char* item : {"v05,11", "v05,26"}) {
            if (c.answer)
                ins.link.sim.setItem(item, c.answer);
            else
                ins.link.sim.setInactive(item);
        }
        // Both factors start equal, so any difference afterwards comes from how each item's answer
        // is handled.
        gSetup.gKFactor = gSetup.gKFactorB = c.before;
        UploadFlowInput();
        EXPECT_EQ(gSetup.gKFactor, c.after);
        EXPECT_EQ(gSetup.gKFactorB, c.after);
    }
}

TEST(FlowInput, DPFactorIsReadOnceAndTheFilterLandsByFamily) {
    {
        Instrument ins(2);
        // Two different scripted answers prove the single read: the stored DP factor is the first
        // answer, 1.5, and 9.9 is never used. On model 2 the filter item v05,12 lands in
        // gLowPassFilter.
        ins.link.sim.scriptReplies("v05,10", {"1.5", "9.9"});
        ins.link.sim.setItem("v05,12", "3");
        UploadFlowInput();
        EXPECT_EQ(gSetup.gDPFactor, "1.5");
        EXPECT_EQ(gSetup.gLowPassFilter, "3");
        EXPECT_EQ(gSetup.gLowPassFilterSel, "");
    }
    {
        // Model 3 belongs to the other family. The same item v05,12 lands in gLowPassFilterSel and
        // gLowPassFilter stays empty, the reverse of model 2.
        Instrument ins(3);
        ins.link.sim.setItem("v05,12", "2");
        UploadFlowInput();
        EXPECT_EQ(gSetup.gLowPassFilterSel, "2");
        EXPECT_EQ(gSetup.gLowPassFilter, "");
    }
}

// Gives every flow setting a distinct value, so the writer tests can tell which setup field
// reached which item. For example, K factor "22.5" goes to v05,11 and K factor B "23.5" to v05,26.
// The selection "2" reaches v05,12 on model 1, while the filter "3" reaches it on model 4.
void flowFields() {
    auto& s = gSetup;
    s.gFlowmeterType = "1";
    s.gFlowInputSignal = "2";
    s.gSquareLawType = "3";
    s.gExcitVolt = "12";
    s.gInpTermination = "1";
    s.gMaxSampleWndTime = "4";
    s.gFlowLowScale = "0.5";
    s.gFlowFullScale = "100";
    s.gLowFlowCutoff = "1.5";
    s.gBetaFactor = "0.6";
    s.gLowFlowAlarm = "10";
    s.gHighFlowAlarm = "90";
    s.gPulseInputType = "0";
    s.gKFactor = "22.5";
    s.gKFactorB = "23.5";
    s.gSwitchUp = "80";
    s.gSwitchDown = "70";
    s.gHighLow = "5";
    s.gHighFull = "500";
    s.gDPFactor = "0.9";
    s.gMeterExpCoeff = "0.00001";
    s.gLowPassFilterSel = "2";
    s.gLowPassFilter = "3";
    s.gDiagSetPt = "7";
    s.gDiagErrDelay = "8";
}

TEST(FlowInput, WritersSendTheirItemsInOrder) {
    // Model 4 with pulse input and meter type 20 sends the pulse type v05,27, then only the first
    // K factor. After that come the coefficient v05,15 and the filter value "3" from
    // gLowPassFilter, then the diagnostic pair, then the tables.
    Seq model4Pulse20 = Seq()
                            .w("v05,27", "0")
                            .w("v05,11", "22.5")
                            .w("v05,15", "0.00001")
                            .w("v05,12", "3")
                            .w("v05,36", "7")
                            .w("v05,37", "8");
    // Two points: cleared A, A, cleared B, B.
    model4Pulse20.w("v06,01", "0").w("v06,02", "0").w("v06,03", "1");
    model4Pulse20.w("v06,01", "1").w("v06,02", "0").w("v06,03", "1");
    model4Pulse20.w("v06,01", "0").w("v06,02", "1.1").w("v06,03", "2.1");
    model4Pulse20.w("v06,01", "1").w("v06,02", "1.2").w("v06,03", "2.2");
    // Table B repeats the same two sweeps under the same v06,01 selector, but writes X to v06,05
    // and Y to v06,06. Point 2 of table A ("9", "9") lies past gNumLinearPoints and never appears.
    model4Pulse20.w("v06,01", "0").w("v06,05", "0").w("v06,06", "1");
    model4Pulse20.w("v06,01", "1").w("v06,05", "0").w("v06,06", "1");
    model4Pulse20.w("v06,01", "0").w("v06,05", "3.1").w("v06,06", "4.1");
    model4Pulse20.w("v06,01", "1").w("v06,05", "3.2").w("v06,06", "4.2");

    // The rows show which items each path drops. Model 3 analog sends none of v05,14, v05,17 or
    // the filter v05,12, which model 1 pulse sends. The key-item rows pin the two family orders:
    // v05,14, v05,03, v05,01 against v05,01, v05,02, v05,03.
    runCases({
        {"model 1 pulse", 1,
         [] {
             flowFields();
             SetFlag(FLAG_PULSE_INPUT);
         },
         DownloadFlowInput,
         Seq()
             .w("v05,16", "12")
             .w("v05,14", "1")
             .w("v05,17", "4")
             .w("v05,08", "10")
             .w("v05,09", "90")
             .w("v05,27", "0")
             .w("v05,11", "22.5")
             .w("v05,26", "23.5")
             .w("v05,12", "2")
             .w("v05,36", "7")
             .w("v05,37", "8")
             .items},
        {"model 3 analog", 3,
         [] {
             flowFields();
             SetFlag(FLAG_ANALOG_INPUT);
         },
         DownloadFlowInput,
         Seq()
             .w("v05,16", "12")
             .w("v05,08", "10")
             .w("v05,09", "90")
             .w("v05,27", "0")
             .w("v05,11", "22.5")
             .w("v05,26", "23.5")
             .w("v05,36", "7")
             .w("v05,37", "8")
             .items},
        {"model 2 analog stacked square law NJ582", 2,
         [] {
             flowFields();
             // Stacked square-law analog with gTemplateNJ582 on model 2 first sends the scale trio
             // v05,05 to v05,07 and the beta factor v21,02. Then come the switch and high-range
             // items and the DP factor, but no filter item.
             gTemplateNJ582 = -1;
             SetFlag(FLAG_ANALOG_INPUT);
             SetFlag(FLAG_SQRLAW_METER);
             SetFlag(FLAG_STACKED_INPUT);
         },
         DownloadFlowInput,
         Seq()
             .w("v05,05", "0.5")
             .w("v05,06", "100")
             .w("v05,07", "1.5")
             .w("v21,02", "0.6")
             .w("v05,27", "0")
             .w("v05,23", "80")
             .w("v05,24", "70")
             .w("v05,21", "5")
             .w("v05,22", "500")
             .w("v05,10", "0.9")
             .w("v05,36", "7")
             .w("v05,37", "8")
             .items},
        {"model 2 analog square law, liquid, table", 2,
         [] {
             flowFields();
             // Type 6 carries a table, yet with gNumLinearPoints at 0 no v06 item is written, not
             // even the cleared sweeps. Only the pulse type, switch points and diagnostics go out.
             gSetup.gFlowmeterType = "6";
             gNumLinearPoints = 0;
             SetFlag(FLAG_ANALOG_INPUT);
             SetFlag(FLAG_SQRT_EXTRACTED);
             SetFlag(FLAG_LIQUID);
             SetFlag(FLAG_LIN_TABLE);
         },
         DownloadFlowInput,
         Seq().w("v05,27", "0").w("v05,23", "80").w("v05,24", "70").w("v05,36", "7").w("v05,37", "8").items},
        {"model 4 pulse type 20", 4,
         [] {
             flowFields();
             // Three entries of table A are filled but only two are counted. The expected writes
             // show that a[2] is ignored.
             gSetup.gFlowmeterType = "20";
             gNumLinearPoints = 2;
             auto& a = gSetup.gLinTableA;
             auto& b = gSetup.gLinTableB;
             a[0] = {"1.1", "2.1", ""};
             a[1] = {"1.2", "2.2", ""};
             a[2] = {"9", "9", ""};
             b[0] = {"3.1", "4.1", ""};
             b[1] = {"3.2", "4.2", ""};
             SetFlag(FLAG_PULSE_INPUT);
         },
         DownloadFlowInput, model4Pulse20.items},
        {"key items, model 1", 1, flowFields, [] { xfer::downloadFlowKeyItems(); },
         Seq().w("v05,14", "2").w("v05,03", "2").w("v05,01", "1").items},
        {"key items, model 5", 5, flowFields, [] { xfer::downloadFlowKeyItems(); },
         Seq().w("v05,14", "2").w("v05,03", "2").w("v05,01", "1").items},
        {"key items, model 2", 2, flowFields, [] { xfer::downloadFlowKeyItems(); },
         Seq().w("v05,01", "1").w("v05,02", "3").w("v05,03", "2").items},
        {"key items, model 4", 4, flowFields, [] { xfer::downloadFlowKeyItems(); },
         Seq().w("v05,01", "1").w("v05,02", "3").w("v05,03", "2").items},
    });
}

TEST(FlowInput, KeyItemsStopForTheDriversChecks) {
    for (int model : {1, 2}) {
        SCOPED_TRACE(model);
        Instrument ins(model);
        flowFields();
        std::vector<size_t> at;
        // The callback records how many items were already sent each time the writer stops for a
        // check. Both families stop after their second and third item, so both give {2, 3}.
        xfer::downloadFlowKeyItems([&] { at.push_back(ins.sent().size()); });
        // Family 1 checks after "v05,03" and after "v05,01"; the others after "v05,02" and "v05,03".
        EXPECT_EQ(at, (std::vector<size_t>{2, 3}));
    }
}

TEST(Linearization, AFortyPointDownloadIsFourSweeps) {
    Instrument ins(2);
    flowFields();
    gSetup.gFlowmeterType = "7";
    // Forty points are counted, with 41 entries filled. The table writes form four sweeps (cleared
    // A, A, cleared B, B) of 40 points, each point a selector, X and Y, so 4 × 40 × 3 = 480.
    gNumLinearPoints = 40;
    for (int i = 0; i < 41; ++i) {
        gSetup.gLinTableA[size_t(i)] = {fnStr(i), fnStr(2 * i), ""};
        gSetup.gLinTableB[size_t(i)] = {fnStr(100 + i), fnStr(200 + i), ""};
    }
    DownloadFlowInput();
    const Writes all = ins.written();
    Writes table;
    for (const auto& w : all)
        if (w.first.compare(0, 4, "v06,") == 0) table.push_back(w);
    ASSERT_EQ(table.size(), 480u);
    EXPECT_EQ(Writes(table.begin(), table.begin() + 3), (Writes{{"v06,01", "0"}, {"v06,02", "0"}, {"v06,03", "1"}}));
    // Sweep 2 starts at index 120. Point 39's X sits at 120 + 117 + 1 and holds fnStr(39) = "39";
    // its Y is 2 × 39 = "78".
    EXPECT_EQ(table[120 + 39 * 3 + 1], ItemValue("v06,02", "39"));
    EXPECT_EQ(table[120 + 39 * 3 + 2], ItemValue("v06,03", "78"));
    // Index 240 opens the cleared sweep of table B: selector 0, then X "0" on v06,05 and Y "1" on
    // v06,06. The last write, 479, is B's Y for point 39, 200 + 39 = "239".
    EXPECT_EQ(table[240], ItemValue("v06,01", "0"));
    EXPECT_EQ(table[241], ItemValue("v06,05", "0"));
    EXPECT_EQ(table[242], ItemValue("v06,06", "1"));
    EXPECT_EQ(table[479], ItemValue("v06,06", "239"));
    const Lines expected = {"Writing Flow: Lin Pt # 0 = 0      at: v06,01", "Writing Flow: X = 0      at: v06,02",
                            "Writing Flow: Y = 1      at: v06,03"};
    Lines firstLines;
    // rfind with position 0 is a prefix test. The first three Writing lines for v06 items are the
    // cleared point 0 writes, in order.
    for (const auto& l : reportLines())
        if (l.rfind("Writing", 0) == 0 && l.find("v06,0") != std::string::npos && firstLines.size() < 3)
            firstLines.push_back(l);
    EXPECT_EQ(firstLines, expected);
    // The instrument holds the setup's points, the 41st never sent.
    EXPECT_EQ(ins.link.sim.scopedItem("v06,02", "39"), "39");
    EXPECT_EQ(ins.link.sim.scopedItem("v06,06", "7"), "207");
    EXPECT_EQ(downloadView().errors(), Lines{});
}

TEST(Linearization, AnEndMarkAtPoint3EndsOnlyItsTable) {
    Instrument ins(3);
    // Model 3 with meter type 8 and six points. Every scoped X and Y answers upward from 10, 20,
    // 30 and 40, except point 3 of table A, which answers X "0.0" and Y "0". "0.0" still counts as
    // zero, so that pair ends table A.
    ins.link.sim.setItem("v05,01", "8");
    gNumLinearPoints = 6;
    for (int i = 0; i < 6; ++i) {
        ins.link.sim.setScopedItem("v06,02", fnStr(i), fnStr(10 + i));
        ins.link.sim.setScopedItem("v06,03", fnStr(i), fnStr(20 + i));
        ins.link.sim.setScopedItem("v06,05", fnStr(i), fnStr(30 + i));
        ins.link.sim.setScopedItem("v06,06", fnStr(i), fnStr(40 + i));
    }
    ins.link.sim.setScopedItem("v06,02", "3", "0.0");
    ins.link.sim.setScopedItem("v06,03", "3", "0");
    // a[5] holds a stale value to show that points after the end mark are overwritten with "0".
    // a[6] lies past gNumLinearPoints and must stay "beyond".
    gSetup.gLinTableA[5] = {"old", "old", ""};
    gSetup.gLinTableA[6] = {"beyond", "beyond", ""};
    UploadFlowInput();
    const auto& a = gSetup.gLinTableA;
    EXPECT_EQ(a[2][0], "12");
    EXPECT_EQ(a[2][1], "22");
    EXPECT_EQ(a[3][0], "0.0");
    EXPECT_EQ(a[3][1], "0");
    for (int i = 4; i < 6; ++i) {
        EXPECT_EQ(a[size_t(i)][0], "0") << i;
        EXPECT_EQ(a[size_t(i)][1], "0") << i;
    }
    EXPECT_EQ(a[6][0], "beyond");
    // Table B is unaffected: point 0's X is 30 and point 5's Y is 40 + 5 = 45.
    EXPECT_EQ(gSetup.gLinTableB[0][0], "30");
    EXPECT_EQ(gSetup.gLinTableB[5][1], "45");
    // No point 4 or 5 of table A was asked for: four selectors of A, six of B.
    int selectors = 0;
    for (const auto& w : ins.written())
        if (w.first == "v06,01") ++selectors;
    // Selectors are writes even during an upload, so counting v06,01 writes counts the points
    // asked: points 0 to 3 of A and all six of B.
    EXPECT_EQ(selectors, 4 + 6);
    const Lines sel = logLinesOf("v06,013");
    // A selector's report line ends in the item followed by the selected point, so point 3 shows
    // as v06,013.
    EXPECT_EQ(sel.front(), "Writing Flow: Point # 3      to: v06,013");
}

TEST(Linearization, AFailedOrEmptyPointKeepsItsOwnValues) {
    Instrument ins(2);
    ins.link.sim.setItem("v05,01", "6");
    gNumLinearPoints = 3;
    for (int i = 0; i < 3; ++i) {
        ins.link.sim.setScopedItem("v06,02", fnStr(i), fnStr(10 + i));
        ins.link.sim.setScopedItem("v06,03", fnStr(i), fnStr(20 + i));
    }
    // Point 1: X differs between its two reads (fails), Y is inactive.
    gSetup.gLinTableA[1] = {"own X", "own Y", ""};
    // Replies are taken in order, two per point, and override the scoped answers set above. X
    // gives 10/10 for point 0, 5/6 for point 1 and 12/12 for point 2. Y gives 20/20, then inactive
    // twice, then 0/0.
    ins.link.sim.scriptReplies("v06,02", {"10", "10", "5", "6", "12", "12"});
    ins.link.sim.scriptReplies("v06,03", {"20", "20", "INACTIVE ITEM", "INACTIVE ITEM", "0", "0"});
    UploadFlowInput();
    const auto& a = gSetup.gLinTableA;
    EXPECT_EQ(a[0][0], "10");
    // A failed X keeps both of point 1's own values. The inactive Y is not reported: the only
    // error is the X read.
    EXPECT_EQ(a[1][0], "own X");
    EXPECT_EQ(a[1][1], "own Y");
    // X 12 and Y 0: not both zero, so no end mark.
    EXPECT_EQ(a[2][0], "12");
    EXPECT_EQ(a[2][1], "0");
    EXPECT_EQ(uploadView().errors(), Lines{"Error reading Flow: Lin. X"});
}

TEST(Linearization, NoTableTypeTransfersNoPoint) {
    // Types 0, 5, 10 and 21 carry no table. The type goes to the simulator for the upload and to
    // the setup for the download, and neither direction sends any v06 item.
    for (const char* type : {"0", "5", "10", "21"}) {
        SCOPED_TRACE(type);
        Instrument ins(2);
        ins.link.sim.setItem("v05,01", type);
        gSetup.gFlowmeterType = type;
        UploadFlowInput();
        DownloadFlowInput();
        for (const auto& c : ins.sent()) EXPECT_NE(c.first.compare(0, 4, "v06,"), 0) << c.first;
    }
}

// ---- compensation inputs -------------------------------------------------------------

void compFields() {
    // Each channel's values carry its number as a prefix, so channel 0 sends "10" to "1B" and
    // channel 1 sends "20" to "2B" (suffix 6 is unused). For example, DownloadComp2 with pressure
    // sends LowAlarm "27" to v08,19 and BarometricPressure "24" to v08,08.
    for (int n = 0; n < 2; ++n) {
        auto& c = gSetup.gCompInput[size_t(n)];
        const std::string p = fnStr(n + 1);
        c.LowScale = p + "0";
        c.FullScale = p + "1";
        c.DefaultValue = p + "2";
        c.STPReferenceTemp = p + "3";
        c.BarometricPressure = p + "4";
        c.Calibration = p + "5";
        c.LowAlarm = p + "7";
        c.HighAlarm = p + "8";
        c.OffsetTemp = p + "9";
        c.LowTempTotalLimit = p + "A";
        c.HighTempTotalLimit = p + "B";
    }
    // Signals 2 and 7 leave both channels assigned. Rows that need an unassigned or different
    // signal overwrite one of them in prepare.
    gSetup.gCompInput[0].InputSignal = "2";
    gSetup.gCompInput[1].InputSignal = "7";
}

TEST(Compensation, ReadersAskForTheirItemsInOrder) {
    const Seq comp2 = Seq().r({"v08,15", "v08,08", "v08,09", "v08,16", "v08,17", "v08,19", "v08,20"});
    // Model 1 reads comp 1 with no selector, while models 2 and 4 write v08,00 "0" first. With
    // gTemplateLH4092, model 3 reads v05,50 and v05,51 in place of v08,06 and v08,07.
    // gTemplateNJ582 with type 20 on model 4 adds v08,05 and v08,14. Comp 2 reads the same seven
    // items on models 2, 3 and 4 without a selector write.
    runCases({
        {"comp 1, model 1", 1, nullptr, UploadComp1,
         Seq().r({"v08,01", "v08,03", "v08,04", "v08,06", "v08,07"}).items},
        {"comp 1, model 3 LH4092", 3, [] { gTemplateLH4092 = -1; }, UploadComp1,
         Seq().r({"v08,01", "v08,03", "v08,04", "v05,50", "v05,51"}).items},
        {"comp 1, model 2", 2, nullptr, UploadComp1,
         Seq().w("v08,00", "0").r({"v08,01", "v08,03", "v08,04", "v08,09"}).items},
        {"comp 1, model 4 NJ582 type 20", 4,
         [] {
             gTemplateNJ582 = -1;
             gSetup.gFlowmeterType = "20";
         },
         UploadComp1,
         Seq().w("v08,00", "0").r({"v08,01", "v08,03", "v08,04", "v08,05", "v08,09", "v08,14"}).items},
        {"comp 2, model 2", 2, nullptr, UploadComp2, comp2.items},
        {"comp 2, model 3", 3, nullptr, UploadComp2, comp2.items},
        {"comp 2, model 4", 4, nullptr, UploadComp2, comp2.items},
    });
}

TEST(Compensation, WritersSendTheirItemsInOrder) {
    // The gas row on model 2 sends, after selector 0, the scale pair 10/11, the reference 13 and
    // the offset 19. Signal "1" on model 4 drops scale and reference, leaving selector and offset.
    // On model 1 the same signal sends only the alarms 17 and 18. A signal of "0" sends nothing.
    runCases({
        {"comp 1, model 2 gas", 2,
         [] {
             compFields();
             SetFlag(FLAG_GAS);
         },
         DownloadComp1,
         Seq().w("v08,00", "0").w("v08,03", "10").w("v08,04", "11").w("v08,09", "13").w("v08,21", "19").items},
        {"comp 1, model 4 no scale, no reference", 4,
         [] {
             compFields();
             gSetup.gCompInput[0].InputSignal = "1";
         },
         DownloadComp1, Seq().w("v08,00", "0").w("v08,21", "19").items},
        {"comp 1, model 1 no scale", 1,
         [] {
             compFields();
             gSetup.gCompInput[0].InputSignal = "1";
         },
         DownloadComp1, Seq().w("v08,06", "17").w("v08,07", "18").items},
        {"comp 1, model 3 V425 LH4092 type 20", 3,
         [] {
             compFields();
             // Signal 12 with V425, LH4092, type 20 and liquid sends calibration "15" to v08,14
             // and default "12" to v08,05. It also sends the two temperature total limits "1A" and
             // "1B" through v05,50 and v05,51.
             gSetup.gCompInput[0].InputSignal = "12";
             gSetup.gFlowmeterType = "20";
             gTemplateV425 = gTemplateLH4092 = -1;
             SetFlag(FLAG_LIQUID);
         },
         DownloadComp1,
         Seq()
             .w("v08,03", "10")
             .w("v08,04", "11")
             .w("v08,14", "15")
             .w("v08,05", "12")
             .w("v05,50", "1A")
             .w("v05,51", "1B")
             .w("v08,21", "19")
             .items},
        {"comp 1 not assigned", 2,
         [] {
             compFields();
             gSetup.gCompInput[0].InputSignal = "0";
         },
         DownloadComp1, {}},
        {"comp 2, model 2 pressure", 2,
         [] {
             compFields();
             // Pressure on comp 2 with equation 3 sends scale 20/21 and alarms 27/28, then
             // reference 23 and barometric 24.
             gSetup.gFlowEquation = "3";
             SetFlag(FLAG_COMP2_PRESSURE);
         },
         DownloadComp2,
         Seq()
             .w("v08,16", "20")
             .w("v08,17", "21")
             .w("v08,19", "27")
             .w("v08,20", "28")
             .w("v08,09", "23")
             .w("v08,08", "24")
             .items},
        {"comp 2, model 3 second temperature, delta heat", 3,
         [] {
             compFields();
             // A second temperature with equation 11 on model 3 sends only the comp 2 alarms 27
             // and 28.
             gSetup.gCompInput[1].InputSignal = "11";
             gSetup.gFlowEquation = "11";
             SetFlag(FLAG_COMP2_TEMPERATURE2);
         },
         DownloadComp2, Seq().w("v08,19", "27").w("v08,20", "28").items},
        {"comp 2 not assigned", 4,
         [] {
             compFields();
             // The signal " 5" makes DownloadComp2 send nothing, even with FLAG_COMP2_PRESSURE
             // set.
             gSetup.gCompInput[1].InputSignal = " 5";
             SetFlag(FLAG_COMP2_PRESSURE);
         },
         DownloadComp2, {}},
        {"key items comp 1, model 2", 2, compFields, xfer::downloadComp1KeyItems,
         Seq().w("v08,00", "0").w("v08,01", "2").items},
        {"key items comp 1, model 1", 1, compFields, xfer::downloadComp1KeyItems, Seq().w("v08,01", "2").items},
        {"key items comp 1, model 5 LE", 5, [] {
             // With gTemplateZR1LE, model 5 sends no comp 1 key item. Comp 2 key items go out only
             // on models 3 and 4, and model 4 adds selector "1". In both, channel 1's stored
             // signal 7 is sent as "10".
             compFields();
             gTemplateZR1LE = -1;
         }, xfer::downloadComp1KeyItems,
         {}},
        {"key items comp 2, model 4", 4, compFields, xfer::downloadComp2KeyItems,
         Seq().w("v08,00", "1").w("v08,15", "10").items},
        {"key items comp 2, model 3", 3, compFields, xfer::downloadComp2KeyItems, Seq().w("v08,15", "10").items},
        {"key items comp 2, model 1", 1, compFields, xfer::downloadComp2KeyItems, {}},
        {"key items comp 2, model 5", 5, compFields, xfer::downloadComp2KeyItems, {}},
    });
}

TEST(Compensation, Comp2SignalCodesBothWays) {
    struct In {
        const char* answer;  // nullptr: the read fails
        const char* stored;
    } reads[] = {{"9", "6"},   {"10", "7"},   {"27", "24"}, {"28", "25"}, {"29", "26"},
                 {"12", "12"}, {"6", "6"},    {"INACTIVE ITEM", ""},     {nullptr, "before"}};
    // On reading, answers 9, 10, 27, 28 and 29 are stored 3 lower, while 12 and 6 pass unchanged,
    // so both 6 and 9 are stored as "6". An inactive item stores "", and a failed read keeps
    // "before".
    for (const auto& c : reads) {
        SCOPED_TRACE(c.answer ? c.answer : "fails");
        Instrument ins(2);
        if (c.answer)
            ins.link.sim.setItem("v08,15", c.answer);
        else
            ins.link.sim.removeItem("v08,15");
        // The marker value shows whether the upload wrote the setting at all.
        gSetup.gCompInput[1].InputSignal = "before";
        UploadComp2();
        EXPECT_EQ(gSetup.gCompInput[1].InputSignal, c.stored);
    }
    struct Out {
        const char* stored;
        int16_t presUnits;
        const char* sent;
    } writes[] = {{"24", 0, "27"}, {"24", 1, "24"}, {"6", 0, "9"},    {" 7", 0, "10"}, {"25", 0, "28"},
                  {"25", 1, "25"}, {"26", 0, "29"}, {"12", 0, "12"},  {"5", 0, "5"}};
    // On writing, 24 goes out as 27 when gIndicatorPresUnits is 0 but stays 24 when it is 1; 25
    // behaves the same way. With units 0, 6 and " 7" go out as 9 and 10 and 26 as 29, while 12 and
    // 5 pass through.
    for (const auto& c : writes) {
        SCOPED_TRACE(std::string(c.stored) + " / " + std::to_string(c.presUnits));
        Instrument ins(2);
        gSetup.gCompInput[1].InputSignal = c.stored;
        gSetup.Indicators.gIndicatorPresUnits = c.presUnits;
        xfer::downloadComp2KeyItems();
        EXPECT_EQ(ins.link.sim.scopedItem("v08,15", "1"), c.sent);
    }
    // Round trip: "27" comes in as "24" and goes out as "27" again with absolute units.
    Instrument ins(4);
    ins.link.sim.setItem("v08,15", "27");
    UploadComp2();
    EXPECT_EQ(gSetup.gCompInput[1].InputSignal, "24");
    gSetup.Indicators.gIndicatorPresUnits = 0;
    // clearLog drops the upload's traffic, so written() holds only the download: selector "1",
    // then the code 27.
    ins.link.sim.clearLog();
    xfer::downloadComp2KeyItems();
    EXPECT_EQ(ins.written(), (Writes{{"v08,00", "1"}, {"v08,15", "27"}}));
}

// ---- fluids ----------------------------------------------------------------------------

void fluidFields() {
    // Every per-fluid field gets a letter for its kind plus the fluid index, so "D3" is fluid 3's
    // reference density and "P3" its reference pressure. The header values are also distinct, so
    // the writer tests can tell fields and fluids apart.
    auto& s = gSetup;
    s.gH2ODensity = "1000";
    s.gDensityExtraction = "1";
    s.gBarPressure = "14.7";
    s.gFluidNumber = "3";
    s.gCalibDensity = "998";
    for (int i = 0; i < 10; ++i) {
        const std::string n = fnStr(i);
        s.gFluidName[size_t(i)] = "F" + n;
        s.gRefDensity[size_t(i)] = "D" + n;
        s.gCFactor[size_t(i)] = "C" + n;
        s.gFlowZFactor[size_t(i)] = "Z" + n;
        s.gRefZFactor[size_t(i)] = "R" + n;
        s.gRefTemperature[size_t(i)] = "T" + n;
        s.gViscCoeffA[size_t(i)] = "A" + n;
        s.gViscCoeffB[size_t(i)] = "B" + n;
        s.gRefPressure[size_t(i)] = "P" + n;
    }
}

TEST(Fluids, ReadersAskForTheirItemsInOrder) {
    // Models 2 to 4 read four header items. Then, for each of ten fluids, they write the v10,17
    // selector with its index and read nine items. Models 1 and 5 read seven items once, with no
    // selector and no fluid number v10,18.
    Seq ten = Seq().r({"v10,13", "v08,10", "v08,08", "v10,18"});
    for (int i = 0; i < 10; ++i)
        ten.w("v10,17", fnStr(i))
            .r({"v10,19", "v10,02", "v10,03", "v10,06", "v10,07", "v10,11", "v10,09", "v10,10", "v08,09"});
    const Writes one = Seq().r({"v10,13", "v08,10", "v10,02", "v10,03", "v10,11", "v10,09", "v10,10"}).items;
    runCases({
        {"model 1", 1, nullptr, UploadFluids, one},
        {"model 2", 2, nullptr, UploadFluids, ten.items},
        {"model 3", 3, nullptr, UploadFluids, ten.items},
        {"model 4", 4, nullptr, UploadFluids, ten.items},
        {"model 5", 5, nullptr, UploadFluids, one},
    });
}

TEST(Fluids, WritersSendTheirItemsInOrder) {
    // Builds the ten-fluid write list for a given subset of items. Header writes come first. Then,
    // for each fluid, the selector and each item with the fluidFields value matching its code; any
    // other code takes the reference pressure "P". The fluid number "3" on v10,18 comes last.
    auto tenWith = [](std::initializer_list<const char*> items) {
        Seq s = Seq().w("v10,13", "1000").w("v08,10", "1").w("v08,08", "14.7");
        for (int i = 0; i < 10; ++i) {
            const std::string n = fnStr(i);
            s.w("v10,17", n);
            for (const char* item : items) {
                const std::string it = item;
                const std::string v = it == "v10,19"   ? "F" + n
                                      : it == "v10,02" ? "D" + n
                                      : it == "v10,03" ? "C" + n
                                      : it == "v10,06" ? "Z" + n
                                      : it == "v10,07" ? "R" + n
                                      : it == "v10,11" ? "T" + n
                                      : it == "v10,09" ? "A" + n
                                      : it == "v10,10" ? "B" + n
                                                       : "P" + n;
                s.w(item, v);
            }
        }
        return s.w("v10,18", "3").items;
    };
    // Models 1 and 5 send the calibration density v10,12 first and then only fluid 0's values. A
    // density input drops the C factor v10,03.
    const Writes one = Seq()
                           .w("v10,12", "998")
                           .w("v10,13", "1000")
                           .w("v08,10", "1")
                           .w("v10,02", "D0")
                           .w("v10,03", "C0")
                           .w("v10,11", "T0")
                           .w("v10,09", "A0")
                           .w("v10,10", "B0")
                           .items;
    // The ten-fluid rows differ only in the items each fluid gets. Liquid keeps v10,06 but drops
    // v10,07. Gas fluid A with a density input keeps both and drops v10,03. Model 4 with no fluid
    // flag drops v10,06 and v10,07.
    runCases({
        {"model 1", 1, fluidFields, DownloadFluids, one},
        {"model 5", 5, fluidFields, DownloadFluids, one},
        {"model 1 density input", 1,
         [] {
             fluidFields();
             SetFlag(FLAG_DENSITY_INPUT);
         },
         DownloadFluids,
         Seq()
             .w("v10,12", "998")
             .w("v10,13", "1000")
             .w("v08,10", "1")
             .w("v10,02", "D0")
             .w("v10,11", "T0")
             .w("v10,09", "A0")
             .w("v10,10", "B0")
             .items},
        {"model 3 liquid", 3,
         [] {
             fluidFields();
             SetFlag(FLAG_LIQUID);
         },
         DownloadFluids,
         tenWith({"v10,19", "v10,02", "v10,03", "v10,06", "v10,11", "v10,09", "v10,10", "v08,09"})},
        {"model 2 gas fluid A, density input", 2,
         [] {
             fluidFields();
             SetFlag(FLAG_GAS);
             SetFlag(FLAG_FLUID_A);
             SetFlag(FLAG_DENSITY_INPUT);
         },
         DownloadFluids,
         tenWith({"v10,19", "v10,02", "v10,06", "v10,07", "v10,11", "v10,09", "v10,10", "v08,09"})},
        {"model 4 steam", 4, fluidFields, DownloadFluids,
         tenWith({"v10,19", "v10,02", "v10,03", "v10,11", "v10,09", "v10,10", "v08,09"})},
    });
}

TEST(Fluids, EachFluidLandsInItsOwnPlace) {
    {
        // Scoped answers differ per fluid, so each stored entry proves its selector reached the
        // right index. Entry 10 lies past the ten fluids and stays empty.
        Instrument ins(2);
        for (int i = 0; i < 10; ++i) {
            ins.link.sim.setScopedItem("v10,19", fnStr(i), "Fluid" + fnStr(i));
            ins.link.sim.setScopedItem("v08,09", fnStr(i), fnStr(100 + i));
        }
        ins.link.sim.setItem("v10,18", "4");
        gUploadProgressStep = 0.5f;
        uploadView().start();
        downloadView().start();
        UploadFluids();
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(gSetup.gFluidName[size_t(i)], "Fluid" + fnStr(i));
            EXPECT_EQ(gSetup.gRefPressure[size_t(i)], fnStr(100 + i));
        }
        EXPECT_EQ(gSetup.gFluidName[10], "");
        EXPECT_EQ(gSetup.gFluidNumber, "4");
        // The selections report into the upload and move no bar.
        EXPECT_EQ(downloadView().bar(), 0);
        EXPECT_TRUE(downloadView().status().empty());
        // 4 + 10 × 9 counts the four header reads and nine reads per fluid, leaving out the ten
        // selector writes. At 0.6 each, the expected total is 94 × 0.6 = 56.4.
        EXPECT_NEAR(uploadView().total(), (4 + 10 * 9) * 0.6, 0.01);
    }
    {
        Instrument ins(4);
        fluidFields();
        DownloadFluids();
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(ins.link.sim.scopedItem("v10,19", fnStr(i)), "F" + fnStr(i));
            EXPECT_EQ(ins.link.sim.scopedItem("v08,09", fnStr(i)), "P" + fnStr(i));
        }
        // The download writes each fluid under its own scope and sends the setup's fluid number
        // "3".
        EXPECT_EQ(ins.link.sim.item("v10,18"), "3");
    }
}

// On model 3, an inactive answer turns an empty water density and barometric pressure into "0". It
// turns blank C factors (two spaces count as empty) into "0.0", but keeps non-empty values. A
// failed read changes nothing, even empty ones.
TEST(Fluids, EmptyAnswerDefaults) {
    struct Case {
        bool inactive;  // else the read fails
        const char* before;
        const char* after;
        const char* cBefore;
        const char* cAfter;
    } cases[] = {
        {true, "", "0", "  ", "0.0"},
        {true, "7", "7", "2", "2"},
        {false, "", "", "  ", "  "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.inactive ? "inactive " : "fails ") + c.before);
        Instrument ins(3);
        for (const char* item : {"v10,13", "v08,08", "v10,03"}) {
            if (c.inactive)
                ins.link.sim.setInactive(item);
            else
                ins.link.sim.removeItem(item);
        }
        gSetup.gH2ODensity = gSetup.gBarPressure = c.before;
        gSetup.gCFactor.fill(c.cBefore);
        UploadFluids();
        EXPECT_EQ(gSetup.gH2ODensity, c.after);
        EXPECT_EQ(gSetup.gBarPressure, c.after);
        EXPECT_EQ(gSetup.gCFactor[0], c.cAfter);
        EXPECT_EQ(gSetup.gCFactor[9], c.cAfter);
    }
    // Model 1 keeps an empty density as it is.
    Instrument ins(1);
    ins.link.sim.setInactive("v10,13");
    gSetup.gH2ODensity = "";
    UploadFluids();
    EXPECT_EQ(gSetup.gH2ODensity, "");
}

// ---- control inputs ------------------------------------------------------------------

TEST(ControlInputs, CodesBothWays) {
    // Each row gives the answers for v09,03 to v09,05 and the codes stored. Answer 3 on the second
    // input is stored as 11 on models 1 and 5 but as 3 on model 3. On model 3 with FLAG_BATCHER,
    // answer 2 on the first input becomes 5. An inactive input stores the same as an answer of 0:
    // 0, 100 and 300 for the three slots.
    struct In {
        int model;
        bool batcher;
        const char* answers[3];  // nullptr: inactive
        int16_t stored[3];
    } reads[] = {
        {1, false, {"0", "0", "0"}, {0, 100, 300}},
        {1, false, {"1", "2", "3"}, {1, 2, 3}},
        {1, false, {"5", "3", "4"}, {5, 11, 4}},
        {5, false, {"6", "3", "9"}, {6, 11, 9}},
        {3, false, {"6", "3", "10"}, {6, 3, 10}},
        {3, false, {"2", "7", "5"}, {1, 7, 3}},
        {3, true, {"2", "4", "11"}, {5, 7, 3}},
        {1, false, {"9", "4", "2"}, {1, 2, 3}},
        {1, false, {"8", "8", "-1"}, {1, 8, 300}},
        {1, false, {nullptr, nullptr, nullptr}, {0, 100, 300}},
        {1, false, {"1.5", "100", "4"}, {1, 100, 4}},
    };
    for (const auto& c : reads) {
        SCOPED_TRACE(std::to_string(c.model) + (c.batcher ? " batcher " : " ") + (c.answers[0] ? c.answers[0] : "-") +
                     "/" + (c.answers[1] ? c.answers[1] : "-") + "/" + (c.answers[2] ? c.answers[2] : "-"));
        Instrument ins(c.model);
        if (c.batcher) SetFlag(FLAG_BATCHER);
        const char* items[] = {"v09,03", "v09,04", "v09,05"};
        for (int i = 0; i < 3; ++i) {
            if (c.answers[i])
                ins.link.sim.setItem(items[i], c.answers[i]);
            else
                ins.link.sim.setInactive(items[i]);
        }
        // Seeding 77 shows that each checked slot is written by the upload. The read log must show
        // each item asked twice, in order, whatever it answered.
        gSetup.gCtrlInput = {77, 77, 77, 77};
        UploadControlInputs();
        EXPECT_EQ(gSetup.gCtrlInput[0], c.stored[0]);
        EXPECT_EQ(gSetup.gCtrlInput[1], c.stored[1]);
        EXPECT_EQ(gSetup.gCtrlInput[2], c.stored[2]);
        EXPECT_EQ(ins.read(), (Lines{"v09,03", "v09,03", "v09,04", "v09,04", "v09,05", "v09,05"}));
    }
    struct Out {
        int16_t stored[3];
        const char* sent[3];
    } writes[] = {
        {{0, 100, 300}, {"0", "0", "0"}},   {{1, 2, 3}, {"1", "2", "3"}}, {{5, 7, 4}, {"5", "7", "4"}},
        {{6, 8, 9}, {"6", "8", "9"}},       {{6, 11, 10}, {"6", "3", "10"}}, {{1, 3, 3}, {"1", "0", "3"}},
    };
    for (const auto& c : writes) {
        SCOPED_TRACE(std::to_string(c.stored[0]) + "/" + std::to_string(c.stored[1]) + "/" +
                     std::to_string(c.stored[2]));
        Instrument ins(1);
        // On model 1, writing reverses the stored codes: 0, 100 and 300 go out as "0", and 11 on
        // the second input goes out as "3". A 3 stored on the second input goes out as "0".
        gSetup.gCtrlInput = {c.stored[0], c.stored[1], c.stored[2], 0};
        DownloadControlInputs();
        EXPECT_EQ(ins.sent(), (Writes{{"v09,03", c.sent[0]}, {"v09,04", c.sent[1]}, {"v09,05", c.sent[2]}}));
    }
    // A failed read keeps the setting.
    Instrument ins(1);
    // Removing the item makes its read fail. The setting keeps 8, and one error names the second
    // input.
    ins.link.sim.removeItem("v09,04");
    gSetup.gCtrlInput[1] = 8;
    UploadControlInputs();
    EXPECT_EQ(gSetup.gCtrlInput[1], 8);
    EXPECT_EQ(uploadView().errors(), Lines{"Error reading Control input 2 usage"});
}

// ---- labels --------------------------------------------------------------------------

TEST(InputLabels, AreTheInstrumentLogsOwn) {
    // Uploads and downloads run on one model 2 instrument, so the report holds both directions.
    // The expectations pin the exact label text, padding included.
    Instrument ins(2);
    compFields();
    SetFlag(FLAG_COMP2_PRESSURE);
    UploadFluids();
    UploadComp1();
    DownloadFluids();
    DownloadComp2();
    DownloadControlInputs();
    EXPECT_EQ(logLinesOf("v08,10"),
              (Lines{"Reading Fluid: Desity Extraction Method    from: v08,10",
                     "Writing Fluid: Density Extraction Method = 0      at: v08,10"}));
    // Selector lines end with the item followed by the selected value, so selecting channel 0 on
    // v08,00 ends in v08,000.
    EXPECT_EQ(logLinesOf("v08,000").front(), std::string("Writing Select Comp input 1 : ") + "      to: v08,000");
    EXPECT_EQ(logLinesOf("v08,01").front(), "Reading Comp input 1 : signal    from: v08,01");
    const Lines bar = logLinesOf("v08,08");
    // Both the fluid header and comp 2 write v08,08. back() picks comp 2's write, which runs later
    // and sends channel 1's barometric pressure 24.
    EXPECT_EQ(bar.back(), "Writing Comp2: Baromettric Pressure = 24      at: v08,08");
    EXPECT_EQ(logLinesOf("v10,17").front(), "Writing Fluid: Number to edit = 0      at: v10,17");
    EXPECT_EQ(logLinesOf("v09,04").back(), "Writing Control input usage = 0      at: v09,04");
}

} // namespace

// ---- selections --------------------------------------------------------------------------

namespace {

// A selector that refuses one value and takes every other.
void refuseSelection(Instrument& ins, const std::string& item, const std::string& refused) {
    // The handler answers each modify of the item. A refused value gets "READ ONLY ITEM" and is
    // not stored; any other value is stored and answered "OK". sim is captured by reference, so
    // the Instrument must outlive every use. item and refused are copied because the parameters
    // end with this call.
    sim::InstrumentSim& sim = ins.link.sim;
    sim.onModify(item, [&sim, item, refused](const std::string& value) {
        if (value == refused) return std::string("READ ONLY ITEM");
        sim.setItem(item, value);
        return std::string("OK");
    });
}

// A refused selection: what follows it would reach another point, fluid or
// channel, so it is skipped and the setup keeps its own values.
TEST(Selections, WhatTheInstrumentDidNotSelectTakesNothing) {
    {
        // Model 2, type 6, three points, with the selector refusing point 1. v06,02 answers "4"
        // for every point, so points 0 and 2 read "4" and point 1 keeps its own values in both
        // tables. X is read twice for each of the two selected points, and each table logs one
        // error for point 1.
        Instrument ins(2);
        ins.link.sim.setItem("v05,01", "6");
        gNumLinearPoints = 3;
        gSetup.gLinTableA[1] = {"own X", "own Y", ""};
        refuseSelection(ins, "v06,01", "1");
        ins.link.sim.setItem("v06,02", "4");
        UploadFlowInput();
        EXPECT_EQ(gSetup.gLinTableA[0][0], "4");
        EXPECT_EQ(gSetup.gLinTableA[1][0], "own X");
        EXPECT_EQ(gSetup.gLinTableA[1][1], "own Y");
        EXPECT_EQ(gSetup.gLinTableA[2][0], "4");
        int xReads = 0;
        for (const auto& item : ins.read()) xReads += item == "v06,02";
        EXPECT_EQ(xReads, 2 * 2);
        EXPECT_EQ(gSetup.gLinTableB[1][0], "");
        EXPECT_EQ(uploadView().errors(), (Lines{"Error reading Flow: Point # 1", "Error reading Flow: Point # 1"}));
    }
    {
        // Download with two points: the first sweep fills table[0] to table[5]. The refused
        // selector still appears at table[6], but its X and Y are skipped, so the next selector
        // and point 1's X follow at 7 and 8, and the total is 22.
        Instrument ins(2);
        flowFields();
        gSetup.gFlowmeterType = "6";
        gNumLinearPoints = 2;
        gSetup.gLinTableA.fill({"5", "6", ""});
        gSetup.gLinTableB.fill({"7", "8", ""});
        // The third selection (sweep 2, point 0) is refused.
        sim::InstrumentSim& sim = ins.link.sim;
        int selections = 0;
        // The counter is captured by reference and counts every v06,01 write across both tables.
        // So only the third write is refused, and table B's sweeps go through unchanged (point 0's
        // Y on v06,06 holds "8").
        sim.onModify("v06,01", [&sim, &selections](const std::string& value) {
            if (++selections == 3) return std::string("READ ONLY ITEM");
            sim.setItem("v06,01", value);
            return std::string("OK");
        });
        DownloadFlowInput();
        Writes table;
        for (const auto& w : ins.written())
            if (w.first.compare(0, 4, "v06,") == 0) table.push_back(w);
        // Sweep 2 lost its point 0: no X or Y after the refused selector.
        ASSERT_EQ(table.size(), 24u - 2u);
        EXPECT_EQ(table[6], ItemValue("v06,01", "0"));
        EXPECT_EQ(table[7], ItemValue("v06,01", "1"));
        EXPECT_EQ(table[8], ItemValue("v06,02", "5"));
        // Point 0 keeps the cleared value; point 1 holds the setup's.
        EXPECT_EQ(ins.link.sim.scopedItem("v06,02", "0"), "0");
        EXPECT_EQ(ins.link.sim.scopedItem("v06,03", "0"), "1");
        EXPECT_EQ(ins.link.sim.scopedItem("v06,02", "1"), "5");
        EXPECT_EQ(ins.link.sim.scopedItem("v06,06", "0"), "8");
        EXPECT_EQ(downloadView().errors(), Lines{"Flow: Lin Pt # 0  <0> - Read only item"});
    }
    {
        // During the upload, the refused selection of fluid 2 leaves its name at the setup's "F2",
        // while fluids 1 and 3 take the names read. The refusal is reported in the upload view,
        // not the download view, and sets gReadFailed.
        Instrument ins(3);
        fluidFields();
        refuseSelection(ins, "v10,17", "2");
        for (int i = 0; i < 10; ++i) ins.link.sim.setScopedItem("v10,19", fnStr(i), "Read" + fnStr(i));
        UploadFluids();
        EXPECT_EQ(gSetup.gFluidName[1], "Read1");
        EXPECT_EQ(gSetup.gFluidName[2], "F2");
        EXPECT_EQ(gSetup.gFluidName[3], "Read3");
        EXPECT_EQ(uploadView().errors(), Lines{"Fluid: Number to edit  <2> - Read only item"});
        EXPECT_EQ(downloadView().errors(), Lines{});
        EXPECT_TRUE(gReadFailed);
    }
    {
        // On download, the refused fluid 1 receives none of its items, so the simulator keeps the
        // name it already held there. No other fluid receives fluid 1's name.
        Instrument ins(4);
        fluidFields();
        refuseSelection(ins, "v10,17", "1");
        DownloadFluids();
        EXPECT_EQ(ins.link.sim.scopedItem("v10,19", "0"), "F0");
        // Fluid 1's name never reached fluid 0 or any other.
        for (int i = 1; i < 10; ++i)
            EXPECT_EQ(ins.link.sim.scopedItem("v10,19", fnStr(i)), i == 1 ? "Water" : "F" + fnStr(i)) << i;
    }
    // Each comp channel writer stops when its v08,00 selector is refused. The scripted "READ ONLY
    // ITEM" answers the first selector write, and the sent log holds only that selector, whether
    // it selects channel 0 or 1.
    struct Channel {
        const char* name;
        int model;
        void (*run)();
        Writes expected;
    } channels[] = {
        {"comp 1 upload", 2, UploadComp1, {{"v08,00", "0"}}},
        {"comp 1 download", 4, DownloadComp1, {{"v08,00", "0"}}},
        {"comp 1 key items", 2, xfer::downloadComp1KeyItems, {{"v08,00", "0"}}},
        {"comp 2 key items", 4, xfer::downloadComp2KeyItems, {{"v08,00", "1"}}},
    };
    for (const auto& c : channels) {
        SCOPED_TRACE(c.name);
        Instrument ins(c.model);
        compFields();
        ins.link.sim.scriptReplies("v08,00", {"READ ONLY ITEM"});
        c.run();
        EXPECT_EQ(ins.sent(), c.expected);
    }
}

} // namespace
