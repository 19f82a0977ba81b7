// The communication trace: report window sink, view log file, secrets kept out.
#include <gtest/gtest.h>

#include <QFile>
#include <sys/stat.h>

#include "link/link.h"
#include "document/showrpt.h"
#include "platform/settings.h"
#include "support/fake_ui.h"
#include "support/sim_link.h"
#include "support/skip_clock.h"

namespace {

// Returns "<missing>" when the file cannot be opened, so an absent file is told apart from an
// empty one.
std::string readFile(const std::string& path) {
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly)) return "<missing>";
    return f.readAll().toStdString();
}

TEST(Trace, ExchangesWriteTheirLinesToBothSinks) {
    FakeUi ui;
    SimLink link(Wire::Serial);
    SkipClock clock(link.sim);
    ASSERT_TRUE(link.connect());
    // With the report marked as shown, the report window is a trace sink next to the view log.
    gReportShown = true;
    ClearReport();
    ASSERT_EQ(fnOpenViewLog(), 1);
    fnResetCommState();
    gReplyTimeout = 300;
    std::string value;
    ASSERT_TRUE(fnReadItem("d01", "v00,12", value));
    ASSERT_TRUE(fnModifyItem("d01", "v03,08", "1"));
    ASSERT_TRUE(fnReadItem("d01", "v03,02", value));  // access codes never in the clear
    ASSERT_TRUE(fnModifyItem("d01", "v03,03", "9876"));
    // The simulator's no-reply fault makes the next read fail.
    link.sim.changeFaults([](sim::Faults& f) { f.noReply = 3; });
    ASSERT_FALSE(fnReadItem("d01", "v00,12", value));  // a failed exchange writes nothing
    fnCloseViewLog();

    const std::vector<std::string> expected = {
        "recvd   <v00,12> : = 101530",
        "sent   <v03,08> = 1\tRcvd: OK",
        "recvd   <v03,02> : = ****",
        "sent   <v03,03> = ****\tRcvd: OK",
    };
    EXPECT_EQ(reportLines(), expected);
    std::string file;
    // In the file each trace line ends with CR LF.
    for (const auto& l : expected) file += l + "\r\n";
    const std::string path = fnViewLogPath();
    EXPECT_EQ(path, link.dataFolder() + "/Rqv_View.Log");
    EXPECT_EQ(readFile(path), file);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The log is readable and writable by its owner only.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// With neither the report nor the view log open, a trace line goes nowhere and no log file
// appears.
TEST(Trace, NoSinkNoLine) {
    SimLink link(Wire::Serial);
    fnCommTrace("nothing to see");
    EXPECT_EQ(readFile(fnViewLogPath()), "<missing>");
}

TEST(Trace, ALogThatCannotBeOpenedStaysOffWithOneNotice) {
    SimLink link(Wire::Serial);
    std::vector<std::string> status;
    QObject heard;
    QObject::connect(&comm::linkStatus(), &comm::LinkStatus::statusTextChanged, &heard, [&](const std::string& t) { status.push_back(t); });
    plat::setUserDataFolder("/dev/null/flowsetup");  // not a folder
    // Opening fails with 0 and leaves the log handle at 0.
    EXPECT_EQ(fnOpenViewLog(), 0);
    EXPECT_EQ(gViewLogFile, 0);
    fnCommTrace("a line");
    // Tracing with the log off gives exactly one status notice, naming the log file.
    ASSERT_EQ(status.size(), 1u);
    EXPECT_NE(status[0].find("Rqv_View.Log"), std::string::npos);
}

} // namespace
