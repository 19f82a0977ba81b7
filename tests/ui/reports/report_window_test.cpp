// The report window offscreen: the document and its file, the header block,
// the modem question and call, the message log and the trace.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <QDate>
#include <QFile>
#include <QPointer>
#include <QPrinter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include "link/link.h"
#include "link/modem.h"
#include "main/frmMain.h"
#include "platform/reset.h"
#include "reports/frmShowRpt.h"
#include "reports/report_header.h"
#include "document/showrpt.h"
#include "reports/script_fixture.h"
#include "setup/program_state.h"
#include "support/fake_ui.h"
#include "support/modem_emulator.h"
#include "support/sim_link.h"
#include "support/skip_clock.h"

namespace {

// Returns a marker text instead of an empty string when the file cannot be opened, so a missing
// file fails the comparison with a readable value.
std::string readFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return "<missing>";
    return f.readAll().toStdString();
}

// Shared by every test here: SetUp resets it, and ModemMatrix resets it again for each case so
// each case counts only its own build.
int builds = 0;
// Marks the report complete and adds exactly one line, so a built report is the header plus one
// line (the seven versus eight lines checked in ModemMatrix).
void countingBuilder() {
    gReportComplete = true;
    ++builds;
    AppendReportLine("built");
}
// Adds a line while complete, then clears the flag, so the window sees a build that returned
// incomplete; this drives the closing message and the print question in
// ClosingMessageOfAnIncompleteBuild.
void failingBuilder() {
    gReportComplete = true;
    AppendReportLine("half");
    gReportComplete = false;
}

// A report window of a kind, shown, with its one Activate run.
std::unique_ptr<frmShowRpt> openReport(int kind) {
    // The kind is a global set before the window is constructed, so the window starts with the
    // kind asked for.
    gReportKind = kind;
    auto w = std::make_unique<frmShowRpt>();
    w->show();
    // Delivers the events queued by show(); the tests read reportLines() right after this call,
    // expecting the header and build already done.
    QApplication::processEvents();
    return w;
}

bool startsWith(const std::string& s, const std::string& p) { return s.rfind(p, 0) == 0; }

class ReportWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // State is reset before the builders are installed, so the reset cannot remove them; setup
        // reports count their builds and maintenance reports fail theirs.
        plat::resetAllState();
        builds = 0;
        rpt::setReportBuilder(kReportSetup, countingBuilder);
        rpt::setReportBuilder(kReportMaintenance, failingBuilder);
    }
    void TearDown() override {
        // The builders are removed before the reset so no later test runs these functions through
        // the registry.
        rpt::setReportBuilder(kReportSetup, nullptr);
        rpt::setReportBuilder(kReportMaintenance, nullptr);
        plat::resetAllState();
    }
    // Records every message box in `boxes` and answers questions from `answers`; a fresh one
    // exists for each test.
    FakeUi ui;
};

