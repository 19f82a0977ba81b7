#include "platform/program_end.h"

#include "platform/clock.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>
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

void onSignal(int sig) {
    // Only what is safe in a signal handler: the number goes to the event loop.
    const unsigned char n = static_cast<unsigned char>(sig);
    [[maybe_unused]] const ssize_t w = ::write(gSignalPipe[1], &n, 1);
}

} // namespace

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
        unsigned char sig = 0;
        if (::read(gSignalPipe[0], &sig, 1) != 1) return;
        runEndSteps();
        std::fflush(nullptr);
        // Ends as the signal would have ended it, so the caller sees why.
        std::signal(sig, SIG_DFL);
        std::raise(sig);
        std::_Exit(128 + sig);
    });
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(sig, &sa, nullptr);
}

} // namespace plat
