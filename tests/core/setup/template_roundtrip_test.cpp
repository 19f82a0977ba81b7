// Whole setups travelling between the program and its files: the saved form
// of each model's defaults, byte for byte, and files written by older
// versions of the program that must load and keep what they hold.
#include <gtest/gtest.h>

#include "setup/check_setup.h"
#include "setup/flags.h"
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
    fnLoadTemplateFile(scratch.file("empty.tpl", ""));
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

// A setup kept by an older version and edited by hand: CRLF lines, blank lines
// and a comment, names in odd letter case, quoted values, keys and a section
// the program does not know, keys missing and in another order.
TEST(LegacyFile, LoadsAndKeepsEverythingElseWhenSavedOver) {
    startProgram(3);
    FakeUi ui;
    VirtualClock clock;
    Scratch scratch;
    const std::string file = scratch.file("legacy.ZR3", readBytes(fixturePath("legacy_model3.tpl")));
    fnLoadTemplateFile(file);

    EXPECT_EQ(gSetup.gPrintHeader[0], "  PLANT 4 - STEAM LINE                  ");
    EXPECT_EQ(gSetup.gPrintHeader[1], "Boiler house" + std::string(28, ' '));
    EXPECT_EQ(gSetup.gPrintHeader[2], "");
    EXPECT_EQ(gSetup.gPrintHeader[4], "Quote inside");
    EXPECT_EQ(gSetup.gTagNumber, "FT-4711");
    EXPECT_EQ(gSetup.gOrderCode, "ZR3-XX");
    EXPECT_EQ(gSetup.gSerialNumber, "SN12345");
    EXPECT_EQ(gSetup.gPrivateCode, "1234");
    EXPECT_EQ(gSetup.gFlowEquation, "7");
    EXPECT_TRUE(IsFlagSet(FLAG_NETWORK_CARD));
    EXPECT_TRUE(IsFlagSet(FLAG_PEAK_DEMAND));
    EXPECT_TRUE(IsFlagSet(FLAG_BATCHER));
    EXPECT_EQ(gSetup.gCommDeviceID, "07");
    EXPECT_EQ(gSetup.gFluidName[1], "5");
    EXPECT_EQ(gSetup.gFluidName[0], "2");
    EXPECT_EQ(gSetup.gLinTableA[0][1], "1.0");
    EXPECT_EQ(gSetup.gCtrlInput[1], 8);
    EXPECT_EQ(gStdVolFlowSel, 4);  // metric, liquid
    EXPECT_EQ(gCheckSummary,
              "    Flowmeter input signal type\r    Analog output 2\r    Relay 1 assignment\r"
              "    Relay 2 assignment\r    Relay 4 assignment\r");
    EXPECT_EQ(gSetup.gRelay[0].Function, "16");

    fnSaveTemplateFile(file);
    const std::string saved = readBytes(file);
    EXPECT_EQ(saved, readBytes(fixturePath("legacy_model3.saved.tpl")));

    fnLoadTemplateFile(file);
    EXPECT_TRUE(gCheckSummary.empty()) << gCheckSummary;
    fnSaveTemplateFile(file);
    EXPECT_EQ(readBytes(file), saved);
}

} // namespace

namespace {

TEST(LegacyFile, LineEndsOfAnyKindLoadAlike) {
    FakeUi ui;
    VirtualClock clock;
    Scratch scratch;
    const std::string crlf = readBytes(fixturePath("legacy_model3.tpl"));
    auto loaded = [&](const std::string& bytes) {
        startProgram(3);
        fnLoadTemplateFile(scratch.file("ends.ZR3", bytes));
        return gSetup;
    };
    const SetupRecord expected = loaded(crlf);
    for (const char* eol : {"\n", "\r"}) {
        std::string other = crlf;
        for (size_t at = other.find("\r\n"); at != std::string::npos; at = other.find("\r\n", at + 1))
            other.replace(at, 2, eol);
        EXPECT_EQ(loaded(other), expected) << (eol[0] == '\n' ? "LF" : "CR");
    }
}

} // namespace
