// The maintenance report and the live Version & Audit block against the
// instrument simulator, over the pseudo-terminal and over TCP.
#include <gtest/gtest.h>

#include <stdexcept>

#include "link/link.h"
#include "platform/reset.h"
#include "platform/uiport.h"
#include "reports/maintenance_report.h"
#include "reports/setup_report.h"
#include "document/showrpt.h"
#include "setup/state.h"
#include "support/fake_ui.h"
#include "support/sim_link.h"
#include "support/skip_clock.h"
#include "transfer/transfer_view.h"

namespace {

using Lines = std::vector<std::string>;

// Prefix of every exchange the tests expect from the PC. It goes out once, before the first
// addressed read, so commandBytes starts each expected log with it.
const std::string kResync = "\x1b\x1b\x1b\x1b\r\r";

// What the PC sent: the resynchronisation, then each item read addressed to `id`.
std::string commandBytes(const std::string& id, const Lines& items) {
    // Builds the whole expected log in send order. For example, commandBytes("d01", {"v19,01",
    // "v19,01"}) gives kResync followed by "d01v19,01\r" twice. Repeated items in a list are
    // repeated reads and must be kept, because received() is compared byte for byte.
    std::string bytes = kResync;
    for (const auto& item : items) bytes += id + item + "\r";
    return bytes;
}

// Message the maintenance report shows when the instrument cannot be reached. InstrumentNotReached
// compares it with both the box and the whole report text, so every CR LF in it counts.
const std::string kMaintenanceBox =
    "Could not establish communication with the device id 'd01'\r\n\r\n"
    "The device must be connected before this report can be printed.\r\n"
    "If the device is connected, please check the COM port settings and device id.\r\n";
// The Version & Audit block's own message for the same situation, worded differently and ending
// with the items that cannot be printed.
const std::string kBlockBox =
    "Could not establish communication with the device id 'd01'\r\n\r\n"
    "If the device is connected, please check the device id and COM port settings on the PC as well as on the "
    "device.\r\n\r\n"
    "Version & Audit information cannot be reported at this time.\r\n"
    "The device must be connected for these items to be printed.\r\n";

// Each test runs once per Wire value, serial and TCP, through the instantiation at the end of the
// file. Expectations that differ by wire branch on GetParam().
class LiveReport : public ::testing::TestWithParam<Wire> {
protected:
    // Program state is global, so it is reset after every test to keep one run's port, connection
    // and report settings from reaching the next run.
    void TearDown() override { plat::resetAllState(); }
    // Clears the report first, so the returned lines hold only what BuildMaintenanceReport wrote.
    Lines maintenance() {
        ClearReport();
        BuildMaintenanceReport();
        return reportLines();
    }
    Lines block() {
        ClearReport();
        // The block is written with ReportDeviceId taken from fnDeviceId, the id the link is
        // using, so its reads carry the same address as the maintenance report's.
        ReportDeviceId = fnDeviceId();
        WriteVersionAuditBlock();
        return reportLines();
    }
    // The connection is closed again over TCP; the serial port stays open.
    void expectLinkLeftAsItShould() {
        // Over TCP the report ends by closing the connection, so the state text reads Closed. Over
        // serial the port is expected to remain open.
        if (GetParam() == Wire::Tcp)
            EXPECT_EQ(fnNetStateText(), "Closed");
        else
            EXPECT_TRUE(fnCommPortOpen());
    }
    // Records message boxes in boxes and the nesting of busy state in busyDepth, which the tests
    // read after each report.
    FakeUi ui;
};

TEST_P(LiveReport, MaintenanceReportOfModelOne) {
    // With a last argument of 0 the expected reads are addressed to d00; the tests that pass 1
    // expect d01.
    SimLink link(GetParam(), 1, 0);
    ASSERT_TRUE(link.ready);
    SkipClock clock(link.sim);
    // These two items feed the Software Version line and the three Error & Alarm History lines
    // checked below; removing v20,07 in FailedReadsPrintErr turns that history into *ERR*.
    link.sim.setItem("v19,01", "ZR1 2.10");
    link.sim.setItem("v20,07", "80000005");
    // Collects each enabledChanged value of the report window. heard is the receiver, and
    // destroying it at the reset below disconnects the lambda, so later emissions cannot reach
    // window.
    std::vector<bool> window;
    auto heard = std::make_unique<QObject>();
    QObject::connect(&rpt::reportWindow(), &rpt::ReportWindow::enabledChanged, heard.get(), [&](bool on) { window.push_back(on); });
    const Lines lines = maintenance();
    heard.reset();

    // v19,03, v19,04, v19,05 and v19,01 each go out twice in a row, while v00,11 and the three v20
    // items go out once. The order is checked, not just the set of reads.
    EXPECT_EQ(link.sim.received(),
              commandBytes("d00", {"v00,11", "v19,03", "v19,03", "v19,04", "v19,04", "v19,05", "v19,05", "v19,01",
                                   "v19,01", "v20,00", "v20,01", "v20,07"}));
    EXPECT_EQ(lines, (Lines{"",
                            "MAINTENANCE REPORT",
                            "------------------",
                            "",
                            "System Description",
                            "------------------",
                            "Order Code:               ORD-42",
                            "Serial Number:            SN1234",
                            "Serial Number Sensor:     SS5678",
                            "Software Version:         ZR1 2.10",
                            "",
                            "Calibation Record",
                            "-----------------",
                            "Configuration:            12",
                            "Calibration:              3",
                            "",
                            "Error & Alarm History",
                            "---------------------",
                            "Error - Pulse Out Overflow",
                            "Alarm - Flow Rate Alarm High",
                            "Warning - Totalizer Rollover"}));
    // A finished report shows no message box and sets gReportComplete.
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_TRUE(gReportComplete);
    // The window is disabled once while the report builds and enabled once at the end, in that
    // order.
    EXPECT_EQ(window, (std::vector<bool>{false, true}));
    // Every busy state entered during the report has been left again.
    EXPECT_EQ(ui.busyDepth, 0);
    // The reads reported into the reports' own view, never the upload's.
    EXPECT_EQ(rpt::liveReadView().status(), Lines{"Reading Software Version"});
    EXPECT_TRUE(xfer::uploadView().status().empty());
    expectLinkLeftAsItShould();
}

// With the simulator's status item carrying no bit, nothing follows the history heading and its
// underline, not even *ERR*.
TEST_P(LiveReport, NoStatusBitGivesAnEmptyHistory) {
    SimLink link(GetParam(), 3, 1);
    ASSERT_TRUE(link.ready);
    SkipClock clock(link.sim);
    const Lines lines = maintenance();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "Error & Alarm History");
    EXPECT_EQ(lines.back(), "---------------------");
}