TEST_F(ReportWindow, SaveAsWritesTheLinesWithCrLfAndOneMore) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/report.TXT";
    auto w = openReport(kReportScript);
    // Drops what the opening build wrote, so the document holds only the three lines added next.
    ClearReport();
    for (const char* line : {"A", "", "B"}) AppendReportLine(line);
    // Lets the appended lines reach the text widget before its contents are read.
    QApplication::processEvents();
    EXPECT_EQ(w->fpmReport->toPlainText().toStdString(), "A\n\nB");
    QFileDialog* asked = nullptr;
    // Replaces the file dialog: the comma expression records the dialog for the checks below, then
    // hands back the chosen path.
    w->askSaveAsName = [&](QFileDialog* d) { return asked = d, path; };
    ui.boxes.clear();
    w->cmdSaveAs_Click();
    // Each of "A", "" and "B" ends in CR LF, and one more CR LF follows the last line.
    EXPECT_EQ(readFile(path), "A\r\n\r\nB\r\n\r\n");
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->windowTitle(), "Save report to text file");
    EXPECT_EQ(asked->defaultSuffix(), "TXT");
    // The dialog shows a filter with its blanks simplified.
    EXPECT_EQ(asked->nameFilters(), QStringList{"Text Files (*.TXT)"});
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "The report has been saved to file : " + path.toStdString());

    // Windows-1252 in the document, UTF-8 in the file.
    ClearReport();
    AppendReportLine("25 \xB0" "C");
    w->cmdSaveAs_Click();
    // The single byte 0xB0 in the document becomes the two bytes 0xC2 0xB0 in the file.
    EXPECT_EQ(readFile(path), "25 \xC2\xB0" "C\r\n\r\n");

    // A folder that is not there: the old file stays, the person is told.
    w->askSaveAsName = [&](QFileDialog*) { return dir.path() + "/none/report.TXT"; };
    ui.boxes.clear();
    w->cmdSaveAs_Click();
    ASSERT_EQ(ui.boxes.size(), 1u);
    // Only the start of the message is fixed: the full path, then a blank line; whatever follows
    // is not checked.
    EXPECT_TRUE(startsWith(ui.boxes[0].text, "Error writing report to file : " + dir.path().toStdString() + "/none/report.TXT\r\n\r\n"));
    // A failed save leaves the window usable.
    EXPECT_TRUE(w->isEnabled());

    // Cancelled: nothing happens.
    w->askSaveAsName = [](QFileDialog*) { return QString(); };
    ui.boxes.clear();
    w->cmdSaveAs_Click();
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(ReportWindow, HeaderPerKind) {
    gModelNumber = 2;
    gModelName = "FlowComputer - 2";
    gOemCompanyName = "Acme";
    gOemPartVer = "5.09";
    // A negative value selects the "Template :" line with the description; zero, below, selects
    // the "File :" line with the template path.
    gBuiltInTemplate = -1;
    gTemplateDescription = "Default";
    // Adds the "Modified but not saved" line after the template line; the clock setting "0" gives
    // the 24-hour time.
    SetSetupChanged();
    const QDateTime when(QDate(2026, 3, 5), QTime(14, 7, 9));
    gSetup.gClockType = "0";
    const std::vector<std::string> report = {"Setup disk information",
                                             "----------------------",
                                             "Acme, FlowComputer - 2",
                                             "Setup software version 5.09",
                                             "Template : Default",
                                             "         : * Modified but not saved to disk",
                                             "Thursday, March 5, 2026",
                                             "14:07:09"};
    EXPECT_EQ(reportHeaderLines(kReportSetup, when), report);
    EXPECT_EQ(reportHeaderLines(kReportMaintenance, when), report);
    std::vector<std::string> script = report;
    // The script header is the same block without the line at index 5 (the modified note), each
    // line prefixed with "// ".
    script.erase(script.begin() + 5);
    for (auto& l : script) l = "// " + l;
    EXPECT_EQ(reportHeaderLines(kReportScript, when), script);

    // A file, model 4 and 1, the 12-hour setting.
    gBuiltInTemplate = 0;
    gTemplateFile = "/tmp/x.9K1";
    gModelNumber = 4;
    // Without the changed flag the modified line goes, leaving seven lines, so the time is at
    // index 6.
    ClearSetupChanged();
    auto lines = reportHeaderLines(kReportSetup, when);
    EXPECT_EQ(lines[2], "Tavrick + Molvey, QUORDEX RQV 9K1");
    EXPECT_EQ(lines[4], "File     : /tmp/x.9K1");
    EXPECT_EQ(lines.size(), 7u);
    gModelNumber = 1;
    // With the 12-hour setting the time still shows minutes and seconds and carries no UTC suffix.
    gSetup.gClockType = "1";
    lines = reportHeaderLines(kReportSetup, when);
    EXPECT_EQ(lines[2], "Flow Computer");
    EXPECT_NE(lines[6].find("07:09"), std::string::npos);
    EXPECT_EQ(lines[6].find("UTC"), std::string::npos);

    // The window writes it, builds, and says so; the script never says "Modified".
    SetSetupChanged();
    gModelNumber = 1;
    auto w = openReport(kReportScript);
    ASSERT_GE(reportLines().size(), 8u);
    // Even with the setup marked changed, the script's first seven lines are the commented header,
    // and no line mentions the modification.
    for (size_t i = 0; i < 7; ++i) EXPECT_TRUE(startsWith(reportLines()[i], "// ")) << reportLines()[i];
    for (const auto& l : reportLines()) EXPECT_EQ(l.find("Modified"), std::string::npos);
    EXPECT_FALSE(gReportBuildPending);
    EXPECT_EQ(w->windowTitle().toStdString(), "Test script for " + gModelName + " setup");
    ASSERT_FALSE(ui.boxes.empty());
    EXPECT_EQ(ui.boxes.back().text,
              "The report has been generated.\r\n\r\nPlease click on 'Print' to send the report to a printer.\r\n"
              "Click 'Save As' to save it to a text file.");
}

