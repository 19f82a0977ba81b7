// Stop in a transfer window while the instrument holds back the echo of the
// command under way: the window says at once that it is stopping and takes
// Stop away, keeps saying so until the run has ended, and then shows the
// run's closing report with the controls back. Closing the window while it
// stops closes it once the run has ended.
#include <QAbstractItemModel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "link/link.h"
#include "support/press_in_wait.h"
#include "platform/text.h"
#include "setup/program_state.h"
#include "transfer/frmDownload.h"
#include "transfer/frmUpload.h"
#include "transfer/message_transfer.h"
#include "transfer/whole_setup.h"
#include "translation/message_table.h"

namespace {

enum class Kind { SetupUpload, SetupDownload, MessageUpload, MessageDownload };

struct StopCase {
    const char* name;
    Kind kind;
    const char* holdAt;  // the command whose echo is held when Stop is pressed
};

const StopCase kCases[] = {
    {"setup upload", Kind::SetupUpload, "d01v05,0"},
    {"setup download", Kind::SetupDownload, "d01m1012"},
    {"message upload", Kind::MessageUpload, "d01M0002"},
    {"message download", Kind::MessageDownload, "d01M0003"},
};

Lines shown(const QListWidget* list) {
    Lines out;
    for (int i = 0; i < list->count(); ++i) out.push_back(fromQ(list->item(i)->text()));
    return out;
}

struct Bench {
    explicit Bench(Kind kind, Wire wire = Wire::Serial) : kind(kind), w(2, "Default.ZR2", false, wire) {
        frmDownload::pcClock = [] { return QDateTime(QDate(2024, 3, 15), QTime(9, 30)); };
        sim::InstrumentSim& s = w.ins.link.sim;
        for (int n = 0; n < 6; ++n) {
            s.setScopedItem(xfer::messageItem(n), "0", "E" + fnStr(n));
            s.setScopedItem(xfer::messageItem(n), "7", "O" + fnStr(n));
            gMessages[size_t(n) + 1] = {"E" + fnStr(n), "T" + fnStr(n), ""};
        }
        s.setItem("v07,14", "6");
        gMsgCount = 6;
        gMsgUploadMode = kind == Kind::MessageUpload;
        gMsgDownloadMode = kind == Kind::MessageDownload;
        if (kind == Kind::SetupUpload || kind == Kind::MessageUpload) {
            auto* up = new frmUpload;
            up->chBoth->setChecked(true);
            win.reset(up);
        } else {
            win.reset(new frmDownload);
        }
        win->show();
    }
    ~Bench() {
        frmDownload::pcClock = [] { return QDateTime::currentDateTime(); };
        gMsgUploadMode = gMsgDownloadMode = false;
        xfer::messageUploadOptions() = {};
    }
    const xfer::TransferView& view() const {
        return kind == Kind::SetupUpload || kind == Kind::MessageUpload ? xfer::uploadView() : xfer::downloadView();
    }

