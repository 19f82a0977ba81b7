// The serial port: applying template and window settings, port resets, port errors.
#include <gtest/gtest.h>

#include <cstdio>

#include "link/link.h"
#include "document/showrpt.h"
#include "platform/clock.h"
#include "platform/profile.h"
#include "platform/settings.h"
#include "setup/state.h"
#include "support/fake_ui.h"
#include "support/sim_link.h"

namespace {

// Joins the two parts of each template warning: what was wrong, a blank line, then what to do
// about it.
const std::string kCrLf2 = "\r\n\r\n";

// Every test here starts with a ready simulated serial link and with COM3 and COM5 mapped to
// devices. It also installs a communication-window hook whose calls are counted and whose answer
// the test sets.
class SerialTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(link.ready);
        // The comma operator counts each time the communication window is shown, then returns
        // pcAccepts as the person's answer. The answers object is the context of that hook.
        comm::linkStatus().setPcCommWindow(&answers, [this] { return ++pcWindow, pcAccepts; });
        // COM3 opens the simulator's device.
        plat::setSerialDevicePath(3, link.devicePath);
        // COM5 points at a path that does not exist, so opening it always fails with a device
        // error text.
        plat::setSerialDevicePath(5, "/nonexistent/ttyX");
    }

    FakeUi ui;
    SimLink link{Wire::Serial};
    int pcWindow = 0;
    bool pcAccepts = false;
    QObject answers;
};

// A port with no chosen path gets /dev/ttyS of the port number minus one, so COM2 gives ttyS1.
// Setting an empty path drops the choice, so COM3 falls back to ttyS2.
TEST_F(SerialTest, DevicePathOfAPortDefaultsAndFollowsTheUsersChoice) {
    EXPECT_EQ(plat::serialDevicePath(2), "/dev/ttyS1");
    EXPECT_EQ(plat::serialDevicePath(3), link.devicePath);
    plat::setSerialDevicePath(3, "");
    EXPECT_EQ(plat::serialDevicePath(3), "/dev/ttyS2");
}

TEST_F(SerialTest, TemplateSettingsOpenThePortOrSayWhy) {
    // The template stores baud and parity as codes. Baud codes 0, 2 and 3 give 9600, 1200 and 300,
    // and 4 is refused. Parity codes 0, 1 and 2 give n,8, o,7 and e,7, and 3 is refused. Each
    // accepted baud also sets its reply time, for example 1200 gives 2000. COM120 is refused,
    // reset to 0 and opens the window once. Port 0 opens nothing and says nothing.
    struct Case {
        int16_t port;
        std::string baud, parity;
        bool open;
        std::string settings;   // when open
        int32_t replyTime;      // afterwards
        std::string message;    // the one warning, "" for none
        int16_t portAfter;
        int window;
    } cases[] = {
        {3, "2", "2", true, "1200,e,7,1", 2000, "", 3, 0},
        {3, "0", "0", true, "9600,n,8,1", 500, "", 3, 0},
        {3, "3", "1", true, "300,o,7,1", 3000, "", 3, 0},
        {3, "4", "0", false, "", 1234, "Invalid baud rate read from template." + kCrLf2 +
                                             "Select a valid baud rate from the communication screen.", 3, 0},
        {3, "0", "3", false, "", 1234, "Invalid parity read from template." + kCrLf2 +
                                             "Select a valid parity setting from the communication screen.", 3, 0},
        {120, "0", "0", false, "", 1234, "Invalid COM port read from template : COM120" + kCrLf2 +
                                             "Select a valid COM port from the communication screen.", 0, 1},
        {0, "0", "0", false, "", 1234, "", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.port) + "/" + c.baud + "/" + c.parity);
        ui.boxes.clear();
        pcWindow = 0;
        // A sentinel reply time, so a case that opens nothing shows it was left alone.
        gReplyTimeout = 1234;
        gSetup.gCommPort = c.port;
        gSetup.gCommBaudRate = c.baud;
        gSetup.gCommParity = c.parity;
        fnApplyTemplateCommSettings();
        EXPECT_EQ(fnCommPortOpen(), c.open);
        if (c.open) {
            EXPECT_EQ(fnCommPortSettings(), c.settings);
        }
        EXPECT_EQ(gReplyTimeout, c.replyTime);
        // Each case shows either no message box or exactly the one warning.
        EXPECT_EQ(ui.texts(), c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
        if (!c.message.empty()) {
            EXPECT_EQ(ui.boxes[0].style, vbExclamation);
        }
        // Only the refused port number is cleared to 0 and brings up the communication window. A
        // bad baud or parity keeps COM3 and shows no window.
        EXPECT_EQ(gSetup.gCommPort, c.portAfter);
        EXPECT_EQ(pcWindow, c.window);
    }
}

