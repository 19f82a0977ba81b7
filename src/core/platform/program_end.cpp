#include "platform/program_end.h"

#include "platform/clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace plat {
namespace {

std::vector<std::function<void()>>& steps() {
    static std::vector<std::function<void()>> s;
    return s;
}

int gSignalPipe[2] = {-1, -1};

struct Grace {
    std::function<bool()> running;
    std::function<void(int64_t)> stop;
};

std::vector<Grace>& graces() {
    static std::vector<Grace> g;
    return g;
}

bool graceWorkRunning() {
    for (const Grace& g : graces())
        if (g.running()) return true;
    return false;
}

[[noreturn]] void endBySignal(int sig) {
    runEndSteps();
    std::fflush(nullptr);
    // Ends as the signal would have ended it, so the caller sees why.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
    std::_Exit(128 + sig);
}

// A little beyond the grace limit: work that overran it ends with the program.
constexpr int64_t kGraceMarginMs = 500;

void onSignal(int sig) {
    // Only what is safe in a signal handler: the number goes to the event loop.
    const unsigned char n = static_cast<unsigned char>(sig);
    [[maybe_unused]] const ssize_t w = ::write(gSignalPipe[1], &n, 1);
}

} // namespace

void failWritesPastFileSizeLimit() { std::signal(SIGXFSZ, SIG_IGN); }

bool registerSignalGrace(std::function<bool()> running, std::function<void(int64_t limitMs)> stop) {
    graces().push_back({std::move(running), std::move(stop)});
    return true;
}

bool registerEndStep(std::function<void()> step) {
    steps().push_back(std::move(step));
    return true;
}

void runEndSteps() {
    for (auto& s : steps()) s();
}

void endProgram(int code) {
    runEndSteps();
    std::fflush(nullptr);
    auto* app = QCoreApplication::instance();
    const bool atTop = app && QThread::currentThread() == app->thread() &&
                       QThread::currentThread()->loopLevel() == 1 && !insideWait();
    if (atTop) {
        QCoreApplication::exit(code);
        return;
    }
    // Whatever was running would go on when this returns: nothing may.
    std::_Exit(code);
}

void endProgramNow(int code) {
    runEndSteps();
    std::fflush(nullptr);
    std::_Exit(code);
}

void endOnTerminationSignals() {
    if (gSignalPipe[0] >= 0 || ::pipe2(gSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    auto* notifier = new QSocketNotifier(gSignalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        static bool winding = false;
        unsigned char sig = 0;
        if (::read(gSignalPipe[0], &sig, 1) != 1 || winding) return;
        if (!graceWorkRunning()) endBySignal(sig);
        // The work is asked to stop and put things right within the limit;
        // the end comes from the event loop once it is done (this handler may
        // run inside one of its waits, which must be left to go on).
        winding = true;
        for (const Grace& g : graces())
            if (g.running()) g.stop(kSignalGraceMs);
        auto* poll = new QTimer(QCoreApplication::instance());
        QElapsedTimer since;
        since.start();
        QObject::connect(poll, &QTimer::timeout, [sig, since] {
            if (graceWorkRunning() && since.elapsed() < kSignalGraceMs + kGraceMarginMs) return;
            endBySignal(sig);
        });
        poll->start(10);
    });
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(sig, &sa, nullptr);
}

} // namespace plat