TEST_P(LiveReport, VersionAuditBlockOfModelTwo) {
    SimLink link(GetParam(), 2, 1);
    ASSERT_TRUE(link.ready);
    SkipClock clock(link.sim);
    // The block's header is built from gModelName: "FlowComputer - 2" becomes "FlowComputer - 2
    // System Setup Report ", with the trailing space, over a fixed underline.
    gModelName = "FlowComputer - 2";
    // 24122026 prints as "24 12 2026" through reportDateForm: characters 0-1, 2-3 and 4-7 joined
    // by single spaces.
    link.sim.setItem("v00,11", "24122026");
    link.sim.setItem("v19,01", "2.31");
    const Lines lines = block();
    // v00,11 and two v19,01 reads open the exchange. Because the v-form is answered, the later
    // items are also asked in v-form and gProtocolVariant records 2.
    EXPECT_EQ(link.sim.received(), commandBytes("d01", {"v00,11", "v19,01", "v19,01", "v00,11", "v00,12", "v20,01",
                                                        "v20,00", "v19,01", "v19,02", "v20,08"}));
    EXPECT_EQ(gProtocolVariant, 2);
    EXPECT_EQ(lines, (Lines{"",
                            "FlowComputer - 2 System Setup Report ",
                            "--------------------------",
                            "Date                     24 12 2026",
                            "Time                     10:15",
                            "Audit Trail-CAL          3",
                            "Audit Trail-CFG          12",
                            "Software Version         2.31",
                            "Hardware Version         A",
                            "Next Calibration         01 06 2027"}));
    EXPECT_TRUE(ui.boxes.empty());
    // The block leaves the connection to the setup report's end.
    if (GetParam() == Wire::Tcp) { EXPECT_EQ(fnNetStateText(), "Connected"); }
}

