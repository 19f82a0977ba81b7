#pragma once
// A program started with one model, a clock that runs in virtual time and
// whole-file reads: what the template tests and the template fuzz target share.
#include <fstream>
#include <sstream>
#include <string>

#include "platform/clock.h"
#include "platform/reset.h"
#include "setup/choice_lists.h"
#include "setup/flags.h"
#include "setup/models.h"
#include "setup/state.h"

namespace tpltest {

// Waits end at once and move the clock on, so the load's connect test costs nothing.
class VirtualClock : public plat::Clock {
public:
    VirtualClock() { plat::setClock(this); }
    ~VirtualClock() override { plat::setClock(nullptr); }
    int64_t nowMs() override { return now; }
    bool waitFor(int64_t ms, const std::function<bool()>& done) override {
        if (done && done()) return true;
        now += ms;
        return done ? done() : false;
    }
    int64_t now = 0;
};

// The state after start-up with `model` chosen: lists filled, the model's
// identity and family flag, the four-relays option the main window sets, and
// the PC link keys read.
inline void startProgram(int model) {
    plat::resetAllState();
    FillUnitLists();
    FillChoiceLists1();
    FillChoiceLists2();
    // The identity alone: the OEM data file plays no part here.
    const ModelInfo* info = modelInfo(model);
    gModelNumber = static_cast<int16_t>(model);
    gModelName = info ? info->name : "";
    if (info) SetFlag(info->familyFlag);
    SetFlag(FLAG_FOUR_RELAYS);
    gRemoteLinkEnabled = -1;
}

inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace tpltest
