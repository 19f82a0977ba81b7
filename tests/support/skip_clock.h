#pragma once
// A clock for tests against the instrument simulator, so that nothing depends
// on how fast or busy the machine is:
// - while bytes are on their way (in a buffer, in the kernel, or due at the
//   instrument) time stands still, however long that takes;
// - while the instrument holds something back on purpose (a reply delay,
//   pacing at a baud rate, noise to come) time runs as the instrument's does;
// - while the line is quiet nothing can arrive, so a wait jumps straight to
//   its deadline: minutes of a silent instrument pass in milliseconds;
// - a late answer (Faults::lateReplyMs, lateEchoMs) comes when this clock has
//   passed its lateness, so it too costs no real time.
// Time moves only inside waits. Installed for the life of the object.
#include <atomic>
#include <functional>

#include "platform/clock.h"
#include "support/instrument_sim.h"

class SkipClock : public plat::Clock {
public:
    explicit SkipClock(sim::InstrumentSim& instrument);
    ~SkipClock() override;

    int64_t nowMs() override { return now_; }
    bool waitFor(int64_t ms, const std::function<bool()>& done) override;

    // Silences the instrument until the clock reaches `until`.
    // (Safe to call from a simulator action: the simulator's lock is recursive.)
    void silenceUntil(int64_t until);

private:
    void endSilenceIfDue();
    // Moves the clock on to `to`, and the instrument's late answers with it.
    void passTo(int64_t to);

    sim::InstrumentSim& sim_;
    // Atomic: a simulator action (on the simulator's thread) may read and set them.
    std::atomic<int64_t> now_;
    std::atomic<int64_t> silentUntil_{-1};
};
