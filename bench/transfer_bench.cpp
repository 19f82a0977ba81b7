// The whole-setup upload and download against the simulator on a
// pseudo-terminal, paced at 9600 baud, for the shipped model-1 and model-2
// default setups.
//
// The counter "ratio" is the measured time over the wire-time model: for
// every exchange the instrument saw, every character on the critical path
// takes 10 bits / baud (the device id and command with their echo, then CR,
// the echoed CR and the answer up to its CR), plus the simulator's turnaround
// (0 here) and the 100 ms pause the protocol keeps before each exchange on
// models 2 and 4, and the resynchronisation pause that opens every
// connection. Goal: <= 1.05. Texts the default setups leave empty are
// filled first, so that no item is refused or retried.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <ctime>
#include <string>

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

// state.range(0): model (1 or 2); range(1): 0 upload, 1 download.
void WholeSetup(benchmark::State& state) {
    const int model = int(state.range(0));
    const bool download = state.range(1) != 0;
    FakeUi ui;
    QTemporaryDir oem;
    double measuredUs = 0, modelUs = 0;
    int64_t exchanges = 0, errors = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SimLink link(Wire::Serial, model, 1);
        if (!link.ready) {
            state.SkipWithError("no pseudo-terminal");
            return;
        }
        SelectInstrumentModel(static_cast<int16_t>(model));
        fnLoadTemplateFile(programFolder() + (model == 1 ? "/Default.ZR1" : "/Default.ZR2"));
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
        link.sim.changeFaults([](sim::Faults& f) { f.baud = kBaud; });
        link.sim.clearLog();
        state.ResumeTiming();

        const double t0 = nowUs();
        download ? DownloadSetup() : UploadSetup();
        const double t1 = nowUs();

        state.PauseTiming();
        measuredUs += t1 - t0;
        int64_t chars = 0;
        const auto commands = link.sim.commands();
        for (const auto& c : commands) chars += modelChars(c);
        modelUs += double(chars) * 10.0 * 1e6 / kBaud;
        exchanges += int64_t(commands.size());
        errors += int64_t((download ? xfer::downloadView() : xfer::uploadView()).errors().size());
        if (model == 2 || model == 4) modelUs += 100000.0 * double(commands.size());
        // Establishing resynchronises first: six characters, a 200 ms pause,
        // and one more 50 ms round for each time the instrument had answered.
        const size_t answered = link.sim.sent().find(commands.empty() ? std::string() : commands.front().deviceId);
        modelUs += (6.0 + double(answered)) * 10.0 * 1e6 / kBaud + 200000.0 + (answered > 0 ? 50000.0 : 0.0);
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["measured_ms"] = measuredUs / 1000.0 / n;
    state.counters["model_ms"] = modelUs / 1000.0 / n;
    state.counters["exchanges"] = double(exchanges) / n;
    state.counters["errors"] = double(errors) / n;
    if (modelUs > 0) state.counters["ratio"] = measuredUs / modelUs;
}
BENCHMARK(WholeSetup)
    ->ArgNames({"model", "download"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({2, 0})
    ->Args({2, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
