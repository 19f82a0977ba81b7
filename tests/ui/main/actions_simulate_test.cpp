// The output simulation window against the instrument simulator.
#include <gtest/gtest.h>

#include <QTimer>
#include <string>
#include <vector>

#include "link/link.h"
#include "main/frmSimulate.h"
#include "support/fake_ui.h"
#include "support/sim_link.h"
#include "support/skip_clock.h"

namespace {

// Members are constructed in declaration order, so the simulated link, its clock and the fake UI
// all exist before the frmSimulate form is built; the link runs over a serial wire with the extra
// argument 2 passed as it stands.
class SimulateTest : public ::testing::Test {
protected:
    SimulateTest() : link(Wire::Serial, 2), clock(link.sim) {
        // Each of the three items the simulations write starts at "0" on the simulated instrument,
        // and the form is shown only after that.
        link.sim.setItem("v11,06", "0");
        link.sim.setItem("v12,00", "0");
        link.sim.setItem("v12,07", "0");
        form.show();
    }

    // The simulation commands the instrument received since the log was cleared.
    std::vector<std::string> simCommands() {
        // The log also holds the commands that establish the link, so only the three simulation
        // items are kept, each as item followed by value; item "v11,06" written with "1" becomes
        // "v11,061".
        std::vector<std::string> v;
        for (const auto& c : link.sim.commands())
            if (c.item == "v11,06" || c.item == "v12,00" || c.item == "v12,07") v.push_back(c.item + c.value);
        return v;
    }

    SimLink link;
    SkipClock clock;
    FakeUi ui;
    frmSimulate form;
};

// With the default choices, Start sends only the frequency item; the label then shows the
// frequency status in red.
TEST_F(SimulateTest, StartsFrequencyAndCurrentAndRemembersTheChoices) {
    ASSERT_TRUE(link.ready);
    EXPECT_TRUE(form.optSimType[0]->isChecked());
    EXPECT_TRUE(form.optFreq[0]->isChecked());
    EXPECT_TRUE(form.pnlFreqParam->isVisible());
    EXPECT_FALSE(form.pnlCurrentParam->isVisible());
    EXPECT_EQ(form.lblFreqStatus->text(), "Frequency off");
    EXPECT_EQ(form.windowTitle(), "Simulations");

    form.cmdStart_Click();
    EXPECT_EQ(simCommands(), (std::vector<std::string>{"v11,061"}));
    EXPECT_EQ(form.lblFreqStatus->text(), "Frequency simulation running at 0.0 hz");
    EXPECT_EQ(form.lblFreqStatus->palette().color(QPalette::WindowText), QColor(Qt::red));

    link.sim.clearLog();
    // Option 2 swaps the frequency panel for the current parameters, and the sixth current option
    // sets the value that Start writes to v12,07 after switching v12,00 on.
    form.optSimType_Click(2);
    EXPECT_TRUE(form.pnlCurrentParam->isVisible());
    EXPECT_FALSE(form.pnlFreqParam->isVisible());
    form.optCurrent[5]->click();
    form.cmdStart_Click();
    EXPECT_EQ(simCommands(), (std::vector<std::string>{"v12,001", "v12,076"}));
    EXPECT_EQ(form.lblCurrent2Status->text(), "Current 2 simulation running at 25 mA");
    // Starting a second simulation leaves the first running, so outputs 0 and 2 run together while
    // output 1 stays off.
    EXPECT_TRUE(form.running(0) && form.running(2) && !form.running(1));

    // Each output comes back with the option last started on it.
    form.optSimType_Click(1);
    // Output 1 was never started, so it shows the first current option; output 2 comes back with
    // the sixth, the one it was started with.
    EXPECT_TRUE(form.optCurrent[0]->isChecked());
    form.optSimType_Click(2);
    EXPECT_TRUE(form.optCurrent[5]->isChecked());
    EXPECT_TRUE(ui.boxes.empty());
}

// The frequency simulation is running but output 1 is selected, so Stop writes no simulation item
// even though the link is still set up.
TEST_F(SimulateTest, StopActsOnlyOnTheSelectedRunningSimulation) {
    ASSERT_TRUE(link.ready);
    form.cmdStart_Click();
    form.optSimType_Click(1);
    link.sim.clearLog();
    form.cmdStop_Click();
    EXPECT_TRUE(simCommands().empty());
    EXPECT_FALSE(link.sim.commands().empty());  // the link was established all the same
    EXPECT_TRUE(form.running(0));

    form.optSimType_Click(0);
    form.cmdStop_Click();
    EXPECT_EQ(simCommands(), (std::vector<std::string>{"v11,060"}));
    EXPECT_EQ(form.lblFreqStatus->text(), "Frequency off");
    EXPECT_EQ(form.lblFreqStatus->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_FALSE(form.running(0));
}

// Here Stop is itself the command: while it waits on a silent instrument the
// window is locked at once (no second Stop, busy pointer), and it is unlocked
// with the simulation off once the command has ended.
TEST_F(SimulateTest, StopLocksTheWindowUntilItsCommandHasEnded) {
    ASSERT_TRUE(link.ready);
    form.cmdStart_Click();
    // The simulator holds back its echo of the frequency write, so the stop command waits until
    // the echo is released.
    link.sim.changeFaults([](sim::Faults& f) { f.holdEchoAt = "d01v11,06"; });
    bool held = false;
    bool lockedAtOnce = false;
    QTimer watch;
    // The timer polls every millisecond while the click is still blocked. Once the echo is held,
    // it records whether all three buttons are disabled and the busy pointer is set, then releases
    // the echo so the command can end.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!link.sim.holding()) return;
        watch.stop();
        held = true;
        lockedAtOnce = !form.cmdStop->isEnabled() && !form.cmdStart->isEnabled() && !form.cmdClose->isEnabled() &&
                       ui.busyDepth > 0;
        link.sim.releaseEcho();
    });
    watch.start(1);
    // Clicking the button itself returns only after the stop command has finished; that is why
    // held must already be true on the next line.
    form.cmdStop->click();
    ASSERT_TRUE(held);
    EXPECT_TRUE(lockedAtOnce);
    EXPECT_TRUE(form.cmdStop->isEnabled() && form.cmdStart->isEnabled() && form.cmdClose->isEnabled());
    EXPECT_EQ(ui.busyDepth, 0);
    EXPECT_EQ(form.lblFreqStatus->text(), "Frequency off");
    EXPECT_FALSE(form.running(0));
}

