// The instrument link against the simulator on a pseudo-terminal.
//
// ItemSeries/9600: a series of item reads and modifies with the simulator
// pacing every byte at 9600 baud. The counter "ratio" is the measured time
// over the wire-time model: every character on the critical path takes
// 10 bits / baud (the PC's text and its echo, then CR, the echoed CR and the
// answer up to its CR), plus the simulator's turnaround (0 here) and the
// pauses the protocol imposes (none for a model-1 instrument). Goal: <= 1.05.
// The same series unpaced (argument 0) shows the link's own cost per series.
//
// SilentWait10s: the CPU time the process uses while one echo wait runs its
// full 10 s against a silent instrument. Goal: under 2 % of one core.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <ctime>
#include <string>
#include <vector>

#include "link/link.h"
#include "platform/clock.h"
#include "support/sim_link.h"

namespace {

constexpr int kBaud = 9600;

struct Op {
    std::string item;
    std::string value;  // "" for a read
};

const std::vector<Op> kSeries = {
    {"v00,00", ""}, {"v00,01", ""}, {"v00,02", ""}, {"v00,11", ""}, {"v00,12", ""},
    {"v19,01", ""}, {"v05,11", "123.456"}, {"v05,11", ""}, {"v03,13", "1"}, {"v03,13", ""},
    {"v00,03", ""}, {"v00,04", ""}, {"v00,05", ""}, {"v05,12", "7"}, {"v05,12", ""},
};

// Characters on the critical path of one exchange answered by `reply`.
int64_t modelChars(const std::string& deviceId, const std::string& command, const std::string& reply) {
    const int64_t idEcho = int64_t(deviceId.size()) + 1;  // sent, plus the last echoed character
    const int64_t cmdEcho = int64_t(command.size()) + 1;
    const int64_t answer = 1 + 1 + 1 + int64_t(reply.size()) + 1;  // CR, its echo, LF, reply, CR
    return idEcho + cmdEcho + answer;
}

double cpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

void ItemSeries(benchmark::State& state) {
    SimLink link(Wire::Serial, 1, 1);
    if (!link.ready) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    link.sim.setItem("v05,11", "0");
    link.sim.setItem("v05,12", "0");
    const int baud = int(state.range(0));
    link.sim.changeFaults([baud](sim::Faults& f) { f.baud = baud; });
    if (!fnEstablishComm("d01", false)) {
        state.SkipWithError("the simulator did not answer");
        return;
    }
    gReplyTimeout = 500;
    double measuredUs = 0, modelUs = 0;
    for (auto _ : state) {
        int64_t chars = 0;
        timespec t0{}, t1{};
        clock_gettime(CLOCK_MONOTONIC, &t0);
        for (const Op& op : kSeries) {
            std::string reply;
            if (op.value.empty()) {
                if (!fnReadItem("d01", op.item, reply)) state.SkipWithError("read failed");
                chars += modelChars("d01", op.item, reply);
            } else {
                if (!fnModifyItem("d01", op.item, op.value)) state.SkipWithError("modify failed");
                chars += modelChars("d01", op.item + op.value, "OK");
            }
        }
        clock_gettime(CLOCK_MONOTONIC, &t1);
        measuredUs += double(t1.tv_sec - t0.tv_sec) * 1e6 + double(t1.tv_nsec - t0.tv_nsec) / 1e3;
        modelUs += double(chars * (baud ? 10000000 / baud : 0));  // microseconds a character, as the simulator paces
    }
    state.counters["measured_ms"] = measuredUs / 1000.0 / double(state.iterations());
    state.counters["model_ms"] = modelUs / 1000.0 / double(state.iterations());
    if (modelUs > 0) state.counters["ratio"] = measuredUs / modelUs;
}
BENCHMARK(ItemSeries)->Arg(kBaud)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void SilentWait10s(benchmark::State& state) {
    SimLink link(Wire::Serial, 1, 1);
    if (!link.ready) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    link.sim.changeFaults([](sim::Faults& f) { f.silent = true; });
    fnResetCommState();
    gReplyTimeout = 4900;  // deadline 2 x (T + 100) = 10 s
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        const double c0 = cpuSeconds();
        const int64_t w0 = plat::realClock().nowMs();
        std::string reply;
        benchmark::DoNotOptimize(fnCommWriteRead("d01", reply, true));
        wall += double(plat::realClock().nowMs() - w0) / 1000.0;
        cpu += cpuSeconds() - c0;
    }
    state.counters["wait_s"] = wall / double(state.iterations());
    state.counters["cpu_ms"] = cpu * 1000.0 / double(state.iterations());
    state.counters["cpu_percent"] = 100.0 * cpu / wall;
}
BENCHMARK(SilentWait10s)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
