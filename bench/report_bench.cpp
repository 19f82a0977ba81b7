// The message log while a long transfer traces into it.
//
// TraceIntoShownLog/N: N trace lines appended to the shown message log (the
// window on an offscreen screen, as during a transfer). Goal: 20,000 lines in
// under 1 s, with the time growing linearly in N (compare the per-line
// counter across the arguments).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <string>

#include "reports/frmShowRpt.h"
#include "document/showrpt.h"

namespace {

void TraceIntoShownLog(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        CloseReport();
        ShowReport();
        QApplication::processEvents();
        if (!frmShowRpt::current()) {
            state.SkipWithError("the message log did not open");
            break;
        }
        state.ResumeTiming();
        for (int i = 0; i < lines; ++i)
            AppendReportLine("sent   <v05,11> = " + std::to_string(i) + "\tRcvd: OK");
        QApplication::processEvents();
    }
    // Seconds per line, shown in microseconds by the unit suffix.
    state.counters["per_line"] =
        benchmark::Counter(static_cast<double>(lines) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    CloseReport();
}
BENCHMARK(TraceIntoShownLog)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
