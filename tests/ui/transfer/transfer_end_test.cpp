// However a download or a message transfer ends (Stop, its window closed, an
// instrument silent for three attempts that then answers again, a dropped
// connection), at a group check or in the middle of a command, on either
// link: the instrument is left calculating, with its serial settings
// released, in the display language it had, and no item holds a value that
// was not meant for it; the window says how it ended. Judged by the
// simulator's final state.
#include <QRadioButton>
#include <QTimer>
#include <map>

#include "platform/text.h"
#include "setup/program_state.h"
#include "transfer/frmDownload.h"
#include "transfer/frmUpload.h"
#include "transfer/message_transfer.h"
#include "transfer/whole_setup.h"
#include "translation/message_table.h"

namespace {

using Items = std::map<std::string, std::string>;

enum class Mode { Download, MessageDownload, MessageUpload };
enum class End { None, Stop, CloseWindow, SilentThree, Drop };

const char* modeName(Mode m) {
    switch (m) {
    case Mode::Download: return "download";
    case Mode::MessageDownload: return "message download";
    case Mode::MessageUpload: return "message upload";
    }
    return "";
}

const char* endName(End e) {
    switch (e) {
    case End::None: return "none";
    case End::Stop: return "Stop";
    case End::CloseWindow: return "window closed";
    case End::SilentThree: return "silent for three attempts";
    case End::Drop: return "connection dropped";
    }
    return "";
}

constexpr int kMessages = 20;

// Where the end comes: at a group check of the setup download, or while the
// instrument holds back the echo of the command's last character so far.
struct Point {
    const char* name;
    const char* group;   // a group check (nullptr: a held echo)
    const char* holdAt;  // the command up to the held character
    bool atTheEnd;       // the download's own end: it completes all the same
};

std::vector<Point> points(Mode m) {
    switch (m) {
    case Mode::Download:
        return {{"at a group check", "DownloadUnits", nullptr, false},
                {"mid print header", nullptr, "d01m1012", false},
                {"mid release", nullptr, "d01v14,090", true}};
    case Mode::MessageDownload:
        return {{"mid Get English", nullptr, "d01v07,060", false}, {"mid message", nullptr, "d01M0003", false}};
    case Mode::MessageUpload:
        return {{"mid English message", nullptr, "d01M0002", false}, {"mid Get Other", nullptr, "d01v07,067", false}};
    }
    return {};
}

// True for the count of messages not transferred that follows a closing line.
bool isCount(const std::string& line) {
    for (const std::string& count : {" of " + fnStr(kMessages) + " messages not sent",
                                    " of " + fnStr(kMessages) + " messages not received"})
        if (line.size() > count.size() && line.compare(line.size() - count.size(), count.size(), count) == 0) return true;
    return false;
}

// The status line that says how the transfer ended: the last one, or the one
// before the count of messages not transferred that follows it.
std::string closingLine(const std::vector<std::string>& status) {
    const std::string& last = status.back();
    return isCount(last) && status.size() >= 2 ? status[status.size() - 2] : last;
}

// The status line that says how the transfer ended.
std::string lastStatus(Mode m, End e, bool atTheEnd) {
    const bool stopped = e == End::Stop || e == End::CloseWindow;
    if (m == Mode::Download) {
        if (atTheEnd || e == End::None) return "Download complete";
        return stopped ? "User cancelled communications" : "Device d01 not responding";
    }
    // The message transfers go on past an item that fails, then count the
    // messages that did not get through. A connection gone for good leaves
    // three messages unanswered in a row and ends the series, failed.
    if (stopped) return "User cancelled communications";
    if (e == End::Drop) return m == Mode::MessageDownload ? "Download failed" : "Upload failed";
    if (m == Mode::MessageDownload) return e == End::None ? "Download complete" : "Download incomplete";
    return e == End::None ? "Flow calculations restarted" : "Upload incomplete";
}

// A model 2 instrument holding the shipped default setup (loaded in the
// program too) and messages, the display language on the other one (which
// both message transfers switch away from).
struct Bench {
    Bench(Mode mode, Wire wire) : mode(mode), w(2, "Default.ZR2", false, wire) {
        frmDownload::pcClock = [] { return QDateTime(QDate(2024, 3, 15), QTime(9, 30)); };
        sim::InstrumentSim& s = w.ins.link.sim;
        for (int n = 0; n < kMessages; ++n) {
            s.setScopedItem(xfer::messageItem(n), "0", "E" + fnStr(n));
            s.setScopedItem(xfer::messageItem(n), "7", "O" + fnStr(n));
            gMessages[size_t(n) + 1] = {"E" + fnStr(n), "T" + fnStr(n), ""};
        }
        s.setItem("v07,14", fnStr(kMessages));
        s.setItem("v07,06", "7");
        gMsgCount = kMessages;
        gMsgUploadMode = mode == Mode::MessageUpload;
        gMsgDownloadMode = mode == Mode::MessageDownload;
        before = s.itemValues();
    }
    ~Bench() {
        frmDownload::pcClock = [] { return QDateTime::currentDateTime(); };
        gMsgUploadMode = gMsgDownloadMode = false;
        xfer::messageUploadOptions() = {};
    }