// An instrument that answers only the m-forms: the live block asks them, the
// maintenance report still asks the v-forms, and the missing one prints "*ERR*".
TEST_P(LiveReport, MFormInstrument) {
    SimLink link(GetParam(), 4, 1);
    ASSERT_TRUE(link.ready);
    SkipClock clock(link.sim);
    gModelName = "RQV 9K1";
    link.sim.setItem("v19,01", "4.02");
    // The two v19,01 reads go unanswered, two m19,01 reads follow, and gProtocolVariant becomes 1.
    // v20,01 and v20,00 are still asked in v-form.
    link.sim.setGeneration(1);
    Lines lines = block();
    EXPECT_EQ(gProtocolVariant, 1);
    EXPECT_EQ(link.sim.received(), commandBytes("d01", {"v00,11", "v19,01", "v19,01", "m19,01", "m19,01", "m00,11",
                                                        "m00,12", "v20,01", "v20,00", "m19,01", "m19,02", "m20,08"}));
    // Index 3 skips the blank line, the header and its underline.
    EXPECT_EQ(Lines(lines.begin() + 3, lines.end()), (Lines{"Date                     12 12 24",
                                                             "Time                     10:15",
                                                             "Audit Trail-CAL          3",
                                                             "Audit Trail-CFG          12",
                                                             "Software Version         4.02",
                                                             "Hardware Version         B",
                                                             "Next Calibration         15 07 2027"}));

    // Clears the simulator's log so received() below holds only the maintenance report's bytes.
    link.sim.clearLog();
    lines = maintenance();
    // The maintenance report repeats the v19,01 and m19,01 probe, then asks its fields in v-form.
    // v19,01 goes unanswered in that form here, which is why Software Version prints *ERR*.
    EXPECT_EQ(link.sim.received(),
              commandBytes("d01", {"v00,11", "v19,01", "v19,01", "m19,01", "m19,01", "v19,03", "v19,03", "v19,04",
                                   "v19,04", "v19,05", "v19,05", "v19,01", "v19,01", "v20,00", "v20,01", "v20,07"}));
    ASSERT_GE(lines.size(), 10u);
    EXPECT_EQ(lines[6], "Order Code:               ORD-42");
    EXPECT_EQ(lines[9], "Software Version:         *ERR*");
    // The failed read is listed once among the live-read view's errors, as "Error reading" plus
    // the field's label.
    EXPECT_EQ(rpt::liveReadView().errors(), Lines{"Error reading Software Version"});
    EXPECT_TRUE(xfer::uploadView().errors().empty());
}

