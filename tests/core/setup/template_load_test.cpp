// Loading a whole setup: the message the check's corrections bring, the PC
// link step, the other-model warning, and a failed load that must leave the
// previous setup exactly as it was.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <stdexcept>

#include "setup/check_setup.h"
#include "setup/flags.h"
#include "setup/program_state.h"
#include "setup/template_file.h"
#include "setup/template_list.h"
#include "setup/template_service.h"
#include "support/fake_ui.h"
#include "template_test.h"

using namespace tpltest;

namespace {

// Each test starts as model 1 and listens for the main caption. startProgram is called again later
// to switch models, and the test that checks the caption after that connects again.
class TemplateLoad : public ::testing::Test {
protected:
    void SetUp() override {
        startProgram(1);
        hearCaption();
    }
    // The caption the main window would show.
    void hearCaption() {
        QObject::connect(&templateService(), &TemplateService::mainCaptionChanged, &captionHeard,
                         [this](const std::string& c) { caption = c; });
    }
    FakeUi ui;
    // The link test measures time waited on this clock; clock.now is read before and after the
    // load.
    VirtualClock clock;
    Scratch scratch;
    std::string caption;
    QObject captionHeard;
};

// A missing file loads as model 1's defaults, which the check corrects. The summary lines end in a
// bare "\r". The setup is marked changed, the file still becomes current, the caption shows the
// file, and the busy depth returns to 0.
TEST_F(TemplateLoad, DefaultsOfModel1BringTheCheckSetupMessage) {
    const std::string file = scratch.path("none.ZR1");
    fnLoadTemplateFile(file);

    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].title, "Check Setup");
    EXPECT_EQ(ui.boxes[0].style, vbExclamation);
    EXPECT_EQ(ui.boxes[0].text,
              "This file failed on some internal consistency checks.\r\n\r\n"
              "File was automatically corrected, but *not* saved to disk.\r\n"
              "Please save the file to retain the changes\r\n\r\n"
              "Summary of items changed :-\r\n"
              "    Flow equation\r"
              "    % Quick change\r"
              "    Flowmeter input signal type\r"
              "    Control Input 2\r"
              "    Control Input 3\r"
              "    Analog output 2\r");
    EXPECT_TRUE(fnSetupChanged());
    EXPECT_EQ(gTemplateFile, file);
    EXPECT_EQ(caption, plat::appTitle() + " : File [ " + file + " ]");
    EXPECT_EQ(ui.busyDepth, 0);
}

// The fixture passes every check, so loading it shows nothing, marks nothing changed and leaves
// the summary empty.
TEST_F(TemplateLoad, ConsistentFileLoadsQuietlyAndUnchanged) {
    const std::string file = scratch.file("ok.ZR1", readBytes(fixturePath("default_model1.tpl")));
    fnLoadTemplateFile(file);
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_FALSE(fnSetupChanged());
    EXPECT_TRUE(gCheckSummary.empty());
}

// Switching to model 2 and loading a missing ZR2 file keeps the two values model 2 does not read.
// gFluidName[3] shows that the load itself still took place.
TEST_F(TemplateLoad, FieldsTheNewModelDoesNotReadKeepTheFirstFilesValues) {
    const std::string file = scratch.file(
        "one.ZR1", "[SystemParam]\r\nPresetType=1\r\n[SystemInputMedium]\r\nCalibDensity=0.997\r\n");
    fnLoadTemplateFile(file);
    ASSERT_EQ(gSetup.gPresetType, "1");

    startProgram(2);
    gSetup.gPresetType = "1";
    gSetup.gCalibDensity = "0.997";
    fnLoadTemplateFile(scratch.path("other.ZR2"));
    EXPECT_EQ(gSetup.gPresetType, "1");
    EXPECT_EQ(gSetup.gCalibDensity, "0.997");
    EXPECT_EQ(gSetup.gFluidName[3], "2");
}

// What the load did to the PC link, in order.
struct LinkRecorder {
    std::vector<std::string> calls;
    bool connects = false;
    QObject heard;
    void install() {
        TemplateService& s = templateService();
        QObject::connect(&s, &TemplateService::linkLabelTextChanged, &heard,
                         [this](const std::string& t) { calls.push_back("label " + t); });
        QObject::connect(&s, &TemplateService::linkLabelColourChanged, &heard,
                         [this](uint32_t c) { calls.push_back(c == kLinkLabelRed ? "red" : "blue"); });
        QObject::connect(&s, &TemplateService::netStateShowRequested, &heard, [this] { calls.push_back("state"); });
        s.setNetConnect(&heard, [this](const std::string& a) {
            calls.push_back("connect " + a);
            return connects;
        });
        QObject::connect(&s, &TemplateService::netCloseRequested, &heard, [this] { calls.push_back("close"); });
        QObject::connect(&s, &TemplateService::commSettingsLoaded, &heard,
                         [this] { calls.push_back("apply serial"); });
    }
};

