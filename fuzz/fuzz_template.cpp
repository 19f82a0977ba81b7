// Loads arbitrary bytes as a template for one of the five models, chosen by
// the input's first byte (its value modulo five, so every model is one byte
// away from any input); the rest of the input is the template. Beyond not
// crashing, a load must leave only clean, bounded text in the setup, and what
// it loaded must survive a save: the saved file, loaded again, gives the same
// record, flags and link settings (a save that cannot be read back the same
// would change a technician's setup behind their back).
//
// Speed matters here: a fuzzer learns only from what it runs. The files live
// in a memory-backed folder under fixed names, the fuzz build does not flush
// them to disk, and one program state serves the whole process, put back by
// the reset helper before each model.
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "setup/flags.h"
#include "setup/state.h"
#include "setup/template_file.h"
#include "setup/template_service.h"
#include "setup/template_keys.h"
#include "setup/template_text.h"
#include "platform/reset.h"
#include "platform/text.h"
#include "setup/template_program.h"
#include "support/fake_ui.h"

namespace {

namespace fs = std::filesystem;

struct Setting {
    FakeUi ui;  // every question gets its first button
    tpltest::VirtualClock clock;
    std::string folder, input, saved;
    Setting() {
        const fs::path base = fs::exists("/dev/shm") ? "/dev/shm" : fs::temp_directory_path();
        folder = (base / ("fuzz_template." + std::to_string(::getpid()))).string();
        fs::create_directories(folder);
        input = folder + "/in.tpl";
        saved = folder + "/saved.tpl";
    }
    ~Setting() { fs::remove_all(folder); }
};

// A broken rule stops the run with the rule, so the crash report says which.
#define require(ok) \
    do { \
        if (!(ok)) { \
            std::fprintf(stderr, "fuzz_template: rule broken: %s (line %d)\n", #ok, __LINE__); \
            std::abort(); \
        } \
    } while (0)

// An old file: the profile functions then trust its time stamp instead of
// comparing the file byte for byte on every read.
void makeOld(const std::string& file) {
    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(1));
}

bool clean(const std::string& t, std::size_t maxLen) {
    if (t.size() > maxLen) return false;
    for (unsigned char c : t)
        if (c < 32 || c > 126) return false;
    return true;
}

void checkLoaded() {
    const auto& s = gSetup;
    for (const auto& h : s.gPrintHeader) require(clean(h, 40));
    for (const auto* t : {&s.gTagNumber, &s.gOrderCode, &s.gSerialNumber, &s.gSerialNumberSensor,
                          &s.gAdminHardwareVersion, &s.gAdminSoftwareVersion})
        require(clean(*t, 19));
    for (const auto* t : {&s.gFlowEquation, &s.gKFactor, &s.gUnitsVolTotal, &s.gModemPhoneNumber,
                          &s.gCommDeviceID, &s.gPrintInterval, &s.gRelay[3].Function,
                          &s.gCompInput[1].InputSignal, &s.gLinTableB[39][1], &s.gFluidName[9]})
        require(clean(*t, 79));
    require(clean(gTemplateDescription, 127));
    require(clean(gModemPCPhoneNum, 79));
    require(!templateBusy());
}

// The setup as a save carries it, value by value ("section/key=value" lines):
// the sections and keys a save writes for the model and options, each in the
// form it is written (blanks around a value never come back from a file, and
// the check writes numbers with the old leading blank), and a print header as
// a reader makes it. What a save leaves out (the relays an option turns off,
// another model's keys) is no part of it.
class Carried : public tpl::KeyIo {
public:
    static std::string now() {
        Carried c;
        using namespace tpl;
        keysInSaveOrder(c);
        return std::move(c.values_);
    }
    void section(const std::string& name, const std::string&) override { section_ = name; }
    void text(const std::string& key, Text& field, const std::string&, bool, bool writeWhen) override {
        if (writeWhen) put(key, fnTrim(field));
    }
    void integer(const std::string& key, int16_t& field, const std::string&, bool, bool writeWhen) override {
        if (writeWhen) put(key, std::to_string(field));
    }
    void quoted(const std::string& key, Text& field) override {
        put(key, tpl::printHeaderAsRead(tpl::printHeaderAsRead(field)));
    }
    void deviceId(const std::string& key, Text& field, const std::string&) override { put(key, fnTrim(field)); }
    void option(const std::string&, OptionButton) override {}  // in the flags

private:
    void put(const std::string& key, const std::string& value) {
        values_ += section_;
        values_ += '/';
        values_ += key;
        values_ += '=';
        values_ += value;
        values_ += '\n';
    }
    std::string section_;
    std::string values_;
};

// What a load leaves that a save must carry over.
struct Loaded {
    std::string setup;
    std::array<int16_t, kFlagCount> flags;
    std::string pcAddress;
    int16_t pcHangUpDelay;
    int16_t connectType;

    static Loaded now() {
        return {Carried::now(), gFeatureFlags, gModemPCPhoneNum, gModemPCHangUpDelay,
                templateService().connectType()};
    }
    bool operator==(const Loaded&) const = default;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setting setting;
    // One model per input: five loads, saves and reloads of every input ran
    // the fuzzer at a fifth of the speed, and a mutation of the first byte
    // reaches each model as readily.
    const int model = size > 0 ? data[0] % 5 + 1 : 1;
    if (size > 0) {
        ++data;
        --size;
    }
    {
        std::ofstream out(setting.input, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    makeOld(setting.input);

    // What the file holds is judged under the model that loads it: a key one
    // model reads can be another's only (the fluid sections, the indicators).
    tpltest::startProgram(model);
    setting.ui.boxes.clear();
    if (tpl::holdingOf(setting.input).holding != tpl::Holding::ThisModel) {
        // No key of a template in it, or only other models' keys: refused.
        require(!fnLoadTemplateFile(setting.input));
        require(gTemplateFile != setting.input);
        plat::resetAllState();
        return 0;
    }
    QObject::connect(&templateService(), &TemplateService::unknownModelMet, [] { __builtin_trap(); });
    require(fnLoadTemplateFile(setting.input));
    require(gTemplateFile == setting.input);
    checkLoaded();
    const Loaded first = Loaded::now();

    // A fresh file each time: a save over an old one keeps keys it does not write.
    fs::remove(setting.saved);
    fnSaveTemplateFile(setting.saved);
    require(gTemplateFile == setting.saved);  // the save worked
    makeOld(setting.saved);
    require(fnLoadTemplateFile(setting.saved));
    require(gTemplateFile == setting.saved);
    checkLoaded();
    require(Loaded::now() == first);

    // Back to the empty start state: an input then frees all it allocated,
    // and the fuzzer does not run it again looking for a leak that is only
    // the kept state of a bigger template.
    plat::resetAllState();
    return 0;
}
