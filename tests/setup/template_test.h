#pragma once
// Shared by the template and check tests: a program started with one model,
// a clock that runs in virtual time, scratch files.
#include <QTemporaryDir>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/clock.h"
#include "platform/reset.h"
#include "setup/choice_lists.h"
#include "setup/flags.h"
#include "setup/state.h"
#include "setup/template_hooks.h"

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

inline const char* modelName(int model) {
    static const char* const names[] = {"", "ZR1", "FlowComputer - 2", "ZR2000", "RQV 9K1", "ZR1LE"};
    return model >= 1 && model <= 5 ? names[model] : "";
}

// The state after start-up with `model` chosen: lists filled, the model's
// identity and family flag, the four-relays option the main window sets, and
// the PC link keys read.
inline void startProgram(int model) {
    plat::resetAllState();
    FillUnitLists();
    FillChoiceLists1();
    FillChoiceLists2();
    gModelNumber = static_cast<int16_t>(model);
    gModelName = modelName(model);
    ClearFlag(FLAG_FAMILY_RQV);
    ClearFlag(FLAG_FAMILY_ZR2);
    ClearFlag(FLAG_FAMILY_ZR1);
    if (model == 4) SetFlag(FLAG_FAMILY_RQV);
    else if (model == 2) SetFlag(FLAG_FAMILY_ZR2);
    else if (model >= 1 && model <= 5) SetFlag(FLAG_FAMILY_ZR1);
    SetFlag(FLAG_FOUR_RELAYS);
    gRemoteLinkEnabled = -1;
}

inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A scratch folder for one test.
struct Scratch {
    QTemporaryDir dir;
    std::string path(const std::string& name) const { return dir.path().toStdString() + "/" + name; }
    // A file holding `bytes`; returns its path.
    std::string file(const std::string& name, const std::string& bytes) const {
        const std::string p = path(name);
        writeBytes(p, bytes);
        return p;
    }
};

inline std::string fixturePath(const std::string& name) {
    return std::string(FLOWSETUP_SOURCE_DIR) + "/tests/setup/fixtures/" + name;
}

} // namespace tpltest
