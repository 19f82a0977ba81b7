#pragma once
// Lands a press (a Stop, a close) inside one chosen wait of the program: the
// n-th wait of a given length since the object was made. The press runs from
// that wait's own event loop, as a click of the person's would, so whatever
// the wait's caller does next is what follows such a click. The waits
// themselves run on the clock that was in force (installed for the life of
// the object, put back after).
//
// The link's waits before the first command: 1000 ms after closing a
// connection still open, 100 ms polls while connecting, 300 ms after
// connecting (and in fnNetClose), 200 ms in the resynchronisation.
#include <QTimer>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "support/instrument_sim.h"
#include "support/sim_link.h"

class PressInWait : public plat::Clock {
public:
    PressInWait(int64_t ms, int nth, std::function<void()> press)
        : inner_(plat::clock()), ms_(ms), nth_(nth), press_(std::move(press)) {
        plat::setClock(this);
    }
    // The same, counting only the waits that begin while `counts` holds: for a
    // wait whose length also comes earlier, picked out by what has happened.
    PressInWait(int64_t ms, int nth, std::function<bool()> counts, std::function<void()> press)
        : PressInWait(ms, nth, std::move(press)) {
        counts_ = std::move(counts);
    }
    ~PressInWait() override { plat::setClock(&inner_ == &plat::realClock() ? nullptr : &inner_); }
    PressInWait(const PressInWait&) = delete;
    PressInWait& operator=(const PressInWait&) = delete;

    int64_t nowMs() override { return inner_.nowMs(); }
    bool waitFor(int64_t ms, const std::function<bool()>& done) override {
        waits_.push_back(ms);
        if (!pressed_ && ms == ms_ && (!counts_ || counts_()) && --nth_ == 0) {
            pressed_ = true;
            QTimer::singleShot(0, [this] { press_(); });
        }
        return inner_.waitFor(ms, done);
    }

    bool pressed() const { return pressed_; }
    // Every wait's length so far, for a message when the press never came.
    std::string waits() const {
        std::string out;
        for (int64_t w : waits_) out += std::to_string(w) + " ";
        return out;
    }

private:
    plat::Clock& inner_;
    const int64_t ms_;
    int nth_;
    std::function<void()> press_;
    std::function<bool()> counts_;
    bool pressed_ = false;
    std::vector<int64_t> waits_;
};

// The waits between Start and a run's first command, each a place for a Stop.
struct WaitBeforeFirstCommand {
    const char* where;
    Wire wire;
    int64_t waitMs;  // the first wait of this length
    bool leftOpen;   // a connection is still open at Start
};
inline constexpr WaitBeforeFirstCommand kWaitsBeforeFirstCommand[] = {
    {"closing the connection left open", Wire::Tcp, 1000, true},
    {"connecting", Wire::Tcp, 100, false},
    {"settling after the connection", Wire::Tcp, 300, false},
    {"resynchronising", Wire::Tcp, 200, false},
    {"resynchronising on the serial line", Wire::Serial, 200, false},
};

// The commands the instrument took (a resynchronisation is none).
inline size_t itemCommands(const sim::InstrumentSim& s) {
    size_t n = 0;
    for (const auto& c : s.commands()) n += c.item.empty() ? 0 : 1;
    return n;
}
