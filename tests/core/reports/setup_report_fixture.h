#pragma once
// Loads a model's standard template as the program does and builds the system
// setup report from it; the report's lines are read back from the report text.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "reports/setup_report.h"
#include "document/showrpt.h"
#include "setup/models.h"
#include "setup/state.h"
#include "setup/template_file.h"
#include "support/fake_ui.h"
#include "support/standard_templates.h"

inline const std::string kReportDataFolder = std::string(FLOWSETUP_SOURCE_DIR) + "/data";

class SetupReportTest : public ::testing::Test {
protected:
    // The standard template of `model` in memory, no message box left over.
    void loadStandard(int16_t model) {
        startLikeTheProgram(kReportDataFolder);
        gModelNumber = model;
        SelectInstrumentModel(model);
        fnLoadTemplateFile(kReportDataFolder + "/Default." + gModelCode);
        ui.boxes.clear();
    }
    // The report's lines as BuildSetupReport writes them.
    std::vector<std::string> build() {
        ClearReport();
        BuildSetupReport();
        return reportLines();
    }
    // What one section writer writes.
    static std::vector<std::string> written(const std::function<void()>& writer) {
        ClearReport();
        writer();
        return reportLines();
    }
    // The lines of one section: from its title to the next empty line before a
    // title (or the end).
    static std::vector<std::string> section(const std::vector<std::string>& lines, const std::string& title) {
        std::vector<std::string> out;
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i] != title || i == 0 || !lines[i - 1].empty()) continue;
            for (size_t k = i; k < lines.size(); ++k) {
                if (k > i && lines[k].empty() && k + 2 < lines.size() && !lines[k + 2].empty() &&
                    lines[k + 2].find_first_not_of('-') == std::string::npos)
                    break;
                out.push_back(lines[k]);
            }
            break;
        }
        return out;
    }
    static bool has(const std::vector<std::string>& lines, const std::string& line) {
        for (const auto& l : lines)
            if (l == line) return true;
        return false;
    }

    FakeUi ui;
};
