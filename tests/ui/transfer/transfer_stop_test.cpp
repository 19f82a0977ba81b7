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

bool has(const Lines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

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

// A run is over when its last item is done. A Stop, or closing the window,
// that comes after it (under the closing writes that put the instrument back,
// or while the upload window closes the connection) finds Stop off and
// changes nothing: the window never says it is stopping, the report is the
// complete run's, Close keeps what was read, and the instrument holds what
// was sent.
struct LateCase {
    const char* name;
    Kind kind;
    Wire wire;
    const char* holdAt;  // a closing write whose echo is held for the press (nullptr: fnNetClose's wait)
    const char* last;    // the complete run's closing line
    bool englishOnly = false;  // the message upload reads English alone (else both languages)
};

const LateCase kLateCases[] = {
    {"setup upload, closing the connection", Kind::SetupUpload, Wire::Tcp, nullptr, "Upload complete"},
    {"setup download, releasing the serial settings", Kind::SetupDownload, Wire::Serial, "d01v14,090",
     "Download complete"},
    {"setup download over TCP, releasing the serial settings", Kind::SetupDownload, Wire::Tcp, "d01v14,090",
     "Download complete"},
    {"message upload, restarting the calculations", Kind::MessageUpload, Wire::Serial, "d01v03,110",
     "Flow calculations restarted"},
    {"message upload over TCP, restarting the calculations", Kind::MessageUpload, Wire::Tcp, "d01v03,110",
     "Flow calculations restarted"},
    {"message upload, closing the connection", Kind::MessageUpload, Wire::Tcp, nullptr, "Flow calculations restarted"},
    {"message upload of English alone, restarting the calculations", Kind::MessageUpload, Wire::Serial, "d01v03,110",
     "Flow calculations restarted", true},
    {"message download, restarting the calculations", Kind::MessageDownload, Wire::Serial, "d01v03,110",
     "Download complete"},
    {"message download over TCP, restarting the calculations", Kind::MessageDownload, Wire::Tcp, "d01v03,110",
     "Download complete"},
};

TEST(TransferStop, AfterTheLastItemNothingChangesTheResult) {
    for (bool byClose : {false, true}) {
        for (const LateCase& c : kLateCases) {
            SCOPED_TRACE(std::string(c.name) + (byClose ? ", window closed" : ", Stop"));
            Bench b(c.kind, c.wire);
            TransferWindow& win = *b.win;
            if (c.englishOnly) static_cast<frmUpload&>(win).chEnglish->setChecked(true);
            sim::InstrumentSim& s = b.w.ins.link.sim;
            const std::string language = s.displayLanguage();
            // What the upload must bring in, and what the download must leave in the instrument.
            s.setItem("m1010", "From the unit");
            gSetup.gPrintHeader[0] = "To the unit";

            bool pressed = false;
            bool stopWasEnabled = false;
            std::vector<Lines> afterPress;
            QObject::connect(win.lstStatus->model(), &QAbstractItemModel::rowsInserted, win.lstStatus, [&] {
                if (pressed && win.running()) afterPress.push_back(shown(win.lstStatus));
            });
            auto press = [&] {
                stopWasEnabled = win.cmdStop->isEnabled();
                pressed = true;
                // The handler itself: a Stop from any path, whatever the button shows.
                if (byClose)
                    win.close();
                else
                    win.cmdStop_Click();
                afterPress.push_back(shown(win.lstStatus));
            };
            QTimer watch;
            std::unique_ptr<PressInWait> inNetClose;
            if (c.holdAt) {
                s.changeFaults([&](sim::Faults& f) { f.holdEchoAt = c.holdAt; });
                QObject::connect(&watch, &QTimer::timeout, [&] {
                    if (!s.holding()) return;
                    watch.stop();
                    press();
                    s.releaseEcho();
                });
                watch.start(1);
            } else {
                // The driver has returned: the only 300 ms wait left is fnNetClose's.
                inNetClose = std::make_unique<PressInWait>(
                    300, 1, [&] { return !xfer::transferRunning() && itemCommands(s) > 0; }, press);
            }
            win.cmdStart_Click();

            ASSERT_TRUE(pressed);
            EXPECT_FALSE(stopWasEnabled);
            for (const Lines& l : afterPress) EXPECT_FALSE(has(l, comm::kStoppingText));
            const Lines report = shown(win.lstStatus);
            EXPECT_EQ(report, b.view().status());
            ASSERT_FALSE(report.empty());
            EXPECT_EQ(report.back(), c.last);
            EXPECT_FALSE(has(report, "User cancelled communications"));
            EXPECT_FALSE(win.running());
            EXPECT_EQ(win.isVisible(), !byClose);
            if (!byClose) win.cmdClose_Click();
            EXPECT_FALSE(win.isVisible());

            EXPECT_TRUE(s.calculationsRunning());
            EXPECT_FALSE(s.serialSettingsHeld());
            EXPECT_EQ(s.displayLanguage(), language);
            for (const RecordedBox& box : b.w.boxes()) EXPECT_NE(box.text, "Incomplete data transfer");
            switch (c.kind) {
            case Kind::SetupUpload:
                EXPECT_EQ(gSetup.gPrintHeader[0], "From the unit");
                EXPECT_TRUE(gSetup.gSetupChanged);
                break;
            case Kind::SetupDownload:
                EXPECT_EQ(s.item("m1010"), "To the unit");
                break;
            case Kind::MessageUpload:
                for (int n = 0; n < 6; ++n) {
                    EXPECT_EQ(gMessages[size_t(n) + 1].English, "E" + fnStr(n));
                    EXPECT_EQ(gMessages[size_t(n) + 1].Other, c.englishOnly ? "" : "O" + fnStr(n));
                }
                break;
            case Kind::MessageDownload:
                for (int n = 0; n < 6; ++n) EXPECT_EQ(s.scopedItem(xfer::messageItem(n), "0"), "T" + fnStr(n));
                break;
            }
        }
    }
}

} // namespace
