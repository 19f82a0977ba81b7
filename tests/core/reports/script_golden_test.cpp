// The test script of each standard template we ship, byte for byte.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "golden_files.h"
#include "document/showrpt.h"
#include "reports/test_script.h"
#include "script_fixture.h"
#include "support/fake_ui.h"

namespace {

// FLOWSETUP_WRITE_GOLDEN=1 writes the files anew instead of comparing; a new
// file must be read line by line before it is committed.
TEST(TestScriptGolden, EachStandardTemplate) {
    for (int model = 1; model <= 5; ++model) {
        FakeUi ui;
        const std::string code = loadStandardTemplate(model);
        SCOPED_TRACE(code);
        ui.boxes.clear();
        ClearReport();
        BuildTestScript();
        EXPECT_TRUE(gReportComplete);
        EXPECT_TRUE(ui.boxes.empty()) << ui.boxes.front().text;
        const std::string path = kGoldenFolder + "/script_" + code + ".txt";
        if (std::getenv("FLOWSETUP_WRITE_GOLDEN")) {
            std::ofstream(path, std::ios::binary) << reportText();
            continue;
        }
        const std::string golden = readBytes(path);
        ASSERT_FALSE(golden.empty()) << path;
        EXPECT_EQ(reportText(), golden);
    }
}

} // namespace