TEST_F(SimulateTest, CloseStopsEverythingThatRuns) {
    ASSERT_TRUE(link.ready);
    form.cmdStart_Click();
    form.optSimType_Click(2);
    form.cmdStart_Click();
    link.sim.clearLog();
    form.cmdClose_Click();
    // Close stops the frequency simulation and then current 2, in the order they were started.
    // Current 2 is stopped by writing "0" to v12,07, while v12,00 keeps "1".
    EXPECT_EQ(simCommands(), (std::vector<std::string>{"v11,060", "v12,001", "v12,070"}));
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(SimulateTest, FailedStopAsksBeforeClosing) {
    ASSERT_TRUE(link.ready);
    form.cmdStart_Click();
    // A read-only item makes the stop write fail. Answering No to the question keeps the window
    // open with the simulation still counted as running.
    link.sim.setReadOnly("v11,06");
    ui.answers = {vbNo};
    form.cmdClose_Click();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text,
              "Communication error trying to stop simulations\r\n\r\nClose this window anyway ?");
    EXPECT_EQ(ui.boxes[0].style, vbYesNo + vbExclamation);
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.running(0));
    EXPECT_TRUE(form.isEnabled());

    // The close box takes the same path.
    ui.answers = {vbYes};
    // Closing through the window's close box asks the same question again. This time the answer is
    // Yes, so the window closes even though the stop failed.
    form.close();
    EXPECT_EQ(ui.boxes.size(), 2u);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(SimulateTest, StartFailureNamesTheSimulation) {
    ASSERT_TRUE(link.ready);
    // With v12,07 inactive, Start on output 1 fails. The error message names current 1, the label
    // stays "off", and the busy pointer is released.
    link.sim.setInactive("v12,07");
    form.optSimType_Click(1);
    form.cmdStart_Click();
    EXPECT_EQ(ui.texts(), (std::vector<std::string>{"Communication error sending current 1 simulation"}));
    EXPECT_EQ(form.lblCurrent1Status->text(), "Current 1 off");
    EXPECT_FALSE(form.running(1));
    EXPECT_EQ(ui.busyDepth, 0);
}

} // namespace
