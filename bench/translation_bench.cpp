// A full message table (1800 messages of 40-character texts): reading its
// translation file, writing it (built, written beside the old file, flushed
// and renamed over it), and one search of every field.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/reset.h"
#include "platform/text.h"
#include "translation/message_search.h"
#include "translation/message_table.h"
#include "translation/translation_file.h"

namespace fs = std::filesystem;

namespace {

// Builds a temporary folder and resets all global state. It then fills message slots 1 through
// kMaxMessages, writes the translation file once, and removes the folder when destroyed.
struct FullTable {
    std::string folder;

    FullTable() {
        std::string tmpl = (fs::temp_directory_path() / "translation_bench.XXXXXX").string();
        std::vector<char> name(tmpl.begin(), tmpl.end());
        name.push_back('\0');
        folder = ::mkdtemp(name.data());
        plat::resetAllState();
        gMsgCount = kMaxMessages;
        for (int n = 1; n <= kMaxMessages; ++n) {
            const std::string num = fnStr(n);
            // Each text is padded with forty dots and then cut to forty characters, so every text
            // has the same length. The third field is filled only when n is a multiple of 4.
            gMessages[n] = {("Flow rate alarm number " + num + std::string(40, '.')).substr(0, 40),
                            ("D\xE9" "bit alarme num\xE9ro " + num + std::string(40, '.')).substr(0, 40),
                            n % 4 ? std::string() : "checked by the field office " + num};
        }
        gTransFile = folder + "/messages.lt1";
        WriteTranslationFile();
    }
    ~FullTable() { fs::remove_all(folder); }
};

// The table is a function-local static, so it is built on the first call and shared by all three
// benchmarks.
FullTable& table() {
    static FullTable t;
    return t;
}

void BM_ReadTranslationFile(benchmark::State& state) {
    table();
    for (auto _ : state) {
        if (!ReadTranslationFile()) state.SkipWithError("read failed");
        // Reading the last message keeps the read's result in use, so the compiler cannot drop the
        // work.
        benchmark::DoNotOptimize(gMessages[kMaxMessages].Other.data());
    }
}
BENCHMARK(BM_ReadTranslationFile)->Unit(benchmark::kMillisecond);

void BM_WriteTranslationFile(benchmark::State& state) {
    table();
    for (auto _ : state) {
        // The flag is set before every write, so each timed round starts from the same state.
        gTransChanged = true;
        if (!WriteTranslationFile()) state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_WriteTranslationFile)->Unit(benchmark::kMillisecond);

void BM_SearchAllFields(benchmark::State& state) {
    table();
    // The search text is upper-cased with the same function the search uses. The three true
    // arguments make the search cover every field.
    const std::string text = upperCp1252("num\xE9ro 17");
    for (auto _ : state) {
        auto found = findMessages(text, true, true, true);
        benchmark::DoNotOptimize(found.data());
    }
}
BENCHMARK(BM_SearchAllFields)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
