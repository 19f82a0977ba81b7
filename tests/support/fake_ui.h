#pragma once
// A scripted stand-in for the person: records every message box and answers
// from a queue (vbOK / the first button when the queue is empty).
#include <deque>
#include <string>
#include <vector>

#include "platform/uiport.h"

struct RecordedBox {
    std::string text;
    int style = 0;
    std::string title;
};

class FakeUi : public plat::UiPort {
public:
    FakeUi() { plat::setUi(this); }
    ~FakeUi() override { plat::setUi(nullptr); }

    int messageBox(const std::string& text, int style, const std::string& title) override {
        boxes.push_back({text, style, title});
        if (!answers.empty()) {
            const int a = answers.front();
            answers.pop_front();
            return a;
        }
        switch (style & 0x7) {
        case vbYesNoCancel:
        case vbYesNo: return vbYes;
        case vbAbortRetryIgnore: return vbAbort;
        case vbRetryCancel: return vbRetry;
        default: return vbOK;
        }
    }
    void setBusy(bool busy) override { busyDepth += busy ? 1 : -1; }
    void beep() override { ++beeps; }

    // The texts of the boxes shown so far.
    std::vector<std::string> texts() const {
        std::vector<std::string> t;
        for (const auto& b : boxes) t.push_back(b.text);
        return t;
    }

    std::vector<RecordedBox> boxes;
    std::deque<int> answers;
    int busyDepth = 0;
    int beeps = 0;
};
