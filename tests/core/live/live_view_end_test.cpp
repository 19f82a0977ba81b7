// However a live view run on a model that selects its current outputs ends
// (Stop while a command is half-sent, or Stop after the instrument fell silent
// for a while and answered again), on either link: the instrument keeps every
// value it had but the output selection the view writes, its flow calculations
// run, its serial settings stay released, and a half-sent command is never
// completed by what comes next on the line. Judged by the simulator's state.
#include <gtest/gtest.h>

#include <QTimer>
#include <functional>
#include <map>
#include <string>

#include "link/link.h"
#include "live/live_view.h"
#include "support/fake_ui.h"
#include "support/sim_link.h"
#include "support/skip_clock.h"

namespace {

class HookedLists : public MemoryViewLists {
public:
    void setValue(int index, const std::string& line) override {
        MemoryViewLists::setValue(index, line);
        if (onRewrite) onRewrite(line);
    }
    std::function<void(const std::string&)> onRewrite;
};

struct EndCase {
    const char* name;
    const char* holdAt;  // Stop while the instrument holds this command's last echo
    int silentMs;        // or: the instrument silent this long, Stop once it answers again
};

const EndCase kCases[] = {
    {"Stop mid output select", "d01v12,001", 0},
    {"Stop mid output read", "d01v12,06", 0},
    {"Stop mid totalizer read", "d01v01,0", 0},
    {"silent for a while, then Stop", nullptr, 20000},
};

TEST(LiveViewEnd, EveryEndLeavesTheInstrumentAsItWas) {
    for (Wire wire : {Wire::Serial, Wire::Tcp}) {
        for (const EndCase& c : kCases) {
            SCOPED_TRACE(std::string(wireName(wire)) + ", " + c.name);
            SimLink link(wire, 2);
            ASSERT_TRUE(link.ready);
            SkipClock clock(link.sim);
            FakeUi ui;
            HookedLists lists;
            MemoryLiveViewWindow window;
            setViewLists(&lists);
            setLiveViewWindow(&window);
            sim::InstrumentSim& s = link.sim;
            s.setScopedItem("v12,06", "0", "4.25");
            s.setScopedItem("v12,06", "1", "19.5");
            window.ticked[kPageTotalizers] = window.ticked[kPageAnalogOut] = true;
            const auto before = s.itemValues();

            QTimer watch;
            bool stopped = false;
            if (c.holdAt) {
                // Past the first filling, so the hold falls inside the cycle.
                lists.onRewrite = [&](const std::string&) {
                    if (watch.isActive() || stopped) return;
                    s.changeFaults([&](sim::Faults& f) { f.holdEchoAt = c.holdAt; });
                    watch.start(1);
                };
                QObject::connect(&watch, &QTimer::timeout, [&] {
                    if (!s.holding()) return;
                    watch.stop();
                    stopped = true;
                    viewStopClicked();
                    s.releaseEcho();
                });
            } else {
                int64_t answersFrom = -1;
                lists.onRewrite = [&](const std::string& line) {
                    if (answersFrom < 0) {
                        answersFrom = clock.nowMs() + c.silentMs;
                        clock.silenceUntil(answersFrom);
                    } else if (clock.nowMs() > answersFrom && line.find("19.5") != std::string::npos) {
                        // Both outputs read again after the silence.
                        stopped = true;
                        viewStopClicked();
                    }
                };
            }
            // A run that never gets to its end point is ended, and fails below.
            int rewrites = 0;
            const auto hook = lists.onRewrite;
            lists.onRewrite = [&](const std::string& line) {
                if (++rewrites > 500) viewStopClicked();
                hook(line);
            };
            viewStartClicked();
            EXPECT_LE(rewrites, 500);
            setViewLists(nullptr);
            setLiveViewWindow(nullptr);
            ASSERT_TRUE(stopped);
            EXPECT_EQ(lists.values, (std::vector<std::string>{"User stopped communications"}));

            // The next command on the line, as the next run would send it.
            std::string version;
            fnResetCommState();
            ASSERT_TRUE(fnEstablishComm(fnDeviceId(), false));
            EXPECT_TRUE(fnReadItem(fnDeviceId(), "v20,01", version));

            EXPECT_TRUE(s.calculationsRunning());
            EXPECT_FALSE(s.serialSettingsHeld());
            for (const auto& [item, value] : s.itemValues()) {
                const auto was = before.find(item);
                if (was != before.end() && was->second == value) continue;
                // The view selects output 1 or 2 and writes nothing else.
                EXPECT_TRUE(item == "v12,00" && (value == "0" || value == "1")) << item << " holds \"" << value << "\"";
            }
        }
    }
}

} // namespace
