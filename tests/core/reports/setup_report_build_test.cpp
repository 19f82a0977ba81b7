// The build around the sections: device id, pointer, window, the network link.
#include "link/link.h"
#include "setup/state.h"
#include "setup_report_fixture.h"
#include "support/sim_link.h"
#include "support/skip_clock.h"

namespace {

TEST_F(SetupReportTest, BuildTakesTheDeviceIdAndRestoresPointerAndWindow) {
    loadStandard(4);
    gSetup.gCommDeviceID = "7";
    ReportDeviceId = "d99";
    std::vector<bool> window;
    auto heard = std::make_unique<QObject>();
    QObject::connect(&rpt::reportWindow(), &rpt::ReportWindow::enabledChanged, heard.get(), [&](bool on) {
        window.push_back(on);
        // The pointer shows the hourglass while the window is disabled.
        if (!on) { EXPECT_EQ(ui.busyDepth, 1); }
    });
    gReportComplete = false;
    build();
    heard.reset();
    EXPECT_EQ(ReportDeviceId, "d07");
    EXPECT_EQ(window, (std::vector<bool>{false, true}));
    EXPECT_EQ(ui.busyDepth, 0);
    // No instrument answered the live block of model 4.
    EXPECT_FALSE(gReportComplete);
}

TEST_F(SetupReportTest, WrittenLinesHoldWindowsBytes) {
    loadStandard(3);
    const std::vector<std::string> lines = build();
    EXPECT_TRUE(has(lines, "   H2O Density at 4\xB0" "C        0  / "));
}

// With the network link selected, the connection is closed after the build.
TEST_F(SetupReportTest, NetworkConnectionIsClosedAfterTheBuild) {
    SimLink link{Wire::Tcp, 2};
    ASSERT_TRUE(link.ready);
    SkipClock clock(link.sim);
    loadStandard(2);
    gSetup.gCommDeviceID = "1";
    gModemPCPhoneNum = link.address;
    fnSetConnectType(gModemPCPhoneNum, 0);
    ASSERT_TRUE(fnNetworkSelected());
    ASSERT_TRUE(link.connect());
    ASSERT_EQ(fnNetStateText(), "Connected");
    const std::vector<std::string> lines = build();
    EXPECT_EQ(fnNetStateText(), "Closed");
    EXPECT_TRUE(has(lines, "Audit Trail-CAL          3"));
    EXPECT_TRUE(gReportComplete);
}

} // namespace