TEST_F(TemplateLoad, PcLinkStepFollowsTheStoredAddress) {
    struct Case {
        std::string address;
        bool connects;
        std::vector<std::string> calls;
        int64_t waitedMs;
    };
    // An empty address or a digits-only address only sets the label and applies the serial
    // settings. The dotted address is shown as IP: the state is shown, a connect is tried, the
    // label turns red on failure or blue on success, then the link is closed after 4000 ms of
    // virtual time, and the serial settings are not applied.
    const Case cases[] = {
        {"", false, {"blue", "label ", "apply serial"}, 0},
        {"5551234", false, {"blue", "label Modem=5551234", "apply serial"}, 0},
        {"10.0.0.7P502", false,
         {"blue", "label IP=10.0.0.7P502", "state", "connect 10.0.0.7P502", "red", "close"}, 4000},
        {"10.0.0.7P502", true,
         {"blue", "label IP=10.0.0.7P502", "state", "connect 10.0.0.7P502", "blue", "close"}, 4000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address + (c.connects ? " connects" : ""));
        startProgram(1);
        LinkRecorder link;
        link.connects = c.connects;
        link.install();
        const int64_t start = clock.now;
        fnLoadTemplateFile(scratch.file("link.ZR1", "[SystemComm]\r\nModemPCPhoneNum=" + c.address + "\r\n"));
        EXPECT_EQ(link.calls, c.calls);
        EXPECT_EQ(clock.now - start, c.waitedMs);
        // The stored address is taken from the file in every case.
        EXPECT_EQ(gModemPCPhoneNum, c.address);
    }
}

// A standard template naming model 2, loaded under model 1, shows the warning first and is then
// loaded in full. It is marked built-in, and the caption shows its description.
TEST_F(TemplateLoad, StandardTemplateOfAnotherModelWarnsThenLoads) {
    const std::string file = scratch.file(
        "other.ZR2", "[Template Control]\r\nBuiltIn=Yes\r\nDescription=Default\r\n"
                     "[Setup Diskette Version]\r\nModel=FlowComputer - 2\r\n"
                     "[Administrative]\r\nTagNumber=FT-7\r\n");
    fnLoadTemplateFile(file);
    ASSERT_GE(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text,
              "This file is a standard template for some other model.\r\n\r\n"
              "You will not be able to overwrite this file.");
    EXPECT_EQ(ui.boxes[0].style, vbExclamation);
    EXPECT_EQ(gBuiltInTemplate, -1);
    EXPECT_EQ(gTemplateDescription, "Default");
    EXPECT_EQ(gSetup.gTagNumber, "FT-7");
    EXPECT_EQ(caption, plat::appTitle() + " : Template < Default >");
}

