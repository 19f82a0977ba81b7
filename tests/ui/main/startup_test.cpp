/*
 * Tests the main window's startup against files written into a fresh temporary program folder. The
 * load step reads the OEM file into the model, developer and feature globals. The activation step
 * then reads the startup file, sets the data folder, takes the preset model or asks for one, and
 * loads a template once. The fixture resets all global state and points the program folder and
 * command line at the temporary directory. It also swaps the end-of-program and template-loading
 * hooks for counters, and FakeUi records every message box and hands out scripted answers. Close
 * requests, the diagnostic code and the startup-line helpers are also called directly.
 */
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <fstream>

#include "link/link.h"
#include "main/frmMain.h"
#include "main/frmSelectModel.h"
#include "live/live_view.h"
#include "main/startup_file.h"
#include "model_window.h"
#include "platform/reset.h"
#include "setup/choice_lists.h"
#include "setup/flags.h"
#include "setup/program_state.h"
#include "setup/state.h"
#include "support/fake_ui.h"

namespace {

// Start of the message shown when the startup file is missing; tests append the folder and line
// breaks, or match this prefix alone to prove the message never appeared.
const std::string kNoStartupFile = "DirFilePath.ini not found in directory: ";

class Startup : public ::testing::Test {
protected:
    // State is reset first so that globals written by an earlier test cannot leak in; the hooks
    // capture this, which is why TearDown clears them again.
    void SetUp() override {
        plat::resetAllState();
        ASSERT_TRUE(dir.isValid());
        folder = dir.path().toStdString();
        setProgramFolder(folder);
        setProgramCommandLine("");
        // The real end of program is replaced by a counter, so tests read how often ending was
        // requested.
        frmMain::EndProgramHook = [this] { ++ended; };
        // Records the model number at each template load; comparing the whole vector checks both
        // which model was used and that loading happened exactly once.
        frmMain::SelectAndLoadTemplateHook = [this] { loadedFor.push_back(gModelNumber); };
    }
    void TearDown() override {
        frmMain::EndProgramHook = nullptr;
        frmMain::SelectAndLoadTemplateHook = nullptr;
        setProgramFolder(".");
        setProgramCommandLine("");
    }

    // Binary mode keeps "\r\n" and lone "\r" exactly as written, which the line-end cases depend
    // on; the temporary stream is flushed and closed at the end of the statement, before the code
    // under test reads the file.
    void write(const std::string& name, const std::string& body) {
        std::ofstream(folder + "/" + name, std::ios::binary) << body;
    }
    // Every OEM file gets the [OEMINFO] section header, and the body supplies only the keys.
    void writeOem(const std::string& body) { write("OemData.Inf", "[OEMINFO]\r\n" + body); }
    // rfind(text, 0) == 0 is a starts-with test, so passing kNoStartupFile alone matches that
    // message whatever folder follows it.
    bool shown(const std::string& text) const {
        for (const auto& b : ui.boxes)
            if (b.text.rfind(text, 0) == 0) return true;
        return false;
    }

