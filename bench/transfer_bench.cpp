// The whole-setup upload and download against the simulator, for the
// shipped model-1 and model-2 default setups.
//
// WholeSetup: over a pseudo-terminal paced at 9600 baud. The counter "ratio"
// is the measured time over the wire-time model: for every exchange the
// instrument saw, every character on the critical path takes 10 bits / baud
// (the device id and command with their echo, then CR, the echoed CR and the
// answer up to its CR), plus the simulator's turnaround (0 here) and the
// 100 ms pause the protocol keeps before each exchange on models 2 and 4, and
// the resynchronisation pause that opens every connection. Goal: <= 1.05.
//
// NetworkAgainstCable: the same transfer over TCP (unpaced) and over the
// serial cable at 9600 baud, the simulator answering each command after the
// same turnaround (10 ms). Five pairs, each in turn starting with the other
// link; the counters are the medians of the two times and of the pairs'
// ratios network / cable. Goal: ratio <= 1.1.
//
// Texts the default setups leave empty are filled first, so that no item is
// refused or retried.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "link/link.h"
#include "setup/models.h"
#include "setup/state.h"
#include "setup/template_file.h"
#include "support/fake_ui.h"
#include "support/sim_link.h"
#include "transfer/setup_transfer.h"
#include "transfer/transfer_engine.h"

namespace {

constexpr int kBaud = 9600;

int64_t modelChars(const sim::Command& c) {
    const int64_t idEcho = int64_t(c.deviceId.size()) + 1;
    const int64_t cmdEcho = int64_t(c.item.size() + c.value.size()) + 1;
    const int64_t answer = 1 + 1 + 1 + int64_t(c.reply.size()) + 1;
    return idEcho + cmdEcho + answer;
}

double nowUs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

// One transfer on a fresh instrument and link; false when the line could not be set up.
struct Run {
    double us = 0;
    std::vector<sim::Command> commands;
    size_t sentBeforeFirst = 0;  // bytes the instrument sent before the first command's device id
    size_t errors = 0;
};

bool runTransfer(Wire wire, int model, bool download, int replyDelayMs, Run& run) {
    FakeUi ui;
    QTemporaryDir oem;
    SimLink link(wire, model, 1);
    if (!link.ready) return false;
    SelectInstrumentModel(static_cast<int16_t>(model));
    fnLoadTemplateFile(programFolder() + (model == 1 ? "/Default.ZR1" : "/Default.ZR2"));
    if (wire == Wire::Tcp) {
        // The template names its own link; the simulator's address replaces it.
        gModemPCPhoneNum = link.address;
        fnSetConnectType(gModemPCPhoneNum, 0);
    }
    gOemDataFile = oem.filePath("OemData.Inf").toStdString();
    gSetup.gCommDeviceID = "01";
    // The texts the defaults leave empty, which the instrument would refuse.
    auto& ind = gSetup.Indicators;
    for (auto* t : {&ind.gUnitLabelVol, &ind.gUnitLabelMass, &gSetup.gPulseInputType})
        if (t->empty()) *t = "1";
    for (auto& t : ind.gIndicatorDescriptor)
        if (t.empty()) t = "X";
    gUploadProgressStep = 0.38f;
    gDownloadProgressStep = 0.35f;
    link.sim.changeFaults([&](sim::Faults& f) {
        f.baud = wire == Wire::Serial ? kBaud : 0;
        f.replyDelayMs = replyDelayMs;
    });
    link.sim.clearLog();

    const double t0 = nowUs();
    download ? DownloadSetup() : UploadSetup();
    run.us = nowUs() - t0;

    run.commands = link.sim.commands();
    run.sentBeforeFirst = link.sim.sent().find(run.commands.empty() ? std::string() : run.commands.front().deviceId);
    run.errors = (download ? xfer::downloadView() : xfer::uploadView()).errors().size();
    return true;
}

// Upload and download of models 1 and 2, each timed once per run of the program.
void eachTransfer(benchmark::internal::Benchmark* b) {
    b->ArgNames({"model", "download"})->Args({1, 0})->Args({1, 1})->Args({2, 0})->Args({2, 1});
    b->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
}

// state.range(0): model (1 or 2); range(1): 0 upload, 1 download.
void WholeSetup(benchmark::State& state) {
    const int model = int(state.range(0));
    const bool download = state.range(1) != 0;
    double measuredUs = 0, modelUs = 0;
    int64_t exchanges = 0, errors = 0;
    for (auto _ : state) {
        Run run;
        if (!runTransfer(Wire::Serial, model, download, 0, run)) {
            state.SkipWithError("no pseudo-terminal");
            return;
        }
        state.SetIterationTime(run.us / 1e6);
        measuredUs += run.us;
        int64_t chars = 0;
        for (const auto& c : run.commands) chars += modelChars(c);
        modelUs += double(chars) * 10.0 * 1e6 / kBaud;
        exchanges += int64_t(run.commands.size());
        errors += int64_t(run.errors);
        if (model == 2 || model == 4) modelUs += 100000.0 * double(run.commands.size());
        // Establishing resynchronises first: six characters, a 200 ms pause,
        // and one more 50 ms round for each time the instrument had answered.
        const double answered = double(run.sentBeforeFirst);
        modelUs += (6.0 + answered) * 10.0 * 1e6 / kBaud + 200000.0 + (answered > 0 ? 50000.0 : 0.0);
    }
    const double n = double(state.iterations());
    state.counters["measured_ms"] = measuredUs / 1000.0 / n;
    state.counters["model_ms"] = modelUs / 1000.0 / n;
    state.counters["exchanges"] = double(exchanges) / n;
    state.counters["errors"] = double(errors) / n;
    if (modelUs > 0) state.counters["ratio"] = measuredUs / modelUs;
}
BENCHMARK(WholeSetup)->Apply(eachTransfer);

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// state.range(0): model (1 or 2); range(1): 0 upload, 1 download.
void NetworkAgainstCable(benchmark::State& state) {
    constexpr int kPairs = 5;
    constexpr int kReplyDelayMs = 10;
    const int model = int(state.range(0));
    const bool download = state.range(1) != 0;
    std::vector<double> net, cable, ratio;
    int64_t exchanges = 0, errors = 0;
    for (auto _ : state) {
        for (int i = 0; i < kPairs; ++i) {
            Run r[2];  // [0] cable, [1] network
            for (int k = 0; k < 2; ++k) {
                const int which = (i + k) % 2;
                if (!runTransfer(which ? Wire::Tcp : Wire::Serial, model, download, kReplyDelayMs, r[which])) {
                    state.SkipWithError("the simulator's line could not be set up");
                    return;
                }
            }
            cable.push_back(r[0].us / 1000.0);
            net.push_back(r[1].us / 1000.0);
            ratio.push_back(r[1].us / r[0].us);
            exchanges += int64_t(r[1].commands.size());
            errors += int64_t(r[0].errors + r[1].errors);
        }
        state.SetIterationTime(median(net) / 1000.0);
    }
    state.counters["network_ms"] = median(net);
    state.counters["cable_ms"] = median(cable);
    state.counters["ratio"] = median(ratio);
    state.counters["exchanges"] = double(exchanges) / double(net.size());
    state.counters["errors"] = double(errors);
}
BENCHMARK(NetworkAgainstCable)->Apply(eachTransfer);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
