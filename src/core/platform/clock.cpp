/*
 * Gives the program one clock: the real one counts milliseconds from its first use, and its waits
 * run a local Qt event loop until a condition holds or a deadline passes. A test clock installed
 * with setClock replaces it for every caller, including GetTickCount and fnWaitMs. A depth counter
 * records when events are being processed inside a wait.
 */
#include "platform/clock.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace plat {
namespace {

// Waits can nest, because an event handled in one wait may start another; the count is a depth,
// not a flag.
int gWaitDepth = 0;

struct WaitDepth {
    WaitDepth() { ++gWaitDepth; }
    ~WaitDepth() { --gWaitDepth; }
};

class RealClock : public Clock {
public:
    RealClock() { elapsed_.start(); }
    int64_t nowMs() override { return elapsed_.elapsed(); }

    bool waitFor(int64_t ms, const std::function<bool()>& done) override {
        if (done && done()) return true;
        // With no application object there is no event loop, so the condition is tested once and
        // the call returns at once.
        if (!QCoreApplication::instance()) return done ? done() : false;
        const int64_t deadline = nowMs() + (ms < 0 ? 0 : ms);
        const WaitDepth depth;
        // The timer guarantees a wake-up at the deadline; between events the
        // thread sleeps in the event dispatcher instead of spinning.
        QTimer wake;
        wake.setSingleShot(true);
        wake.setTimerType(Qt::PreciseTimer);
        // The timeout only has to wake processEvents, so the slot is empty.
        QObject::connect(&wake, &QTimer::timeout, [] {});
        while (true) {
            if (done && done()) return true;
            const int64_t left = deadline - nowMs();
            if (left <= 0) break;
            wake.start(static_cast<int>(left));
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
        }
        return done ? done() : false;
    }

private:
    QElapsedTimer elapsed_;
};

Clock* gClock = nullptr;

} // namespace

Clock& realClock() {
    static RealClock c;
    return c;
}

bool insideWait() { return gWaitDepth > 0; }

Clock& clock() { return gClock ? *gClock : realClock(); }
void setClock(Clock* c) { gClock = c; }

void wakeWaiters() {
    if (auto* d = QAbstractEventDispatcher::instance()) d->wakeUp();
}

} // namespace plat

// Truncating to 32 bits wraps the count to zero every 2^32 ms, about 49.7 days.
uint32_t GetTickCount() { return static_cast<uint32_t>(plat::clock().nowMs()); }

void fnWaitMs(int64_t ms, const std::function<bool()>& abort) { plat::clock().waitFor(ms, abort); }
