// Establishing communication: link check, probe, reply-time measurement, protocol generation.
#include <gtest/gtest.h>

#include "link/link.h"
#include "document/showrpt.h"
#include "platform/clock.h"
#include "setup/state.h"
#include "support/fake_ui.h"
#include "support/sim_link.h"
#include "support/skip_clock.h"
#include "transfer/transfer_view.h"

namespace {

// What the link showed on the main window.
struct Shown {
    std::vector<std::string> status;
    std::vector<uint32_t> colours;
    int pcWindow = 0;
    QObject heard;  // last: it goes first, with the connections

    Shown() {
        comm::LinkStatus& link = comm::linkStatus();
        QObject::connect(&link, &comm::LinkStatus::statusTextChanged, &heard,
                         [this](const std::string& t) { status.push_back(t); });
        QObject::connect(&link, &comm::LinkStatus::addressColourChanged, &heard,
                         [this](uint32_t c) { colours.push_back(c); });
        // pcWindow counts each call the link makes to show the PC link window, and every call here
        // answers false.
        link.setPcCommWindow(&heard, [this] { return ++pcWindow, false; });
        // The message log is shown, so the link writes into the report.
        gReportShown = true;
        // Cleared so reportLines() holds only what this test's establishing wrote.
        ClearReport();
    }
    bool statusHas(const std::string& t) const { return std::find(status.begin(), status.end(), t) != status.end(); }
};

class EstablishTest : public ::testing::TestWithParam<Wire> {};

TEST_P(EstablishTest, ProbeMeasuresTheReplyTime) {
    FakeUi ui;
    SimLink link(GetParam());
    Shown shown;
    link.sim.changeFaults([](sim::Faults& f) { f.replyDelayMs = 60; });
    // Preset high so the check below shows that establishing sets it itself, to 2.
    gMaxPortResets = 300;
    ASSERT_TRUE(fnEstablishComm(fnDeviceId(), true));
    // Five times the probe, which cannot be quicker than the instrument's turnaround.
    EXPECT_GE(gReplyTimeout, 5 * 60);
    EXPECT_LE(gReplyTimeout, 2000);
    EXPECT_EQ(gMaxPortResets, 2);
    // A prompt success sends the single probe command and nothing more.
    ASSERT_EQ(link.sim.commands().size(), 1u);
    EXPECT_EQ(link.sim.commands()[0].item, "v00,11");
    // Success brings up neither a message box nor the PC link window.
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(shown.pcWindow, 0);
    // Every busy indicator the link started has been ended.
    EXPECT_EQ(ui.busyDepth, 0);
    if (GetParam() == Wire::Tcp) {
        EXPECT_EQ(shown.colours, std::vector<uint32_t>{0xC00000});
        EXPECT_EQ(fnNetStateText(), "Connected");
    }
}

TEST_P(EstablishTest, ARetriedProbeIsMeasuredWithItsResync) {
    FakeUi ui;
    SimLink link(GetParam());
    SkipClock clock(link.sim);
    // One wrong echo makes the probe go again after a resync.
    link.sim.changeFaults([](sim::Faults& f) { f.wrongEcho = 1; });
    ASSERT_TRUE(fnEstablishComm(fnDeviceId(), true));
    EXPECT_GE(gReplyTimeout, 5 * 200);  // the resync's pause alone is 200 ms
    EXPECT_LE(gReplyTimeout, 2000);
    // The retry needs no port reset.
    EXPECT_EQ(gPortResetCount, 0);
}

TEST(Establish, AProbeThatWaitedOutItsDeadlineSetsTheLimit) {
    FakeUi ui;
    SimLink link(Wire::Serial);
    SkipClock clock(link.sim);
    // The probe gets no answer once, so it waits out its whole deadline and the reply time is
    // exactly the 2000 ms limit.
    link.sim.changeFaults([](sim::Faults& f) { f.silentCommands = 1; });
    ASSERT_TRUE(fnEstablishComm(fnDeviceId(), true));
    EXPECT_EQ(gReplyTimeout, 2000);
}

// A prompt instrument: on the cable T is five times the probe as measured; on
// the network the probe is counted with the 40 ms waits of its exchange's four
// data fetches, which keeps late answers within the deadlines.
TEST(Establish, ReplyTimeOfAPromptInstrumentPerLinkAndModel) {
    const struct {
        Wire wire;
        int model;
        int32_t replyTime;
    } cases[] = {
        {Wire::Serial, 1, 0},  {Wire::Serial, 2, 500}, {Wire::Tcp, 1, 800},  {Wire::Tcp, 2, 1300},
        {Wire::Tcp, 3, 800},   {Wire::Tcp, 4, 1300},   {Wire::Tcp, 5, 800},
    };
    // Each case builds its own fake UI, simulated link and skipping clock inside the loop, so no
    // link or clock carries over to the next case.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << wireName(c.wire) << " model " << c.model);
        FakeUi ui;
        SimLink link(c.wire, c.model);
        SkipClock clock(link.sim);
        ASSERT_TRUE(fnEstablishComm(fnDeviceId(), true));
        EXPECT_EQ(gReplyTimeout, c.replyTime);
    }
}