    Kind kind;
    Whole w;
    std::unique_ptr<TransferWindow> win;
};

TEST(TransferStop, SaysAtOnceThatItStopsAndTakesStopAway) {
    for (bool closeWhileStopping : {false, true}) {
        for (const StopCase& c : kCases) {
            SCOPED_TRACE(std::string(c.name) + (closeWhileStopping ? ", window closed while stopping" : ""));
            Bench b(c.kind);
            TransferWindow& win = *b.win;
            sim::InstrumentSim& s = b.w.ins.link.sim;
            s.changeFaults([&](sim::Faults& f) { f.holdEchoAt = c.holdAt; });

            bool pressed = false;
            bool stopWasEnabled = false;
            Lines atOnce;
            bool stopOffAtOnce = false;
            // Every list the window shows from the Stop until the run has ended.
            std::vector<Lines> whileStopping;
            QObject::connect(win.lstStatus->model(), &QAbstractItemModel::rowsInserted, win.lstStatus, [&] {
                if (pressed && win.running()) whileStopping.push_back(shown(win.lstStatus));
            });
            QTimer watch;
            QObject::connect(&watch, &QTimer::timeout, [&] {
                if (!s.holding()) return;
                watch.stop();
                stopWasEnabled = win.cmdStop->isEnabled();
                pressed = true;
                win.cmdStop->click();
                // Still inside the held exchange.
                ASSERT_TRUE(s.holding());
                atOnce = shown(win.lstStatus);
                stopOffAtOnce = !win.cmdStop->isEnabled();
                win.cmdStop->click();  // a second press: the button is off
                if (closeWhileStopping) win.close();
                s.releaseEcho();
            });
            watch.start(1);
            win.cmdStart_Click();

            ASSERT_TRUE(pressed);
            EXPECT_TRUE(stopWasEnabled);
            EXPECT_EQ(atOnce, Lines{comm::kStoppingText});
            EXPECT_TRUE(stopOffAtOnce);
            ASSERT_FALSE(whileStopping.empty());
            for (const Lines& l : whileStopping) EXPECT_EQ(l, Lines{comm::kStoppingText});
            // The run's own closing report takes the place of the stopping line.
            const Lines after = shown(win.lstStatus);
            EXPECT_EQ(after, b.view().status());
            EXPECT_NE(std::find(after.begin(), after.end(), "User cancelled communications"), after.end());
            EXPECT_EQ(win.isVisible(), !closeWhileStopping);
            EXPECT_FALSE(win.running());
            EXPECT_FALSE(win.cmdStop->isEnabled());
            EXPECT_TRUE(win.cmdStart->isEnabled());
            EXPECT_TRUE(win.cmdClose->isEnabled());
            EXPECT_TRUE(win.cmdCommPort->isEnabled());
            EXPECT_TRUE(s.calculationsRunning());
            EXPECT_FALSE(s.serialSettingsHeld());
            if (!closeWhileStopping) win.cmdClose_Click();
        }
    }
}

// A Stop that lands in one of the waits between Start and the first command
// (closing a connection left open, connecting, settling after it, the
// resynchronisation's pause) ends the run there: nothing more is sent, the
// report says the person stopped it, and the window is back.
TEST(TransferStop, AStopBeforeTheFirstCommandIsKept) {
    for (bool byClose : {false, true}) {
        for (const WaitBeforeFirstCommand& at : kWaitsBeforeFirstCommand) {
            for (const StopCase& c : kCases) {
                SCOPED_TRACE(std::string(c.name) + (byClose ? ", window closed while " : ", Stop while ") + at.where);
                Bench b(c.kind, at.wire);
                TransferWindow& win = *b.win;
                sim::InstrumentSim& s = b.w.ins.link.sim;
                const std::string language = s.displayLanguage();
                const SetupRecord setup = gSetup;
                if (at.leftOpen) {
                    ASSERT_TRUE(b.w.ins.link.connect());
                }

                size_t sentAtStop = 0;
                bool stopWasEnabled = false;
                PressInWait stop(at.waitMs, 1, [&] {
                    sentAtStop = itemCommands(s);
                    stopWasEnabled = win.cmdStop->isEnabled();
                    if (byClose)
                        win.close();
                    else
                        win.cmdStop->click();
                });
                win.cmdStart_Click();

                ASSERT_TRUE(stop.pressed()) << "waits: " << stop.waits();
                EXPECT_TRUE(stopWasEnabled);
                // Nothing after the Stop: no item, and nothing to put back.
                EXPECT_EQ(itemCommands(s), sentAtStop);
                const Lines report = shown(win.lstStatus);
                EXPECT_EQ(report, b.view().status());
                EXPECT_NE(std::find(report.begin(), report.end(), "User cancelled communications"), report.end());
                for (const auto& line : report) EXPECT_EQ(line.find("complete"), std::string::npos) << line;
                EXPECT_FALSE(win.running());
                // Closed once the run has ended; otherwise back for another Start.
                EXPECT_EQ(win.isVisible(), !byClose);
                EXPECT_TRUE(win.cmdStart->isEnabled());
                EXPECT_FALSE(win.cmdStop->isEnabled());
                EXPECT_TRUE(s.calculationsRunning());
                EXPECT_FALSE(s.serialSettingsHeld());
                EXPECT_EQ(s.displayLanguage(), language);
                if (!byClose) win.cmdClose_Click();
                EXPECT_EQ(gSetup, setup);
            }
        }
    }
}

} // namespace