TEST_F(TemplateLoad, FailedLoadLeavesThePreviousSetupUntouched) {
    const std::string good = scratch.file("good.ZR1", readBytes(fixturePath("default_model1.tpl")));
    fnLoadTemplateFile(good);
    gSetup.gTagNumber = "EDITED";
    SetSetupChanged();
    gModemPCPhoneNum = "5550000";
    // Snapshots are taken after the local edits, so each failure must also keep unsaved changes
    // and the edited address.
    const SetupRecord setup = gSetup;
    const auto flags = gFeatureFlags;
    ui.boxes.clear();

    struct Case {
        const char* name;
        std::string file;
        std::function<void()> arrange;
        std::string why;
    };
    const std::string folder = scratch.path("folder.ZR1");
    QDir().mkpath(QString::fromStdString(folder));
    const std::string netFile = scratch.file(
        "net.ZR1", "[SystemParam]\r\nNetworkOption=-1\r\nFlowEquation=4\r\n[Administrative]\r\nTagNumber=NEW\r\n");
    const std::string noSetup = "The file holds no setup: none of the sections of a template are in it.";
    std::string noise;
    // Fixed 4096 bytes generated by formula, so every run reads the same noise.
    for (int i = 0; i < 4096; ++i) noise.push_back(static_cast<char>((i * 7919 + 13) % 256));
    QObject failing;
    const Case cases[] = {
        {"an empty file", scratch.file("empty.ZR1", ""), [] {}, noSetup},
        {"random bytes", scratch.file("noise.ZR1", noise), [] {}, noSetup},
        {"a text file", scratch.file("notes.txt", "Site visit 12 May\r\nTag=FT-7 = flow\r\n"), [] {}, noSetup},
        {"another program's settings", scratch.file("other.ini", "[Window]\r\nTagNumber=FT-7\r\n"), [] {}, noSetup},
        {"a folder", folder, [] {}, "It is a folder, not a file."},
        {"a read that fails", "/proc/self/mem", [] {}, "Input/output error"},
        {"a run-time error halfway", netFile,
         [&] {
             // The NetworkOption=-1 file makes the load emit optionButtonPressed partway through.
             // The throwing handler stands in for a run-time error, whose text becomes the reason
             // given.
             QObject::connect(&templateService(), &TemplateService::optionButtonPressed, &failing,
                              [](OptionButton) { throw std::runtime_error("Out of memory"); });
         },
         "Out of memory"},
    };
    // Each failure shows exactly one box with the path and the reason. It restores the whole
    // record, the flags, the current file and the address, and leaves templateBusy() false.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui.boxes.clear();
        c.arrange();
        EXPECT_FALSE(fnLoadTemplateFile(c.file));
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].text, "Error loading template " + c.file + "\r\n\r\n" + c.why);
        EXPECT_EQ(gSetup, setup);
        EXPECT_EQ(gFeatureFlags, flags);
        EXPECT_EQ(gTemplateFile, good);
        EXPECT_EQ(gModemPCPhoneNum, "5550000");
        EXPECT_FALSE(templateBusy());
    }
}

// Some sections are kept only by some models (the fluids of the multi-fluid
// models, the indicators of one family). A file that holds nothing else would
// load as every default on the other models; it is refused there, saying why.
TEST_F(TemplateLoad, FileOfOtherModelsSectionsOnlyIsRefusedSayingSo) {
    // What the template fuzz target met: one fluid section among noise.
    const std::string fluid = scratch.file("fluid.tpl", readBytes(fixturePath("fuzz/other_model_medium.tpl")));
    const std::string indicators =
        scratch.file("ind.tpl", "[Indicators]\r\nDescriptor_1=Level\r\n[SystemInputMedium]\r\nCalibDensity=1\r\n");
    // Builds the expected refusal from the model's name and the sections the file held.
    const auto refused = [](const std::string& model, const std::string& sections) {
        return "The file holds no setup for this model (" + model + "): what it holds of a template (" + sections +
               ") is kept only by other models.";
    };
    struct Case {
        std::string file;
        int model;
        std::string why;  // "" when it loads
    };
    // The fluid section is refused under models 1 and 5 and loads under 2 and 3. The indicators
    // file is refused under 2 and 4 and loads under 1.
    const Case cases[] = {
        {fluid, 1, refused("ZR1", "[SystemInputMedium_3]")},
        {fluid, 5, refused("ZR1LE", "[SystemInputMedium_3]")},
        {fluid, 2, ""},
        {fluid, 3, ""},
        {indicators, 2, refused("FlowComputer - 2", "[Indicators], [SystemInputMedium]")},
        {indicators, 4, refused("RQV 9K1", "[Indicators], [SystemInputMedium]")},
        {indicators, 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file + " with model " + std::to_string(c.model));
        startProgram(c.model);
        ui.boxes.clear();
        EXPECT_EQ(fnLoadTemplateFile(c.file), c.why.empty());
        if (c.why.empty()) {
            EXPECT_EQ(gTemplateFile, c.file);
            continue;
        }
        ASSERT_FALSE(ui.boxes.empty());
        EXPECT_EQ(ui.boxes[0].text, "Error loading template " + c.file + "\r\n\r\n" + c.why);
        EXPECT_NE(gTemplateFile, c.file);
    }
}

