// A template is loaded with ~500 single-key reads and saved with ~500
// single-key writes, one by one or gathered in a batch written once. Each
// benchmark iteration is one whole template.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "platform/profile.h"

namespace fs = std::filesystem;

namespace {

// The benchmarks below read or write every one of these keys on each iteration, so dividing an
// iteration's time by the keys counter gives the cost of a single key.
constexpr int kSections = 40;
constexpr int kKeysPerSection = 13; // 520 keys

// Creates a unique folder with mkdtemp and writes a template file into it. mkdtemp rewrites the
// trailing XXXXXX in place, so the name is copied into a writable buffer that ends in NUL. The
// section and key pairs are recorded in file order. The destructor deletes the whole folder.
struct TemplateFile {
    std::string folder;
    std::string path;
    std::vector<std::pair<std::string, std::string>> keys; // section, key

    TemplateFile() {
        std::string tmpl = (fs::temp_directory_path() / "profile_bench.XXXXXX").string();
        std::vector<char> name(tmpl.begin(), tmpl.end());
        name.push_back('\0');
        folder = ::mkdtemp(name.data());
        path = folder + "/Default.ZR1";
        std::ofstream out(path, std::ios::binary);
        for (int s = 0; s < kSections; ++s) {
            std::string section = "SystemSection" + std::to_string(s);
            out << "[" << section << "]\r\n";
            for (int k = 0; k < kKeysPerSection; ++k) {
                std::string key = "LinearPt_X_" + std::to_string(k);
                // Each value is unique; for example, section 3 with key 7 is written as 3007.125.
                out << key << "=" << (s * 1000 + k) << ".125\r\n";
                keys.emplace_back(section, key);
            }
            out << "\r\n";
        }
    }
    ~TemplateFile() { fs::remove_all(folder); }

    // A template on disk is normally old; a just-written one is checked byte for byte.
    void age() const {
        // utimensat takes the access time first and the modification time second. Both are set to
        // one hour before now.
        struct timespec times[2];
        clock_gettime(CLOCK_REALTIME, &times[0]);
        times[0].tv_sec -= 3600;
        times[1] = times[0];
        ::utimensat(AT_FDCWD, path.c_str(), times, 0);
    }
};

// This benchmark ages the file and the next one does not, so comparing them shows what the
// byte-for-byte check of a fresh file costs.
void BM_ReadTemplate(benchmark::State& state) {
    TemplateFile t;
    t.age();
    for (auto _ : state) {
        for (const auto& [section, key] : t.keys)
            benchmark::DoNotOptimize(plat::GetPrivateProfileStringA(section, key, "0", 80, t.path));
    }
    state.counters["keys"] = static_cast<double>(t.keys.size());
}
BENCHMARK(BM_ReadTemplate)->Unit(benchmark::kMillisecond);

// Nothing in this benchmark ages the file, so every iteration reads a just-written template.
void BM_ReadJustWrittenTemplate(benchmark::State& state) {
    TemplateFile t;
    for (auto _ : state) {
        for (const auto& [section, key] : t.keys)
            benchmark::DoNotOptimize(plat::GetPrivateProfileStringA(section, key, "0", 80, t.path));
    }
}
BENCHMARK(BM_ReadJustWrittenTemplate)->Unit(benchmark::kMillisecond);

void BM_WriteTemplate(benchmark::State& state) {
    TemplateFile t;
    int round = 0;
    for (auto _ : state) {
        // The value alternates between rounds: round 0 writes new0, round 1 writes new1 and round
        // 2 writes new0 again.
        std::string value = "new" + std::to_string(round++ % 2); // every write changes the file
        for (const auto& [section, key] : t.keys)
            if (!plat::WritePrivateProfileStringA(section, key, value, t.path)) state.SkipWithError("write failed");
    }
    state.counters["keys"] = static_cast<double>(t.keys.size());
}
BENCHMARK(BM_WriteTemplate)->Unit(benchmark::kMillisecond);

void BM_WriteTemplateUnchanged(benchmark::State& state) {
    TemplateFile t;
    // Every key is first set to "same" outside the timed loop, so each timed write finds that
    // value already on disk.
    for (const auto& [section, key] : t.keys) plat::WritePrivateProfileStringA(section, key, "same", t.path);
    for (auto _ : state) {
        for (const auto& [section, key] : t.keys)
            if (!plat::WritePrivateProfileStringA(section, key, "same", t.path)) state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_WriteTemplateUnchanged)->Unit(benchmark::kMillisecond);

void BM_WriteTemplateBatched(benchmark::State& state) {
    TemplateFile t;
    int round = 0;
    for (auto _ : state) {
        std::string value = "new" + std::to_string(round++ % 2);
        // The batch is created before the writes and commits after them. Because it is scoped to
        // the iteration, each round builds and commits its own batch.
        plat::ProfileBatch batch(t.path);
        for (const auto& [section, key] : t.keys)
            if (!plat::WritePrivateProfileStringA(section, key, value, t.path)) state.SkipWithError("write failed");
        if (!batch.commit()) state.SkipWithError("commit failed");
    }
    state.counters["keys"] = static_cast<double>(t.keys.size());
}
BENCHMARK(BM_WriteTemplateBatched)->Unit(benchmark::kMillisecond);

// A new file (Save As): every key and section is new.
void BM_WriteNewTemplateBatched(benchmark::State& state) {
    TemplateFile t;
    const std::string file = t.folder + "/New.ZR1";
    for (auto _ : state) {
        // The file is removed outside the timing, so each timed round starts without it.
        state.PauseTiming();
        std::remove(file.c_str());
        state.ResumeTiming();
        // The batch is opened on a path that does not exist yet, so all 520 keys and 40 sections
        // are written new.
        plat::ProfileBatch batch(file);
        for (const auto& [section, key] : t.keys)
            if (!plat::WritePrivateProfileStringA(section, key, "0.125", file)) state.SkipWithError("write failed");
        if (!batch.commit()) state.SkipWithError("commit failed");
    }
}
BENCHMARK(BM_WriteNewTemplateBatched)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
