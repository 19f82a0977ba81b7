#include "support/skip_clock.h"

#include <QCoreApplication>
#include <algorithm>

#include "link/link.h"
#include "link/link_internal.h"

namespace {

// A connection being made is on its way too: the kernel has it before the
// program's socket hears of it.
bool connecting() {
    if (!comm::networkLine()) return false;
    const int16_t s = comm::netLine().state();
    return s >= 3 && s <= 6;
}

// How long one look at the line lets real time pass before looking again.
constexpr int64_t kSliceMs = 2;
// Bytes that stay on their way this long are lying somewhere nobody reads
// them; from then on time runs in real time, as it would for the program.
constexpr int64_t kStuckMs = 2000;

} // namespace

SkipClock::SkipClock(sim::InstrumentSim& instrument) : sim_(instrument), now_(plat::realClock().nowMs()) {
    sim_.setLateOnClock(true);
    plat::setClock(this);
}

SkipClock::~SkipClock() {
    plat::setClock(nullptr);
    sim_.setLateOnClock(false);
}

void SkipClock::passTo(int64_t to) {
    const int64_t passed = to - now_;
    now_ = to;
    sim_.passTime(passed);
}

void SkipClock::silenceUntil(int64_t until) {
    silentUntil_ = until;
    sim_.changeFaults([](sim::Faults& f) { f.silent = true; });
}

void SkipClock::endSilenceIfDue() {
    const int64_t until = silentUntil_;
    if (until >= 0 && now_ >= until) {
        silentUntil_ = -1;
        sim_.changeFaults([](sim::Faults& f) { f.silent = false; });
    }
}

bool SkipClock::waitFor(int64_t ms, const std::function<bool()>& done) {
    const int64_t deadline = now_ + std::max<int64_t>(0, ms);
    int64_t busySince = -1;
    while (true) {
        // What has arrived is taken first.
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        endSilenceIfDue();
        if (done && done()) return true;
        const int64_t now = now_;
        if (now >= deadline) return false;

        comm::Transport& pc = comm::currentLine();
        sim::LineState line = sim_.lineState(pc.isOpen());
        bool busy = line.busy || pc.bytesToWrite() > 0 || connecting();
        const int64_t real = plat::realClock().nowMs();
        if (!busy) {
            busySince = -1;
        } else if (busySince < 0) {
            busySince = real;
        }
        const bool stuck = busy && real - busySince > kStuckMs;

        if (!busy && line.holdUs == 0) {
            // Quiet: nothing can come before the deadline, or before the instrument speaks again.
            int64_t to = deadline;
            const int64_t until = silentUntil_;
            if (until > now) to = std::min(to, until);
            if (line.lateMs > 0) to = std::min(to, now + line.lateMs);
            passTo(to);
            continue;
        }
        // Real time for what is on its way; it counts only where the instrument
        // holds back (up to when it is due), or once the bytes seem stuck.
        int64_t counts = deadline - now;
        if (!busy) counts = std::min(counts, (line.holdUs + 999) / 1000);
        if (line.lateMs > 0) counts = std::min(counts, line.lateMs);
        const int64_t slice = std::min(kSliceMs, counts);
        plat::realClock().waitFor(slice, done);
        if (!busy || stuck) passTo(now + std::min(counts, plat::realClock().nowMs() - real));
    }
}
