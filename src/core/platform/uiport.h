#pragma once
// The logic reaches the person only through this port: message boxes, the busy
// cursor and a beep. The window layer installs a Qt implementation as the
// default (kit/qt_uiport.h); tests install a scripted fake
// (tests/support/fake_ui.h) that records every box. Until a default is
// installed, boxes go to stderr and are answered OK.
#include <string>

// Buttons and icons with the old numeric values, so that a style is
// buttons + icon + default button, as the old message-box call took it.
enum MsgStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};

enum MsgResult : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

namespace plat {

class UiPort {
public:
    virtual ~UiPort() = default;
    // Shows a modal message box; returns the answer (MsgResult). Text and title
    // are Windows-1252.
    virtual int messageBox(const std::string& text, int style, const std::string& title) = 0;
    // Hourglass on (true) or back to normal (false); calls may nest.
    virtual void setBusy(bool busy) = 0;
    virtual void beep() = 0;
};

UiPort& ui();
// Installs another port (nullptr restores the default). Not owned.
void setUi(UiPort* port);
// Sets the default that setUi(nullptr) returns to (nullptr: the stderr port). Not owned.
void setDefaultUi(UiPort* port);

// The title used when a box gives none: the application title.
const std::string& appTitle();

} // namespace plat

// The old message-box call: an empty title means the application title.
int MsgBox(const std::string& text, int style = vbOKOnly, const std::string& title = "");

// Hourglass for the life of the object.
class BusyCursor {
public:
    BusyCursor() { plat::ui().setBusy(true); }
    ~BusyCursor() { plat::ui().setBusy(false); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};