TEST_F(ReportWindow, ClosingMessageOfAnIncompleteBuild) {
    auto w = openReport(kReportMaintenance);
    // The line written before the builder cleared its flag stays in the report.
    EXPECT_EQ(reportLines().back(), "half");
    ASSERT_FALSE(ui.boxes.empty());
    EXPECT_EQ(ui.boxes.back().text, "The report could not be generated.");
    // Printing an incomplete report asks first; No prints nothing.
    ui.boxes.clear();
    // The only answer queued is No to the print question, so exactly one box appears and nothing
    // is printed.
    ui.answers = {vbNo};
    w->cmdPrint_Click();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Report was not generated completely. \r\n\r\nDo you still wish to print it ?");
}

// The modem question and call, against the emulated modem.
TEST_F(ReportWindow, ModemMatrix) {
    struct Case {
        const char* name;
        int answer;
        ModemEmulator::Outcome outcome;
        // `dialled` expects a dial string at the modem; `built` expects the builder to run once.
        bool dialled, built;
    } cases[] = {
        {"Yes", vbYes, ModemEmulator::Outcome::Connect, true, true},
        {"No", vbNo, ModemEmulator::Outcome::Connect, false, true},
        {"Cancel", vbCancel, ModemEmulator::Outcome::Connect, false, false},
        {"failed call", vbYes, ModemEmulator::Outcome::Busy, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh rig and a reinstalled builder per case keep one case's dial record or count out
        // of the next.
        ModemRig rig;
        rig.setAddress("5551234");
        rig.modem.setDialOutcome(c.outcome, 3000);
        rpt::setReportBuilder(kReportSetup, countingBuilder);
        builds = 0;
        ui.boxes.clear();
        ui.answers = {c.answer};
        auto w = openReport(kReportSetup);
        ASSERT_FALSE(ui.boxes.empty());
        EXPECT_EQ(ui.boxes[0].text, "Call instrument to obtain Version & Audit information?");
        EXPECT_EQ(ui.boxes[0].title, "Modem");
        // The low three bits of the style hold the button set.
        EXPECT_EQ(ui.boxes[0].style & 7, vbYesNoCancel);
        EXPECT_EQ(!rig.modem.dialled().empty(), c.dialled);
        EXPECT_EQ(builds, c.built ? 1 : 0);
        // Without a build: the header alone, no closing message, buttons back;
        // a failed call says so.
        const bool failedCall = c.dialled && !c.built;
        // Two boxes when a second message follows the question: a closing message after a build
        // (Yes, and No, which builds without calling) or the failure of a call; Cancel leaves the
        // question alone.
        EXPECT_EQ(ui.boxes.size(), c.built || failedCall ? 2u : 1u);
        if (failedCall && ui.boxes.size() == 2u) {
            EXPECT_EQ(ui.boxes[1].text.rfind("The call to the instrument failed", 0), 0u) << ui.boxes[1].text;
            EXPECT_EQ(ui.boxes[1].title, "Modem");
        }
        // Seven header lines, plus the builder's one line when it ran.
        EXPECT_EQ(reportLines().size(), c.built ? 8u : 7u);
        // A report that was not built stays pending.
        EXPECT_EQ(gReportBuildPending, !c.built);
        EXPECT_EQ(w->cmdClose->text(), "&Close");
        // Whatever the outcome, the window ends with its normal Close caption and Print enabled.
        EXPECT_TRUE(w->cmdPrint->isEnabled());
        // The window goes before the rig of this case does.
        w.reset();
    }
}

TEST_F(ReportWindow, MaintenanceAsksItsOwnQuestionAndTheScriptNone) {
    ModemRig rig;
    rig.setAddress("5551234");
    ui.answers = {vbNo};
    auto w = openReport(kReportMaintenance);
    ASSERT_FALSE(ui.boxes.empty());
    // A maintenance report asks about maintenance information, not about version and audit
    // information.
    EXPECT_EQ(ui.boxes[0].text, "Call instrument to obtain maintenance information?");
    w.reset();
    ui.boxes.clear();
    w = openReport(kReportScript);
    ASSERT_FALSE(ui.boxes.empty());
    EXPECT_EQ(ui.boxes[0].text.rfind("The report has been generated.", 0), 0u);
    // A script report asks nothing and never dials, though a modem address is set.
    EXPECT_TRUE(rig.modem.dialled().empty());
}

TEST_F(ReportWindow, CloseDuringACallWaitsThenHangsUpAndCloses) {
    ModemRig rig;
    rig.setAddress("5551234");
    // The dial takes 20000 ms, so the callback at 2000 ms runs while the call is in progress,
    // inside the processEvents below.
    rig.modem.setDialOutcome(ModemEmulator::Outcome::Connect, 20000);
    ui.answers = {vbYes};
    gReportKind = kReportSetup;
    // Held by a QPointer, which becomes null if the window is destroyed, so the checks below and
    // the final delete cope with a window that has gone.
    QPointer<frmShowRpt> w = new frmShowRpt();
    QString during, captionAfterClick;
    bool visibleAfterClick = false;
    rig.clock.after(2000, [&] {
        during = w->cmdClose->text();
        EXPECT_FALSE(w->cmdPrint->isEnabled());
        // A Close click during the call only asks for the call to stop: the caption turns to
        // "Wait" and the window stays.
        w->cmdClose_Click();
        captionAfterClick = w->cmdClose->text();
        visibleAfterClick = w && w->isVisible();
    });
    w->show();
    QApplication::processEvents();
    EXPECT_EQ(during, "Modem stop");
    EXPECT_EQ(captionAfterClick, "Wait");
    EXPECT_TRUE(visibleAfterClick);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    // The call was stopped: no connection, no build.
    EXPECT_EQ(gModemConnState, kModemNotConnected);
    EXPECT_EQ(builds, 0);
    // The second Close closes.
    w->cmdClose_Click();
    QApplication::processEvents();
    EXPECT_TRUE(!w || !w->isVisible());
    // Deleting through a null pointer does nothing, so this is correct whether or not the window
    // already went.
    delete w.data();
}

TEST_F(ReportWindow, CloseBoxDoesWhatCloseDoes) {
    auto w = openReport(kReportScript);
    // Pretends a call is in progress, so the window's close box takes the same path as a Close
    // click during a call.
    gModemTaskPhase = kModemPhaseCalling;
    w->close();
    QApplication::processEvents();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->cmdClose->text(), "Wait");
    // The close box requested the abort, shown by the abort flag set to -1.
    EXPECT_EQ(gModemAbort, -1);
    // Once idle, closing goes through and the window stops being the current one.
    gModemTaskPhase = kModemPhaseIdle;
    w->close();
    QApplication::processEvents();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(frmShowRpt::current(), nullptr);
}

