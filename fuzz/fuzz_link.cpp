// The bytes are what the instrument sends: the scripted line runs the item
// protocol's reads and modifies against them on the serial and the network
// link, and stops at the first rule a reply broke (see support/line_script.h).
#include <QCoreApplication>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "support/line_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int argc = 1;
    static char name[] = "fuzz_link";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);  // the line delivers its bytes through the event loop

    const std::string broken = linescript::run(data, size);
    if (!broken.empty()) {
        std::fprintf(stderr, "fuzz_link: rule broken: %s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
