// Whole setups travelling between the program and its files: the saved form
// of each model's defaults, byte for byte, and files written by older
// versions of the program that must load and keep what they hold.
#include <gtest/gtest.h>

#include "setup/check_setup.h"
#include "setup/program_state.h"
#include "setup/template_file.h"
#include "support/fake_ui.h"
#include "template_test.h"

using namespace tpltest;

namespace {

class RoundTrip : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { startProgram(GetParam()); }
    FakeUi ui;
    VirtualClock clock;
    Scratch scratch;
};

std::string goldenName(int model) { return "default_model" + std::to_string(model) + ".tpl"; }

TEST_P(RoundTrip, DefaultsSaveAsTheGoldenFileAndReloadWithoutChange) {
    fnLoadTemplateFile(scratch.path("missing.tpl"));
    const SetupRecord loaded = gSetup;
    const std::string first = scratch.path("first.tpl");
    fnSaveTemplateFile(first);
    EXPECT_EQ(readBytes(first), readBytes(fixturePath(goldenName(GetParam()))));

    fnLoadTemplateFile(first);
    EXPECT_FALSE(fnSetupChanged()) << gCheckSummary;
    SetupRecord reloaded = gSetup;
    reloaded.gSetupChanged = loaded.gSetupChanged;
    EXPECT_EQ(reloaded, loaded);

    const std::string second = scratch.path("second.tpl");
    fnSaveTemplateFile(second);
    EXPECT_EQ(readBytes(second), readBytes(first));
}

INSTANTIATE_TEST_SUITE_P(EveryModel, RoundTrip, ::testing::Values(1, 2, 3, 4, 5));

} // namespace