// A save written in place and cut off leaves the file at its new length with
// NUL bytes where the content did not reach. Loading it says so, and where,
// then loads what is there.
TEST_F(TemplateLoad, FileWithNulBytesIsLoadedWithAWarning) {
    // Keeps the fixture's first 39 CRLF lines; cut ends up as the byte length of those lines.
    std::string bytes = readBytes(fixturePath("default_model1.tpl"));
    size_t cut = 0;
    for (int line = 0; line < 39; ++line) cut = bytes.find("\r\n", cut) + 2;
    bytes.resize(cut);
    // Both strings are 15 bytes long, so cut stays valid. The new tag shows that content before
    // the NULs was really read.
    bytes.replace(bytes.find("TagNumber=FT101"), 15, "TagNumber=TORN1");
    bytes.append(300, '\0');
    const std::string file = scratch.file("torn.ZR1", bytes);

    EXPECT_TRUE(fnLoadTemplateFile(file));
    ASSERT_FALSE(ui.boxes.empty());
    EXPECT_EQ(ui.boxes[0].text, "The file " + file + " looks damaged: it holds a NUL byte at line 40 (byte " +
                                    std::to_string(cut + 1) + " of " + std::to_string(cut + 300) +
                                    "), as a save that was cut off leaves behind.\r\n\r\n"
                                    "It is loaded as it is. Check the setup before you use it.");
    EXPECT_EQ(ui.boxes[0].style, vbExclamation);
    EXPECT_EQ(gTemplateFile, file);
    EXPECT_EQ(gSetup.gTagNumber, "TORN1");
}

// The template window's choice becomes current only when it loads. At start-up
// (or after another model was chosen) there is no setup to go back to, so the
// defaults the window promised are loaded, checked, under the default
// template's name; from the File menu the setup in memory stays as it was.
TEST_F(TemplateLoad, ChoiceThatCannotBeReadNeverBecomesCurrent) {
    // The list's only slot names Default.ZR1, which is a folder here, so any load of it fails.
    gDirFilePath = scratch.dir.path().toStdString();
    gModelCode = "ZR1";
    const std::string unreadable = scratch.path("Default.ZR1");
    QDir().mkpath(QString::fromStdString(unreadable));  // a folder of that name: it cannot be read
    scratch.file("Template.ini", "[ZR1 System Templates]\r\nNumTemplates=1\r\nTpl_000=Default.ZR1, Default\r\n");
    const std::string failed = "Error loading template " + unreadable + "\r\n\r\nIt is a folder, not a file.";

    // Loading a missing file gives model 1's defaults. This snapshot is compared later to show
    // that start-up fell back to those defaults.
    ASSERT_TRUE(fnLoadTemplateFile(scratch.path("none.ZR1")));
    const SetupRecord defaults = gSetup;
    const auto defaultFlags = gFeatureFlags;
    const std::string good = scratch.file("good.ZR1", readBytes(fixturePath("default_model1.tpl")));
    ASSERT_TRUE(fnLoadTemplateFile(good));
    const SetupRecord goodSetup = gSetup;
    const std::string goodCaption = caption;

    // Without a choice, a required selection loads Default.ZR1, the unreadable folder here, so
    // both rounds show the same failure at start-up. The defaults are then loaded and checked,
    // with no current file and the default template's caption.
    for (bool windowChooses : {true, false}) {
        SCOPED_TRACE(windowChooses ? "chosen in the window" : "window closed without a choice");
        // Start-up: the empty record of a program that has loaded nothing yet.
        startProgram(1);
        hearCaption();
        QObject window;
        templateService().setSelectTemplateWindow(&window, [&] {
            if (!windowChooses) return;
            gTemplateChoice = gTemplateList[0].filePath;
            gTemplateChosen = -1;
        });
        // Set again after startProgram, before the list is read from the scratch folder.
        gDirFilePath = scratch.dir.path().toStdString();
        gModelCode = "ZR1";
        gTemplateRequired = -1;
        ui.boxes.clear();
        caption.clear();
        SelectAndLoadTemplate();
        ASSERT_GE(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].text, failed);
        EXPECT_EQ(ui.boxes.back().title, "Check Setup");  // the defaults were checked
        EXPECT_EQ(gSetup, defaults);
        EXPECT_EQ(gFeatureFlags, defaultFlags);
        EXPECT_EQ(gTemplateFile, "");
        EXPECT_EQ(gBuiltInTemplate, -1);
        EXPECT_EQ(caption, plat::appTitle() + " : Template < Default >");

        // The File menu: the previous setup stays, under its own name.
        ASSERT_TRUE(fnLoadTemplateFile(good));
        gTemplateRequired = 0;
        ui.boxes.clear();
        SelectAndLoadTemplate();
        if (windowChooses) {
            ASSERT_EQ(ui.boxes.size(), 1u);
            EXPECT_EQ(ui.boxes[0].text, failed);
        }
        EXPECT_EQ(gSetup, goodSetup);
        EXPECT_EQ(gTemplateFile, good);
        EXPECT_EQ(gBuiltInTemplate, 0);
        EXPECT_EQ(caption, goodCaption);
    }

    // File > Open of the current file after it became unreadable: no "Loaded" message, no success.
    const std::string current = scratch.file("current.ZR1", readBytes(fixturePath("default_model1.tpl")));
    ASSERT_TRUE(fnLoadTemplateFile(current));
    // The current file is replaced by a folder of the same name, so opening it again must fail.
    QFile::remove(QString::fromStdString(current));
    QDir().mkpath(QString::fromStdString(current));
    QObject answers;
    templateService().setFileDialog(&answers, [&](const TemplateFileDialogRequest&) { return current; });
    ui.boxes.clear();
    EXPECT_FALSE(LoadTemplateOrFile());
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Error loading template " + current + "\r\n\r\nIt is a folder, not a file.");
}

