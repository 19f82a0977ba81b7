#pragma once
// A clock for tests against the instrument simulator: real time while the
// instrument talks, but while it is silent nothing can arrive, so every wait
// jumps straight to its deadline. Minutes of a silent instrument pass in
// milliseconds, and nothing depends on how fast the machine is.
#include <atomic>
#include <functional>

#include "platform/clock.h"
#include "support/instrument_sim.h"

class SkipClock : public plat::Clock {
public:
    explicit SkipClock(sim::InstrumentSim& instrument) : sim_(instrument) { plat::setClock(this); }
    ~SkipClock() override { plat::setClock(nullptr); }

    int64_t nowMs() override { return plat::realClock().nowMs() + skipped_; }

    bool waitFor(int64_t ms, const std::function<bool()>& done) override {
        if (done && done()) return true;
        if (sim_.faults().silent) {
            skipped_ += ms < 0 ? 0 : ms;
            const int64_t until = silentUntil_;
            if (until >= 0 && nowMs() >= until) {
                silentUntil_ = -1;
                sim_.changeFaults([](sim::Faults& f) { f.silent = false; });
            }
            return done ? done() : false;
        }
        return plat::realClock().waitFor(ms, done);
    }

    // Silences the instrument until the clock reaches `until`.
    // (Safe to call from a simulator action: the simulator's lock is recursive.)
    void silenceUntil(int64_t until) {
        silentUntil_ = until;
        sim_.changeFaults([](sim::Faults& f) { f.silent = true; });
    }

private:
    sim::InstrumentSim& sim_;
    // Atomic: a simulator action (on the simulator's thread) may read and set them.
    std::atomic<int64_t> skipped_{0};
    std::atomic<int64_t> silentUntil_{-1};
};
