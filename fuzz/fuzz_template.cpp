// Loads arbitrary bytes as a template for each of the five models. Beyond not
// crashing, a load must leave only clean, bounded text in the setup. For one
// input in 32 (saving is the slow part) a save, a load of what was saved
// and a second save must give the same bytes.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "setup/state.h"
#include "setup/template_file.h"
#include "setup/template_hooks.h"
#include "setup/template_program.h"
#include "support/fake_ui.h"

namespace {

struct Setting {
    FakeUi ui;  // every question gets its first button
    tpltest::VirtualClock clock;
    std::string folder;
    Setting() {
        // Memory-backed when there is such a folder: saves sync every write.
        const std::filesystem::path base =
            std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        folder = (base / ("fuzz_template." + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(folder);
    }
    ~Setting() { std::filesystem::remove_all(folder); }
};

void require(bool ok) {
    if (!ok) __builtin_trap();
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
    require(clean(templateHooks().pcAddress(), 79));
    require(!templateBusy());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setting setting;
    static unsigned long serial = 0;
    const std::string tag = std::to_string(++serial);
    const std::string input = setting.folder + "/in" + tag + ".tpl";
    {
        std::ofstream out(input, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // An old file: the profile functions then trust its time stamp instead of
    // comparing the file byte for byte on every read.
    std::filesystem::last_write_time(input, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));

    setting.ui.boxes.clear();
    for (int model = 1; model <= 5; ++model) {
        tpltest::startProgram(model);
        templateHooks().unknownModel = [] { __builtin_trap(); };
        fnLoadTemplateFile(input);
        require(gTemplateFile == input);
        checkLoaded();

        if (size % 32 != 0 || model != 1 + static_cast<int>(size / 32 % 5)) continue;
        const std::string first = setting.folder + "/a" + tag + ".tpl";
        const std::string second = setting.folder + "/b" + tag + ".tpl";
        fnSaveTemplateFile(first);
        if (gTemplateFile == first) {  // saved
            fnLoadTemplateFile(first);
            checkLoaded();
            fnSaveTemplateFile(second);
            require(tpltest::readBytes(first) == tpltest::readBytes(second));
        }
        std::filesystem::remove(first);
        std::filesystem::remove(second);
    }
    std::filesystem::remove(input);
    return 0;
}
