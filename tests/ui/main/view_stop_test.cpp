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
#include "support/skip_clock.h"

namespace {

using Lines = std::vector<std::string>;

Lines shown(const QListWidget* list) {
    Lines out;
    for (int i = 0; i < list->count(); ++i) out.push_back(fromQ(list->item(i)->text()));
    return out;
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
        EXPECT_EQ(shown(w.otlValuesList), Lines{"User stopped communications"});
        EXPECT_FALSE(gViewRunning);
        EXPECT_TRUE(w.cmdView_Start->isEnabled());
        EXPECT_FALSE(w.cmdView_Stop->isEnabled());
        EXPECT_TRUE(w.mnuView_StartStop->isEnabled());
        EXPECT_EQ(w.mnuView_StartStop->text(), "&Start");
        EXPECT_TRUE(w.optView_Totalizers->isEnabled());
    }
}

} // namespace