TEST_P(EstablishTest, SilentInstrumentIsNotResponding) {
    // Both settings end in the same failure; show only decides whether the text comes as a message
    // box or as status text.
    for (bool show : {true, false}) {
        SCOPED_TRACE(show);
        FakeUi ui;
        SimLink link(GetParam());
        Shown shown;
        SkipClock clock(link.sim);
        link.sim.changeFaults([](sim::Faults& f) { f.silent = true; });
        EXPECT_FALSE(fnEstablishComm("d01", show));
        EXPECT_EQ(gReadFailed, -1);
        if (show) {
            EXPECT_EQ(ui.texts(), std::vector<std::string>{"Device d01 not responding"});
        } else {
            EXPECT_TRUE(ui.boxes.empty());
            EXPECT_TRUE(shown.statusHas("Device d01 not responding"));
        }
    }
}

TEST_P(EstablishTest, LinkThatIsNotThereShowsThePcLinkWindow) {
    for (bool show : {true, false}) {
        SCOPED_TRACE(show);
        FakeUi ui;
        SimLink link(GetParam());
        Shown shown;
        int busyAtWindow = -1;
        // Replaces Shown's callback so that it also records the busy depth at the moment the
        // window is asked for.
        comm::linkStatus().setPcCommWindow(&shown.heard, [&] {
            busyAtWindow = ui.busyDepth;
            return ++shown.pcWindow, false;
        });
        std::string text;
        // On the cable the port is closed, while on the network nobody listens; each link expects
        // its own message.
        if (GetParam() == Wire::Serial) {
            fnCloseCommPort();
            text = "Communication port not open!";
        } else {
            link.sim.stop();  // nobody listens: the connection is refused
            text = "Check IP number and network, no connection!";
        }
        // Real time rather than a simulated clock, since the refusal must end the wait within 10 s
        // of wall time.
        const int64_t start = plat::realClock().nowMs();
        EXPECT_FALSE(fnEstablishComm("d01", show));
        EXPECT_LT(plat::realClock().nowMs() - start, 10000);  // a refusal ends the wait early
        EXPECT_EQ(shown.pcWindow, 1);
        EXPECT_EQ(busyAtWindow, 0);  // the hourglass is gone before the window shows
        EXPECT_EQ(ui.busyDepth, 0);
        // Nothing reached the instrument.
        EXPECT_EQ(link.sim.received(), "");
        if (show)
            EXPECT_EQ(ui.texts(), std::vector<std::string>{text});
        else
            EXPECT_TRUE(ui.boxes.empty() && shown.statusHas(text));
        if (GetParam() == Wire::Tcp) {
            EXPECT_EQ(shown.colours, std::vector<uint32_t>{255});
            EXPECT_TRUE(shown.statusHas("Not responding, unable to connect"));
        }
    }
}

// Runs each parameterised test once over the serial cable and once over the network, named by
// wireName.
INSTANTIATE_TEST_SUITE_P(Wires, EstablishTest, ::testing::Values(Wire::Serial, Wire::Tcp),
                         [](const auto& info) { return std::string(wireName(info.param)); });

TEST(ProtocolGeneration, ModelsTwoAndFourAskWhichVersionItemAnswers) {
    struct Case {
        int model;
        int firmware;  // 2 v-form, 1 m-form, 0 neither
        int16_t expected;
    } cases[] = {{2, 2, 2}, {2, 1, 1}, {4, 0, 0}, {1, 1, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.model) + "/" + std::to_string(c.firmware));
        FakeUi ui;
        SimLink link(Wire::Serial, c.model);
        SkipClock clock(link.sim);
        Shown shown;
        if (c.firmware == 0) {
            // For the neither case the item is removed, so the version read fails.
            link.sim.removeItem("v19,01");
        } else {
            link.sim.setGeneration(c.firmware);
        }
        // Preset to 7, so a model that is not asked keeps it, as the case {1, 1, 7} shows for
        // model 1.
        gProtocolVariant = 7;
        EXPECT_TRUE(fnEstablishComm(fnDeviceId(), true));
        EXPECT_EQ(gProtocolVariant, c.expected);
        if (c.expected == 0) {
            // A failed version read is listed once in the upload view, selected, and written last
            // into the report with its asterisk prefix.
            EXPECT_EQ(xfer::uploadView().errors(), std::vector<std::string>{"Error reading Software Version Number"});
            EXPECT_EQ(xfer::uploadView().selectedError(), 0);
            ASSERT_FALSE(reportLines().empty());
            EXPECT_EQ(reportLines().back(), "********Error reading Software Version Number");
        } else {
            EXPECT_TRUE(xfer::uploadView().errors().empty());
        }
        // Whether the version read succeeds or fails, no message box comes up.
        EXPECT_TRUE(ui.boxes.empty());
    }
}

} // namespace
