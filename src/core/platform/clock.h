#pragma once
// The one clock of the program. Every wait and time-out reads it, so tests can
// run timing logic in virtual time by installing their own clock.
#include <cstdint>
#include <functional>

namespace plat {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start (never goes back).
    virtual int64_t nowMs() = 0;
    // Waits until done() is true or ms have passed, processing window events
    // meanwhile. Returns done(). A null done waits the full time.
    virtual bool waitFor(int64_t ms, const std::function<bool()>& done) = 0;
};

// The clock in force (a real one by default).
Clock& clock();
// Installs another clock (nullptr restores the real one). Not owned.
void setClock(Clock* c);

// The real clock: a local Qt event loop that sleeps until an event or the deadline.
Clock& realClock();

// True while a wait of the real clock processes events: whatever called it
// (a series of instrument commands, a pause, a connect) goes on when it returns.
bool insideWait();

// Wakes a waiting waitFor() so it re-tests its condition (call after an event
// that a condition depends on arrived outside the Qt event queue).
void wakeWaiters();

} // namespace plat

// The old tick counter (ms, wraps like the 32-bit original).
uint32_t GetTickCount();
// Pauses for ms while windows stay responsive; returns early when abort() is true.
void fnWaitMs(int64_t ms, const std::function<bool()>& abort = nullptr);
