#pragma once
// The live view: polls the instrument for the ticked pages of the View page
// until the user presses Stop or the instrument stops answering. It runs on the
// user-interface thread inside the Start button's handler and yields only in
// the link's waits, where Stop, the timers and the close request run.
#include <array>
#include <cstdint>
#include <string>

#include "live/live_pages.h"

// True while a run is in progress (set by the Start handler around RunLiveView).
extern int16_t& gViewRunning;

// What a run needs of the main window besides the two lists (viewLists()).
class LiveViewWindow {
public:
    virtual ~LiveViewWindow() = default;
    // Is the selector of the page (ViewPage) ticked?
    virtual bool pageTicked(int page) = 0;
    // Running: menus, the File, Setup and Misc tabs, the page selectors and
    // Start disabled, the View tab in front, Stop enabled; idle: the reverse.
    // Report stays disabled either way.
    virtual void setRunning(bool running) = 0;
    // Caption of the menu entry mnuView_StartStop ("&Start" / "&Stop").
    virtual void setStartStopCaption(const std::string& caption) = 0;
    // The run was told to stop: Stop and its menu entry are disabled until
    // setRunning(false).
    virtual void setStopping() = 0;
};

// The stand-in when no window is installed (tests tick its pages).
class MemoryLiveViewWindow : public LiveViewWindow {
public:
    bool pageTicked(int page) override { return page >= 0 && page < kPageCount && ticked[page]; }
    void setRunning(bool r) override {
        running = r;
        if (!r) stopping = false;
        ++runningChanges;
    }
    void setStartStopCaption(const std::string& c) override { caption = c; }
    void setStopping() override { stopping = true; }
    std::array<bool, kPageCount> ticked{};
    bool running = false;
    bool stopping = false;
    int runningChanges = 0;
    std::string caption = "&Start";
};

LiveViewWindow& liveViewWindow();
// Installs the window side (nullptr: the in-memory stand-in). Not owned.
void setLiveViewWindow(LiveViewWindow* window);

// The whole run: establish, list the pages, rewrite their values cycle after
// cycle, restart the serial port when communication is lost, and end with the
// closing line in the value list. From a stop until that line, the value list
// says only that the run is stopping (comm::kStoppingText).
void RunLiveView();

// The View page's Start button: needs a ticked page, then runs the view.
void viewStartClicked();
// The View page's Stop button: asks a running view to end (does nothing otherwise).
void viewStopClicked();

// The last line of a run: "User stopped communications" or "Device " & id & " not responding".
void ShowViewEndMessage(const std::string& deviceId);
