#include "platform/uiport.h"

#include <cstdio>

namespace plat {
namespace {

// Without windows (a tool, a test program) a box is a line on stderr and
// every question is answered OK, as a window program answers before it has
// an application object.
class ConsoleUiPort : public UiPort {
public:
    int messageBox(const std::string& text, int style, const std::string& title) override {
        std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
        return vbOK;
    }
    void setBusy(bool) override {}
    void beep() override {}
};

UiPort* gPort = nullptr;
UiPort* gDefaultPort = nullptr;

} // namespace

UiPort& ui() {
    static ConsoleUiPort consolePort;
    if (gPort) return *gPort;
    return gDefaultPort ? *gDefaultPort : consolePort;
}

void setUi(UiPort* port) { gPort = port; }
void setDefaultUi(UiPort* port) { gDefaultPort = port; }

const std::string& appTitle() {
    static const std::string title = "Flow Computer Setup";
    return title;
}

} // namespace plat

int MsgBox(const std::string& text, int style, const std::string& title) {
    return plat::ui().messageBox(text, style, title.empty() ? plat::appTitle() : title);
}
