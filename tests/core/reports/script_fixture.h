#pragma once
// A program started as the main window starts it, with a model's standard
// template from data/ loaded.
#include <string>

#include "setup/models.h"
#include "setup/state.h"
#include "setup/template_file.h"
#include "support/standard_templates.h"

// Loads data/Default.<code> for the model; returns the model's code.
inline std::string loadStandardTemplate(int model) {
    const std::string data = std::string(FLOWSETUP_SOURCE_DIR) + "/data";
    startLikeTheProgram(data);
    gModelNumber = static_cast<int16_t>(model);
    SelectInstrumentModel(static_cast<int16_t>(model));
    fnLoadTemplateFile(data + "/Default." + gModelCode);
    return gModelCode;
}
