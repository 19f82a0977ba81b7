// The transfer engine against the simulated instrument: what each answer makes
// of a read and a write (result, field, status, error and log lines), the
// progress maths, and the flow-calculation stop and restart.
#include <cmath>

#include "live/live_pages.h"
#include "platform/text.h"
#include "transfer/transfer_fixture.h"
#include "translation/message_table.h"

namespace {

using xfer::downloadView;
using xfer::uploadView;
using Lines = std::vector<std::string>;

// The report while the log is shown, without the link's own trace lines: the
// transfer lines are what these tests look at.
Lines logLines() {
    Lines out;
    for (const auto& l : reportLines())
        if (l.rfind("sent   <", 0) != 0 && l.rfind("recvd   <", 0) != 0) out.push_back(l);
    return out;
}

// One read scenario: the scripted replies, the item, how many reads to make, the expected result,
// and whether an error line is expected.
struct ReadCase {
    const char* name;
    std::vector<std::string> replies;  // scripted answers, one per read ("" none: the table answers)
    const char* item;
    int count;
    // 1 when the field took a new value, 0 otherwise, whether or not an error was reported.
    int16_t result;
    const char* target;  // the field afterwards (it starts as "old")
    bool error;
};

TEST(ReadItemWithProgress, EachAnswerGivesItsResultFieldAndLines) {
    // With a count of 2, both answers must match for the field to change: "1" then "2" is an
    // error. Two inactive answers leave the field without an error. A failed first read followed
    // by an inactive one is no error, but followed by a value it is one. Bytes from 128 to 255
    // pass into the field unchanged.
    const ReadCase cases[] = {
        {"value read twice", {}, "v07,03", 2, 1, "2", false},
        {"inactive item", {"INACTIVE ITEM", "INACTIVE ITEM"}, "v07,03", 2, 0, "old", false},
        {"answers differ", {"1", "2"}, "v07,03", 2, 0, "old", true},
        {"read only word", {"READ ONLY ITEM", "READ ONLY ITEM"}, "v07,03", 2, 0, "old", true},
        {"bad value word", {"BAD VALUE"}, "v07,03", 1, 0, "old", true},
        {"unknown item", {}, "v99,99", 2, 0, "old", true},
        {"first fails, second empty like it", {"INVALID COMMAND", "INACTIVE ITEM"}, "v07,03", 2, 0, "old", false},
        {"first fails, second has a value", {"INVALID COMMAND", "5"}, "v07,03", 2, 0, "old", true},
        {"letters of 128..255 kept", {"D\xC9" "BIT \xFF", "D\xC9" "BIT \xFF"}, "v07,03", 2, 1, "D\xC9" "BIT \xFF", false},
        {"count 1 reads once", {"9"}, "v07,03", 1, 1, "9", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Instrument ins(2);
        // With no script, the simulator answers from its item table; "v99,99" is not in that
        // table, so it is the unknown item.
        if (!c.replies.empty()) ins.link.sim.scriptReplies(c.item, c.replies);
        std::string field = "old";
        EXPECT_EQ(ReadItemWithProgress(field, c.item, "Display damping", c.count), c.result);
        EXPECT_EQ(field, c.target);
        // The instrument must see exactly one read per counted try.
        EXPECT_EQ(ins.read().size(), size_t(c.count));
        EXPECT_EQ(uploadView().status(), Lines{"Reading Display damping"});
        // The log line pads the label before "from:" and the item; an error adds a second line
        // starting with asterisks.
        Lines log = {std::string("Reading Display damping    from: ") + c.item};
        if (c.error) {
            EXPECT_EQ(uploadView().errors(), Lines{"Error reading Display damping"});
            EXPECT_EQ(uploadView().selectedError(), 0);
            // Any read error also sets the global read-failed flag.
            EXPECT_TRUE(gReadFailed);
            log.push_back("********Error reading Display damping");
        } else {
            EXPECT_TRUE(uploadView().errors().empty());
        }
        EXPECT_EQ(logLines(), log);
    }
}

TEST(ReadItemWithProgress, SelectorIsWrittenEmptyAndNeverRead) {
    Instrument ins(2);
    std::string field = "old";
    // A three-digit item such as "v12,001" is a selector: its last digit is split off and written
    // to "v12,00" as the value, nothing is read, the field stays "old" and the result is 0. The
    // status and the log say "Writing", and the log keeps the full code after "to:".
    EXPECT_EQ(ReadItemWithProgress(field, "v12,001", "Select Current 2", 2), 0);
    EXPECT_EQ(field, "old");
    EXPECT_EQ(ins.sent(), (std::vector<ItemValue>{{"v12,00", "1"}}));
    EXPECT_EQ(uploadView().status(), Lines{"Writing Select Current 2"});
    EXPECT_TRUE(uploadView().errors().empty());
    EXPECT_EQ(logLines(), Lines{"Writing Select Current 2      to: v12,001"});
}

TEST(ReadItemWithProgress, AbortedCallShowsNothing) {
    Instrument ins(1);
    // A set abort flag before the calls makes both the read and the write return without sending,
    // without status, error or log lines, and without moving the bar.
    gCommAbort = -1;
    std::string field = "old";
    EXPECT_EQ(ReadItemWithProgress(field, "v07,03", "Display damping", 2), 0);
    WriteItemWithProgress("v07,03", "4", "Display damping");
    EXPECT_TRUE(ins.sent().empty());
    EXPECT_TRUE(uploadView().status().empty() && downloadView().status().empty());
    EXPECT_TRUE(uploadView().errors().empty() && downloadView().errors().empty());
    EXPECT_TRUE(logLines().empty());
    EXPECT_EQ(uploadView().bar(), 0);
}

// The lambda prepares the simulated instrument before the write; error is the expected error line.
struct WriteCase {
    const char* name;
    std::function<void(sim::InstrumentSim&)> instrument;
    const char* error;  // nullptr: no error line
};

TEST(WriteItemWithProgress, EachRefusalGivesItsErrorLine) {
    // Each refusal appends its reason to "label  <value>". An inactive item is not an error, and
    // an invalid command gives the line with no reason at all. Bad-value and invalid-command
    // answers are scripted once for each of the three write attempts.
    const WriteCase cases[] = {
        {"accepted", [](sim::InstrumentSim&) {}, nullptr},
        {"read only", [](sim::InstrumentSim& s) { s.setReadOnly("v07,03"); }, "Display damping  <4> - Read only item"},
        {"not found", [](sim::InstrumentSim& s) { s.removeItem("v07,03"); }, "Display damping  <4> - Command not found"},
        {"inactive", [](sim::InstrumentSim& s) { s.setInactive("v07,03"); }, nullptr},
        {"bad value", [](sim::InstrumentSim& s) { s.scriptReplies("v07,03", {"BAD VALUE", "BAD VALUE", "BAD VALUE"}); },
         "Display damping  <4> - Bad value"},
        {"invalid command",
         [](sim::InstrumentSim& s) { s.scriptReplies("v07,03", {"INVALID COMMAND", "INVALID COMMAND", "INVALID COMMAND"}); },
         "Display damping  <4>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Instrument ins(1);
        c.instrument(ins.link.sim);
        WriteItemWithProgress("v07,03", "4", "Display damping");
        EXPECT_EQ(downloadView().status(), Lines{"Writing Display damping = 4"});
        Lines log = {"Writing Display damping = 4      at: v07,03"};
        if (c.error) {
            EXPECT_EQ(downloadView().errors(), Lines{c.error});
            EXPECT_EQ(downloadView().selectedError(), 0);
            // In the log the error line is indented and preceded by a row of ">" marks.
            log.push_back(std::string("      >>>>>>>>     ") + c.error);
        } else {
            EXPECT_TRUE(downloadView().errors().empty());
        }
        EXPECT_EQ(logLines(), log);
        // Write failures are listed only in the download view, never in the upload view.
        EXPECT_TRUE(uploadView().errors().empty());
    }
}

TEST(WriteItemWithProgress, ControlCharactersAreRefusedBeforeAnythingIsSent) {
    // Bytes from 128 to 255 are sent, but tab, 127 and carriage return are refused before anything
    // goes out. The error shows every control byte as "?" and names only the first one: "x\r\n"
    // shows two marks and names code 13.
    const struct {
        std::string value;
        const char* error;  // nullptr: sent
    } cases[] = {
        {"Durchflu\xDF \x80\xA0\xFF", nullptr},
        {"A\tB", "Message Number 7  <A?B> - Not sent: character code 9 is a control character"},
        {"\x7F", "Message Number 7  <?> - Not sent: character code 127 is a control character"},
        {"x\r\n", "Message Number 7  <x?" "?> - Not sent: character code 13 is a control character"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        Instrument ins(1);
        // The item starts as "old", so an unchanged value shows that nothing was written; clearing
        // the log leaves received() holding only what this write sends.
        ins.link.sim.setScopedItem("M0007", "0", "old");
        ins.link.sim.clearLog();
        // writeItem returns true only when the value was sent.
        EXPECT_EQ(xfer::writeItem("M0007", c.value, "Message Number 7"), c.error == nullptr);
        EXPECT_EQ(ins.link.sim.scopedItem("M0007", "0"), c.error ? "old" : c.value);
        if (c.error) {
            EXPECT_EQ(ins.link.sim.received(), "");
            EXPECT_EQ(downloadView().errors(), Lines{c.error});
            EXPECT_EQ(logLines(), Lines{std::string("      >>>>>>>>     ") + c.error});
            // A refusal here also sets the global write-failed flag.
            EXPECT_TRUE(gWriteFailed);
        } else {
            EXPECT_TRUE(downloadView().errors().empty());
        }
    }
}

TEST(WriteItemWithProgress, QuotedEmptyValueAndHiddenAccessCode) {
    Instrument ins(1);
    // An empty value is sent as a pair of quotes, while a non-empty one goes out as it is.
    WriteItemQuoted("v19,00", "", "Admin: Tag");
    WriteItemQuoted("v19,03", "X1", "Admin: Order Code");
    EXPECT_EQ(ins.written(), (std::vector<ItemValue>{{"v19,00", "\"\""}, {"v19,03", "X1"}}));
    // The report is cleared so that the log checked below holds only the password write.
    ClearReport();
    // The instrument gets the real digits, but the status and the log show four asterisks in their
    // place.
    WriteItemWithProgress("v03,02", "0042", "SysParam: Operator Password");
    EXPECT_EQ(ins.link.sim.item("v03,02"), "0042");
    EXPECT_EQ(downloadView().status(), Lines{"Writing SysParam: Operator Password = ****"});
    EXPECT_EQ(logLines(), Lines{"Writing SysParam: Operator Password = ****      at: v03,02"});
}

TEST(WriteItemWithProgress, AnEmptyTextIsSentAsAnEmptyTextNotAsARead) {
    // A bare item code would ask the instrument for its value: three tries, an
    // error line, and the old text kept on the instrument.
    Instrument ins(1);
    ins.link.sim.setItem("h01,06", "TOTAL");
    // Empty texts go out as a pair of quotes. "v08,000" is a selector, so it becomes "v08,00" with
    // the value "0", as "v12,001" does in the selector test.
    WriteItemWithProgress("h01,06", "", "Indicators: descriptor for total");
    WriteItemWithProgress("m1010", "", "Print Header 1");
    WriteItemWithProgress("v08,000", "", "Comp1: Channel select");
    EXPECT_EQ(ins.sent(),
              (std::vector<ItemValue>{{"h01,06", "\"\""}, {"m1010", "\"\""}, {"v08,00", "0"}}));
    EXPECT_EQ(downloadView().errors(), Lines{});
}

TEST(WriteItemWithProgress, NoLogLinesWhileTheReportWindowIsClosed) {
    Instrument ins(1);
    // With the report window closed, no log lines are written, yet the write error and the read
    // error are still listed in their views, one each.
    gReportShown = false;
    ins.link.sim.setReadOnly("v07,03");
    WriteItemWithProgress("v07,03", "4", "Display damping");
    std::string f;
    ReadItemWithProgress(f, "v99,00", "Nothing", 2);
    EXPECT_TRUE(logLines().empty());
    EXPECT_EQ(downloadView().errors().size(), 1u);
    EXPECT_EQ(uploadView().errors().size(), 1u);
}

TEST(ReportInto, AnItemSentForTheOtherDirectionReportsIntoTheRunningTransfer) {
    Instrument ins(2);
    ins.link.sim.setReadOnly("v10,17");
    {
        // While this object lives, the write reports its status and error into the upload view and
        // sets the read-failed flag; neither progress bar moves.
        xfer::ReportInto into(uploadView());
        WriteItemWithProgress("v10,17", "3", "Fluid: Number to edit");
    }
    EXPECT_EQ(uploadView().status(), Lines{"Writing Fluid: Number to edit = 3"});
    EXPECT_EQ(uploadView().errors(), Lines{"Fluid: Number to edit  <3> - Read only item"});
    EXPECT_TRUE(gReadFailed);
    EXPECT_TRUE(downloadView().status().empty() && downloadView().errors().empty());
    EXPECT_EQ(downloadView().bar(), 0);
    EXPECT_EQ(uploadView().bar(), 0);
    // Afterwards writes report into the download again.
    WriteItemWithProgress("v10,17", "3", "Fluid: Number to edit");
    EXPECT_EQ(downloadView().errors().size(), 1u);
}

// ---- progress ------------------------------------------------------------------

struct UploadStepCase {
    // The meter type and the number of linear points decide the adjustment added to each upload
    // step.
    const char* name;
    const char* meterType;  // 6 uses a table, 1 does not
    int16_t points;
    double bar;
    float total;
    float expectTotal;
    double expectBar;
};

TEST(Progress, SetupUploadStepsWithItsAdjustment) {
    // Each read adds the step (2.5) plus an adjustment to the total: +0.1 without a table, -0.16
    // with a table of 16 points, and nothing with a table of 40 points. The bar follows the total
    // up to 100: 98.9 + 2.5 gives a total of 101.4 and a bar of 100. From a bar and total of 99,
    // no step is taken at all.
    const UploadStepCase cases[] = {
        {"no table: +0.1", "1", 40, 0, 0, 2.5f + 0.1f, 2.5f + 0.1f},
        {"table, 16 points: -0.16", "6", 16, 0, 0, 2.5f - 0.16f, 2.5f - 0.16f},
        {"table, 40 points: no adjustment", "6", 40, 10, 10, 12.5f, 12.5f},
        {"past 100: bar 100, total kept", "6", 40, 98.9, 98.9f, 98.9f + 2.5f, 100},
        {"at 99: no step", "6", 40, 99, 99, 99, 99},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Instrument ins(1);
        gSetup.gFlowmeterType = c.meterType;
        gNumLinearPoints = c.points;
        gUploadProgressStep = 2.5f;
        uploadView().setBar(c.bar);
        uploadView().setTotal(c.total);
        std::string f;
        ReadItemWithProgress(f, "v07,03", "Display damping", 2);
        EXPECT_FLOAT_EQ(uploadView().total(), c.expectTotal);
        EXPECT_NEAR(uploadView().bar(), c.expectBar, 1e-5);
        // The percent text is the whole part of the bar followed by "%".
        EXPECT_EQ(uploadView().percentText(), fnStr(long(c.expectBar)) + "%");
    }
}

TEST(Progress, SetupDownloadStepsBelowHundred) {
    Instrument ins(1);
    // Download steps get no adjustment: three writes of 0.7 make 2.1, shown as "2%". From 99.9,
    // the next write makes the total 100.6 and the bar 100, and any write after that leaves the
    // total unchanged.
    gDownloadProgressStep = 0.7f;
    downloadView().start();
    for (int i = 0; i < 3; ++i) WriteItemWithProgress("v07,03", "1", "Display damping");
    EXPECT_FLOAT_EQ(downloadView().total(), 0.7f + 0.7f + 0.7f);
    EXPECT_EQ(downloadView().percentText(), "2%");
    downloadView().setBar(99.9);
    downloadView().setTotal(99.9f);
    WriteItemWithProgress("v07,03", "1", "Display damping");
    EXPECT_EQ(downloadView().bar(), 100);
    EXPECT_FLOAT_EQ(downloadView().total(), 99.9f + 0.7f);
    WriteItemWithProgress("v07,03", "1", "Display damping");
    EXPECT_FLOAT_EQ(downloadView().total(), 99.9f + 0.7f);
    EXPECT_EQ(downloadView().percentText(), "100%");
}

TEST(Progress, MessagePaces) {
    struct Case {
        int16_t count;
        int upload, download;
    } cases[] = {{1800, 19, 19}, {0, 20, 1}, {50, 2, 2}, {150, 2, 2}, {250, 4, 4}, {99, 2, 2}, {1, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(xfer::messageUploadPace(c.count), c.upload);
        EXPECT_EQ(xfer::messageDownloadPace(c.count), c.download);
    }
}

TEST(Progress, MessageUploadMovesOnePercentEveryPace) {
    Instrument ins(1);
    // In message upload mode the bar moves by one only when the message index is a multiple of the
    // pace: with 1800 messages the pace is 19, so indices 19 and 38 move it and 18 and 20 do not,
    // giving 2. The step total stays 0.
    gMsgUploadMode = true;
    gMsgCount = 1800;
    std::string f;
    for (int16_t i : {18, 19, 20, 38}) {
        gMsgUploadIndex = i;
        ReadItemWithProgress(f, "M0001", "Message", 1);
    }
    EXPECT_EQ(uploadView().bar(), 2);
    EXPECT_EQ(uploadView().total(), 0);
    uploadView().setBar(100);
    // Index 57 is a multiple of 19, yet the bar does not go past 100.
    gMsgUploadIndex = 57;
    ReadItemWithProgress(f, "M0001", "Message", 1);
    EXPECT_EQ(uploadView().bar(), 100);
    // The mode is a global, so it is switched off again at the end.
    gMsgUploadMode = false;
}

// ---- flow calculations ------------------------------------------------------------

struct StopCase {
    const char* name;
    std::function<void(sim::InstrumentSim&)> instrument;
    bool result;
    Lines status;
    std::vector<ItemValue> written;
};

// The stop first checks the state item "v03,11". "1" means the calculations are already off, and a
// missing item means no answer: both return false with nothing written. Otherwise "1" is written,
// and a refusal returns false with its own status line. Every case leaves the download device id
// at "d01".
TEST(FlowCalculations, StopFollowsTheInstrumentsAnswer) {
    const StopCase cases[] = {
        {"running", [](sim::InstrumentSim&) {}, true,
         {"Setting flow calculations off", "Flow calculations stopped"}, {{"v03,11", "1"}}},
        {"already off", [](sim::InstrumentSim& s) { s.setItem("v03,11", "1"); }, false,
         {"Checking unit flow calculations"}, {}},
        {"no answer", [](sim::InstrumentSim& s) { s.removeItem("v03,11"); }, false,
         {"Checking unit flow calculations"}, {}},
        {"refused", [](sim::InstrumentSim& s) { s.setReadOnly("v03,11"); }, false,
         {"Setting flow calculations off", "Unable to stop flow calculations"}, {{"v03,11", "1"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Instrument ins(2);
        c.instrument(ins.link.sim);
        EXPECT_EQ(StopFlowCalculations(downloadView()), c.result);
        EXPECT_EQ(downloadView().status(), c.status);
        EXPECT_EQ(ins.written(), c.written);
        EXPECT_EQ(gDownloadDeviceId, "d01");
    }
}

TEST(FlowCalculations, RestartAndTheCancelledDownloadsReport) {
    {
        Instrument ins(2);
        gDownloadDeviceId = "d01";
        // A restart writes "0" to the state item; when that item is read only, the restart returns
        // false.
        EXPECT_TRUE(RestartFlowCalculations(downloadView()));
        EXPECT_EQ(downloadView().status(), Lines{"Flow calculations restarted"});
        EXPECT_EQ(ins.link.sim.item("v03,11"), "0");
        ins.link.sim.setReadOnly("v03,11");
        EXPECT_FALSE(RestartFlowCalculations(downloadView()));
        EXPECT_EQ(downloadView().status(), Lines{"Unable to restart flow calculations"});
    }
    {
        // The user stopped while the calculations were off: they are switched on again.
        Instrument ins(2);
        ins.link.sim.setItem("v03,11", "1");
        gDownloadDeviceId = "d01";
        // With the calculations stopped and the user's stop set, the failure handler writes "0"
        // first and then reports the cancel. The stop and abort flags stay set.
        gFlowCalcsStopped = -1;
        gCommAbort = gUserStop = -1;
        OnTransferFailure();
        EXPECT_EQ(ins.written(), (std::vector<ItemValue>{{"v03,11", "0"}}));
        EXPECT_TRUE(gFlowCalcsStopped);
        EXPECT_TRUE(gCommAbort);
        EXPECT_EQ(downloadView().status(), (Lines{"Flow calculations restarted", "User cancelled communications"}));
    }
    {
        // The link had given up and the instrument answers again: the restart
        // gets its own attempts all the same, after a resynchronisation.
        Instrument ins(2);
        ins.link.sim.setItem("v03,11", "1");
        gDownloadDeviceId = "d01";
        gFlowCalcsStopped = -1;
        gCommAbort = gCommLost = -1;
        // With the link lost and the port reset count at 3, the resynchronisation bytes are sent
        // before the restart write, and the status ends with the device not responding.
        gPortResetCount = 3;
        OnTransferFailure();
        EXPECT_EQ(ins.written(), (std::vector<ItemValue>{{"v03,11", "0"}}));
        EXPECT_EQ(ins.link.sim.received().rfind("\x1b\x1b\x1b\x1b\r\r", 0), 0u);
        EXPECT_TRUE(gCommAbort);
        EXPECT_TRUE(gCommLost);
        EXPECT_EQ(downloadView().status(), (Lines{"Flow calculations restarted", "Device d01 not responding"}));
    }
    {
        Instrument ins(2);
        // Nothing was stopped here, so only the not-responding line, with this device id, is
        // shown.
        gDownloadDeviceId = "d07";
        gCommAbort = -1;
        OnTransferFailure();
        EXPECT_EQ(downloadView().status(), Lines{"Device d07 not responding"});
    }
}

// ---- the live view's error log --------------------------------------------------------

TEST(LiveErrorLog, ReadsThroughTheEngineAndReportsItsFailure) {
    Instrument ins(1);
    // The live pages write into these in-memory lists until the pointer is set back to nullptr at
    // the end.
    MemoryViewLists lists;
    setViewLists(&lists);
    FillStatusTexts();
    ins.link.sim.setItem("v20,06", "0");
    // The error log is read from "v20,06" through the engine, under the label "Error Log".
    ReadErrorLog(fnDeviceId());
    EXPECT_EQ(ins.read(), Lines{"v20,06"});
    EXPECT_EQ(uploadView().status(), Lines{"Reading Error Log"});
    EXPECT_TRUE(uploadView().errors().empty());
    ins.link.sim.removeItem("v20,06");
    ReadErrorLog(fnDeviceId());
    // When the item is missing, the result is 0, the error goes to the upload view, and the live
    // error list stays empty.
    EXPECT_EQ(gReadResult, 0);
    EXPECT_EQ(uploadView().errors(), Lines{"Error reading Error Log"});
    EXPECT_TRUE(lists.errors.empty());
    setViewLists(nullptr);
}

} // namespace
