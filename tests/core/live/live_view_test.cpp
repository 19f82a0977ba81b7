// The live view against the instrument simulator: listing, rewriting in place,
// Stop, restarts and a silent instrument.
#include <gtest/gtest.h>

#include <QFile>
#include <functional>
#include <string>
#include <vector>

#include "link/link.h"
#include "live/live_view.h"
#include "setup/flags.h"
#include "setup/state.h"
#include "support/skip_clock.h"
#include "support/fake_ui.h"
#include "support/sim_link.h"

namespace {

// The lists in memory, with a hook after each rewritten line and a record of
// every line ever added.
class RecordingLists : public MemoryViewLists {
public:
    void addValue(const std::string& line) override {
        added.push_back(line);
        MemoryViewLists::addValue(line);
    }
    void clearValues() override {
        ++clears;
        MemoryViewLists::clearValues();
    }
    void setValue(int index, const std::string& line) override {
        MemoryViewLists::setValue(index, line);
        ++rewrites;
        if (onRewrite) onRewrite(rewrites);
    }
    std::vector<std::string> added;
    int clears = 0;
    int rewrites = 0;
    std::function<void(int)> onRewrite;
};

class LiveViewTest : public ::testing::Test {
protected:
    LiveViewTest() : link(Wire::Serial, 1), clock(link.sim) {
        setViewLists(&lists);
        setLiveViewWindow(&window);
        SetFlag(FLAG_MASS);
        gSetup.Indicators.gUnitLabelMass = "lb";
        auto& s = link.sim;
        s.setItem("v01,02", "0012.50");
        s.setItem("v01,03", "900");
        s.setItem("v20,01", "17");
        s.setItem("v20,00", "4");
        s.setItem("v19,01", "ZR1 2.10");
        s.setItem("v19,03", "ZR1-A");
        s.setItem("v19,04", "S123");
        s.setItem("v19,05", "F456");
    }
    ~LiveViewTest() override {
        setViewLists(nullptr);
        setLiveViewWindow(nullptr);
    }

    SimLink link;
    SkipClock clock;
    RecordingLists lists;
    MemoryLiveViewWindow window;
    FakeUi ui;
};

TEST_F(LiveViewTest, TwoPagesRewriteTheirRowsInPlaceUntilStop) {
    ASSERT_TRUE(link.ready);
    gSupervisorMode = -1;  // with no preset model this keeps the view log
    window.ticked[kPageTotalizers] = window.ticked[kPageVersion] = true;
    std::vector<std::string> atStop;
    lists.onRewrite = [&](int n) {
        if (n == 8) link.sim.setItem("v01,02", "20.5");  // end of the first cycle
        if (n == 17) {                                    // inside the third cycle
            atStop = lists.values;
            viewStopClicked();
            EXPECT_EQ(window.caption, "&Start");
        }
    };
    viewStartClicked();

    EXPECT_EQ(atStop, (std::vector<std::string>{
                          "TOTALIZERS ===",
                          "Mass Total        20.5 lb",
                          "Mass Grand Total  900 lb",
                          "VERSION ===",
                          "Audit Trail-CAL    17",
                          "Audit Trail-CFG    4",
                          "Software Version   ZR1 2.10",
                          "Prod. Order Code   ZR1-A",
                          "Unit Serial Num    S123",
                          "Sensor Serial Num  F456",
                      }));
    EXPECT_EQ(lists.values, (std::vector<std::string>{"User stopped communications"}));
    // The page being rewritten is finished; the next page is never read.
    EXPECT_EQ(lists.rewrites, 18);
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_FALSE(window.running);
    EXPECT_EQ(window.runningChanges, 2);
    EXPECT_EQ(window.caption, "&Start");
    EXPECT_EQ(gViewRunning, 0);
    EXPECT_EQ(ui.busyDepth, 0);

    // The view log holds the run's trace and is closed.
    EXPECT_EQ(gViewLogFile, 0);
    QFile log(QString::fromStdString(fnViewLogPath()));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const std::string text = log.readAll().toStdString();
    EXPECT_NE(text.find("This read cycle started at "), std::string::npos);
    EXPECT_NE(text.find("recvd   <v01,02> : = 20.5"), std::string::npos);
}

TEST_F(LiveViewTest, LostCommunicationRestartsThePortAndRefills) {
    ASSERT_TRUE(link.ready);
    window.ticked[kPageTotalizers] = true;
    lists.onRewrite = [&](int n) {
        if (n == 2) gCommAbort = -1;  // as closing the main window does during a run
        if (n == 4) viewStopClicked();
    };
    viewStartClicked();
    EXPECT_EQ(lists.values, (std::vector<std::string>{"User stopped communications"}));
    // Cleared at the start, at each of the two establishments, at the Stop
    // (for the line that says the view stops) and at the end.
    EXPECT_EQ(lists.clears, 5);
    EXPECT_TRUE(ui.boxes.empty());  // one restart is not worth a message
}

TEST_F(LiveViewTest, SilentInstrumentIsGivenUpAfterFourAttempts) {
    ASSERT_TRUE(link.ready);
    link.sim.changeFaults([](sim::Faults& f) { f.silent = true; });
    window.ticked[kPageProcess] = true;
    viewStartClicked();
    EXPECT_EQ(lists.added, (std::vector<std::string>{"Establishing communication ...", "No response, trying again",
                                                      "No response, trying again", "No response, trying again",
                                                      "Device d01 not responding"}));
    EXPECT_EQ(lists.values, (std::vector<std::string>{"Device d01 not responding"}));
    EXPECT_EQ(ui.texts(), (std::vector<std::string>{"Communication was restarted  3  times."}));
    EXPECT_EQ(ui.boxes[0].style, vbOKOnly);
    EXPECT_EQ(window.caption, "&Start");
    EXPECT_FALSE(window.running);
}

TEST_F(LiveViewTest, ClosedPortEndsAfterOneAttempt) {
    ASSERT_TRUE(link.ready);
    fnCloseCommPort();
    window.ticked[kPageTotalizers] = true;
    viewStartClicked();
    EXPECT_EQ(lists.values, (std::vector<std::string>{"Device d01 not responding"}));
    EXPECT_EQ(ui.texts(), (std::vector<std::string>{"Communication port not open!"}));
    EXPECT_TRUE(link.sim.received().empty());
}

TEST_F(LiveViewTest, StartNeedsAPageAndStopNeedsARun) {
    viewStopClicked();
    EXPECT_EQ(gCommAbort, 0);
    EXPECT_EQ(gUserStop, 0);
    viewStartClicked();
    EXPECT_EQ(ui.texts(), (std::vector<std::string>{"Please select an option and try again"}));
    EXPECT_EQ(ui.boxes[0].style, vbOKOnly);
    EXPECT_EQ(window.runningChanges, 0);
    EXPECT_TRUE(link.sim.received().empty());
}

} // namespace
