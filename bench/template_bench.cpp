// A whole template of the largest model (ZR2000: ten fluids, indicators, four
// relays, both point tables), loaded, checked and saved. The figures are the
// times a person waits under the hourglass.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/clock.h"
#include "platform/uiport.h"
#include "setup/check_setup.h"
#include "setup/template_file.h"
#include "setup/template_program.h"

namespace {

class QuietUi : public plat::UiPort {
public:
    int messageBox(const std::string&, int, const std::string&) override { return vbOK; }
    void setBusy(bool) override {}
    void beep() override {}
};

struct Program {
    QuietUi ui;
    QTemporaryDir dir;
    std::string full;  // a complete template of the model

    Program() {
        plat::setUi(&ui);
        tpltest::startProgram(3);
        full = path("full.ZR3");
        fnLoadTemplateFile(path("none.ZR3"));  // every default
        fnSaveTemplateFile(full);
    }
    ~Program() { plat::setUi(nullptr); }

    std::string path(const std::string& name) const { return dir.path().toStdString() + "/" + name; }
};

Program& program() {
    static Program p;
    return p;
}

// A template file as it usually is: saved some time ago.
void age(const std::string& file) {
    std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
}

void BM_LoadAndCheck(benchmark::State& state) {
    Program& p = program();
    age(p.full);
    for (auto _ : state) {
        fnLoadTemplateFile(p.full);
        benchmark::DoNotOptimize(gSetup);
    }
}
BENCHMARK(BM_LoadAndCheck)->Unit(benchmark::kMillisecond);

void BM_Check(benchmark::State& state) {
    program();
    for (auto _ : state) {
        CheckSetup();
        benchmark::DoNotOptimize(gCheckSummary);
    }
}
BENCHMARK(BM_Check)->Unit(benchmark::kMicrosecond);

// Saving over the file it was loaded from, one value changed (the usual Save).
void BM_SaveOverWithOneChange(benchmark::State& state) {
    Program& p = program();
    const std::string file = p.path("over.ZR3");
    std::filesystem::copy_file(p.full, file, std::filesystem::copy_options::overwrite_existing);
    fnLoadTemplateFile(file);
    int round = 0;
    for (auto _ : state) {
        gSetup.gTagNumber = "FT" + std::to_string(round++);
        fnSaveTemplateFile(file);
    }
}
BENCHMARK(BM_SaveOverWithOneChange)->Unit(benchmark::kMillisecond);

// Saving to a new file (Save As): every key is new.
void BM_SaveToNewFile(benchmark::State& state) {
    Program& p = program();
    fnLoadTemplateFile(p.full);
    int round = 0;
    for (auto _ : state) {
        const std::string file = p.path("new" + std::to_string(round++) + ".ZR3");
        fnSaveTemplateFile(file);
        state.PauseTiming();
        std::filesystem::remove(file);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SaveToNewFile)->Unit(benchmark::kMillisecond)->Iterations(3);

// Load, check and save of the whole template in one go.
void BM_LoadCheckSave(benchmark::State& state) {
    Program& p = program();
    const std::string file = p.path("cycle.ZR3");
    std::filesystem::copy_file(p.full, file, std::filesystem::copy_options::overwrite_existing);
    int round = 0;
    for (auto _ : state) {
        age(file);
        fnLoadTemplateFile(file);
        gSetup.gTagNumber = "FT" + std::to_string(round++);
        fnSaveTemplateFile(file);
    }
}
BENCHMARK(BM_LoadCheckSave)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Waits end at once; the load's link step does not wait on anything here.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
