// The report of each model's standard template, byte for byte.
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "golden_files.h"
#include "platform/text.h"
#include "setup_report_fixture.h"

namespace {

// The lines as a saved report holds them: UTF-8, each ended by CR LF.
std::string asSaved(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) text += cp1252ToUtf8(l) + "\r\n";
    return text;
}

class SetupReportGolden : public SetupReportTest, public ::testing::WithParamInterface<int> {};

// FLOWSETUP_WRITE_GOLDEN=1 writes the files anew instead of comparing.
TEST_P(SetupReportGolden, StandardTemplateGivesTheGoldenText) {
    const int16_t model = static_cast<int16_t>(GetParam());
    loadStandard(model);
    const std::string path = kGoldenFolder + "/setup_report." + gModelCode + ".txt";
    const std::string text = asSaved(build());
    if (model == 2 || model == 4) {
        // No instrument is connected: the live block says so and the report
        // goes on from the setup in memory.
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].title, "Cannot find device");
        EXPECT_FALSE(gReportComplete);
    } else {
        EXPECT_TRUE(ui.boxes.empty()) << ui.boxes.front().text;
        EXPECT_TRUE(gReportComplete);
    }
    if (std::getenv("FLOWSETUP_WRITE_GOLDEN")) {
        std::ofstream(path, std::ios::binary) << text;
        GTEST_SKIP() << "written " << path;
    }
    const std::string golden = readBytes(path);
    ASSERT_FALSE(golden.empty()) << path;
    EXPECT_EQ(text, golden) << path;
}

INSTANTIATE_TEST_SUITE_P(Models, SetupReportGolden, ::testing::Values(1, 2, 3, 4, 5));

} // namespace