    // Runs the transfer from its window; end() comes at the point.
    std::vector<std::string> run(const Point* at, const std::function<void(TransferWindow&)>& end) {
        std::unique_ptr<TransferWindow> win;
        if (mode == Mode::MessageUpload) {
            auto* up = new frmUpload;
            up->chBoth->setChecked(true);
            win.reset(up);
        } else {
            win.reset(new frmDownload);
        }
        QTimer watch;
        if (at && at->group) {
            xfer::gTransferProbe = [&](const std::string& g) {
                if (g == at->group) end(*win);
            };
        } else if (at) {
            w.ins.link.sim.changeFaults([&](sim::Faults& f) { f.holdEchoAt = at->holdAt; });
            QObject::connect(&watch, &QTimer::timeout, [&] {
                if (!w.ins.link.sim.holding()) return;
                watch.stop();
                end(*win);
                w.ins.link.sim.releaseEcho();
            });
            watch.start(1);
        }
        win->cmdStart_Click();
        win->close();
        xfer::gTransferProbe = nullptr;
        return (mode == Mode::MessageUpload ? xfer::uploadView() : xfer::downloadView()).status();
    }

    Mode mode;
    Whole w;
    Items before;
};

// What a clean run leaves in the instrument, per mode.
const Items& reference(Mode m) {
    static std::map<Mode, Items> made;
    if (!made.count(m)) {
        Bench b(m, Wire::Serial);
        const auto status = b.run(nullptr, nullptr);
        EXPECT_EQ(status.back(), lastStatus(m, End::None, false));
        made[m] = b.w.ins.link.sim.itemValues();
    }
    return made[m];
}

TEST(TransferEnd, EveryEndLeavesTheInstrumentPutBack) {
    for (Mode mode : {Mode::Download, Mode::MessageDownload, Mode::MessageUpload}) {
        const Items& clean = reference(mode);
        for (Wire wire : {Wire::Serial, Wire::Tcp}) {
            for (End end : {End::Stop, End::CloseWindow, End::SilentThree, End::Drop}) {
                if (end == End::Drop && wire != Wire::Tcp) continue;
                for (const Point& at : points(mode)) {
                    SCOPED_TRACE(std::string(modeName(mode)) + ", " + wireName(wire) + ", " + endName(end) + ", " +
                                 at.name);
                    Bench b(mode, wire);
                    sim::InstrumentSim& s = b.w.ins.link.sim;
                    bool ended = false;
                    const auto status = b.run(&at, [&](TransferWindow& win) {
                        ended = true;
                        switch (end) {
                        case End::Stop: win.cmdStop_Click(); break;
                        case End::CloseWindow: win.close(); break;
                        case End::SilentThree: s.changeFaults([](sim::Faults& f) { f.silentCommands = 3; }); break;
                        case End::Drop: s.dropConnection(); break;
                        case End::None: break;
                        }
                    });
                    ASSERT_TRUE(ended);
                    EXPECT_TRUE(s.calculationsRunning());
                    EXPECT_FALSE(s.serialSettingsHeld());
                    // A message transfer puts the language back (the setup download writes the setup's own).
                    if (mode != Mode::Download) {
                        EXPECT_EQ(s.displayLanguage(), "7");
                    }
                    for (const auto& [item, value] : s.itemValues()) {
                        const auto was = b.before.find(item);
                        const auto meant = clean.find(item);
                        const bool ok = (was != b.before.end() && was->second == value) ||
                                        (meant != clean.end() && meant->second == value);
                        EXPECT_TRUE(ok) << item << " holds \"" << value << "\"";
                    }
                    ASSERT_FALSE(status.empty());
                    EXPECT_EQ(closingLine(status), lastStatus(mode, end, at.atTheEnd));
                    // A count follows exactly when messages were not transferred.
                    const std::string closing = closingLine(status);
                    EXPECT_EQ(mode != Mode::Download && (closing == "Download incomplete" || closing == "Download failed" ||
                                                         closing == "Upload incomplete" || closing == "Upload failed"),
                              isCount(status.back()));
                    for (const auto& line : status) EXPECT_NE(line, "Unable to restart flow calculations");
                }
            }
        }
    }
}

} // namespace