TEST_F(ReportWindow, ShowReportLeavesAnOpenReportAlone) {
    auto w = openReport(kReportScript);
    const auto before = reportLines();
    const QString caption = w->windowTitle();
    // An open report window is not replaced by the message log: kind, lines and caption stay as
    // they were.
    ShowReport();
    EXPECT_FALSE(gReportShown);
    EXPECT_EQ(gReportKind, kReportScript);
    EXPECT_EQ(reportLines(), before);
    EXPECT_EQ(w->windowTitle(), caption);
    EXPECT_EQ(frmShowRpt::current(), w.get());
}

TEST_F(ReportWindow, MessageLogOpensOnceAndCloses) {
    ShowReport();
    QApplication::processEvents();
    ASSERT_TRUE(gReportShown);
    frmShowRpt* log = frmShowRpt::current();
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->windowTitle(), "Message Log");
    EXPECT_EQ(gReportKind, kReportLog);
    EXPECT_FALSE(gReportBuildPending);
    EXPECT_TRUE(gReportComplete);
    AppendReportLine("one");
    // A second request while the log is shown keeps the same window and lines.
    ShowReport();  // shown already: nothing changes
    EXPECT_EQ(frmShowRpt::current(), log);
    EXPECT_EQ(reportLines(), std::vector<std::string>{"one"});
    // The appended line shows in the widget only after events are processed.
    QApplication::processEvents();
    EXPECT_EQ(log->fpmReport->toPlainText(), "one");
    CloseReport();
    EXPECT_FALSE(gReportShown);
    EXPECT_EQ(frmShowRpt::current(), nullptr);
}

