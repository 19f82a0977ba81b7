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
    fnLoadTemplateFile(scratch.path("none.tpl"));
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

// The self-diagnostic table is part of the setup like the two linearization
// tables: what the editor made of it is what a reload gives back. A file kept
// before it was stored loads it as zeros, its first point included.
TEST(SelfDiagnosticTable, TravelsWithTheFile) {
    FakeUi ui;
    VirtualClock clock;
    Scratch scratch;
    for (int16_t points : {40, 16}) {
        SCOPED_TRACE(points);
        startProgram(1);
        fnLoadTemplateFile(scratch.path("none.ZR1"));
        gNumLinearPoints = points;
        for (int i = 0; i < points; ++i) {
            gSetup.gLinTableDiag[i][0] = std::to_string(10 * i) + ".0000";
            gSetup.gLinTableDiag[i][1] = std::to_string(i + 1) + ".5000";
        }
        const PointTable edited = gSetup.gLinTableDiag;
        const PointTable tableA = gSetup.gLinTableA;
        const std::string file = scratch.path("diag.ZR1");
        fnSaveTemplateFile(file);
        for (auto& point : gSetup.gLinTableDiag) point[0] = point[1] = "9";
        fnLoadTemplateFile(file);
        for (int i = 0; i < 41; ++i) {
            EXPECT_EQ(gSetup.gLinTableDiag[i][0], i < points ? edited[i][0] : "9") << i;
            EXPECT_EQ(gSetup.gLinTableDiag[i][1], i < points ? edited[i][1] : "9") << i;
        }
        EXPECT_EQ(gSetup.gLinTableA, tableA);

        std::string older = readBytes(file);
        older.erase(older.find("[LinearizationDiag]"));
        fnLoadTemplateFile(scratch.file("older.ZR1", older));
        for (int i = 0; i < points; ++i) {
            EXPECT_EQ(gSetup.gLinTableDiag[i][0], "0.0") << i;
            EXPECT_EQ(gSetup.gLinTableDiag[i][1], "0.0") << i;
        }
        std::remove(file.c_str());
    }
}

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
              "    Flowmeter input signal type\r    Analog output 2\r    Relay 1 assignment\r    Relay 1 mode\r"
              "    Relay 2 assignment\r    Relay 2 mode\r    Relay 4 assignment\r");
    EXPECT_EQ(gSetup.gRelay[0].Function, "16");
    EXPECT_EQ(gSetup.gRelay[0].Mode, "1");  // the batch relays take the low alarm only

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