// Paths are the system's names (UTF-8); the texts shown are Windows-1252.
TEST_F(TemplateLoad, PathsWithAccentsShowAsTyped) {
    // The path is in UTF-8. Shown texts use the Windows-1252 forms of ü, ß and Ä, single bytes FC,
    // DF and C4. The caption, the save message, the Loaded message and the error message are all
    // checked for this.
    const std::string folder = scratch.path("M\xC3\xBCller");
    const std::string shown = scratch.path("M\xFCller");
    QDir().mkpath(QString::fromUtf8(folder.c_str()));
    const std::string file = folder + "/Stra\xC3\x9F" "e.ZR1";
    ASSERT_TRUE(fnLoadTemplateFile(file));  // missing: every default
    EXPECT_EQ(caption, plat::appTitle() + " : File [ " + shown + "/Stra\xDF" "e.ZR1 ]");

    ui.boxes.clear();
    // The save creates the file, so the Open that follows has a real file to load.
    fnSaveTemplateFile(file);
    ASSERT_FALSE(ui.boxes.empty());
    EXPECT_EQ(ui.boxes.back().text, "Template was saved to file " + shown + "/Stra\xDF" "e.ZR1");

    QObject answers;
    templateService().setFileDialog(&answers, [&](const TemplateFileDialogRequest&) { return file; });
    ui.boxes.clear();
    ASSERT_TRUE(LoadTemplateOrFile());
    EXPECT_EQ(ui.boxes.back().text, "Loaded file\r\n\r\n'" + shown + "/Stra\xDF" "e.ZR1'");

    const std::string unreadable = folder + "/\xC3\x84rger.ZR1";
    QDir().mkpath(QString::fromUtf8(unreadable.c_str()));
    ui.boxes.clear();
    EXPECT_FALSE(fnLoadTemplateFile(unreadable));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text,
              "Error loading template " + shown + "/\xC4rger.ZR1\r\n\r\nIt is a folder, not a file.");
}

// A load and a save started from a handler that runs during a load are each refused with a beep,
// two in all. The outer load still finishes, other.ZR1 is never written, and the busy state is
// cleared afterwards.
TEST_F(TemplateLoad, CommandsStartedDuringALoadAreRefused) {
    const std::string other = scratch.path("other.ZR1");
    bool busyInside = false;
    QObject heard;
    QObject::connect(&templateService(), &TemplateService::commSettingsLoaded, &heard, [&] {
        busyInside = templateBusy();
        fnLoadTemplateFile(other);
        fnSaveTemplateFile(other);
    });
    const std::string file = scratch.file("first.ZR1", "[Administrative]\r\nTagNumber=FIRST\r\n");
    fnLoadTemplateFile(file);
    EXPECT_TRUE(busyInside);
    EXPECT_EQ(ui.beeps, 2);
    EXPECT_EQ(gTemplateFile, file);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(other)));
    EXPECT_FALSE(templateBusy());
}

TEST_F(TemplateLoad, CorrectionsOfAnOptionClicksCheckStillReachTheSummary) {
    // The real option click checks the setup; during a load that check waits
    // for the whole file, so its corrections are reported like any other.
    QObject heard;
    // This handler runs CheckSetup during the load, as the real option click does.
    QObject::connect(&templateService(), &TemplateService::optionButtonPressed, &heard,
                     [](OptionButton) { CheckSetup(); });
    std::string bytes = readBytes(fixturePath("default_model1.tpl"));
    // FlowEquation=0 fails the check. The correction appears once in gCheckSummary and in a single
    // box, not reported twice.
    bytes.replace(bytes.find("FlowEquation=13"), 15, "FlowEquation=0");
    fnLoadTemplateFile(scratch.file("eq.ZR1", bytes));
    EXPECT_TRUE(fnSetupChanged());
    EXPECT_EQ(gCheckSummary, "    Flow equation\r");
    EXPECT_EQ(ui.boxes.size(), 1u);
}

} // namespace
