/*
 * Tests SelectInstrumentModel and the reading and writing of OemData.Inf. The model number picks
 * built-in names, codes, help file, supervisor code, icon, language names and sign-on defaults,
 * and the file in the program folder may override some of them. The fixture points the program
 * folder at a temporary directory and seeds three language names. It also records the icon that
 * modelIconChanged emits, while FakeUi captures every message box so warnings can be counted.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>
#include <sstream>

#include "platform/reset.h"
#include "setup/choice_lists.h"
#include "setup/flags.h"
#include "setup/models.h"
#include "setup/program_state.h"
#include "setup/state.h"
#include "setup/template_service.h"
#include "support/fake_ui.h"

namespace {

// Exact text of the warning shown when the OEM display sign-on is blank.
const std::string kBlankWarning = "The OEM display message is blank.";

class Models : public ::testing::Test {
protected:
    void SetUp() override {
        plat::resetAllState();
        ASSERT_TRUE(dir.isValid());
        setProgramFolder(dir.path().toStdString());
        // Seeded names let tests see which models replace entries 1 and 2.
        gLanguageNames = {"English", "Deutsch", "Francais"};
        // The icon starts at -99 so a missing emit is visible; heard is the connection's context
        // object.
        QObject::connect(&templateService(), &TemplateService::modelIconChanged, &heard,
                         [this](int16_t i) { icon = i; });
    }
    // Puts the program folder back to "." so later tests don't point into the removed temporary
    // directory.
    void TearDown() override { setProgramFolder("."); }

    std::string oemPath() const { return dir.path().toStdString() + "/OemData.Inf"; }
    // Binary mode keeps the CRLF line ends exactly as written; each call replaces the whole file
    // under the [OEMINFO] header.
    void writeOem(const std::string& body) {
        std::ofstream(oemPath(), std::ios::binary) << "[OEMINFO]\r\n" << body;
    }
    std::string readOem() const {
        std::ifstream in(oemPath(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Counts boxes carrying the blank warning text and checks each one's title and OK plus
    // Information style.
    int blankWarnings() const {
        int n = 0;
        for (const auto& b : ui.boxes)
            if (b.text == kBlankWarning) {
                EXPECT_EQ(b.title, "Warning");
                EXPECT_EQ(b.style, vbOKOnly + vbInformation);
                ++n;
            }
        return n;
    }

    QTemporaryDir dir;
    FakeUi ui;
    int icon = -99;
    // Declared last, so it is destroyed before icon, which its lambda writes.
    QObject heard;
};

// With no OEM file model 1 takes built-in values throughout, and gOemDataFile still names the
// expected path.
TEST_F(Models, NoOemFileModel1TakesTheMakersDefaults) {
    SelectInstrumentModel(1);
    EXPECT_EQ(gModelNumber, 1);
    EXPECT_EQ(gModelName, "ZR1");
    EXPECT_EQ(gModelCode, "ZR1");
    EXPECT_EQ(gHelpFile, "ZR1HLP.HLP");
    EXPECT_EQ(gSupervisorCode, 6752);
    EXPECT_EQ(icon, 1);
    EXPECT_EQ(gOemDataFile, oemPath());
    EXPECT_EQ(gOemCompanyName, "Hallorin");
    EXPECT_EQ(gOemPartNum, "ZR1");
    EXPECT_EQ(gOemPartVer, "05.09.00");
    EXPECT_EQ(gSignOnLine[0], "  FLOW INSTRUMENT  ");
    EXPECT_EQ(gSignOnLine[1], kMakerNoticeLine);
    // The notice must fit the 20-character sign-on width.
    EXPECT_LE(std::string(kMakerNoticeLine).size(), 20u);
    EXPECT_EQ(blankWarnings(), 0);
    EXPECT_TRUE(IsFlagSet(FLAG_FAMILY_ZR1));
    EXPECT_FALSE(IsFlagSet(FLAG_FAMILY_ZR2) || IsFlagSet(FLAG_FAMILY_RQV));
}

// Model 5 has no built-in sign-on, so both lines stay empty and exactly one blank warning appears.
TEST_F(Models, NoOemFileModel5HasNoSignOnAndWarns) {
    SelectInstrumentModel(5);
    EXPECT_EQ(gModelCode, "LE");
    EXPECT_EQ(gSignOnLine[0], "");
    EXPECT_EQ(gSignOnLine[1], "");
    EXPECT_EQ(blankWarnings(), 1);
}

// Surrounding blanks are trimmed and the control character removed, giving "Acme Meter 7".
// fnSubstModelName puts that name in place of the <<ModelName>> placeholder, and model 2 replaces
// language names 1 and 2.
TEST_F(Models, PartNumberReplacesTheModelNameOfModel2) {
    writeOem("OEM_PART_NUM=  Acme\x01 Meter 7 \r\nOEM_COMPANY_NAME=Acme\r\n");
    SelectInstrumentModel(2);
    EXPECT_EQ(gModelName, "Acme Meter 7");
    EXPECT_EQ(gModelCode, "ZR2");
    EXPECT_EQ(gOemCompanyName, "Acme");
    EXPECT_EQ(fnSubstModelName("<<ModelName>> (*.ZR2)"), "Acme Meter 7 (*.ZR2)");
    EXPECT_EQ(gSignOnLine[0], "  Marvantel II (c)  ");
    EXPECT_EQ(gSignOnLine[1], "The Hallorin Company");
    EXPECT_EQ(gLanguageNames[1], "Other");
    EXPECT_EQ(gLanguageNames[2], "*INVALID*");
    EXPECT_TRUE(IsFlagSet(FLAG_FAMILY_ZR2));
}

// Model 4 keeps its own company, part number, empty description and sign-on lines whatever the
// file says, and takes only OEM_PART_VER from it.
TEST_F(Models, Model4IgnoresTheFileExceptTheVersion) {
    writeOem("OEM_COMPANY_NAME=Acme\r\nOEM_PART_NUM=X1\r\nOEM_PART_DESC=desc\r\n"
             "OEM_PART_VER=07.01.02\r\nOEM_SIGNON_LINE_1=\"hello\"\r\n");
    SelectInstrumentModel(4);
    EXPECT_EQ(gModelName, "RQV 9K1");
    EXPECT_EQ(gOemCompanyName, "Tavrick + Molvey");
    EXPECT_EQ(gOemPartNum, "QUORDEX RQV9K1");
    EXPECT_EQ(gOemPartDesc, "");
    EXPECT_EQ(gOemPartVer, "07.01.02");
    EXPECT_EQ(gSignOnLine[0], "Tavrick + Molvey");
    EXPECT_EQ(gSignOnLine[1], "QUORDEX RQV9K1");
    EXPECT_EQ(gSupervisorCode, 9152);
    EXPECT_EQ(icon, 0);
    EXPECT_EQ(gLanguageNames[1], "Deutsch");
    EXPECT_TRUE(IsFlagSet(FLAG_FAMILY_RQV));
}

// A quoted run of 20 blanks is read as a real line, and model 5 still gives one warning.
TEST_F(Models, TwentyQuotedBlanksAreALineNotAnEmptyOne) {
    writeOem("OEM_SIGNON_LINE_1=\"                    \"\r\nOEM_SIGNON_LINE_2=\r\n");
    SelectInstrumentModel(5);
    EXPECT_EQ(gSignOnLine[0], std::string(20, ' '));
    EXPECT_EQ(blankWarnings(), 1);

    // Cleared so the count below sees only the second selection's boxes.
    ui.boxes.clear();
    SelectInstrumentModel(1);  // line 1 is not empty: no default; line 2 takes the notice
    EXPECT_EQ(gSignOnLine[0], std::string(20, ' '));
    EXPECT_EQ(gSignOnLine[1], kMakerNoticeLine);
    EXPECT_EQ(blankWarnings(), 0);
}

TEST_F(Models, SignOnValuesAreReadAsTheDisplayShowsThem) {
    struct Case {
        const char* stored;
        std::string line;
    } cases[] = {
        {"AB\"CD\"EF", "ABCD"},                                   // the second quote ends it
        {"Hello", "Hello" + std::string(15, ' ')},                // no closing quote: padded
        {"\"  Hi  \"", "  Hi  " + std::string(14, ' ')},          // enclosing quotes dropped
        {"x\"abc", "xabc" + std::string(16, ' ')},                // one quote only
        {"ABCDEFGHIJKLMNOPQRSTUVWXY", "ABCDEFGHIJKLMNOPQRST"},   // cut to 20
        {"A\tB", "AB" + std::string(18, ' ')},                    // unprintable removed
    };
    // Each case rewrites the file and calls only ReadOemData, with no model selection in between.
    for (const auto& c : cases) {
        writeOem(std::string("OEM_SIGNON_LINE_1=") + c.stored + "\r\n");
        ReadOemData();
        EXPECT_EQ(gSignOnLine[0], c.line) << c.stored;
    }
}

// The folder name is trimmed of blanks and matched case-sensitively ("tp-nj582" sets nothing); -1
// means on, and TP-NJ582 turns on both the NJ582 and V425 switches.
TEST_F(Models, TemplateFolderNameSetsTheVariantSwitches) {
    struct Case {
        const char* dir;
        int16_t ga318, lh4092, v425, zr1le, nj582;
    } cases[] = {
        {"TP-GA318", -1, 0, 0, 0, 0},   {"TP-LH4092", 0, -1, 0, 0, 0},
        {"TP-ZR1v425", 0, 0, -1, 0, 0}, {"TP-ZR1LE", 0, 0, 0, -1, 0},
        {"TP-NJ582", 0, 0, -1, 0, -1},  {"tp-nj582", 0, 0, 0, 0, 0},
        {"TP-Other", 0, 0, 0, 0, 0},    {"", 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        writeOem(std::string("OEM_TEMPLATE_DIR= ") + c.dir + " \r\n");
        ReadOemData();
        EXPECT_EQ(gOemTemplateDir, c.dir);
        EXPECT_EQ(gTemplateGA318, c.ga318) << c.dir;
        EXPECT_EQ(gTemplateLH4092, c.lh4092) << c.dir;
        EXPECT_EQ(gTemplateV425, c.v425) << c.dir;
        EXPECT_EQ(gTemplateZR1LE, c.zr1le) << c.dir;
        EXPECT_EQ(gTemplateNJ582, c.nj582) << c.dir;
    }
}

// Model 1 does not put back the language names model 2 replaced.
TEST_F(Models, LanguageNamesOfModel2StayAfterModel1) {
    SelectInstrumentModel(2);
    SelectInstrumentModel(1);
    EXPECT_EQ(gLanguageNames[1], "Other");
    EXPECT_EQ(gLanguageNames[2], "*INVALID*");
}

// Numbers 0, 6 and -1 keep model 3's number and name and emit no icon, but the ZR1 family flag is
// checked to be off. The icon is reset to -99 first so any emit would show.
TEST_F(Models, ModelOutsideTheRangeKeepsTheIdentityButClearsTheFamily) {
    SelectInstrumentModel(3);
    icon = -99;
    for (int16_t bad : {0, 6, -1}) {
        SelectInstrumentModel(bad);
        EXPECT_EQ(gModelNumber, 3);
        EXPECT_EQ(gModelName, "ZR2000");
        EXPECT_EQ(icon, -99);
        EXPECT_FALSE(IsFlagSet(FLAG_FAMILY_ZR1));
    }
}

// A numeric SUPERVISOR_CODE replaces the built-in code even for model 4. Empty, non-numeric,
// negative and 99999 (beyond 16 bits) settings leave the built-in 6752 or 9152.
TEST_F(Models, SupervisorCodeSettingReplacesTheBuiltInOne) {
    struct Case {
        const char* setting;
        int16_t model, code;
    } cases[] = {
        {"1234", 1, 1234}, {"1234", 4, 1234}, {"", 4, 9152},
        {"12ab", 1, 6752}, {"99999", 1, 6752}, {"-5", 1, 6752},
    };
    for (const auto& c : cases) {
        writeOem(std::string("SUPERVISOR_CODE=") + c.setting + "\r\n");
        SelectInstrumentModel(c.model);
        EXPECT_EQ(gSupervisorCode, c.code) << c.setting << " model " << c.model;
    }
}

// Writing pads each line to 20 inside quotes and cuts longer ones, updates gSignOnLine in memory
// to match, and keeps other keys such as OEM_MODEL. Reading back gives the same lines without any
// box.
TEST_F(Models, SignOnLinesAreWrittenPaddedWithinQuotesAndReadBack) {
    writeOem("OEM_MODEL=2\r\n");
    SelectInstrumentModel(2);
    gSignOnLine[0] = "abc";
    gSignOnLine[1] = "ABCDEFGHIJKLMNOPQRSTUVWXY";
    EXPECT_TRUE(WriteOemSignOn());
    EXPECT_EQ(gSignOnLine[0], "abc" + std::string(17, ' '));
    EXPECT_EQ(gSignOnLine[1], "ABCDEFGHIJKLMNOPQRST");
    const std::string file = readOem();
    EXPECT_NE(file.find("OEM_SIGNON_LINE_1=\"abc                 \""), std::string::npos) << file;
    EXPECT_NE(file.find("OEM_SIGNON_LINE_2=\"ABCDEFGHIJKLMNOPQRST\""), std::string::npos) << file;
    EXPECT_NE(file.find("OEM_MODEL=2"), std::string::npos);

    gSignOnLine = {};
    ReadOemData();
    EXPECT_EQ(gSignOnLine[0], "abc" + std::string(17, ' '));
    EXPECT_EQ(gSignOnLine[1], "ABCDEFGHIJKLMNOPQRST");
    EXPECT_TRUE(ui.boxes.empty());
}

// ReadOemData first sets up the data file state; then pointing the path into a folder that does
// not exist makes the write fail.
TEST_F(Models, FailedSignOnWriteIsReported) {
    ReadOemData();
    gOemDataFile = dir.path().toStdString() + "/missing-folder/OemData.Inf";
    gSignOnLine = {"one", "two"};
    EXPECT_FALSE(WriteOemSignOn());
    ASSERT_EQ(ui.boxes.size(), 1u);
    // rfind with position 0 tests that the text starts with the error line naming the file.
    EXPECT_EQ(ui.boxes[0].text.rfind("Error saving OEM data file " + gOemDataFile + "\r\n\r\n", 0), 0u)
        << ui.boxes[0].text;
    EXPECT_EQ(ui.boxes[0].style, vbExclamation);
}

} // namespace
