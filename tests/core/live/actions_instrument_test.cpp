// Instrument actions against the instrument simulator: what each one sends,
// what it asks and what it tells, and the self-check's wait for a busy unit.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "link/link.h"
#include "live/actions.h"
#include "live/live_pages.h"
#include "support/skip_clock.h"
#include "support/fake_ui.h"
#include "support/sim_link.h"

namespace {

// What the instrument received after its device id, command by command,
// without the establishing probe (the bytes on the wire: a modify with an
// empty value looks like a read).
std::vector<std::string> sentItems(const sim::InstrumentSim& sim) {
    // Item and value are joined, so a modify of v03,08 to 1 reads v03,081.
    std::vector<std::string> out;
    for (const auto& c : sim.commands())
        if (c.item != "v00,11") out.push_back(c.item + c.value);
    return out;
}

// One action: the simulated model, the action to run, its confirmation text, the last items it
// must send, and its result text and icon.
struct ActionCase {
    const char* name;
    int model;
    std::function<void()> run;
    std::string question;
    std::vector<std::string> sent;
    std::string result;
    int icon;
};

class ActionsTest : public ::testing::Test {};

// Every action asks first, sends its items, reports the result, and disables the main window while
// it runs.
TEST_F(ActionsTest, EachActionSendsItsItemsAndSaysSo) {
    const std::vector<ActionCase> cases = {
        {"reset totalizers", 1, resetTotalizers, "Reset totalizers?", {"v03,081"}, "Totalizers reset",
         vbInformation},
        {"alarm history", 2, resetAlarmHistory, "Reset alarm history?", {"v20,120"}, "Alarm history reset",
         vbInformation},
        {"peak demand", 4, ResetPeakDemand, "Reset peak demand ?", {"v03,131"}, "Peak demand reset",
         vbInformation},
        {"data logger", 1, fnClearDataLogger, "Clear Data Logger?", {"v18,08"}, "Data Logger Cleared",
         vbInformation},
        {"alarm button on ZR1 resets all", 1, [] { resetAlarmButton(2); }, "Reset all alarms ?", {"v03,09"},
         "Alarm reset", vbInformation},
        {"alarm 3 on ZR2", 2, [] { resetAlarmButton(2); }, "Reset Alarm  3?", {"v13,002", "v03,091"},
         "Alarm reset", vbInformation},
        {"all alarms on RQV", 4, [] { ResetAlarm(0); }, "Reset all alarms ?", {"v03,091"}, "Alarm reset",
         vbInformation},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimLink link(Wire::Serial, c.model);
        ASSERT_TRUE(link.ready);
        SkipClock clock(link.sim);
        // Start values for the alarm selection item and the alarm history item.
        link.sim.setItem("v13,00", "0");
        link.sim.setItem("v20,12", "7");
        // Items sent with an empty value are answered like commands.
        link.sim.setItem("v18,08", "");
        // Scripted OK replies for the two items sent without a value.
        link.sim.scriptReplies("v18,08", {"OK"});
        link.sim.scriptReplies("v03,09", {"OK"});
        FakeUi ui;
        std::vector<bool> enabled;
        QObject heard;
        QObject::connect(&actionEvents(), &ActionEvents::mainWindowEnableRequested, &heard,
                         [&](bool on) { enabled.push_back(on); });
        c.run();
        ASSERT_EQ(ui.boxes.size(), 2u);
        EXPECT_EQ(ui.boxes[0].text, c.question);
        EXPECT_EQ(ui.boxes[0].style, vbYesNo + vbQuestion);
        EXPECT_EQ(ui.boxes[1].text, c.result);
        EXPECT_EQ(ui.boxes[1].style, c.icon);
        const auto sent = sentItems(link.sim);
        // Models 2 and 4 read the version generation while establishing.
        const std::vector<std::string> tail(sent.end() - std::min(sent.size(), c.sent.size()), sent.end());
        EXPECT_EQ(tail, c.sent);
        // The window is disabled once, then enabled once.
        EXPECT_EQ(enabled, (std::vector<bool>{false, true}));
        // Every busy indicator started was ended.
        EXPECT_EQ(ui.busyDepth, 0);
    }
}

TEST_F(ActionsTest, ResetTotalizersByteForByte) {
    SimLink link(Wire::Serial, 1);
    ASSERT_TRUE(link.ready);
    SkipClock clock(link.sim);
    FakeUi ui;
    resetTotalizers();
    // This is the whole byte stream: the opening bytes, the establishing read of v00,11, then the
    // modify. Each command is the device id, item and value, ended by CR.
    EXPECT_EQ(link.sim.received(), "\x1b\x1b\x1b\x1b\r\r"
                                   "d01v00,11\r"
                                   "d01v03,081\r");
    EXPECT_EQ(link.sim.item("v03,08"), "1");
    EXPECT_EQ(ui.texts(), (std::vector<std::string>{"Reset totalizers?", "Totalizers reset"}));
}

// With No as the answer, each of the seven actions must stop after its question.
TEST_F(ActionsTest, NoSendsNothingAndLeavesTheWindowAlone) {
    SimLink link(Wire::Serial, 2);
    ASSERT_TRUE(link.ready);
    FakeUi ui;
    bool touched = false;
    QObject heard;
    QObject::connect(&actionEvents(), &ActionEvents::mainWindowEnableRequested, &heard,
                     [&](bool) { touched = true; });
    const std::vector<std::function<void()>> actions = {
        resetTotalizers, resetAlarmHistory, ResetPeakDemand, fnClearDataLogger, runSelfCheck,
        [] { ResetAlarm(2); }, [] { resetAlarmButton(0); }};
    for (const auto& run : actions) {
        // Queues one No for each action's question.
        ui.answers.push_back(vbNo);
        run();
    }
    EXPECT_EQ(ui.boxes.size(), actions.size());
    // The sixth question, for ResetAlarm(2), names the alarm after two spaces.
    EXPECT_EQ(ui.boxes[5].text, "Reset Alarm  2?");
    // Nothing was written to the wire.
    EXPECT_TRUE(link.sim.received().empty());
    EXPECT_FALSE(touched);
    EXPECT_EQ(ui.busyDepth, 0);
}

TEST_F(ActionsTest, FailuresNameTheAction) {
    struct Case {
        const char* name;
        std::function<void(sim::InstrumentSim&)> arrange;
        std::function<void()> run;
        std::string failure;
        std::vector<std::string> sent;  // after establishing
    };
    // The failure text names the action. With nothing arranged, selecting alarm 3 is refused, and
    // its selection write v13,002 is sent three times before the failure.
    const std::vector<Case> cases = {
        {"read-only item", [](sim::InstrumentSim& s) { s.setReadOnly("v03,08"); }, resetTotalizers,
         "Communication error resetting totalizers", {"v03,081"}},
        {"inactive item", [](sim::InstrumentSim& s) { s.setInactive("v03,13"); }, ResetPeakDemand,
         "Communication error resetting the peak demand.", {"v03,131"}},
        {"alarm selection refused", [](sim::InstrumentSim&) {}, [] { ResetAlarm(3); },
         "Communication error selecting alarm 3", {"v13,002", "v13,002", "v13,002"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimLink link(Wire::Serial, 2);
        ASSERT_TRUE(link.ready);
        SkipClock clock(link.sim);
        c.arrange(link.sim);
        FakeUi ui;
        // Clears the commands logged while the link was set up.
        link.sim.clearLog();
        c.run();
        ASSERT_EQ(ui.boxes.size(), 2u);
        EXPECT_EQ(ui.boxes[1].text, c.failure);
        EXPECT_EQ(ui.boxes[1].style, vbExclamation);
        auto sent = sentItems(link.sim);
        // Drops the v19,01 items, which these cases do not compare.
        std::erase_if(sent, [](const std::string& s) { return s.rfind("v19,01", 0) == 0; });
        EXPECT_EQ(sent, c.sent);
        EXPECT_EQ(ui.busyDepth, 0);
    }
}

// When the instrument is silent, the link's own not-responding message is the second and last box,
// with no failure message from the action.
TEST_F(ActionsTest, SilentInstrumentEndsQuietlyAfterTheLinkSaidSo) {
    SimLink link(Wire::Serial, 1);
    ASSERT_TRUE(link.ready);
    SkipClock clock(link.sim);
    link.sim.changeFaults([](sim::Faults& f) { f.silent = true; });
    FakeUi ui;
    resetTotalizers();
    EXPECT_EQ(ui.texts(), (std::vector<std::string>{"Reset totalizers?", "Device d01 not responding"}));
}

// ---------------------------------------------------------------------------
// Self-check

class SelfCheckTest : public ::testing::Test {
protected:
    // Uses model 2, sends the view lists to memory and fills the status texts. The status words
    // v20,02 to v20,05 start at 0.
    SelfCheckTest() : link(Wire::Serial, 2), clock(link.sim) {
        setViewLists(&lists);
        FillStatusTexts();
        link.sim.setItem("v20,04", "0");
        link.sim.setItem("v20,02", "0");
        link.sim.setItem("v20,03", "0");
        link.sim.setItem("v20,05", "0");
    }
    // Detaches the view lists before they are destroyed.
    ~SelfCheckTest() override { setViewLists(nullptr); }

    // The self-check makes the instrument busy for ms.
    void busyFor(int64_t ms, const std::string& result = "0") {
        // The start command stores result as the self-check result and silences the simulator for
        // ms from now, then answers OK.
        link.sim.onModify("v20,04", [this, ms, result](const std::string&) {
            link.sim.setItem("v20,04", result);
            clock.silenceUntil(clock.nowMs() + ms);
            return std::string("OK");
        });
    }

    // Values of every modify of the item, in the order sent.
    std::vector<std::string> modifiesOf(const std::string& item) {
        std::vector<std::string> v;
        for (const auto& c : link.sim.commands())
            if (c.item == item && c.modify) v.push_back(c.value);
        return v;
    }

    SimLink link;
    SkipClock clock;
    MemoryViewLists lists;
    FakeUi ui;
};

// The questions and notices the self-check shows, compared whole.
const std::string kQuestion = "Run unit self-check?\r\n\r\nThis may take a few minutes to complete.";
const std::string kRunning =
    "Running self-check on the device ...\r\n\r\nThe program will wait up to 5 minutes for the self-check to "
    "complete.\r\nPlease click on 'OK' to proceed.";
const std::string kNotYet =
    "The device is not yet responding.\r\n\r\nDo you wish to wait for some more time and see if the device "
    "becomes available ?";

TEST_F(SelfCheckTest, CleanResultWithFlowCalculationsOff) {
    link.sim.setItem("v03,11", "1");
    // 20 s of busy time is inside the 5-minute wait, so no extra question comes.
    busyFor(20000);
    runSelfCheck();
    ASSERT_EQ(ui.boxes.size(), 3u);
    EXPECT_EQ(ui.boxes[0].text, kQuestion);
    EXPECT_EQ(ui.boxes[1].text, kRunning);
    EXPECT_EQ(ui.boxes[1].style, vbInformation);
    EXPECT_EQ(ui.boxes[2].text, "Device has completed self-check.\r\n");
    EXPECT_EQ(ui.boxes[2].style, vbInformation);
    EXPECT_EQ(modifiesOf("v20,04"), (std::vector<std::string>{"1"}));
    EXPECT_EQ(modifiesOf("v03,11"), (std::vector<std::string>{"1"}));  // sent as v03,111
    EXPECT_EQ(ui.busyDepth, 0);
}

// 400000 ms is past the 300000 ms wait, so the not-yet question comes. The answers run: Yes to
// start, OK to running, Yes to wait, OK to running again, OK to the result.
TEST_F(SelfCheckTest, BusyPastTheWaitAsksThenListsErrorsAndRestarts) {
    link.sim.setItem("v03,11", "0");  // running
    // Process alarm word 5, whose texts lead the error list.
    link.sim.setItem("v20,02", "5");
    busyFor(400000, "2");
    ui.answers = {vbYes, vbOK, vbYes, vbOK, vbOK};
    runSelfCheck();
    ASSERT_EQ(ui.boxes.size(), 5u);
    EXPECT_EQ(ui.boxes[2].text, kNotYet);
    EXPECT_EQ(ui.boxes[2].style, vbYesNo + vbExclamation);
    EXPECT_EQ(ui.boxes[3].text, kRunning);
    EXPECT_EQ(ui.boxes[4].text,
              "Device has completed self-check.\r\nThere were errors during self check, you can view these in the "
              "'View Tab'.\r\n\r\nThe device may be in an undefined state, and may need manual intervention."
              "\r\n\r\nThe Flow calculations have been restarted.");
    EXPECT_EQ(ui.boxes[4].style, vbExclamation);
    // The status words in their order: process alarms (5), then the malfunction word (the result, 2).
    EXPECT_EQ(lists.errors, (std::vector<std::string>{"Wet steam alarm", "Flow in overrange", "Program error"}));
    // Flow calculations were running before, so they were restored to 0.
    EXPECT_EQ(link.sim.item("v03,11"), "0");
    // The wait really covered the whole busy time.
    EXPECT_GE(clock.nowMs(), 400000);
}

// The unit stays busy far past any wait, and No gives up at the second question. Because v03,11
// was 0, a warning follows, and v03,11 is never written.
TEST_F(SelfCheckTest, GivingUpOnABusyUnitWarnsWhenFlowCalculationsWereRunning) {
    link.sim.setItem("v03,11", "0");
    busyFor(1000000000);
    ui.answers = {vbYes, vbOK, vbNo, vbOK};
    runSelfCheck();
    ASSERT_EQ(ui.boxes.size(), 4u);
    EXPECT_EQ(ui.boxes[2].text, kNotYet);
    EXPECT_EQ(ui.boxes[3].text,
              "The device was executing flow calculations prior to self-check.\r\n\r\nHowever, flow calculations "
              "could not be restarted.\r\nThe device is in an undefined state, and may need manual intervention.");
    EXPECT_TRUE(modifiesOf("v03,11").empty());
}

// With v03,11 gone and the result read answered COMMAND NOT FOUND, both unknowns show up in one
// warning.
TEST_F(SelfCheckTest, UnreadableStateOrResultIsNeverPlainSuccess) {
    link.sim.removeItem("v03,11");
    link.sim.scriptReplies("v20,04", {"OK", "COMMAND NOT FOUND"});
    runSelfCheck();
    ASSERT_EQ(ui.boxes.size(), 3u);
    EXPECT_EQ(ui.boxes[2].text,
              "Device has completed self-check.\r\nThe result of the self-check could not be read.\r\n\r\nThe "
              "device may be in an undefined state, and may need manual intervention.\r\n\r\nThe state of the "
              "flow calculations prior to self-check could not be read, so it was not restored.");
    EXPECT_EQ(ui.boxes[2].style, vbExclamation);
    // No restore write without the state.
    for (const auto& c : link.sim.commands()) EXPECT_FALSE(c.item == "v03,11" && c.modify) << c.value;
}

// A read-only start item ends the check after the question, with a communication error.
TEST_F(SelfCheckTest, RefusedStartCommand) {
    link.sim.setReadOnly("v20,04");
    runSelfCheck();
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[1].text, "Communication error sending self-check command.");
    EXPECT_EQ(ui.boxes[1].style, vbExclamation);
}

} // namespace
