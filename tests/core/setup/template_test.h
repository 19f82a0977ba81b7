#pragma once
// Shared by the template and check tests: the started program, scratch files
// and fixtures.
#include <QTemporaryDir>
#include <fstream>
#include <sstream>
#include <string>

#include "setup/template_service.h"
#include "template_program.h"

namespace tpltest {

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A scratch folder for one test.
struct Scratch {
    QTemporaryDir dir;
    std::string path(const std::string& name) const { return dir.path().toStdString() + "/" + name; }
    // A file holding `bytes`; returns its path.
    std::string file(const std::string& name, const std::string& bytes) const {
        const std::string p = path(name);
        writeBytes(p, bytes);
        return p;
    }
};

inline std::string fixturePath(const std::string& name) {
    return std::string(FLOWSETUP_SOURCE_DIR) + "/tests/core/setup/fixtures/" + name;
}

} // namespace tpltest