TEST_F(SerialTest, TemplatePortThatWillNotOpenIsStoredOnlyWhenTheWindowWasAccepted) {
    struct Case {
        bool accepted;
        int16_t builtIn;
        bool written;
        int16_t changed;
        int16_t portAfter;  // Cancel keeps the port the template holds
    } cases[] = {{true, 0, true, 0, 0}, {false, 0, false, 0, 5}, {false, -1, false, 0, 5}, {true, -1, false, -1, 0}};
    const std::string tpl = link.dataFolder() + "/Site.ZR1";
    for (const auto& c : cases) {
        ui.boxes.clear();
        pcWindow = 0;
        pcAccepts = c.accepted;
        gTemplateFile = tpl;
        // With the file gone, reading Port returns the default "missing" unless this run wrote it.
        std::remove(tpl.c_str());
        gBuiltInTemplate = c.builtIn;
        gSetup.gSetupChanged = 0;
        // These are valid settings, 9600,n,8,1, on a port whose device cannot open, so only the
        // open fails.
        gSetup.gCommPort = 5;
        gSetup.gCommBaudRate = gSetup.gCommParity = "0";
        gReplyTimeout = 1234;
        fnApplyTemplateCommSettings();
        ASSERT_EQ(ui.boxes.size(), 1u);
        const std::string& text = ui.boxes[0].text;
        // An rfind at position 0 checks the text starts with this line.
        EXPECT_EQ(text.rfind("Could not open port at settings: COM5 9600,n,8,1\r\n", 0), 0u) << text;
        EXPECT_NE(text.find("/nonexistent/ttyX"), std::string::npos);  // which device, and why
        EXPECT_NE(text.find("Select different settings from the communication screen."), std::string::npos);
        EXPECT_EQ(gSetup.gCommPort, c.portAfter);
        // The window is shown once whatever the answer.
        EXPECT_EQ(pcWindow, 1);
        // The port the person chose in the window (here still none) went into the template.
        EXPECT_EQ(plat::GetPrivateProfileStringA("SystemComm", "Port", "missing", 64, tpl),
                  c.written ? "0" : "missing");
        EXPECT_EQ(gSetup.gSetupChanged, c.changed);
        // The port never opened, so the reply time keeps its sentinel.
        EXPECT_EQ(gReplyTimeout, 1234);
    }
    // Clears the template globals so later tests do not write into this test's file.
    gBuiltInTemplate = 0;
    gTemplateFile.clear();
}

// Here the window passes baud as a number and parity as a letter in either case. E at 4800 gives
// e,7,1 with a 750 ms reply time, 300 gives 3000 and 600 gives 2500. Baud 1000, parity x and ports
// 0 and 100 are refused without any message box.
TEST_F(SerialTest, WindowSettingsOpenThePortAndSetTheReplyTime) {
    struct Case {
        int16_t port;
        int32_t baud;
        std::string parity;
        bool ok;
        std::string settings;
        int32_t replyTime;
    } cases[] = {
        {3, 4800, "E", true, "4800,e,7,1", 750},   {3, 300, "n", true, "300,n,8,1", 3000},
        {3, 600, "o", true, "600,o,7,1", 2500},    {3, 19200, "N", true, "19200,n,8,1", 500},
        {3, 1000, "n", false, "", 1234},           {3, 9600, "x", false, "", 1234},
        {0, 9600, "n", false, "", 1234},           {100, 9600, "n", false, "", 1234},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.port) + "/" + std::to_string(c.baud) + c.parity);
        // COM1 is reopened before each case, so a refused request can be seen to leave it open at
        // 9600,n,8,1.
        ASSERT_TRUE(fnOpenCommPort(1, "9600,n,8,1"));
        gReplyTimeout = 1234;
        // The port goes in as a variable because fnApplyCommSettings can change it, as the next
        // test shows.
        int16_t port = c.port;
        EXPECT_EQ(fnApplyCommSettings(port, c.baud, c.parity), c.ok);
        EXPECT_EQ(gReplyTimeout, c.replyTime);
        EXPECT_TRUE(fnCommPortOpen());  // a refused request leaves the open port open
        EXPECT_EQ(fnCommPortSettings(), c.ok ? c.settings : "9600,n,8,1");
        EXPECT_TRUE(ui.boxes.empty());
    }
}