// Single reads that fail, identity answers that differ, replies of odd lengths.
TEST_P(LiveReport, FailedReadsPrintErr) {
    SimLink link(GetParam(), 2, 1);
    ASSERT_TRUE(link.ready);
    SkipClock clock(link.sim);
    // The two reads of v19,04 get different answers, so Serial Number prints *ERR* even though
    // each reply alone was valid.
    link.sim.scriptReplies("v19,04", {"SN1", "SN2"});
    // Removed items: v19,05 gives Serial Number Sensor *ERR*, v20,00 gives Configuration *ERR*,
    // and v20,07 is the status read whose failure ends the report with a single *ERR* line.
    link.sim.removeItem("v19,05");
    link.sim.removeItem("v20,00");
    link.sim.removeItem("v20,07");
    Lines lines = maintenance();
    // Nineteen lines: the eighteen up to the history underline, plus that one *ERR* line.
    ASSERT_EQ(lines.size(), 19u);
    EXPECT_EQ(lines[6], "Order Code:               ORD-42");
    EXPECT_EQ(lines[7], "Serial Number:            *ERR*");
    EXPECT_EQ(lines[8], "Serial Number Sensor:     *ERR*");
    EXPECT_EQ(lines[13], "Configuration:            *ERR*");
    EXPECT_EQ(lines[14], "Calibration:              3");
    // A failed status read is said, not shown as an empty history.
    EXPECT_EQ(lines[18], "*ERR*");
    // Only the two serial fields appear in the error list. The failed Configuration and status
    // reads print *ERR* without an entry there.
    EXPECT_EQ(rpt::liveReadView().errors(), (Lines{"Error reading Serial Number", "Error reading Serial Number Sensor"}));
    EXPECT_TRUE(xfer::uploadView().errors().empty());
    EXPECT_TRUE(gReportComplete);
    EXPECT_TRUE(ui.boxes.empty());
    expectLinkLeftAsItShould();

    // The second half runs against the block. v20,00 is still removed from above, so Audit
    // Trail-CFG prints *ERR*, and v19,01 set to 0 prints as 0.
    link.sim.setItem("v19,01", "0");
    // The opening v00,11 read gets the date and the Date read itself gets COMMAND NOT FOUND. The
    // printed *ERR* is cut by reportDateForm into "*E", "RR" and "*".
    link.sim.scriptReplies("v00,11", {"24122026", "COMMAND NOT FOUND"});
    // Without v00,12 the Time is *ERR*, which reportTimeForm turns into "*E:RR".
    link.sim.removeItem("v00,12");
    // An empty hardware version prints nothing after the label rather than *ERR*. The
    // three-character answer 010 prints as "01 0 ".
    link.sim.setItem("v19,02", "");
    link.sim.setItem("v20,08", "010");
    lines = block();
    EXPECT_EQ(Lines(lines.begin() + 3, lines.end()), (Lines{"Date                     *E RR *",
                                                             "Time                     *E:RR",
                                                             "Audit Trail-CAL          3",
                                                             "Audit Trail-CFG          *ERR*",
                                                             "Software Version         0",
                                                             "Hardware Version         ",
                                                             "Next Calibration         01 0 "}));
}

// The link's own version-probe error during a report stays with the report.
TEST_P(LiveReport, VersionProbeErrorStaysWithTheReport) {
    SimLink link(GetParam(), 2, 1);
    ASSERT_TRUE(link.ready);
    SkipClock clock(link.sim);
    // With both version forms gone, the probe fails: gProtocolVariant is 0, and the link's error,
    // worded "Software Version Number", lands in the reports' view. The block still prints all ten
    // lines.
    link.sim.removeItem("v19,01");
    link.sim.removeItem("m19,01");
    const Lines lines = block();
    EXPECT_EQ(gProtocolVariant, 0);
    EXPECT_EQ(rpt::liveReadView().errors(), Lines{"Error reading Software Version Number"});
    EXPECT_TRUE(xfer::uploadView().errors().empty());
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[7], "Software Version         *ERR*");
}

// reportDateForm takes characters 0-1, 2-3 and 4-7 and joins them with spaces, cutting longer
// input and using only what exists of shorter input: "0106202799" gives "01 06 2027", and "" gives
// two spaces. reportTimeForm joins characters 0-1 and 2-3 with a colon, so "101530" loses its
// seconds.
TEST(ReportForms, DateAndTimeAreCutNeverOverRead) {
    const std::pair<const char*, const char*> dates[] = {
        {"01062027", "01 06 2027"}, {"0106202799", "01 06 2027"}, {"010", "01 0 "},
        {"", "  "},                 {"*ERR*", "*E RR *"},         {"1", "1  "},
    };
    // Streaming the input into each expectation names the failing case.
    for (const auto& [in, out] : dates) EXPECT_EQ(rpt::reportDateForm(in), out) << in;
    const std::pair<const char*, const char*> times[] = {
        {"101530", "10:15"}, {"1015", "10:15"}, {"1", "1:"}, {"", ":"}, {"*ERR*", "*E:RR"},
    };
    for (const auto& [in, out] : times) EXPECT_EQ(rpt::reportTimeForm(in), out) << in;
}

