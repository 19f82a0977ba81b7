#pragma once
// The golden files the reports are compared with, and whole files read as bytes.
#include <fstream>
#include <sstream>
#include <string>

inline const std::string kGoldenFolder = std::string(FLOWSETUP_SOURCE_DIR) + "/tests/core/reports/golden";

inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
