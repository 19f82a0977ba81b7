#include "live/live_view.h"

#include <QDateTime>
#include <QLocale>

#include <vector>

#include "link/link.h"
#include "link/modem.h"
#include "platform/clock.h"
#include "platform/reset.h"
#include "platform/text.h"
#include "platform/uiport.h"
#include "setup/state.h"

namespace {
struct LiveViewState {  // the live view's globals, at their start values
    int16_t viewRunning = 0;
    MemoryLiveViewWindow memoryWindow;
    LiveViewWindow* window = nullptr;
    // The hourglass that Stop turned on, until the run has ended.
    bool stopHourglass = false;
};
LiveViewState state;
} // namespace

int16_t& gViewRunning = state.viewRunning;

namespace {

MemoryLiveViewWindow& gMemoryWindow = state.memoryWindow;
LiveViewWindow*& gWindow = state.window;
bool& gStopHourglass = state.stopHourglass;

const bool registered = plat::registerStateReset([] { state = {}; });

void restoreStopHourglass() {
    if (!gStopHourglass) return;
    gStopHourglass = false;
    plat::ui().setBusy(false);
}

// The date and time as the link's own trace lines show them.
std::string nowText() {
    const QDateTime now = QDateTime::currentDateTime();
    return fromQ(QLocale::system().toString(now.date(), QLocale::ShortFormat) + " " + now.time().toString("hh:mm:ss"));
}

std::vector<int> tickedPages(LiveViewWindow& win) {
    std::vector<int> pages;
    for (int p = 0; p < kPageCount; ++p)
        if (win.pageTicked(p)) pages.push_back(p);
    return pages;
}

// How an attempt ended.
enum class AttemptEnd { Restart, Finish };

// Reads every page once and lists its header and rows. False when the link was aborted.
bool firstFilling(const std::vector<int>& pages, const std::string& devId) {
    auto& lists = viewLists();
    for (int page : pages) {
        readViewPage(page, devId);
        if (gCommAbort) return false;
        if (page == kPageErrorLog) continue;
        lists.addValue(viewPageHeader(page));
        for (const auto& line : viewPageLines(page, true)) lists.addValue(line);
    }
    return true;
}

// Re-reads the pages and rewrites their rows in place until the link is
// aborted, or a Stop was asked: that one ends the view, whatever cleared the
// abort flag since.
void cycle(const std::vector<int>& pages, const std::string& devId) {
    auto& lists = viewLists();
    while (!gCommAbort && !gUserStop) {
        fnCommTrace("This read cycle started at " + nowText());
        int line = 0;
        for (int page : pages) {
            readViewPage(page, devId);
            if (gCommAbort) return;
            if (page == kPageErrorLog) continue;
            ++line;  // the header line stays as it is
            for (const auto& text : viewPageLines(page, false)) lists.setValue(line++, text);
        }
    }
}

// One attempt: establish, then list and cycle until the link is aborted.
AttemptEnd attempt(const std::string& devId, int16_t restarts, bool* gaveUp) {
    auto& lists = viewLists();
    if (restarts == 0) {
        lists.clearValues();
        lists.addValue("Establishing communication ...");
        lists.clearErrors();
    }
    // The run talks through the status line, but a missing port is said in a
    // box before the link's PC Communications window comes up: the window
    // alone would not tell the person why it opened.
    const bool portMissing = !fnNetworkSelected() && !fnCommPortOpen();
    if (!fnEstablishComm(devId, portMissing)) {
        if (gUserStop) return AttemptEnd::Finish;
        if (restarts > 0) lists.addValue("No response, trying again");
        if (restarts > 2) {
            *gaveUp = true;
            return AttemptEnd::Finish;
        }
        return AttemptEnd::Restart;
    }
    if (gCommAbort) return AttemptEnd::Restart;
    // A failing read must not give up the view after two port resets.
    comm::resetAfterConnect(300);
    const std::vector<int> pages = tickedPages(liveViewWindow());
    if (pages.empty()) return AttemptEnd::Finish;
    lists.clearValues();
    lists.clearErrors();
    BuildViewTables();
    if (firstFilling(pages, devId)) cycle(pages, devId);
    return AttemptEnd::Restart;
}

// A stop takes effect once the exchange under way is over: until the closing
// line replaces it, the value list says so, and Stop is off. Nothing writes
// to the value list meanwhile but a failed establishment's retry line.
void showStopping() {
    auto& lists = viewLists();
    lists.clearValues();
    lists.addValue(comm::kStoppingText);
    liveViewWindow().setStopping();
}

// Listens for a stop for the life of the object.
class StopHeard {
public:
    StopHeard()
        : heard_(QObject::connect(&comm::linkStatus(), &comm::LinkStatus::stopRequested, &showStopping)) {}
    ~StopHeard() { QObject::disconnect(heard_); }
    StopHeard(const StopHeard&) = delete;
    StopHeard& operator=(const StopHeard&) = delete;

private:
    QMetaObject::Connection heard_;
};

// Closes and reopens the serial port after a second. False when the run must end.
bool restartPort() {
    if (gUserStop || comm::modemTaskRunning()) return false;
    auto& line = comm::serialLine();
    if (!line.isOpen()) return false;
    line.close();
    fnWaitMs(1000);
    if (!line.reopen()) return false;
    fnResyncComm();
    return true;
}

} // namespace

LiveViewWindow& liveViewWindow() { return gWindow ? *gWindow : gMemoryWindow; }
void setLiveViewWindow(LiveViewWindow* window) { gWindow = window; }

void ShowViewEndMessage(const std::string& deviceId) {
    restoreStopHourglass();
    auto& lists = viewLists();
    lists.clearValues();
    lists.addValue(gUserStop ? std::string("User stopped communications")
                             : "Device " + deviceId + " not responding");
}

void RunLiveView() {
    auto& win = liveViewWindow();
    win.setRunning(true);
    if (gSupervisorMode && gOemModel == -1) fnOpenViewLog();
    else gViewLogFile = 0;

    int16_t restarts = 0;
    std::string devId;
    bool gaveUp = false;
    {
        const StopHeard heard;
        while (true) {
            devId = fnDeviceId();
            if (attempt(devId, restarts, &gaveUp) == AttemptEnd::Finish) break;
            if (!restartPort()) break;
            ++restarts;
        }
    }

    if (gViewLogFile != 0) fnCloseViewLog();
    gViewLogFile = 0;
    // Giving up on a silent instrument is not the user's Stop.
    if (gaveUp) gUserStop = 0;
    ShowViewEndMessage(devId);
    win.setRunning(false);
    if (restarts >= 2) MsgBox("Communication was restarted  " + fnStr(restarts) + "  times.", vbOKOnly);
}

void viewStartClicked() {
    if (refuseWhileModemBusy()) return;
    auto& win = liveViewWindow();
    if (tickedPages(win).empty()) {
        MsgBox("Please select an option and try again", vbOKOnly);
        return;
    }
    gViewRunning = -1;
    win.setStartStopCaption("&Stop");
    fnResetCommState();
    RunLiveView();
    gViewRunning = 0;
    win.setStartStopCaption("&Start");
    restoreStopHourglass();
}

void viewStopClicked() {
    if (!gViewRunning) return;
    comm::requestStop();
    liveViewWindow().setStartStopCaption("&Start");
    if (!gStopHourglass) {
        gStopHourglass = true;
        plat::ui().setBusy(true);
    }
}