// A silent instrument, a wrong device id, a closed line: the message, the
// report text replaced by it, the connection closed.
TEST_P(LiveReport, InstrumentNotReached) {
    // Each pass builds a new SimLink, so every way of not reaching the instrument starts from a
    // working link; SCOPED_TRACE names the pass in failures.
    for (const char* fault : {"silent", "wrong id", "closed"}) {
        SCOPED_TRACE(fault);
        SimLink link(GetParam(), 2, 1);
        ASSERT_TRUE(link.ready);
        SkipClock clock(link.sim);
        gModelName = "FlowComputer - 2";
        const std::string f = fault;
        if (f == "silent") link.sim.changeFaults([](sim::Faults& x) { x.silent = true; });
        if (f == "wrong id") link.sim.setUnit(7);
        if (f == "closed") {
            // The closed line is a closed serial port, or over TCP a stopped simulator.
            if (GetParam() == Wire::Serial) fnCloseCommPort();
            else link.sim.stop();
        }
        ClearReport();
        // A line is written before the report is built. The check below shows that the whole
        // report text, this line included, is replaced by the message.
        AppendReportLine("Setup disk information");
        BuildMaintenanceReport();
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].title, "Cannot print report.");
        // Only the exclamation bit of the style is compared.
        EXPECT_EQ(ui.boxes[0].style & vbExclamation, vbExclamation);
        EXPECT_EQ(ui.boxes[0].text, kMaintenanceBox);
        EXPECT_EQ(reportText(), kMaintenanceBox);  // the header is gone
        EXPECT_FALSE(gReportComplete);
        EXPECT_EQ(ui.busyDepth, 0);
        if (GetParam() == Wire::Tcp) { EXPECT_EQ(fnNetStateText(), "Closed"); }

        // Cleared so that the count below sees only the block's message.
        ui.boxes.clear();
        const Lines lines = block();
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].title, "Cannot find device");
        EXPECT_EQ(ui.boxes[0].text, kBlockBox);
        // The block keeps its header and underline, then prints two "***" lines and a blank line
        // in place of the items.
        EXPECT_EQ(lines, (Lines{"", "FlowComputer - 2 System Setup Report ", "--------------------------",
                                "*** Device not connected.", "*** Unable to report version & Audit information.", ""}));
        EXPECT_FALSE(gReportComplete);
        ui.boxes.clear();
    }
}

// Anything unexpected: the message, the report marked incomplete, the clean-up done.
TEST_P(LiveReport, UnexpectedErrorStillCleansUp) {
    SimLink link(GetParam(), 1, 1);
    ASSERT_TRUE(link.ready);
    SkipClock clock(link.sim);
    std::vector<bool> window;
    auto heard = std::make_unique<QObject>();
    // Throws from inside the report when the Calibation Record heading is added, so the report
    // stops partway through on an exception it does not expect.
    QObject::connect(&rpt::reportWindow(), &rpt::ReportWindow::lineAdded, heard.get(), [](const std::string& l) {
        if (l == "Calibation Record") throw std::runtime_error("out of memory");
    });
    QObject::connect(&rpt::reportWindow(), &rpt::ReportWindow::enabledChanged, heard.get(), [&](bool on) { window.push_back(on); });
    const Lines lines = maintenance();
    heard.reset();
    ASSERT_EQ(ui.boxes.size(), 1u);
    // The message joins a fixed sentence, a blank line and the exception's what() text.
    EXPECT_EQ(ui.boxes[0].text, "Error generating the maintainence report.\r\n\r\nout of memory");
    // Building stops at the line whose signal threw, so that heading is the last line kept.
    EXPECT_EQ(lines.back(), "Calibation Record");
    EXPECT_FALSE(gReportComplete);
    // The window is enabled again and the busy state is left, even though the report stopped on an
    // exception.
    EXPECT_EQ(window, (std::vector<bool>{false, true}));
    EXPECT_EQ(ui.busyDepth, 0);
    expectLinkLeftAsItShould();
}

// The name generator labels each instantiation with its wire's name, so results show which wire
// failed.
INSTANTIATE_TEST_SUITE_P(Wires, LiveReport, ::testing::Values(Wire::Serial, Wire::Tcp),
                         [](const auto& info) { return std::string(wireName(info.param)); });

} // namespace