    // The temporary directory and its files are removed with the fixture, so each test starts with
    // an empty program folder.
    QTemporaryDir dir;
    std::string folder;
    FakeUi ui;
    int ended = 0;
    int modelWindows = 0;
    std::vector<int16_t> loadedFor;
};

// Each case resets state and rewrites the file. Halves go to the even neighbour ("2.5" gives 2,
// "3.5" gives 4); non-numeric text, an out-of-range value like 99999, and an absent key all give
// 0.
TEST_F(Startup, PresetModelTextBecomesAnInteger) {
    struct Case {
        const char* file;
        int16_t oemModel;
    } cases[] = {
        {"OEM_MODEL=-1\r\n", -1}, {"OEM_MODEL=3\r\n", 3},   {"OEM_MODEL= 2.5\r\n", 2},
        {"OEM_MODEL=3.5\r\n", 4}, {"OEM_MODEL=abc\r\n", 0}, {"OEM_MODEL=99999\r\n", 0},
        {"", 0},
    };
    for (const auto& c : cases) {
        plat::resetAllState();
        writeOem(c.file);
        frmMain w;
        w.Form_Load();
        EXPECT_EQ(gOemModel, c.oemModel) << c.file;
        // Only a preset of -1 turns both developer switches on, and "on" is -1, not 1.
        const int16_t dev = c.oemModel == -1 ? -1 : 0;
        EXPECT_EQ(gDevOverwriteBuiltIn, dev) << c.file;
        EXPECT_EQ(gDevOfferStandard, dev) << c.file;
        EXPECT_EQ(gModelNumber, -1) << c.file;  // chosen again at activation
    }
}

// All feature flags start at 1 so the test can tell which ones the load step sets, clears or
// leaves alone; supervisor mode starts at -1 to show that it is forced back to 0.
TEST_F(Startup, LoadStepSetsTheStartState) {
    writeOem("OEM_MODEL=-1\r\n");
    gFeatureFlags.fill(1);
    gSupervisorMode = -1;
    frmMain w;
    w.Form_Load();
    EXPECT_EQ(FlagValue(FLAG_FOUR_RELAYS), 1);
    EXPECT_EQ(FlagValue(FLAG_THREE_RELAYS), 0);
    EXPECT_EQ(FlagValue(FLAG_OPTION_46), 0);
    EXPECT_EQ(FlagValue(FLAG_PEAK_DEMAND), 0);
    EXPECT_EQ(FlagValue(FLAG_STACKING), 1);  // left as it was
    EXPECT_EQ(gSupervisorMode, 0);
    EXPECT_EQ(gTransInitPending, -1);
    EXPECT_EQ(gCrLf, "\r\n");
    // 40 points is the count when no template folder is named; see SixteenPointVariants.
    EXPECT_EQ(gNumLinearPoints, 40);
    EXPECT_TRUE(ui.boxes.empty());

    // The main window now shows the caption the setup layer composes.
    gBuiltInTemplate = -1;
    gTemplateDescription = "Default";
    UpdateMainCaption();
    // Compared with the composed caption rather than a literal, so the test follows the setup
    // layer's wording.
    EXPECT_EQ(w.windowTitle().toStdString(), mainCaptionText());
}

// Only the three listed template folders give 16 linear points; any other folder, or none, gives
// 40.
TEST_F(Startup, SixteenPointVariants) {
    struct Case {
        const char* dir;
        int16_t points;
    } cases[] = {{"TP-ZR1LE", 16}, {"TP-NJ582", 16}, {"TP-ZR1v425", 16}, {"TP-GA318", 40}, {"", 40}};
    for (const auto& c : cases) {
        plat::resetAllState();
        writeOem(std::string("OEM_MODEL=-1\r\nOEM_TEMPLATE_DIR=") + c.dir + "\r\n");
        frmMain w;
        w.Form_Load();
        EXPECT_EQ(gNumLinearPoints, c.points) << c.dir;
    }
}

TEST_F(Startup, VariantsAdaptTheWindow) {
    writeOem("OEM_MODEL=-1\r\nOEM_TEMPLATE_DIR=TP-ZR1LE\r\n");
    {
        frmMain w;
        w.Form_Load();
        EXPECT_EQ(w.cmdSetup_Sys_Parameters->text(), "Instrument");
        EXPECT_EQ(w.mnuSSSParameters->text(), "&Instrument");
        for (QWidget* hidden : {static_cast<QWidget*>(w.cmdSetup_Inp_Fluid), static_cast<QWidget*>(w.cmdSetup_Inp_Comp[0]),
                                static_cast<QWidget*>(w.cmdSetup_Inp_Comp[1])})
            EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
        EXPECT_FALSE(w.mnuSIFluid->isVisible() || w.mnuSIComp1->isVisible() || w.mnuSIComp2->isVisible());
        // Equal y means the Control button moved up into the slot of the hidden Fluid button.
        EXPECT_EQ(w.cmdSetup_Inp_Control->y(), w.cmdSetup_Inp_Fluid->y());
        EXPECT_FALSE(w.cmdTools_CreateRlyPreLbl->isHidden());
        EXPECT_TRUE(w.mnuTools_CreateRlyPreLbl->isVisible());
        EXPECT_TRUE(w.cmdTools_ClearDataLogger->isHidden());
        EXPECT_FALSE(w.cmdSelectModel->isHidden());  // no preset model
    }
    // The reset is needed because the first load step wrote globals that the second must not see.
    plat::resetAllState();
    writeOem("OEM_MODEL=4\r\nOEM_TEMPLATE_DIR=TP-NJ582\r\n");
    frmMain w;
    w.Form_Load();
    EXPECT_FALSE(w.cmdTools_CreateRlyPreLbl->isHidden());
    EXPECT_FALSE(w.cmdTools_ClearDataLogger->isHidden());
    EXPECT_FALSE(w.cmdSetup_Inp_Fluid->isHidden());
    // With a preset model the Model button is both hidden and disabled, not merely hidden.
    EXPECT_TRUE(w.cmdSelectModel->isHidden() && !w.cmdSelectModel->isEnabled());
    EXPECT_FALSE(w.windowIcon().isNull());  // the OEM model's picture
}

// With neither file present, activation reports the missing startup file, falls back to the
// program folder, and still offers the model choice; answering 2 loads model 2's template.
TEST_F(Startup, MissingFilesStillLeadToTheModelAndTemplate) {
    // No OemData.Inf: no OEM_MODEL key, which counts as a preset of no model.
    frmMain w;
    w.Form_Load();
    EXPECT_EQ(gOemModel, 0);
    // Set before Form_Activate because activation opens the model window; each answered window is
    // counted in modelWindows.
    answerModelWindow(w, 2, &modelWindows);
    w.Form_Activate();
    EXPECT_TRUE(shown(kNoStartupFile + folder + "\r\n\r\n"));
    EXPECT_EQ(gDirFilePath, folder);
    EXPECT_EQ(modelWindows, 1);
    EXPECT_EQ(gModelNumber, 2);
    EXPECT_EQ(loadedFor, std::vector<int16_t>{2});
    EXPECT_EQ(gTemplateRequired, -1);
    EXPECT_EQ(gRemoteLinkEnabled, -1);
    EXPECT_FALSE(gRelayFunctionNames[0].empty());  // text tables filled
}

// A preset model skips the choice window, and "[fp]" with nothing after it resolves to the program
// folder without any message.
TEST_F(Startup, PresetModelNeedsNoChoice) {
    writeOem("OEM_MODEL=3\r\n");
    write("DirFilePath.ini", "[fp]\r\n");
    frmMain w;
    w.Form_Load();
    w.Form_Activate();
    EXPECT_EQ(modelWindows, 0);
    EXPECT_EQ(gModelNumber, 3);
    EXPECT_EQ(loadedFor, std::vector<int16_t>{3});
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(gDirFilePath, folder);
}

// An answer of 0 cancels the choice: the model stays -1 and no template loads, but
// SelectModelAndTemplate can offer the same choice again later.
TEST_F(Startup, CancelledModelChoiceLoadsNothing) {
    writeOem("OEM_MODEL=-1\r\n");
    write("DirFilePath.ini", "[fp]\r\n");
    frmMain w;
    w.Form_Load();
    answerModelWindow(w, 0, &modelWindows);
    w.Form_Activate();
    EXPECT_EQ(modelWindows, 1);
    EXPECT_EQ(gModelNumber, -1);
    EXPECT_TRUE(loadedFor.empty());

    // The Model button later offers the same choice.
    answerModelWindow(w, 5, &modelWindows);
    w.SelectModelAndTemplate();
    EXPECT_EQ(gModelNumber, 5);
    EXPECT_EQ(gModelCode, "LE");
    EXPECT_EQ(loadedFor, std::vector<int16_t>{5});
}

TEST_F(Startup, SecondActivationRepeatsNothing) {
    writeOem("OEM_MODEL=1\r\n");
    write("DirFilePath.ini", "[fp]\r\n");
    frmMain w;
    // Activation before the load step must do nothing; after it, only the first activation loads a
    // template.
    w.Form_Activate();  // before the load step: nothing to do
    EXPECT_TRUE(loadedFor.empty());
    w.Form_Load();
    w.Form_Activate();
    w.Form_Activate();
    EXPECT_EQ(loadedFor.size(), 1u);
}

// Only the exact switch counts: different case, trailing text, a leading space and an empty line
// all leave the label empty, while both labels stay visible in every case.
TEST_F(Startup, DebugSwitchShowsTheCodeOnlyWhenExact) {
    writeOem("OEM_MODEL=1\r\n");
    write("DirFilePath.ini", "[fp]\r\n");
    for (const char* line : {"probeQX7Lab", "probeqx7lab", "probeQX7Lab x", " probeQX7Lab", ""}) {
        plat::resetAllState();
        setProgramCommandLine(line);
        frmMain w;
        w.Form_Load();
        w.Form_Activate();
        const std::string shownText = w.lblModemMsg->text().toStdString();
        if (std::string(line) == "probeQX7Lab") {
            // The expected length is the switch, two spaces, and the five-character diagnostic
            // code.
            ASSERT_EQ(shownText.size(), std::string("probeQX7Lab  ").size() + 5) << shownText;
            EXPECT_EQ(shownText.rfind("probeQX7Lab  ", 0), 0u);
        } else {
            EXPECT_EQ(shownText, "") << line;
        }
        EXPECT_TRUE(w.lblModemMsg->isVisibleTo(&w) && w.lblModemMsg2->isVisibleTo(&w));
    }
}

// The code depends on the time: the same moment gives the same code, and one second later gives a
// different one.
TEST_F(Startup, DiagnosticCodeIsFiveCharactersOfTheTable) {
    const QDateTime a(QDate(2024, 3, 9), QTime(14, 5, 59));
    const std::string code = frmMain::diagnosticCode(a);
    ASSERT_EQ(code.size(), 5u);
    EXPECT_EQ(code, frmMain::diagnosticCode(a));
    EXPECT_NE(code, frmMain::diagnosticCode(a.addSecs(1)));
    // Only membership in the table is checked, not which character comes from which part of the
    // time.
    for (char c : code) EXPECT_NE(std::string("K7R3W9MX46").find(c), std::string::npos);
}

// The line is trimmed, then the first four characters are dropped if "[fp]" occurs,
// case-sensitively. For example, "  [fp]/srv/data  " becomes "[fp]/srv/data" and then "/srv/data",
// while "x[fp]/srv/data" loses "x[fp]" and leaves "]/srv/data".
TEST_F(Startup, StartupLineGivesTheFolderText) {
    struct Case {
        const char* line;
        const char* folder;
    } cases[] = {
        {"[fp]", ""},
        {"  [fp]/srv/data  ", "/srv/data"},
        {"x[fp]/srv/data", "]/srv/data"},   // the first four characters go, whatever they are
        {"[fp]/srv/\tdata", "/srv/data"},   // unprintable characters removed
        {"[FP]/srv/data", ""},              // the marker is case-sensitive
        {"/srv/data", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(folderFromStartupLine(c.line), c.folder) << c.line;
}

// Data/Sub is created first so the relative cases name real folders. Relative text is resolved
// against the program folder, with backslashes as separators. An existing absolute path is kept,
// while a missing absolute path, a drive-letter path or a nonexistent relative folder like "]" all
// fall back to the program folder.
TEST_F(Startup, DataFolderResolvesAgainstTheProgramFolder) {
    ASSERT_TRUE(QDir(dir.path()).mkpath("Data/Sub"));
    struct Case {
        std::string text, folder;
    } cases[] = {
        {"", folder},
        {"Data", folder + "/Data"},
        {"Data\\Sub", folder + "/Data/Sub"},
        {"./Data/", folder + "/Data"},
        {folder + "/Data", folder + "/Data"},
        {"/no/such/folder", folder},
        {"C:\\Program Files\\Setup", folder},
        {"]/Data", folder},
    };
    for (const auto& c : cases) EXPECT_EQ(resolveDataFolder(c.text, folder), c.folder) << c.text;
}

// Only the text before the first "\r" or "\n" is returned. A file with no line end gives all its
// text, and a leading line break gives an empty line that still counts as success.
TEST_F(Startup, StartupFileFirstLineWithAnyLineEnd) {
    struct Case {
        const char* body;
        bool ok;
        const char* line;
    } cases[] = {
        {"[fp]Data\r\n[fp]Other\r\n", true, "[fp]Data"},
        {"[fp]Data\n", true, "[fp]Data"},
        {"[fp]Data\rmore", true, "[fp]Data"},
        {"[fp]Data", true, "[fp]Data"},
        {"\r\n[fp]Data", true, ""},
        {"", false, ""},
    };
    for (const auto& c : cases) {
        write("DirFilePath.ini", c.body);
        std::string line, why;
        // The reason text is checked only on failure.
        EXPECT_EQ(readStartupLine(folder, line, &why), c.ok) << c.body;
        if (c.ok) EXPECT_EQ(line, c.line) << c.body;
        else EXPECT_FALSE(why.empty());
    }
    // Removed after the loop so that the last check covers a missing file rather than an empty
    // one.
    QFile::remove(dir.path() + "/DirFilePath.ini");
    std::string line, why;
    EXPECT_FALSE(readStartupLine(folder, line, &why));
    EXPECT_FALSE(why.empty());
}

// A startup file that names a missing folder falls back to the program folder without the
// missing-file message; the prefix-only match covers any folder text.
TEST_F(Startup, StartupFileNamingAMissingFolderFallsBackQuietly) {
    writeOem("OEM_MODEL=4\r\n");
    write("DirFilePath.ini", "[fp]/no/such/folder\r\n");
    frmMain w;
    w.Form_Load();
    w.Form_Activate();
    EXPECT_EQ(gDirFilePath, folder);
    EXPECT_FALSE(shown(kNoStartupFile));
    EXPECT_EQ(loadedFor, std::vector<int16_t>{4});
}

// FLOWSETUP_BIN_DIR holds the files that ship with the program: their OEM preset is -1, and their
// startup line resolves to that same folder.
TEST_F(Startup, ShippedFilesRunFromTheBuildTree) {
    setProgramFolder(FLOWSETUP_BIN_DIR);
    frmMain w;
    w.Form_Load();
    EXPECT_EQ(gOemModel, -1);
    std::string line, why;
    ASSERT_TRUE(readStartupLine(FLOWSETUP_BIN_DIR, line, &why)) << why;
    EXPECT_EQ(resolveDataFolder(folderFromStartupLine(line), FLOWSETUP_BIN_DIR), FLOWSETUP_BIN_DIR);
}

// An unchanged setup ends at once without asking. When it has changed, No ends the program and
// Cancel keeps it open, and Cancel during a running view still sets gCommAbort to stop the view's
// current item.
TEST_F(Startup, CloseAsksToSaveAndEndsOnlyWhenAllowed) {
    struct Case {
        bool changed;
        int answer;
        bool viewRunning, ends, abort;
    } cases[] = {
        {false, vbCancel, true, true, false},  // unchanged: ends at once, even during the view
        {true, vbNo, false, true, false},
        {true, vbCancel, false, false, false},
        {true, vbCancel, true, false, true},   // the view's current item fails
    };
    for (const auto& c : cases) {
        plat::resetAllState();
        ended = 0;
        frmMain w;
        if (c.changed) SetSetupChanged();
        ui.answers = {c.answer};
        gViewRunning = c.viewRunning ? -1 : 0;
        QCloseEvent event;
        // sendEvent delivers the close event synchronously, so the counters can be checked
        // straight after.
        QCoreApplication::sendEvent(&w, &event);
        EXPECT_EQ(ended, c.ends ? 1 : 0);
        // Ending stops every series first; a cancel stops only a running view's item.
        EXPECT_EQ(gCommAbort, c.ends || c.abort ? -1 : 0);
        gViewRunning = 0;
    }
}

// ExitProgram goes through the same close request: the save question is asked both times (two
// boxes), Cancel keeps the window visible, and No ends the program.
TEST_F(Startup, ExitProgramGoesThroughTheCloseRequest) {
    frmMain w;
    w.show();
    SetSetupChanged();
    ui.answers = {vbCancel};
    w.ExitProgram();
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(w.isVisible());
    ui.answers = {vbNo};
    w.ExitProgram();
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(ui.boxes.size(), 2u);
}

} // namespace
