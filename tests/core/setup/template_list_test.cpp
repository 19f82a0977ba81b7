/*
 * Tests loading the model's list of templates into gTemplateList and gTemplateCount, rebuilding
 * that list from the standard templates in the folder, the request sent to the file dialog, and
 * loading a chosen template or file. The fixture resets all global program state and points the
 * data folder at a fresh temporary folder for model 1, code "ZR1". Helpers write CRLF files there
 * byte for byte. FakeUi records each message box and beep and hands out queued answers. Hooks set
 * on templateService() stand in for the file dialog and the selection window, so each test drives
 * the code with no real window.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/profile.h"
#include "platform/reset.h"
#include "setup/program_state.h"
#include "setup/state.h"
#include "setup/template_list.h"
#include "setup/template_service.h"
#include "support/fake_ui.h"

namespace {

// Text of the single box shown whenever the list file is missing or unusable; several tests
// compare against it.
const std::string kNoList = "Could not load list of templates.";

class TemplateList : public ::testing::Test {
protected:
    void SetUp() override {
        // Reset comes first so that globals set by an earlier test or loop case do not leak in;
        // the model globals are then set on top of the clean state.
        plat::resetAllState();
        ASSERT_TRUE(dir.isValid());
        folder = dir.path().toStdString();
        // Makes the temporary folder the data folder, so Template.ini and the Default.ZR1 fallback
        // resolve inside it, as path("Default.ZR1") in the expectations shows.
        gDirFilePath = folder;
        gModelNumber = 1;
        gModelName = "ZR1";
        // The code picks the list section "[ZR1 System Templates]" and the ZR1 extension used by
        // the dialog filter.
        gModelCode = "ZR1";
    }

    // Joins with "/"; expected paths are built the same way, so they compare equal to what the
    // code produces.
    std::string path(const std::string& name) const { return folder + "/" + name; }
    void write(const std::string& name, const std::string& body) const {
        // Creates the parent folders first so that names like "sub/x" or "tp-ga318/Template.ini"
        // can be written.
        std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
        // Binary mode keeps "\r\n" exactly as given, with no newline translation.
        std::ofstream(path(name), std::ios::binary) << body;
    }
    // Reads back byte for byte so a rebuilt list can be compared exactly, line endings included.
    std::string read(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // A template file that says it is a standard template of the model.
    void writeStandard(const std::string& name, const std::string& model, const std::string& description) {
        // The Description line is left out when empty, which the rebuild tests use to get a
        // template whose description falls back to its path.
        write(name, "[Setup Diskette Version]\r\nModel=" + model + "\r\n[Template Control]\r\nBuiltIn=Yes\r\n" +
                        (description.empty() ? "" : "Description=" + description + "\r\n"));
    }
    void writeList(const std::string& body, const std::string& name = "Template.ini") {
        // Puts the current model's section header in front of the given keys.
        write(name, "[ZR1 System Templates]\r\n" + body);
    }

    // Each test gets its own empty folder, which is removed when the fixture is destroyed.
    QTemporaryDir dir;
    std::string folder;
    FakeUi ui;
};

// Slots Tpl_000 to Tpl_007 are read. Any unusable slot becomes the data folder's Default.ZR1 with
// that path as its description. Unusable here means missing, absolute, climbing out with "..",
// having no name, or missing the ", " separator. Entries whose files do not exist are still kept.
TEST_F(TemplateList, EntriesBecomePathsAndDescriptions) {
    write("pump.zr1", "");
    writeList(
        "NumTemplates=8\r\n"
        "Tpl_000=Pump.ZR1, Pump station \r\n"        // description trimmed, name found in any case
        "Tpl_002=Gas.ZR1,Gas\r\n"                    // no blank after the comma
        "Tpl_003=sub\\Steam.ZR1, Steam, wet\r\n"     // stored with "\", first ", " splits
        "Tpl_004=/etc/passwd, Outside\r\n"           // absolute
        "Tpl_005=..\\Other.ZR1, Above\r\n"           // climbs out of the folder
        "Tpl_006=, Nameless\r\n"
        "Tpl_007=Oil.ZR1, Heavy\tOil\r\n");          // a tab is dropped
    // Tpl_001 is missing.
    LoadTemplateList();
    EXPECT_TRUE(ui.boxes.empty());
    ASSERT_EQ(gTemplateCount, 8);
    // The list holds one slot beyond the count: 9 entries for NumTemplates=8.
    ASSERT_EQ(gTemplateList.size(), 9u);
    // The fallback for every rejected slot; here its description is the path itself.
    const std::string def = path("Default.ZR1");
    const std::vector<TemplateListEntry> want = {
        {path("pump.zr1"), "Pump station"}, {def, def},      {def, def},
        {path("sub/Steam.ZR1"), "Steam, wet"}, {def, def},    {def, def},
        {def, def},                          {path("Oil.ZR1"), "HeavyOil"},
    };
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(gTemplateList[i].filePath, want[i].filePath) << i;
        EXPECT_EQ(gTemplateList[i].description, want[i].description) << i;
    }
}

// Only counts from 1 to 999 are accepted. 0, negative, non-numeric, 1000 and 70000 are all
// refused, just like a missing file. 999 loads even though none of its slots exist, because each
// one falls back to the default.
TEST_F(TemplateList, UnusableCountIsReportedAndLeavesAnEmptyList) {
    const struct {
        const char* body;  // nullptr: no list file at all
        bool loads;
    } cases[] = {
        {nullptr, false},
        {"", false},
        {"NumTemplates=0\r\n", false},
        {"NumTemplates=-3\r\n", false},
        {"NumTemplates=abc\r\n", false},
        {"NumTemplates=1000\r\n", false},
        {"NumTemplates=70000\r\n", false},
        {"NumTemplates=999\r\n", true},
    };
    for (const auto& c : cases) {
        // Removing the file before each case makes the nullptr case truly fileless and stops an
        // earlier case's list from being read again.
        std::filesystem::remove(path("Template.ini"));
        if (c.body) writeList(c.body);
        ui.boxes.clear();
        LoadTemplateList();
        if (c.loads) {
            EXPECT_TRUE(ui.boxes.empty()) << c.body;
            EXPECT_EQ(gTemplateCount, 999);
            continue;
        }
        ASSERT_EQ(ui.boxes.size(), 1u) << (c.body ? c.body : "(no file)");
        EXPECT_EQ(ui.boxes[0].text, kNoList);
        EXPECT_EQ(ui.boxes[0].style, vbOKOnly | vbExclamation);
        // The box title is the full path of the list file the code looked for.
        EXPECT_EQ(ui.boxes[0].title, path("Template.ini"));
        EXPECT_EQ(gTemplateCount, 0);
        // Even after a failure, the list holds one entry, and its path is empty.
        ASSERT_EQ(gTemplateList.size(), 1u);
        EXPECT_EQ(gTemplateList[0].filePath, "");
    }
}

// A file whose only section belongs to another model counts as no list. After the model code
// changes, the same file loads and its slot is listed, even though A.ZR2 was never created.
TEST_F(TemplateList, OnlyTheCurrentModelsSectionCounts) {
    write("TEMPLATE.INI", "[ZR2 System Templates]\r\nNumTemplates=1\r\nTpl_000=A.ZR2, A\r\n");
    LoadTemplateList();
    EXPECT_EQ(ui.texts(), std::vector<std::string>{kNoList});
    EXPECT_EQ(ui.boxes[0].title, path("TEMPLATE.INI"));  // the fixed name is found in any case
    gModelCode = "ZR2";
    ui.boxes.clear();
    LoadTemplateList();
    EXPECT_TRUE(ui.boxes.empty());
    ASSERT_EQ(gTemplateCount, 1);
    EXPECT_EQ(gTemplateList[0].filePath, path("A.ZR2"));
}

// With gOemTemplateDir set, both the list and the templates it names come from that subfolder,
// which is found regardless of case. The count of 2 with only Tpl_000 given makes slot 1 fall back
// to the default.
TEST_F(TemplateList, OemTemplateFolderHoldsTheListAndTheTemplates) {
    gOemTemplateDir = "TP-GA318";
    write("tp-ga318/Template.ini", "[ZR1 System Templates]\r\nNumTemplates=2\r\nTpl_000=Gas.ZR1, Gas\r\n");
    writeList("NumTemplates=1\r\nTpl_000=Wrong.ZR1, Wrong\r\n");  // the data folder's list is not used
    EXPECT_EQ(templateFolder(), path("tp-ga318"));
    LoadTemplateList();
    ASSERT_EQ(gTemplateCount, 2);
    EXPECT_EQ(gTemplateList[0].filePath, path("tp-ga318/Gas.ZR1"));
    // The default template stays in the data folder.
    EXPECT_EQ(gTemplateList[1].filePath, path("Default.ZR1"));
    // Chosen only: it becomes current when its load works.
    gTemplateFile = "current";
    // Sets gTemplateChoice only; gTemplateFile changes only when a later load of the choice works.
    SelectDefaultTemplate();
    EXPECT_EQ(gTemplateChoice, path("Default.ZR1"));
    EXPECT_EQ(gTemplateFile, "current");
}

TEST_F(TemplateList, FileDialogIsAskedForTheModelsFiles) {
    // Nothing is loaded and no dialog is hooked up yet, so the call returns an empty path.
    EXPECT_EQ(fnTemplateFileDialog(1, 0x1004), "");  // no dialog: as if cancelled
    TemplateFileDialogRequest seen;
    QObject answers;
    templateService().setFileDialog(&answers, [&](const TemplateFileDialogRequest& r) {
        seen = r;
        return std::string("/x/A.ZR1");
    });
    gOemTemplateDir = "TP-GA318";
    // Action and flags are passed through unchanged. The initial folder is the template folder.
    // The filter and default extension are built from the model code, and the filter name has two
    // blanks. The given file name is passed on as the preset.
    EXPECT_EQ(fnTemplateFileDialog(2, 0xA806, "/x/Old.ZR1"), "/x/A.ZR1");
    EXPECT_EQ(seen.action, 2);
    EXPECT_EQ(seen.flags, 0xA806);
    // No folder of that name exists in this test, so the name is used exactly as set.
    EXPECT_EQ(seen.initialFolder, path("TP-GA318"));
    EXPECT_EQ(seen.filterName, "ZR1  (*.ZR1)");
    EXPECT_EQ(seen.filterPattern, "*.ZR1");
    EXPECT_EQ(seen.defaultExtension, "ZR1");
    EXPECT_EQ(seen.fileName, "/x/Old.ZR1");
}

// The rebuild accepts only gOemModel and gSupervisorMode both set to -1 (see the refused cases
// below). Its folder mixes ZR1 standard templates with files that must be skipped. The rebuilt
// list should therefore name only A.ZR1, C.zr1 and b.ZR1.
class TemplateListRebuild : public TemplateList {
protected:
    void SetUp() override {
        TemplateList::SetUp();
        gOemModel = -1;
        gSupervisorMode = -1;
        writeStandard("b.ZR1", "ZR1", "Bee");
        writeStandard("A.ZR1", "ZR1", "  Ay  ");
        writeStandard("C.zr1", "ZR1", "");               // no description: its path
        // Has the right extension, but the Model key names ZR2, so it is left out.
        writeStandard("Other.ZR1", "ZR2", "Other model");
        writeStandard("Two.ZR2", "ZR2", "Two");
        // Not a standard template, since it has no BuiltIn=Yes, so it is skipped.
        write("Plain.ZR1", "[SystemParam]\r\nF1=1\r\n");
        writeStandard("Bad, name.ZR1", "ZR1", "Comma");  // would not read back
        // A folder with a matching extension must not be taken for a template.
        std::filesystem::create_directory(path("Dir.ZR1"));
    }
};

// Any other oemModel or supervisor value gives one beep and no question at all. Otherwise the code
// asks twice, and only Yes then Yes goes ahead. Every refusal returns false and writes no list
// file.
TEST_F(TemplateListRebuild, NeedsTheRightAndTwoYes) {
    const std::string ask = "THIS WILL MODIFY YOUR LIST OF TEMPLATES.\r\n\r\nARE YOU SURE YOU WISH TO PROCEEED ?\r\n";
    const struct {
        int16_t oemModel, supervisor;
        std::vector<int> answers;
        std::size_t boxes;
        int beeps;
    } refused[] = {
        {3, -1, {}, 0, 1},
        {-1, 0, {}, 0, 1},
        {-1, -1, {vbNo}, 1, 0},
        {-1, -1, {vbCancel}, 1, 0},
        {-1, -1, {vbYes, vbNo}, 2, 0},
        {-1, -1, {vbYes, vbCancel}, 2, 0},
    };
    for (const auto& c : refused) {
        gOemModel = c.oemModel;
        gSupervisorMode = c.supervisor;
        ui.boxes.clear();
        ui.beeps = 0;
        ui.answers.assign(c.answers.begin(), c.answers.end());
        EXPECT_FALSE(RebuildTemplateList());
        EXPECT_EQ(ui.boxes.size(), c.boxes);
        EXPECT_EQ(ui.beeps, c.beeps);
        EXPECT_FALSE(std::filesystem::exists(path("Template.ini")));
    }
    // These boxes are from the last case, Yes then Cancel, so both questions can be checked.
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[0].text, ask);
    EXPECT_EQ(ui.boxes[0].style, vbYesNoCancel | vbQuestion | vbDefaultButton2);
    EXPECT_EQ(ui.boxes[1].text, ask + "\r\nPLEASE CONFIRM AGAIN.\r\n");
    EXPECT_EQ(ui.boxes[1].style, vbYesNoCancel | vbExclamation | vbDefaultButton2);
}

// Entries come out in byte order (A, C, b: uppercase letters sort before lowercase), with
// descriptions trimmed. NumTemplates and slots 000 to 002 are overwritten. Old keys 003 and 004
// are left in the file but lie beyond the new count. The list is then read again, giving a count
// of 3.
TEST_F(TemplateListRebuild, ListsTheModelsStandardTemplatesByName) {
    writeList("NumTemplates=5\r\nTpl_000=x, x\r\nTpl_001=x, x\r\nTpl_002=x, x\r\nTpl_003=x, x\r\nTpl_004=Old, Old\r\n");
    ASSERT_TRUE(RebuildTemplateList());
    EXPECT_EQ(ui.boxes.size(), 2u);  // the two questions, nothing else
    EXPECT_EQ(read("Template.ini"),
              "[ZR1 System Templates]\r\nNumTemplates=3\r\n"
              "Tpl_000=A.ZR1, Ay\r\nTpl_001=C.zr1, " + path("C.zr1") + "\r\nTpl_002=b.ZR1, Bee\r\n"
              "Tpl_003=x, x\r\nTpl_004=Old, Old\r\n");  // keys of a longer list stay
    ASSERT_EQ(gTemplateCount, 3);
    EXPECT_EQ(gTemplateList[0].filePath, path("A.ZR1"));
    EXPECT_EQ(gTemplateList[0].description, "Ay");
    EXPECT_EQ(gTemplateList[2].filePath, path("b.ZR1"));
}

// No file matches the model name or code set here, so an empty section is written and reloading it
// shows the no-list box.
TEST_F(TemplateListRebuild, NoStandardTemplateGivesAnEmptyList) {
    gModelCode = "ZR3";
    gModelName = "ZR2000";
    ASSERT_TRUE(RebuildTemplateList());
    EXPECT_EQ(read("Template.ini"), "[ZR3 System Templates]\r\nNumTemplates=0\r\n");
    EXPECT_EQ(ui.texts().back(), kNoList);
    EXPECT_EQ(gTemplateCount, 0);
}

TEST_F(TemplateListRebuild, FailedWriteIsReported) {
    // A folder at the list's path makes the write fail after both questions have been answered
    // Yes.
    std::filesystem::create_directory(path("Template.ini"));  // nothing can be written there
    EXPECT_FALSE(RebuildTemplateList());
    ASSERT_EQ(ui.boxes.size(), 3u);
    // rfind with position 0 tests for a prefix; the message may go on after the path.
    EXPECT_EQ(ui.boxes[2].text.rfind("Error saving list of templates " + path("Template.ini"), 0), 0u)
        << ui.boxes[2].text;
}

// What the person saw of the loads, without the check's own messages.
std::vector<std::string> loadedMessages(const FakeUi& ui) {
    // Keeps only boxes that begin with "Loaded" (rfind at 0 is a prefix test), dropping the
    // check's own boxes.
    std::vector<std::string> out;
    for (const auto& b : ui.boxes)
        if (b.text.rfind("Loaded", 0) == 0) out.push_back(b.text);
    return out;
}

// Open asks the dialog once with action 1 and flags 0x1004, unless the unsaved-changes question is
// answered Cancel. A standard template is reported by its description and a plain file by its
// path. An empty choice or a folder returns false and leaves the current file and
// gTemplateRequired as they were.
TEST_F(TemplateList, OpenLoadsTheChosenFileAndSaysWhat) {
    writeStandard("Std.ZR1", "ZR1", "Standard one");
    write("Mine.ZR1", "[SystemParam]\r\nF1=1\r\n");
    std::filesystem::create_directory(path("Folder.ZR1"));
    const struct {
        std::string chosen;
        bool changed;  // unsaved changes, answered Cancel
        bool loads;
        std::string message;
    } cases[] = {
        {path("Std.ZR1"), false, true, "Loaded template\r\n\r\n'Standard one'"},
        {path("Mine.ZR1"), false, true, "Loaded file\r\n\r\n'" + path("Mine.ZR1") + "'"},
        {"", false, false, ""},
        {path("Mine.ZR1"), true, false, ""},
        {path("Folder.ZR1"), false, false, ""},  // the load fails and says why itself
    };
    for (const auto& c : cases) {
        // SetUp runs again so that globals and hooks start fresh for each case. The folder is a
        // member, so files written before the loop remain.
        plat::resetAllState();
        SetUp();
        int asked = 0;
        QObject answers;
        templateService().setFileDialog(&answers, [&](const TemplateFileDialogRequest& r) {
            ++asked;
            EXPECT_EQ(r.action, 1);
            EXPECT_EQ(r.flags, 0x1004);
            return c.chosen;
        });
        gTemplateRequired = -1;
        gTemplateChosen = -1;
        gTemplateFile = "before";
        if (c.changed) {
            SetSetupChanged();
            ui.answers = {vbCancel};
        }
        ui.boxes.clear();
        EXPECT_EQ(LoadTemplateOrFile(), c.loads) << c.chosen;
        EXPECT_EQ(asked, c.changed ? 0 : 1);
        if (!c.loads) {
            EXPECT_EQ(gTemplateFile, "before");
            EXPECT_EQ(gTemplateRequired, -1);
            EXPECT_TRUE(loadedMessages(ui).empty());
            continue;
        }
        // A successful open makes the choice current and clears gTemplateRequired and
        // gTemplateChosen to 0. Its last box is the information message.
        EXPECT_EQ(gTemplateFile, c.chosen);
        EXPECT_EQ(gTemplateChosen, 0);
        EXPECT_EQ(gTemplateRequired, 0);
        EXPECT_EQ(loadedMessages(ui), std::vector<std::string>{c.message});
        EXPECT_EQ(ui.boxes.back().style, vbInformation);
    }
}

// The list is loaded, and gTemplateChosen set to 0, before the window opens (windowSawList). When
// the window makes a choice, it is loaded. Otherwise a required selection loads the default
// template, and an optional one leaves "before" current.
TEST_F(TemplateList, SelectionLoadsTheChoiceOrTheDefault) {
    writeStandard("Std.ZR1", "ZR1", "Standard one");
    writeList("NumTemplates=1\r\nTpl_000=Std.ZR1, Standard one\r\n");
    const struct {
        bool required;
        bool choose;
        std::string loaded;  // "" nothing loaded
    } cases[] = {
        {true, true, path("Std.ZR1")},
        {false, true, path("Std.ZR1")},
        {true, false, path("Default.ZR1")},  // no way out without a setup
        {false, false, ""},                  // the current setup stays
    };
    for (const auto& c : cases) {
        gTemplateRequired = c.required ? -1 : 0;
        gTemplateChosen = -1;  // left over from an earlier choice
        gTemplateFile = "before";
        gBuiltInTemplate = 0;
        gTemplateCount = 0;
        bool windowSawList = false;
        QObject answers;
        templateService().setSelectTemplateWindow(&answers, [&] {
            windowSawList = gTemplateCount == 1 && gTemplateChosen == 0;
            if (!c.choose) return;
            gTemplateFile = gTemplateList[0].filePath;
            gBuiltInTemplate = -1;
            gTemplateChosen = -1;
        });
        SelectAndLoadTemplate();
        EXPECT_TRUE(windowSawList);
        EXPECT_EQ(gTemplateFile, c.loaded.empty() ? "before" : c.loaded);
        if (c.choose) { EXPECT_EQ(gBuiltInTemplate, -1); }
    }
}

TEST_F(TemplateList, SupervisorLogsInAgainAfterALoad) {
    write("Mine.ZR1", "[SystemParam]\r\nF1=1\r\n");
    int presses = 0;
    QObject answers;
    templateService().setFileDialog(&answers, [&](const TemplateFileDialogRequest&) { return path("Mine.ZR1"); });
    // loginPressRequested is counted for each load path in turn.
    QObject::connect(&templateService(), &TemplateService::loginPressRequested, &answers, [&] { ++presses; });
    const struct {
        int16_t supervisor;
        int presses;
    } cases[] = {{0, 0}, {-1, 2}};
    for (const auto& c : cases) {
        presses = 0;
        gSupervisorMode = c.supervisor;
        ClearSetupChanged();  // whatever the check made of the last load
        EXPECT_TRUE(LoadTemplateOrFile());
        EXPECT_EQ(presses, c.presses);
        presses = 0;
        gSupervisorMode = c.supervisor;
        gTemplateRequired = -1;
        SelectAndLoadTemplate();
        EXPECT_EQ(presses, c.presses);
    }
}

} // namespace
