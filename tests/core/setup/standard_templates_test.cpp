// The standard templates in data/ are exactly what the program writes, and
// each loads for its model as a clean standard template.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "setup/models.h"
#include "setup/program_state.h"
#include "setup/state.h"
#include "setup/template_file.h"
#include "setup/template_list.h"
#include "support/fake_ui.h"
#include "support/standard_templates.h"

namespace {

const std::string kDataFolder = std::string(FLOWSETUP_SOURCE_DIR) + "/data";

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// FLOWSETUP_WRITE_DATA=1 makes the files anew in data/ instead of comparing.
TEST(StandardTemplates, ShippedFilesAreWhatTheProgramWrites) {
    FakeUi ui;
    if (std::getenv("FLOWSETUP_WRITE_DATA")) {
        ASSERT_EQ(makeStandardTemplates(kDataFolder), "");
        GTEST_SKIP() << "written into " << kDataFolder;
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string made = dir.path().toStdString();
    ASSERT_EQ(makeStandardTemplates(made), "");
    for (const char* name : kStandardTemplateFiles) {
        const std::string shipped = readBytes(kDataFolder + "/" + name);
        EXPECT_FALSE(shipped.empty()) << name;
        EXPECT_EQ(readBytes(made + "/" + name), shipped) << name << " differs from what the program writes";
    }
}

// Each model's list names its standard template, and it loads with nothing to
// correct and no warning.
TEST(StandardTemplates, EachModelLoadsItsOwnCleanly) {
    FakeUi ui;
    for (int16_t model = 1; model <= 5; ++model) {
        startLikeTheProgram(kDataFolder);
        gModelNumber = model;
        SelectInstrumentModel(model);
        ui.boxes.clear();

        LoadTemplateList();
        ASSERT_EQ(gTemplateCount, 1) << model;
        EXPECT_EQ(gTemplateList[0].filePath, kDataFolder + "/Default." + gModelCode);
        EXPECT_EQ(gTemplateList[0].description, "Default");
        fnLoadTemplateFile(gTemplateList[0].filePath);
        EXPECT_TRUE(ui.boxes.empty()) << model << ": " << ui.boxes.front().text;
        EXPECT_FALSE(fnSetupChanged()) << model;
        EXPECT_EQ(gBuiltInTemplate, -1);
        EXPECT_EQ(gTemplateDescription, "Default");
    }
}

} // namespace
