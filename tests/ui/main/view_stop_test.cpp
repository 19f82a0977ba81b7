// Stop in the live view (the button or its menu entry) while the instrument
// holds back the echo of a read: the value list says at once that the view
// stops, Stop and the menu entry are off until the run has ended, and then
// the closing line stands alone with the controls back.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAction>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <string>
#include <vector>

#include "link/link.h"
#include "live/live_view.h"
#include "main/frmMain.h"
#include "platform/text.h"
#include "support/fake_ui.h"
#include "support/sim_link.h"
#include "support/press_in_wait.h"
#include "support/skip_clock.h"
#include "transfer/frmDownload.h"

namespace {

using Lines = std::vector<std::string>;

Lines shown(const QListWidget* list) {
    Lines out;
    for (int i = 0; i < list->count(); ++i) out.push_back(fromQ(list->item(i)->text()));
    return out;
}

// The closing line alone, and the controls back.
void expectViewBack(const frmMain& w) {
    EXPECT_EQ(shown(w.otlValuesList), Lines{"User stopped communications"});
    EXPECT_FALSE(gViewRunning);
    EXPECT_TRUE(w.cmdView_Start->isEnabled());
    EXPECT_FALSE(w.cmdView_Stop->isEnabled());
    EXPECT_TRUE(w.mnuView_StartStop->isEnabled());
    EXPECT_EQ(w.mnuView_StartStop->text(), "&Start");
}

TEST(ViewStop, SaysAtOnceThatItStopsAndTakesStopAway) {
    for (bool byMenu : {false, true}) {
        SCOPED_TRACE(byMenu ? "menu entry" : "Stop button");
        SimLink link(Wire::Serial, 2);
        ASSERT_TRUE(link.ready);
        SkipClock clock(link.sim);
        FakeUi ui;
        frmMain w;
        sim::InstrumentSim& s = link.sim;
        w.optView_Totalizers->setChecked(true);

        bool pressed = false;
        bool stopWasEnabled = false;
        Lines atOnce;
        bool stopOffAtOnce = false;
        // Every list shown from the Stop on.
        std::vector<Lines> afterStop;
        QObject::connect(w.otlValuesList->model(), &QAbstractItemModel::rowsInserted, w.otlValuesList, [&] {
            if (pressed) afterStop.push_back(shown(w.otlValuesList));
        });
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            // Once the values are listed, the next totalizer read is held.
            if (w.otlValuesList->count() > 1 && !pressed && s.faults().holdEchoAt.empty() && !s.holding())
                s.changeFaults([](sim::Faults& f) { f.holdEchoAt = "d01v01,0"; });
            if (!s.holding()) return;
            watch.stop();
            stopWasEnabled = w.cmdView_Stop->isEnabled() && w.mnuView_StartStop->isEnabled();
            pressed = true;
            if (byMenu) w.mnuView_StartStop->trigger();
            else w.cmdView_Stop->click();
            ASSERT_TRUE(s.holding());
            atOnce = shown(w.otlValuesList);
            stopOffAtOnce = !w.cmdView_Stop->isEnabled() && !w.mnuView_StartStop->isEnabled();
            // A second press of either does nothing: both are off.
            w.cmdView_Stop->click();
            w.mnuView_StartStop->trigger();
            s.releaseEcho();
        });
        watch.start(1);
        w.cmdView_Start_Click();

        ASSERT_TRUE(pressed);
        EXPECT_TRUE(stopWasEnabled);
        EXPECT_EQ(atOnce, Lines{comm::kStoppingText});
        EXPECT_TRUE(stopOffAtOnce);
        // The stopping line until the closing line replaces it.
        ASSERT_FALSE(afterStop.empty());
        for (size_t i = 0; i + 1 < afterStop.size(); ++i) EXPECT_EQ(afterStop[i], Lines{comm::kStoppingText});
        expectViewBack(w);
        EXPECT_TRUE(w.optView_Totalizers->isEnabled());
    }
}

// A Stop in one of the waits before the view's first read ends the view
// there: nothing is read after it, the closing line stands, and the
// controls are back. Also on the view's second Start, and on a Start right
// after a download that was stopped the same way.
struct ViewBench {
    explicit ViewBench(int model, Wire wire = Wire::Tcp) : link(wire, model), clock(link.sim) {
        w.optView_Totalizers->setChecked(true);
    }
    // Start, with a Stop landing in the first wait of waitMs; true when the
    // view ended by itself, stopped, with nothing read after the Stop.
    void startAndStopIn(int64_t waitMs) {
        size_t sentAtStop = 0;
        PressInWait stop(waitMs, 1, [&] {
            sentAtStop = itemCommands(link.sim);
            EXPECT_TRUE(w.cmdView_Stop->isEnabled());
            w.cmdView_Stop->click();
        });
        // A view that a lost Stop leaves running is ended from outside, so
        // that the fault fails the test instead of hanging it.
        bool hung = false;
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [&] {
            hung = true;
            gCommAbort = -1;
        });
        watchdog.start(30000);
        w.cmdView_Start_Click();
        EXPECT_FALSE(hung) << "the view went on after the Stop";
        ASSERT_TRUE(stop.pressed()) << "waits: " << stop.waits();
        EXPECT_EQ(itemCommands(link.sim), sentAtStop);
        expectViewBack(w);
    }

    SimLink link;
    SkipClock clock;
    FakeUi ui;
    frmMain w;
};

TEST(ViewStop, AStopBeforeTheFirstReadIsKept) {
    for (int model : {1, 2, 4, 5}) {
        for (const WaitBeforeFirstCommand& c : kWaitsBeforeFirstCommand) {
            SCOPED_TRACE("model " + std::to_string(model) + ", Stop while " + c.where);
            ViewBench b(model, c.wire);
            ASSERT_TRUE(b.link.ready);
            if (c.leftOpen) {
                ASSERT_TRUE(b.link.connect());
            }
            b.startAndStopIn(c.waitMs);
        }
    }
}

TEST(ViewStop, AStopWhileConnectingIsKeptOnASecondStartAndAfterAStoppedDownload) {
    {
        SCOPED_TRACE("second Start");
        ViewBench b(2);
        ASSERT_TRUE(b.link.ready);
        // The first run is stopped once its values are listed.
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (b.w.otlValuesList->count() < 2 || !b.w.cmdView_Stop->isEnabled()) return;
            watch.stop();
            b.w.cmdView_Stop->click();
        });
        watch.start(1);
        b.w.cmdView_Start_Click();
        expectViewBack(b.w);
        // The second closes the connection the first left, then connects again.
        b.startAndStopIn(1000);
        b.startAndStopIn(100);
    }
    {
        SCOPED_TRACE("Start after a stopped download");
        ViewBench b(2);
        ASSERT_TRUE(b.link.ready);
        {
            frmDownload download;
            download.show();
            PressInWait stop(100, 1, [&] { download.cmdStop->click(); });
            download.cmdStart_Click();
            ASSERT_TRUE(stop.pressed());
            EXPECT_TRUE(download.cmdStart->isEnabled());
            download.cmdClose_Click();
        }
        b.startAndStopIn(100);
        b.startAndStopIn(300);
    }
}

} // namespace
