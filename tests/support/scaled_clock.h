#pragma once
// A clock that runs faster than real time: the program's deadlines, pauses
// and time-outs pass `scale` times sooner, while devices and the instrument
// simulator keep real time. Installed for the life of the object.
//
// Time moves only inside waits: a wait that runs to its end moves it by
// exactly the time asked for, one that ends early by the real time it took
// (scaled). So a busy machine that runs late between or after waits does not
// make the program's own time look longer than it waited.
#include <algorithm>
#include <cstdint>

#include "platform/clock.h"

class ScaledClock : public plat::Clock {
public:
    explicit ScaledClock(int scale) : scale_(scale), now_(plat::realClock().nowMs()) { plat::setClock(this); }
    ~ScaledClock() override { plat::setClock(nullptr); }
    int64_t nowMs() override { return now_; }
    bool waitFor(int64_t ms, const std::function<bool()>& done) override {
        ms = std::max<int64_t>(0, ms);
        const int64_t start = plat::realClock().nowMs();
        const bool ok = plat::realClock().waitFor((ms + scale_ - 1) / scale_, done);
        now_ += ok ? std::min(ms, (plat::realClock().nowMs() - start) * scale_) : ms;
        return ok;
    }

private:
    int scale_;
    int64_t now_;
};
