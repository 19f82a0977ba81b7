#pragma once
// A clock that runs faster than real time: the program's deadlines, pauses
// and time-outs pass `scale` times sooner, while devices and the instrument
// simulator keep real time. Installed for the life of the object.
#include <cmath>

#include "platform/clock.h"

class ScaledClock : public plat::Clock {
public:
    explicit ScaledClock(int scale) : scale_(scale) { plat::setClock(this); }
    ~ScaledClock() override { plat::setClock(nullptr); }
    int64_t nowMs() override { return plat::realClock().nowMs() * scale_; }
    bool waitFor(int64_t ms, const std::function<bool()>& done) override {
        return plat::realClock().waitFor((ms + scale_ - 1) / scale_, done);
    }

private:
    int scale_;
};
