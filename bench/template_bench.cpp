// A whole template of the largest model (ZR2000: ten fluids, indicators, four
// relays, both point tables), loaded, checked and saved. The figures are the
// times a person waits under the hourglass.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/clock.h"
#include "platform/profile.h"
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

// A template that also carries long notes: 10,000 extra keys (some 0.5 MB) in
// a section no save writes. Saving it costs about one build of the file.
struct NotesFile {
    std::string file;
    explicit NotesFile(Program& p, const std::string& name) : file(p.path(name)) {
        std::filesystem::copy_file(p.full, file, std::filesystem::copy_options::overwrite_existing);
        std::ofstream out(file, std::ios::binary | std::ios::app);
        out << "[Notes]\r\n";
        for (int i = 0; i < 10000; ++i)
            out << "Note" << i << "=Checked on site by the technician, flange bolts re-torqued, ok.\r\n";
    }
};

void BM_SaveWithTenThousandNotes(benchmark::State& state) {
    Program& p = program();
    NotesFile notes(p, "notes.ZR3");
    fnLoadTemplateFile(notes.file);
    int round = 0;
    for (auto _ : state) {
        gSetup.gTagNumber = "FT" + std::to_string(round++);
        fnSaveTemplateFile(notes.file);
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(notes.file));
}
BENCHMARK(BM_SaveWithTenThousandNotes)->Unit(benchmark::kMillisecond);

// Reading that file once: the file changed on disk, so it is read and parsed anew.
void BM_ReadNotesFileOnce(benchmark::State& state) {
    Program& p = program();
    NotesFile notes(p, "notes-read.ZR3");
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            std::ofstream out(notes.file, std::ios::binary | std::ios::in | std::ios::out);
            out.seekp(-3, std::ios::end);
            out << (round++ % 2 ? 'k' : 'K');  // "ok." / "oK.": same size, other bytes
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(plat::GetPrivateProfileStringA("Notes", "Note1", "", 256, notes.file));
    }
}
BENCHMARK(BM_ReadNotesFileOnce)->Unit(benchmark::kMillisecond);

// The floor of any safe save of that file: its bytes written beside it,
// flushed to the disk and renamed over it.
void BM_FlushNotesFileOnce(benchmark::State& state) {
    Program& p = program();
    NotesFile notes(p, "notes-flush.ZR3");
    const std::string bytes = tpltest::readBytes(notes.file);
    const std::string tmp = notes.file + ".new";
    for (auto _ : state) {
        int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
            ::fsync(fd) != 0)
            state.SkipWithError("write failed");
        ::close(fd);
        std::rename(tmp.c_str(), notes.file.c_str());
    }
}
BENCHMARK(BM_FlushNotesFileOnce)->Unit(benchmark::kMillisecond);

// A load right after a save (the file's time is still too recent to trust),
// against the load of a file saved an hour ago with the same save of another
// file between two loads (a save leaves the processor's caches cold, which
// BM_LoadAndCheck does not pay).
void BM_LoadRightAfterSave(benchmark::State& state) {
    Program& p = program();
    const bool justSaved = state.range(0) == 0;
    const std::string file = p.path("fresh.ZR3");
    fnLoadTemplateFile(p.full);
    fnSaveTemplateFile(file);
    age(file);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        gSetup.gTagNumber = "FT" + std::to_string(round++);
        fnSaveTemplateFile(justSaved ? file : p.path("other.ZR3"));
        state.ResumeTiming();
        fnLoadTemplateFile(file);
    }
    state.SetLabel(justSaved ? "saved just now" : "saved an hour ago");
}
BENCHMARK(BM_LoadRightAfterSave)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Waits end at once; the load's link step does not wait on anything here.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