TEST_F(SerialTest, WindowSettingsThatFailOfferTheOldPortBack) {
    for (int answer : {vbYes, vbNo}) {
        ui.boxes.clear();
        ASSERT_TRUE(fnOpenCommPort(1, "9600,n,8,1"));
        // Both the request and the stored setting name COM5, whose device cannot open.
        gSetup.gCommPort = 5;
        ui.answers = {answer};
        int16_t port = 5;
        EXPECT_FALSE(fnApplyCommSettings(port, 2400, "n"));
        ASSERT_EQ(ui.boxes.size(), 1u);
        // The box is a yes/no question offering the settings that were open before.
        EXPECT_EQ(ui.boxes[0].style, vbQuestion + vbYesNo);
        EXPECT_EQ(ui.boxes[0].text.rfind("Could not open port with new settings !", 0), 0u);
        EXPECT_NE(ui.boxes[0].text.find("Use old settings of COM1 9600,n,8,1?"), std::string::npos);
        // Yes reopens COM1 and writes 1 back into both the caller's port and gCommPort. No leaves
        // the port closed and both at 5.
        EXPECT_EQ(fnCommPortOpen(), answer == vbYes);
        EXPECT_EQ(port, answer == vbYes ? 1 : 5);
        EXPECT_EQ(gSetup.gCommPort, answer == vbYes ? 1 : 5);
    }
    // Not open before: one warning naming the device.
    ui.boxes.clear();
    // After the No answer the port is closed, so there is no old setting to offer. The one warning
    // names the request and the device's own error.
    int16_t port = 5;
    EXPECT_FALSE(fnApplyCommSettings(port, 2400, "n"));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text.rfind("Could not open port with settings : COM5 2400,n,8,1", 0), 0u);
    EXPECT_NE(ui.boxes[0].text.find("/nonexistent/ttyX: there is no such device"), std::string::npos);
}

// A serial line whose buffers may refuse to empty and that may refuse to reopen.
class StuckLine : public comm::Transport {
public:
    bool isOpen() const override { return open; }
    void close() override { open = false; }
    bool write(const std::string&) override { return open; }
    // While stuck, one byte always seems to be waiting, so emptying the buffers never succeeds.
    int64_t bytesAvailable() override { return stuck ? 1 : 0; }
    std::string readAll() override { return {}; }
    int64_t bytesToWrite() override { return 0; }
    void clearBuffers() override {}
    // Reopening sets open to the reopens flag and returns it, so a refused reopen also leaves the
    // line closed.
    bool reopen() override { return open = reopens; }
    // By default the line is open, empties and reopens.
    bool open = true, stuck = false, reopens = true;
};

TEST_F(SerialTest, PortResetCountsAndReopensAStuckPort) {
    gReportShown = true;
    ClearReport();
    // Held by reference so later checks see the lines added by later calls.
    const std::vector<std::string>& trace = reportLines();
    StuckLine line;
    comm::setSerialLine(&line);
    // Clears the reset count and the abort and lost flags before counting starts.
    fnResetCommState();
    // With a limit of 2, the two resets that follow do not abort.
    gMaxPortResets = 2;

    fnResetCommPort();  // empties on request: only counted
    EXPECT_EQ(gPortResetCount, 1);
    EXPECT_TRUE(trace.empty());

    line.stuck = true;
    fnResetCommPort();  // reopened, and the trace says so
    EXPECT_EQ(gPortResetCount, 2);
    ASSERT_EQ(trace.size(), 1u);
    EXPECT_EQ(trace[0].rfind("******* COMM port reset (reopened) ******* at ", 0), 0u);
    EXPECT_EQ(gCommAbort, 0);

    // Clears the count again, so the abort that follows comes from the failed reopen and not from
    // the limit.
    fnResetCommState();
    line.reopens = false;
    fnResetCommPort();  // will not reopen: given up at once
    EXPECT_EQ(gCommAbort, -1);
    EXPECT_EQ(gCommLost, -1);
    // Detaches the fake line before it goes out of scope.
    comm::setSerialLine(nullptr);
}

TEST_F(SerialTest, APortErrorClosesThePortAndLosesTheLink) {
    std::vector<std::string> status;
    QObject heard;
    // Records every status text the link reports, in order.
    QObject::connect(&comm::linkStatus(), &comm::LinkStatus::statusTextChanged, &heard, [&](const std::string& t) { status.push_back(t); });
    ASSERT_TRUE(fnEstablishComm(fnDeviceId(), true));
    link.sim.stop();  // the device goes away under the open port
    // Polls for up to 5000 ms until the port is seen closed.
    plat::clock().waitFor(5000, [] { return !fnCommPortOpen(); });
    EXPECT_FALSE(fnCommPortOpen());
    EXPECT_EQ(gCommLost, -1);
    EXPECT_EQ(gCommAbort, -1);
    ASSERT_FALSE(status.empty());
    // The last status names the device that failed.
    EXPECT_NE(status.back().find(link.devicePath), std::string::npos);
}

} // namespace
