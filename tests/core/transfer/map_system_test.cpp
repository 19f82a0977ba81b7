// The system groups of the item map against the simulated instrument: the exact
// items each model reads and writes, in order, worked out by hand from the
// group tables, and the conversions at their edges.
#include "platform/text.h"
#include "transfer/map_system.h"
#include "transfer/transfer_fixture.h"

namespace {

using xfer::downloadView;
using xfer::uploadView;
using Lines = std::vector<std::string>;
using Writes = std::vector<ItemValue>;

// Every group read asks twice.
Lines twice(const Lines& items) {
    // Each item is appended twice in a row, so {"a", "b"} becomes {"a", "a", "b", "b"}; the reader
    // tests compare this doubled list with the instrument's read log.
    Lines out;
    for (const auto& i : items) out.insert(out.end(), {i, i});
    return out;
}

// ---- readers ------------------------------------------------------------------

struct ReadSeq {
    // Shown by SCOPED_TRACE so a failing case names itself.
    const char* name;
    // Passed to the Instrument constructor; the same reader asks for different items on different
    // models.
    int model;
    // Optional: a null prepare is skipped, otherwise it runs after the Instrument is built and
    // before the reader.
    std::function<void(Instrument&)> prepare;
    void (*reader)();
    // The items in the order the reader asks for them, each listed once; the loop doubles them
    // with twice.
    Lines items;
};

// Each case builds a fresh Instrument of its model, runs its prepare step, calls the reader, and
// checks three things: the exact sequence of reads, that nothing was written, and that the upload
// view listed no errors.
TEST(SystemGroups, ReadersAskForTheirItemsInOrder) {
    // Shared by models 2 and 4, in the order the readers ask, which is not ascending: v02,05 comes
    // second, straight after v02,00.
    const Lines units = {"v02,00", "v02,05", "v02,01", "v02,11", "v02,02", "v02,12", "v02,03", "v02,13",
                         "v02,04", "v02,14", "v02,15", "v02,06", "v02,08", "v02,09", "v02,17"};
    // Models 2 and 4 read no time clock items at all. With gProtocolVariant 1, model 1 still asks
    // for the v-forms and model 4 switches to the m-forms. Model 5 with LE drops v19,00. The
    // v-form reads on model 2 start with v19,02.
    const ReadSeq cases[] = {
        {"time clock, model 1", 1, nullptr, UploadTimeClock, {"v00,22", "v00,23"}},
        {"time clock, model 2", 2, nullptr, UploadTimeClock, {}},
        {"time clock, model 3", 3, nullptr, UploadTimeClock, {"v00,22", "v00,23"}},
        {"time clock, model 4", 4, nullptr, UploadTimeClock, {}},
        {"admin, model 1", 1, nullptr, UploadAdmin, {"v19,00", "v19,03", "v19,04", "v19,05", "v19,01"}},
        {"admin, model 1 with a variant left over", 1, [](Instrument&) { gProtocolVariant = 1; }, UploadAdmin,
         {"v19,00", "v19,03", "v19,04", "v19,05", "v19,01"}},
        {"admin, model 5 LE", 5, [](Instrument&) { gTemplateZR1LE = -1; }, UploadAdmin,
         {"v19,03", "v19,04", "v19,05", "v19,01"}},
        {"admin, model 3", 3, nullptr, UploadAdmin, {"v19,00", "v19,03", "v19,04", "v19,05", "v19,01", "v20,13"}},
        {"admin, model 2 v-forms", 2, [](Instrument&) { gProtocolVariant = 2; }, UploadAdmin,
         {"v19,02", "v19,00", "v19,03", "v19,04", "v19,05", "v19,01", "v20,13"}},
        {"admin, model 4 m-forms", 4, [](Instrument&) { gProtocolVariant = 1; }, UploadAdmin,
         {"m19,00", "m19,03", "m19,04", "m19,05", "m19,02"}},
        {"system, model 1", 1, nullptr, UploadSystemParams,
         {"v03,01", "v03,02", "v03,03", "v03,00", "v03,04", "v03,07", "v03,16", "v03,17", "v03,18", "v03,19",
          "v03,23"}},
        {"system, model 1 V425", 1, [](Instrument&) { gTemplateV425 = -1; }, UploadSystemParams,
         {"v03,01", "v03,02", "v03,03", "v03,00", "v03,04", "v03,07", "v03,16", "v03,32", "v03,33", "v03,34",
          "v03,35", "v03,17", "v03,18", "v03,19", "v03,23"}},
        {"system, model 3 LH4092", 3, [](Instrument&) { gTemplateLH4092 = -1; }, UploadSystemParams,
         {"v03,01", "v03,02", "v03,03", "v03,00", "v03,04", "v03,07", "v03,16", "v03,17", "v03,18", "v03,19",
          "v03,14", "v03,15", "v03,21", "v03,29"}},
        {"system, model 2", 2, nullptr, UploadSystemParams, {"v03,01", "v03,02", "v03,03"}},
        {"system, model 4", 4, nullptr, UploadSystemParams, {"v03,01", "v03,02"}},
        {"display, model 2", 2, nullptr, UploadDisplay, {"v07,03", "v07,05", "v07,06"}},
        {"display, model 4", 4, nullptr, UploadDisplay, {"v07,03", "v07,05", "v07,06"}},
        {"display list, model 2", 2, nullptr, UploadDisplayList, {"v07,02", "v07,01"}},
        {"display list, model 4", 4, nullptr, UploadDisplayList, {"v07,02"}},
        {"units, model 2", 2, nullptr, UploadUnits, units},
        {"units, model 4", 4, nullptr, UploadUnits, units},
        {"indicators, model 1", 1, nullptr, UploadIndicators,
         {"v02,00", "v02,05", "v02,14", "v02,12", "v07,00", "v07,07", "v07,10", "v07,11", "v07,12", "v07,13",
          "h01,06", "h00,03", "h00,09", "h00,04"}},
        {"indicators, model 3 mass LH4092", 3,
         [](Instrument&) {
             // Both the template and the mass flag are set, and the reads then gain v02,06,
             // v02,18, v07,15..v07,18 and h00,07, with h01,02 as the total descriptor.
             gTemplateLH4092 = -1;
             SetFlag(FLAG_MASS);
         },
         UploadIndicators,
         {"v02,00", "v02,05", "v02,14", "v02,12", "v02,06", "v02,18", "v07,00", "v07,07", "v07,10", "v07,11",
          "v07,12", "v07,13", "v07,15", "v07,16", "v07,17", "v07,18", "h01,02", "h00,03", "h00,01", "h00,09",
          "h00,04", "h00,07"}},
        {"indicators, model 3 corrected volume, LE", 3,
         [](Instrument&) {
             // LE with corrected volume drops v02,05, v02,12, v07 mass items and h00,09/h00,04,
             // and uses h01,04 and h00,02 in their place.
             gTemplateZR1LE = -1;
             SetFlag(FLAG_CORR_VOLUME);
         },
         UploadIndicators,
         {"v02,00", "v02,14", "v02,18", "v07,00", "v07,07", "v07,10", "v07,11", "v07,12", "v07,13", "v07,15",
          "v07,16", "v07,17", "v07,18", "h01,04", "h00,03", "h00,02", "h00,07"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh instrument per case, so no case sees the items or log of the one before.
        Instrument ins(c.model);
        if (c.prepare) c.prepare(ins);
        c.reader();
        // Both the order and the count matter: an extra, missing or single read fails the
        // comparison.
        EXPECT_EQ(ins.read(), twice(c.items));
        // A reader must only read; any write here would change the instrument during an upload.
        EXPECT_TRUE(ins.written().empty());
        EXPECT_TRUE(uploadView().errors().empty());
    }
}

// The stored values come from the simulated items seeded below; the mass flag selects h01,02 as
// the item for the first descriptor.
TEST(SystemGroups, ReadersStoreWhatTheInstrumentHolds) {
    Instrument ins(1);
    SetFlag(FLAG_MASS);
    ins.link.sim.setItem("v02,00", "3");
    ins.link.sim.setItem("v07,10", "2");
    ins.link.sim.setItem("v07,00", "4.50");
    // Read under FLAG_MASS as the first descriptor, as the expectation below shows.
    ins.link.sim.setItem("h01,02", "KG");
    ins.link.sim.setItem("h00,03", "KG/H");
    UploadIndicators();
    const auto& ind = gSetup.Indicators;
    // The text "3" from v02,00 is stored as the number 3.
    EXPECT_EQ(ind.gIndicatorTimebase, 3);
    EXPECT_EQ(ind.gIndicatorDecimals[0], 2);
    // "4.50" is stored as "4.5": the trailing zero is dropped.
    EXPECT_EQ(ind.gRateAvg, "4.5");
    EXPECT_EQ(ind.gIndicatorDescriptor[0], "KG");
    // Models 1 and 5 keep the rate descriptor where the others keep cRate.
    EXPECT_EQ(ind.gIndicatorDescriptor[2], "KG/H");
    // The slot the other models use for the rate descriptor stays empty on model 1.
    EXPECT_EQ(ind.gIndicatorDescriptor[5], "");
    EXPECT_EQ(gReadResult, 1);

    // Set to non-empty values so the test can show that UploadSystemParams empties both.
    gSetup.gInstrumentDate = "010101";
    gSetup.gInstrumentTime = "1200";
    UploadSystemParams();
    // Neither this nor gMaxBatchPreset is seeded by the test; both come from what the model-1
    // simulation answers.
    EXPECT_EQ(gSetup.gFlowEquation, "2");
    EXPECT_EQ(gSetup.gInstrumentDate, "");
    EXPECT_EQ(gSetup.gInstrumentTime, "");
    EXPECT_EQ(gSetup.gMaxBatchPreset, "1000");
}

// ---- writers ---------------------------------------------------------------------

struct WriteSeq {
    // Each field plays the same part as in ReadSeq, with writer in place of reader and the exact
    // item/value pairs expected in place of the reads.
    const char* name;
    int model;
    std::function<void(Instrument&)> prepare;
    void (*writer)();
    Writes items;
};

// Fills the fields the system-parameter writer sends. The values show its conversions: "500.50"
// goes out as "500.5", a timeout of "-30" as "30", and each "-1" switch as "1".
void batchSetup() {
    auto& s = gSetup;
    s.gPrivateCode = "0042";
    s.gServiceCode = "0099";
    s.gBatchCountMode = "1";
    s.gBatchOverrun = "-1";
    s.gMaxBatchPreset = "500.50";
    s.gSlowFillRate = "20";
    s.gFullFillRate = "100";
    s.gAverageOverrunValue = "2.5";
    s.gValveTypeSelection = "1";
    s.gTimeOut = "-30";
    s.gMaxDrainTime = "10";
    s.gSlowStart = "5";
    s.gAutoBatchRestart = "-1";
    s.gNoTotalForBatchDelay = "-1";
    s.gTimeDelay = "3";
    s.gInhibitStartStopKey = "-1";
    s.gPresetType = "-1";
    s.gF1Key = "4";
    s.gF2Key = "5";
    s.gF3Key = "6";
    // Without this flag the batch items are not sent at all, as the "not a batcher" case shows.
    SetFlag(FLAG_BATCHER);
    // The clock fields are composed into the date and time writes. Month 03, day 15 and year 2024
    // give "031524". Hour 09 and minute 30 give "093000" on models 1 and 3 and "0930" on models 2
    // and 4.
    auto& c = xfer::downloadClockFields();
    // Both ticked, so both v00,11 and v00,12 are written. The unticked case is tested separately.
    c.setDate = c.setTime = true;
    c.month = "03";
    c.day = "15";
    c.year = "2024";
    c.hour = "09";
    c.minute = "30";
}

// Each case builds a fresh instrument, prepares the setup fields and runs one writer. The test
// then compares every item/value pair the instrument was sent, in order, and requires an empty
// download error list.
TEST(SystemGroups, WritersSendTheirItemsInOrder) {
    // The write order differs from the read order: v02,05 is eleventh here but second when read.
    const Writes units = {{"v02,00", "1"}, {"v02,01", "2"}, {"v02,11", "3"}, {"v02,02", "4"}, {"v02,12", "5"},
                          {"v02,03", "6"}, {"v02,13", "7"}, {"v02,04", "8"}, {"v02,14", "9"}, {"v02,15", "10"},
                          {"v02,05", "11"}, {"v02,06", "12"}, {"v02,08", "13"}, {"v02,09", "14"}, {"v02,17", "15"}};
    // Gives the fifteen unit fields the values "1".."15" in the listed order, so each field's
    // value shows which item it lands on. For example gUnitsTemperature, eleventh, arrives as "11"
    // on v02,05.
    auto unitSetup = [](Instrument&) {
        auto& s = gSetup;
        Text* f[] = {&s.gUnitsTimeBase, &s.gUnitsHeatFlow, &s.gUnitsHeatTotal, &s.gUnitsMassFlow,
                     &s.gUnitsMassTotal, &s.gUnitsStdVolFlow, &s.gUnitsStdVolTotal, &s.gUnitsVolumeFlow,
                     &s.gUnitsVolTotal, &s.gUnitsBblDefinition, &s.gUnitsTemperature, &s.gUnitsPressure,
                     &s.gUnitsDensity, &s.gUnitsSpEnthalpy, &s.gUnitsLength};
        // The bound matches the fifteen pointers in f.
        for (int i = 0; i < 15; ++i) *f[i] = fnStr(i + 1);
    };
    // Distinct values per slot trace where each one goes. Decimals {0,1,2,3,4,0} appear as v07,10
    // "0", v07,11 "2", v07,12 "3", v07,13 "1" and, on model 3, v07,15 "4". Defaults
    // {"1.0","20","14.7"} appear as v07,16 "14.7", v07,17 "1.0" and v07,18 "20".
    auto indicatorSetup = [](Instrument&) {
        auto& i = gSetup.Indicators;
        i.gIndicatorTimebase = 2;
        i.gIndicatorTempUnits = 1;
        i.gUnitLabelVol = "bbl";
        i.gUnitLabelMass = "lb";
        i.gUnitLabelPres = "psi";
        i.gIndicatorPresUnits = 1;
        i.gRateAvg = "3";
        i.gQuickPctChg = "10";
        i.gIndicatorDecimals = {0, 1, 2, 3, 4, 0};
        i.gIndicatorDefault = {"1.0", "20", "14.7"};
        // Slot 2 ("CRT") goes to h00,03 on model 1. On model 3 h00,03 takes slot 5 ("RAT") and
        // slot 2 moves to h00,02.
        i.gIndicatorDescriptor = {"TOT", "DEN", "CRT", "TMP", "PRS", "RAT"};
    };
    // Notes on the cases: a 24-hour clock sends only v00,22, and the 12-hour clock adds v00,23.
    // Tag and sensor serial are padded with spaces to ten characters, so "FT101" becomes "FT101"
    // plus five spaces. The twelve-character serial is sent as it is. Order code and serial go out
    // only in supervisor mode. Admin writes nothing when gAdminDownload is 0 or on model 2.
    const WriteSeq cases[] = {
        {"time clock 24 hours, model 1", 1, [](Instrument&) { gSetup.gClockType = "0"; gSetup.gAMPM = "1"; },
         DownloadTimeClock, {{"v00,22", "0"}}},
        {"time clock 12 hours, model 3", 3, [](Instrument&) { gSetup.gClockType = "1"; gSetup.gAMPM = "1"; },
         DownloadTimeClock, {{"v00,22", "1"}, {"v00,23", "1"}}},
        {"time clock, model 2", 2, [](Instrument&) { gSetup.gClockType = "1"; }, DownloadTimeClock, {}},
        {"admin, model 1", 1,
         [](Instrument&) {
             gSetup.gAdminDownload = 1;
             gSetup.gTagNumber = "FT101";
             gSetup.gSerialNumberSensor = "S-2";
             gSetup.gOrderCode = "ORD";
         },
         DownloadAdmin, {{"v19,00", "FT101     "}, {"v19,05", "S-2       "}}},
        {"admin, model 3 supervisor", 3,
         [](Instrument&) {
             gSupervisorMode = -1;
             gSetup.gAdminDownload = 1;
             gSetup.gTagNumber = "FT101";
             gSetup.gSerialNumberSensor = "S-2";
             gSetup.gOrderCode = "ORD";
             gSetup.gSerialNumber = "TWELVECHARS!";
         },
         DownloadAdmin,
         {{"v19,00", "FT101     "}, {"v19,05", "S-2       "}, {"v19,03", "ORD       "}, {"v19,04", "TWELVECHARS!"}}},
        {"admin, not allowed", 1, [](Instrument&) { gSetup.gAdminDownload = 0; }, DownloadAdmin, {}},
        {"admin, model 2", 2, [](Instrument&) { gSetup.gAdminDownload = 1; }, DownloadAdmin, {}},
        {"system, model 1 batcher", 1, [](Instrument&) { batchSetup(); }, DownloadSystemParams,
         {{"v03,02", "0042"}, {"v00,11", "031524"}, {"v00,12", "093000"}, {"v03,04", "1"}, {"v03,07", "1"},
          {"v03,16", "500.5"}, {"v03,17", "30"}, {"v03,18", "10"}, {"v03,19", "5"}, {"v03,23", "1"}}},
        {"system, model 3 batcher V425 LH4092 supervisor", 3,
         [](Instrument&) {
             batchSetup();
             // One line sets all three switches to -1, which adds the service code, the V425 fill
             // items v03,32..v03,35 and the LH4092 items.
             gTemplateV425 = gTemplateLH4092 = gSupervisorMode = -1;
         },
         DownloadSystemParams,
         {{"v03,02", "0042"}, {"v03,03", "0099"}, {"v00,11", "031524"}, {"v00,12", "093000"}, {"v03,04", "1"},
          {"v03,07", "1"}, {"v03,16", "500.5"}, {"v03,32", "20"}, {"v03,33", "100"}, {"v03,34", "2.5"},
          {"v03,35", "1"}, {"v03,17", "30"}, {"v03,18", "10"}, {"v03,19", "5"}, {"v03,14", "1"}, {"v03,21", "1"},
          {"v03,15", "3"}, {"v03,21", "1"}, {"v03,29", "1"}}},
        {"system, model 1 not a batcher", 1,
         [](Instrument&) {
             batchSetup();
             // The batcher flag is cleared after batchSetup, and only the private code, date and
             // time remain.
             ClearFlag(FLAG_BATCHER);
         },
         DownloadSystemParams, {{"v03,02", "0042"}, {"v00,11", "031524"}, {"v00,12", "093000"}}},
        {"system, model 2 v-forms supervisor", 2,
         [](Instrument&) {
             batchSetup();
             gSupervisorMode = -1;
             // Supervisor mode adds v03,03 on model 2 too; the v-forms keep the v00 date/time
             // items.
             gProtocolVariant = 2;
         },
         DownloadSystemParams, {{"v03,02", "0042"}, {"v03,03", "0099"}, {"v00,11", "031524"}, {"v00,12", "0930"}}},
        {"system, model 2 m-forms", 2,
         [](Instrument&) {
             batchSetup();
             // Variant 1 moves the date and time to the m00 items.
             gProtocolVariant = 1;
         },
         DownloadSystemParams, {{"v03,02", "0042"}, {"m00,11", "031524"}, {"m00,12", "0930"}}},
        {"system, model 4 function keys", 4,
         [](Instrument&) {
             batchSetup();
             // On model 4 each function key is two writes: v04,00 selects key 0, 1 or 2, and
             // v04,01 then carries gF1Key..gF3Key.
             gSupervisorMode = -1;
         },
         DownloadSystemParams,
         {{"v03,02", "0042"}, {"v04,00", "0"}, {"v04,01", "4"}, {"v04,00", "1"}, {"v04,01", "5"}, {"v04,00", "2"},
          {"v04,01", "6"}, {"v00,11", "031524"}, {"v00,12", "0930"}}},
        {"key items, model 1", 1, [](Instrument&) { gSetup.gInstrument = "1"; gSetup.gFlowEquation = "3"; },
         xfer::downloadKeyItems, {{"v03,00", "1"}, {"v03,01", "3"}}},
        {"key items, model 2", 2, [](Instrument&) { gSetup.gFlowEquation = "3"; }, xfer::downloadKeyItems,
         {{"v03,01", "3"}}},
        {"display, model 2", 2,
         [](Instrument&) {
             gSetup.gDisplayDamping = "2";
             gSetup.gMaxDecPt = "3";
             // The leading space matters: " 1" goes out as "7", while other values go out as shown
             // in the Language test.
             gSetup.gLanguage = " 1";
         },
         DownloadDisplay, {{"v07,03", "2"}, {"v07,05", "3"}, {"v07,06", "7"}}},
        {"display, model 4 OEM", 4,
         [](Instrument&) {
             // With gOemModel 4 the language field is sent unchanged.
             gOemModel = 4;
             gSetup.gDisplayDamping = "1";
             gSetup.gMaxDecPt = "2";
             gSetup.gLanguage = "3";
         },
         DownloadDisplay, {{"v07,03", "1"}, {"v07,05", "2"}, {"v07,06", "3"}}},
        {"time clock, model 4", 4, [](Instrument&) { gSetup.gClockType = "1"; }, DownloadTimeClock, {}},
        {"units, model 4", 4, unitSetup, DownloadUnits, units},
        {"clear display list, model 2", 2, nullptr, xfer::downloadClearDisplayList, {{"v07,02", "0"}}},
        {"clear display list, model 1", 1, nullptr, xfer::downloadClearDisplayList, {}},
        {"units, model 2", 2, unitSetup, DownloadUnits, units},
        {"indicators, model 1", 1, indicatorSetup, DownloadIndicators,
         {{"v02,00", "2"}, {"v02,05", "1"}, {"v02,14", "bbl"}, {"v02,12", "lb"}, {"v07,00", "3"}, {"v07,07", "10"},
          {"v07,10", "0"}, {"v07,11", "2"}, {"v07,12", "3"}, {"v07,13", "1"}, {"h01,06", "TOT"}, {"h00,03", "CRT"},
          {"h00,09", "DEN"}, {"h00,04", "TMP"}}},
        {"indicators, model 3 corrected volume LH4092", 3,
         [indicatorSetup](Instrument& i) {
             indicatorSetup(i);
             gTemplateLH4092 = -1;
             SetFlag(FLAG_CORR_VOLUME);
         },
         DownloadIndicators,
         {{"v02,00", "2"}, {"v02,05", "1"}, {"v02,14", "bbl"}, {"v02,12", "lb"}, {"v02,06", "psi"}, {"v02,18", "1"},
          {"v07,00", "3"}, {"v07,07", "10"}, {"v07,10", "0"}, {"v07,11", "2"}, {"v07,12", "3"}, {"v07,13", "1"},
          {"v07,15", "4"}, {"v07,16", "14.7"}, {"v07,17", "1.0"}, {"v07,18", "20"}, {"h01,04", "TOT"},
          {"h00,03", "RAT"}, {"h00,02", "CRT"}, {"h00,09", "DEN"}, {"h00,04", "TMP"}, {"h00,07", "PRS"}}},
    };
    // The same shape as the reader loop, except that the comparison is on the sent list and there
    // is no check that nothing was read.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Instrument ins(c.model);
        if (c.prepare) c.prepare(ins);
        c.writer();
        // Order, duplicates and values all count.
        EXPECT_EQ(ins.sent(), c.items);
        EXPECT_TRUE(downloadView().errors().empty());
    }
}

// The instrument stores v04,01 under whichever key the preceding v04,00 selected. Each key's scope
// therefore holds its own value: "4", "5" and "6".
TEST(SystemGroups, FunctionKeysLandOnTheSelectedKey) {
    Instrument ins(4);
    batchSetup();
    DownloadSystemParams();
    // scopedItem reads the v04,01 value held under selection "0".
    EXPECT_EQ(ins.link.sim.scopedItem("v04,01", "0"), "4");
    EXPECT_EQ(ins.link.sim.scopedItem("v04,01", "1"), "5");
    EXPECT_EQ(ins.link.sim.scopedItem("v04,01", "2"), "6");
}

// ---- edges -------------------------------------------------------------------------

TEST(DisplayList, MasksBothWays) {
    {
        // The list read: v07,02 "5" is binary 101, so entries 0 and 2 become "1" and the other 26
        // become "0".
        Instrument ins(2);
        ins.link.sim.setItem("v07,02", "5");
        ins.link.sim.setItem("v07,01", "0");
        // Prefilled with "-1" so any entry the upload did not set would show.
        gSetup.gDisplayList.fill("-1");
        UploadDisplayList();
        // Every one of the 28 entries is checked. The streamed index names the entry that fails.
        for (int i = 0; i < 28; ++i) EXPECT_EQ(gSetup.gDisplayList[i], (i == 0 || i == 2) ? "1" : "0") << i;
    }
    {
        // The row read: list 7 turns entries 0..2 on, and rows 4 (binary 100) puts entry 2 on the
        // second row and entries 0 and 1 on the first.
        Instrument ins(2);
        ins.link.sim.setItem("v07,02", "7");
        ins.link.sim.setItem("v07,01", "4");
        // Prefilled with "2nd", so entry 3, which is off in the list, shows that its row is left
        // alone.
        gSetup.gDisplayRow.fill("2nd");
        UploadDisplayList();
        EXPECT_EQ(gSetup.gDisplayRow[0], "1st");
        EXPECT_EQ(gSetup.gDisplayRow[1], "1st");
        EXPECT_EQ(gSetup.gDisplayRow[2], "2nd");
        EXPECT_EQ(gSetup.gDisplayRow[3], "2nd");  // off: keeps its row
    }
    // The download packs the entries the other way. Entry 0 at "1" and entry 2 at "-1" are both
    // on, giving 1 + 4 = "5". Entry 0 on "2nd" gives rows "1". Model 4 sends no rows item.
    for (int model : {2, 4}) {
        SCOPED_TRACE(model);
        Instrument ins(model);
        // Any value other than "0" counts as on here, including "-1".
        gSetup.gDisplayList.fill("0");
        gSetup.gDisplayList[0] = "1";
        gSetup.gDisplayList[2] = "-1";
        gSetup.gDisplayRow.fill("1st");
        gSetup.gDisplayRow[0] = "2nd";
        DownloadDisplayList();
        Writes expected = {{"v07,02", "5"}};
        if (model == 2) expected.push_back({"v07,01", "1"});
        EXPECT_EQ(ins.written(), expected);
    }
}

// Answers that are not numbers, or are too large, negative, or carry trailing characters, leave
// the list and rows as they were and raise a message box. "INACTIVE ITEM" raises no box but clears
// the entries. " 3 " with rows "2.4" is taken without a box: entry 0 stays on and row 0 ends on
// "1st".
TEST(DisplayList, OddAnswersNeverBecomeSettings) {
    struct Case {
        const char* list;
        const char* rows;
        bool message;
        const char* entry0;  // entry 0 afterwards (it starts "1", row "2nd")
        const char* row0;
    } cases[] = {
        {"abc", "0", true, "1", "2nd"},
        {"99999999999", "0", true, "1", "2nd"},
        {"-1", "0", true, "1", "2nd"},
        {"1", "1x", true, "1", "2nd"},
        {"INACTIVE ITEM", "INACTIVE ITEM", false, "0", "2nd"},
        {" 3 ", "2.4", false, "1", "1st"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " / " + c.rows);
        Instrument ins(2);
        ins.link.sim.setItem("v07,02", c.list);
        ins.link.sim.setItem("v07,01", c.rows);
        // Every entry starts "1" on row "2nd", so entry 0 afterwards shows whether the answer was
        // applied.
        gSetup.gDisplayList.fill("1");
        gSetup.gDisplayRow.fill("2nd");
        UploadDisplayList();
        EXPECT_EQ(gSetup.gDisplayList[0], c.entry0);
        EXPECT_EQ(gSetup.gDisplayRow[0], c.row0);
        // A box is expected exactly when the case says so.
        EXPECT_EQ(!ins.ui.boxes.empty(), c.message);
        // Guarded because EXPECT_EQ above does not stop the test, and boxes[0] must not be read
        // from an empty list.
        if (c.message && !ins.ui.boxes.empty()) {
            // rfind with position 0 equal to 0 is a starts-with test.
            EXPECT_EQ(ins.ui.boxes[0].text.rfind("Error loading display list.", 0), 0u);
        }
    }
    {
        // A failed read keeps the list.
        Instrument ins(2);
        // With the item removed the read fails: the list keeps its values and the failure goes to
        // the upload error list.
        ins.link.sim.removeItem("v07,02");
        gSetup.gDisplayList.fill("1");
        UploadDisplayList();
        EXPECT_EQ(gSetup.gDisplayList[5], "1");
        EXPECT_EQ(uploadView().errors(), Lines{"Error reading Display List"});
    }
}

// Off the OEM model, an answer of "7" is stored as "1", and "3" or an inactive item as "0". On OEM
// model 4 the answer is stored as it is, and an inactive item as "". A failed read keeps the field
// on either model.
TEST(Language, MapsBothWaysExceptOnTheOemModel) {
    struct Case {
        int16_t oem;
        const char* answer;  // nullptr: the read fails
        const char* before;
        const char* after;
    } reads[] = {{-1, "7", "0", "1"}, {-1, "3", "1", "0"}, {-1, "INACTIVE ITEM", "1", "0"}, {-1, nullptr, "1", "1"},
                 {4, "5", "0", "5"}, {4, "INACTIVE ITEM", "3", ""}, {4, nullptr, "3", "3"}};
    // Each case starts from its own "before" value so the test can tell whether the field was
    // written or left alone.
    for (const auto& c : reads) {
        SCOPED_TRACE(std::to_string(c.oem) + " " + (c.answer ? c.answer : "fails"));
        Instrument ins(2);
        gOemModel = c.oem;
        // A null answer removes the item so the read fails.
        if (c.answer)
            ins.link.sim.setItem("v07,06", c.answer);
        else
            ins.link.sim.removeItem("v07,06");
        gSetup.gLanguage = c.before;
        UploadDisplay();
        EXPECT_EQ(gSetup.gLanguage, c.after);
    }
    // For writes, off the OEM model " 1" goes out as "7" and any other value here as "0". On model
    // 4 the field is sent unchanged.
    struct Out {
        int16_t oem;
        const char* field;
        const char* sent;
    } writes[] = {{-1, " 1", "7"}, {-1, "0", "0"}, {-1, "2", "0"}, {4, "5", "5"}};
    for (const auto& c : writes) {
        SCOPED_TRACE(std::to_string(c.oem) + " " + c.field);
        Instrument ins(2);
        gOemModel = c.oem;
        gSetup.gLanguage = c.field;
        DownloadDisplay();
        // Checks the value the simulated instrument now holds, not the command log.
        EXPECT_EQ(ins.link.sim.item("v07,06"), c.sent);
    }
}

// Numeric answers shorter than four digits are left-padded with zeros: "42" becomes "0042" and "7"
// becomes "0007". "1234" and "12345" are kept, and non-numeric answers such as "AB" and "4a" are
// stored as they came.
TEST(SystemParams, AccessCodesAreKeptAsFourDigits) {
    struct Case {
        const char* answer;
        const char* stored;
    } cases[] = {{"42", "0042"}, {"7", "0007"}, {"1234", "1234"}, {"12345", "12345"}, {"AB", "AB"}, {"4a", "4a"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        Instrument ins(2);
        // Both codes get the same answer, so each case checks the private and service code paths
        // together.
        ins.link.sim.setItem("v03,02", c.answer);
        ins.link.sim.setItem("v03,03", c.answer);
        UploadSystemParams();
        EXPECT_EQ(gSetup.gPrivateCode, c.stored);
        EXPECT_EQ(gSetup.gServiceCode, c.stored);
    }
}

// With both the date and time unticked and the batcher flag off, only the private code is written.
// Each skipped clock item still moves the bar by one.
TEST(SystemParams, AnUntickedDateOrTimeMovesTheBarByOne) {
    Instrument ins(1);
    batchSetup();
    ClearFlag(FLAG_BATCHER);
    auto& c = xfer::downloadClockFields();
    c.setDate = false;
    c.setTime = false;
    gSetup.gInstrumentDate = "111111";
    // Each written item adds 10 to the running total, so one write gives a total of 10, and the
    // two skipped items make the bar 10 + 2 = 12.
    gDownloadProgressStep = 10;
    downloadView().start();
    DownloadSystemParams();
    EXPECT_EQ(ins.written(), (Writes{{"v03,02", "0042"}}));
    EXPECT_FLOAT_EQ(downloadView().total(), 10);
    EXPECT_EQ(downloadView().bar(), 12);
    EXPECT_EQ(downloadView().percentText(), "12%");
    // An unticked date leaves the stored date alone.
    EXPECT_EQ(gSetup.gInstrumentDate, "111111");
    // The next item steps from the running total, not from the bumped bar.
    WriteItemWithProgress("v07,03", "1", "Display damping");
    // The next write gives 10 + 10 = 20, not 12 + 10 = 22: the bumps do not enter the running
    // total.
    EXPECT_EQ(downloadView().bar(), 20);
}

// On model 3, each odd answer is seeded to show how it is handled: kept out, turned into something
// else, or stored as it is.
TEST(Indicators, OddAnswersNeverBecomeSettings) {
    Instrument ins(3);
    // Timebase "7" and temperature unit "-1" are refused: both fields keep their values and each
    // refusal is listed as an error.
    ins.link.sim.setItem("v02,00", "7");
    ins.link.sim.setItem("v02,05", "-1");
    // Pressure unit "5" becomes 0 without an error.
    ins.link.sim.setItem("v02,18", "5");
    // An oversized decimals answer comes out as 32767.
    ins.link.sim.setItem("v07,10", "99999999");
    ins.link.sim.setItem("v07,16", "-5");
    // "3" is stored as "03", "-5" is kept as it came, and the inactive v07,18 turns the empty
    // default into "0".
    ins.link.sim.setItem("v07,17", "3");
    ins.link.sim.setInactive("v07,18");
    auto& ind = gSetup.Indicators;
    ind.gIndicatorTimebase = 2;
    ind.gIndicatorTempUnits = 1;
    ind.gIndicatorPresUnits = 1;
    ind.gIndicatorDefault[1] = "";
    UploadIndicators();
    EXPECT_EQ(ind.gIndicatorTimebase, 2);
    EXPECT_EQ(ind.gIndicatorTempUnits, 1);
    EXPECT_EQ(ind.gIndicatorPresUnits, 0);
    EXPECT_EQ(ind.gIndicatorDecimals[0], 32767);
    EXPECT_EQ(ind.gIndicatorDefault[2], "-5");
    EXPECT_EQ(ind.gIndicatorDefault[0], "03");
    EXPECT_EQ(ind.gIndicatorDefault[1], "0");
    EXPECT_EQ(uploadView().errors(),
              (Lines{"Error reading Indicators: Time Base", "Error reading Indicators: Temperature unit"}));
    // The refused answers also set gReadFailed.
    EXPECT_TRUE(gReadFailed);
}

TEST(Admin, NewErrorsOnlyAndPaddedVariantWrite) {
    {
        // Model 3 also reads v20,13: an answer of "1" is stored as -1 in gNewErrorsOnly. The tag
        // comes from what the simulation answers, since the test does not seed it.
        Instrument ins(3);
        ins.link.sim.setItem("v20,13", "1");
        UploadAdmin();
        EXPECT_EQ(gSetup.gNewErrorsOnly, -1);
        EXPECT_EQ(gSetup.gTagNumber, "FT-100");
    }
    {
        Instrument ins(2);
        // Generation 1 with protocol variant 1 makes model 2 read the m-form items. The hardware
        // version "B" is not seeded here.
        ins.link.sim.setGeneration(1);
        gProtocolVariant = 1;
        ins.link.sim.setItem("m19,00", "TAG 7");
        UploadAdmin();
        EXPECT_EQ(gSetup.gTagNumber, "TAG 7");
        EXPECT_EQ(gSetup.gAdminHardwareVersion, "B");
    }
}

} // namespace