TEST_F(ReportWindow, MinimumSizeSnapsBack) {
    auto w = openReport(kReportScript);
    const QSize min = w->minimumLoadedSize();
    // Shrinking below the minimum size snaps back to at least the minimum; a larger size is kept
    // exactly.
    w->resize(min.width() / 2, min.height() / 3);
    QApplication::processEvents();
    EXPECT_GE(w->width(), min.width());
    EXPECT_GE(w->height(), min.height());
    w->resize(min.width() + 50, min.height() + 40);
    QApplication::processEvents();
    EXPECT_EQ(w->size(), QSize(min.width() + 50, min.height() + 40));
    // The button bar stays at the bottom, the text above it.
    EXPECT_LE(w->fpmReport->geometry().bottom(), w->pnlButtonBar->geometry().top());

    // Dragged partly off the screen: back on it.
    const QRect screen = w->screen()->geometry();
    // In both directions the frame is moved back inside the screen.
    w->move(screen.right() - 40, screen.bottom() - 30);
    QApplication::processEvents();
    EXPECT_LE(w->frameGeometry().right(), screen.right());
    EXPECT_LE(w->frameGeometry().bottom(), screen.bottom());
    w->move(screen.left() - 100, screen.top() - 100);
    QApplication::processEvents();
    EXPECT_GE(w->frameGeometry().left(), screen.left());
    EXPECT_GE(w->frameGeometry().top(), screen.top());
}

TEST_F(ReportWindow, TraceLinesOnlyWhileTheLogIsShown) {
    SimLink link(Wire::Serial);
    SkipClock clock(link.sim);
    ASSERT_TRUE(link.connect());
    fnResetCommState();
    gReplyTimeout = 300;
    std::string value;
    ClearReport();
    // While the log is not shown a read adds no report line and opens no window.
    ASSERT_TRUE(fnReadItem("d01", "v00,12", value));
    EXPECT_TRUE(reportLines().empty());
    EXPECT_EQ(frmShowRpt::current(), nullptr);  // the trace never opens the window

    ShowReport();
    // With the log shown, the one read adds one trace line holding the item and the value read.
    ASSERT_TRUE(fnReadItem("d01", "v00,12", value));
    ASSERT_EQ(reportLines().size(), 1u);
    EXPECT_EQ(reportLines()[0], "recvd   <v00,12> : = " + value);
    ASSERT_NE(frmShowRpt::current(), nullptr);
    QApplication::processEvents();
    EXPECT_EQ(frmShowRpt::current()->fpmReport->toPlainText().toStdString(), reportLines()[0]);

    CloseReport();
    // After the log closes, reads add nothing more: the count stays at one.
    ASSERT_TRUE(fnReadItem("d01", "v00,12", value));
    EXPECT_EQ(reportLines().size(), 1u);
}

} // namespace

namespace {

// The main window's report commands: the log closes first, then the report
// window runs modally with the kind and builder asked for.
TEST_F(ReportWindow, OpenReportWindowClosesTheLogAndRunsModally) {
    ShowReport();
    QApplication::processEvents();
    frmShowRpt* log = frmShowRpt::current();
    ASSERT_NE(log, nullptr);
    // Guards the log pointer, which may be deleted when the report window replaces it.
    QPointer<frmShowRpt> logGuard(log);
    bool sawModal = false;
    std::vector<std::string> built;
    QTimer poll;
    // Polls every 5 ms while the modal window runs; once the build is done it records modality and
    // the lines, then closes, which lets OpenReportWindow return.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        frmShowRpt* w = frmShowRpt::current();
        if (!w || gReportBuildPending) return;
        sawModal = w->isModal() || QApplication::activeModalWidget() == w;
        built = reportLines();
        w->cmdClose_Click();
    });
    poll.start(5);
    OpenReportWindow(kReportSetup, countingBuilder);
    poll.stop();
    EXPECT_FALSE(gReportShown);
    // The log is either destroyed or hidden by the time the report window has run.
    EXPECT_TRUE(logGuard.isNull() || !logGuard->isVisible());
    EXPECT_TRUE(sawModal);
    EXPECT_EQ(builds, 1);
    ASSERT_FALSE(built.empty());
    EXPECT_EQ(built.back(), "built");
    EXPECT_EQ(gReportKind, kReportSetup);
    // After the modal run no report window is current.
    EXPECT_EQ(frmShowRpt::current(), nullptr);
}

} // namespace

namespace {

// FLOWSETUP_SHOT=<file.png> grabs the test script window of model 3 to look at.
TEST_F(ReportWindow, ScreenshotOnRequest) {
    const char* shot = std::getenv("FLOWSETUP_SHOT");
    // Without the variable there is nothing to grab, so the test is skipped.
    if (!shot) GTEST_SKIP() << "set FLOWSETUP_SHOT to grab the window";
    loadStandardTemplate(3);
    auto w = openReport(kReportScript);
    QApplication::processEvents();
    w->grab().save(QString::fromLocal8Bit(shot));
}

} // namespace
