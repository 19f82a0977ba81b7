// Saving: which sections each model writes, what a save leaves alone in an
// existing file, the section writers, and saves that fail.
#include <gtest/gtest.h>

#include <QFile>
#include <filesystem>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "setup/program_state.h"
#include "setup/template_file.h"
#include "setup/template_service.h"
#include "support/fake_ui.h"
#include "template_test.h"

using namespace tpltest;

namespace {

const std::string kPastLimit = "it would pass the file size limit this program runs under (File too large)";

class TemplateWrite : public ::testing::Test {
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
    // The model's default setup, loaded from a missing file, as the program
    // holds it after start-up.
    void loadDefaults(int model) {
        startProgram(model);
        hearCaption();
        fnLoadTemplateFile(scratch.path("none"));
        ui.boxes.clear();
    }
    // A copy of a golden file to save over (only what differs is rewritten).
    std::string copyOfGolden(int model, const std::string& name) {
        return scratch.file(name, readBytes(fixturePath("default_model" + std::to_string(model) + ".tpl")));
    }
    // The same without its relay sections.
    std::string goldenWithoutRelays(int model, const std::string& name) {
        std::string bytes = readBytes(fixturePath("default_model" + std::to_string(model) + ".tpl"));
        const size_t from = bytes.find("[SystemRelay1]");
        bytes.erase(from, bytes.find("[SystemComm]") - from);
        return scratch.file(name, bytes);
    }
    static bool has(const std::string& bytes, const std::string& text) {
        return bytes.find(text) != std::string::npos;
    }
    FakeUi ui;
    VirtualClock clock;
    Scratch scratch;
    std::string caption;
    QObject captionHeard;
};

TEST_F(TemplateWrite, RelaySectionsFollowTheFamilyAndTheRelayOptions) {
    struct Case {
        int model;
        int16_t option;  // flag switched on, or -1
        int relays;
    };
    const Case cases[] = {
        {2, -1, 2}, {2, FLAG_THREE_RELAYS, 3}, {2, FLAG_FOUR_RELAYS, 2},
        {1, FLAG_FOUR_RELAYS, 4}, {3, -1, 2}, {4, -1, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.model) + " option " + std::to_string(c.option));
        loadDefaults(c.model);
        ClearFlag(FLAG_FOUR_RELAYS);
        if (c.option >= 0) SetFlag(c.option);
        const std::string file = goldenWithoutRelays(c.model, "relays.tpl");
        fnSaveTemplateFile(file);
        const std::string bytes = readBytes(file);
        for (int r = 1; r <= 4; ++r)
            EXPECT_EQ(has(bytes, "[SystemRelay" + std::to_string(r) + "]"), r <= c.relays) << "relay " << r;
        EXPECT_EQ(has(bytes, "[Indicators]"), c.model % 2 == 1);
        EXPECT_EQ(has(bytes, "Ctrl_Input_1="), c.model % 2 == 1);
    }
}

TEST_F(TemplateWrite, SavingKeepsWhatTheModelDoesNotWrite) {
    // A file of family ZR1, with a template control section, saved over with
    // a model-2 setup: its indicators, control inputs, fourth relay and
    // template control stay as they were.
    const std::string file = copyOfGolden(1, "old.ZR1");
    std::string before = readBytes(file);
    before.insert(0, "[Template Control]\r\nBuiltIn=Yes\r\nDescription=Old\r\n");
    before.replace(before.find("Descriptor_1="), 13, "Descriptor_1=FLOW");
    writeBytes(file, before);
    loadDefaults(2);
    fnSaveTemplateFile(file);
    const std::string after = readBytes(file);

    auto section = [](const std::string& bytes, const std::string& name) {
        const size_t at = bytes.find("[" + name + "]");
        return bytes.substr(at, bytes.find("\r\n[", at + 1) - at);
    };
    for (const char* name : {"Template Control", "Indicators", "SystemRelay3", "SystemRelay4"})
        EXPECT_EQ(section(after, name), section(before, name)) << name;
    EXPECT_TRUE(has(after, "Ctrl_Input_2=2\r\nCtrl_Input_3=3\r\n"));
    EXPECT_TRUE(has(after, "Model=FlowComputer - 2\r\n"));
    EXPECT_TRUE(has(after, "[SystemInputMedium_9]"));
    EXPECT_TRUE(has(after, "CalibDensity=0\r\n"));  // model 1's key, not written for model 2
}

TEST_F(TemplateWrite, VariantsShortTablesAndTheFormOfValues) {
    loadDefaults(1);
    gTemplateLH4092 = -1;
    gNumLinearPoints = 16;
    gSetup.gCompInput[0].LowTempTotalLimit = "-10";
    gSetup.gCompInput[0].LowAlarm = "5";
    gSetup.gPrintHeader[0] = "ABC";
    gSetup.gPrintHeader[1] = "AB\"CD\"EF";
    gSetup.gUnitsStdVolFlow = " 7";
    gSetup.gTagNumber = "'T-1'";
    std::string before = readBytes(fixturePath("default_model1.tpl"));
    before.replace(before.find("LinearPt_X_16=0.0"), 17, "LinearPt_X_16=KEEP");
    before.replace(before.find("LowAlarm=0"), 10, "LowAlarm=OLD");
    const std::string file = scratch.file("v.ZR1", before);
    fnSaveTemplateFile(file);
    const std::string bytes = readBytes(file);
    EXPECT_TRUE(has(bytes, "LinearPt_X_16=KEEP\r\n"));
    EXPECT_TRUE(has(bytes, "LowAlarm=OLD\r\nHighAlarm=0\r\nLowTempTotalLimit"));
    EXPECT_TRUE(has(bytes, "LowTempTotalLimit=-10\r\n"));
    // Values go out in the form a load gives them back.
    EXPECT_TRUE(has(bytes, "Header1=\"ABC" + std::string(37, ' ') + "\"\r\n"));
    EXPECT_TRUE(has(bytes, "Header2=\"ABCD" + std::string(36, ' ') + "\"\r\n"));
    EXPECT_TRUE(has(bytes, "Header3=\"\"\r\n"));
    EXPECT_TRUE(has(bytes, "StdVolFlow=7\r\n"));
    EXPECT_TRUE(has(bytes, "TagNumber=\"'T-1'\"\r\n"));
}

TEST_F(TemplateWrite, SuccessMakesTheFileCurrentAndTheSetupUnchanged) {
    loadDefaults(1);
    ASSERT_TRUE(fnSetupChanged());
    const std::string file = copyOfGolden(1, "saved.ZR1");
    fnSaveTemplateFile(file);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Template was saved to file " + file);
    EXPECT_EQ(ui.boxes[0].style, vbInformation);
    EXPECT_EQ(gTemplateFile, file);
    EXPECT_FALSE(fnSetupChanged());
    EXPECT_EQ(caption, plat::appTitle() + " : File [ " + file + " ]");
    EXPECT_EQ(ui.busyDepth, 0);
    EXPECT_FALSE(has(readBytes(file), "[Template Control]"));
}

TEST_F(TemplateWrite, AFailedWriteMakesTheWholeSaveFail) {
    // The question comes once per save, however many keys fail; after No the
    // failed keys are told once, with the failure at the end.
    struct Case {
        const char* name;
        bool readOnly;               // else two values no file can hold
        int answer;                  // to "Abort save to file"
        std::string firstError;      // start of the first message
        std::string keys;            // the list in the last message; "" for none
    };
    const Case cases[] = {
        {"read-only file, stop", true, vbYes, "Error saving template section Print Header", ""},
        {"read-only file, go on", true, vbNo, "Error saving template section Print Header", "None of the "},
        {"values refused, stop", false, vbYes, "Error saving template section Administrative", ""},
        {"values refused, go on", false, vbNo, "Error saving template section Administrative",
         "These 2 keys could not be saved:\r\n    [Administrative] TagNumber\r\n    [SystemDisp] Disp3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        loadDefaults(1);
        const std::string file = copyOfGolden(1, "locked.ZR1");
        if (c.readOnly) {
            ::chmod(file.c_str(), 0444);
            gSetup.gTagNumber = "CHANGED";
        } else {
            gSetup.gTagNumber = "FT\r\n101";
            gSetup.gDisplayList[3] = "1\n";
        }
        const std::string bytesBefore = readBytes(file);
        const std::string current = gTemplateFile;
        caption.clear();
        ui.answers = {vbOK, c.answer, vbNo, vbNo};
        fnSaveTemplateFile(file);

        const auto texts = ui.texts();
        ASSERT_EQ(texts.size(), 3u);
        EXPECT_EQ(texts[0].rfind(c.firstError, 0), 0u) << texts[0];
        EXPECT_EQ(texts[1], "Abort save to file : " + file);
        EXPECT_EQ(ui.boxes[1].style, vbYesNo);
        EXPECT_EQ(texts[2].rfind("Error saving template to file : " + file + "\r\n\r\n", 0), 0u) << texts[2];
        const bool listsKeys = texts[2].find("could not be saved:") != std::string::npos ||
                               texts[2].find("None of the ") != std::string::npos;
        EXPECT_EQ(listsKeys, !c.keys.empty()) << texts[2];
        EXPECT_NE(texts[2].find(c.keys), std::string::npos) << texts[2];
        EXPECT_EQ(gTemplateFile, current);
        EXPECT_TRUE(fnSetupChanged());
        EXPECT_TRUE(caption.empty());
        EXPECT_EQ(readBytes(file), bytesBefore);
        ::chmod(file.c_str(), 0644);
        ui.boxes.clear();
    }
}

TEST_F(TemplateWrite, ASaveThatFailsLeavesTheOldFileByteForByte) {
    // The disk fills up while the new file is written: every key went in, the
    // replace at the end fails.
    const auto diskFull = [] {
        const rlimit small{1000, RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &small);
    };
    struct Case {
        const char* name;
        bool newFile;
        std::function<void()> fault;
        std::vector<std::string> starts;  // of the messages shown, in order
    };
    const Case cases[] = {
        {"disk full, existing file", false, diskFull, {"Error saving template to file : @\r\n\r\nCannot write \"@\": " + kPastLimit}},
        {"disk full, new file", true, diskFull, {"Error saving template to file : @\r\n\r\nCannot write \"@\": " + kPastLimit}},
        // A value no file can hold fails in memory; the person goes on.
        {"value refused", false, [] { gSetup.gTagNumber = "FT\r\n101"; },
         {"Error saving template section Administrative", "Abort save to file : @", "Error saving template to file : @"}},
    };
    rlimit unlimited{};
    ::getrlimit(RLIMIT_FSIZE, &unlimited);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        loadDefaults(1);
        const std::string current = gTemplateFile;
        const std::string file = c.newFile ? scratch.path("new.ZR1") : copyOfGolden(1, "old.ZR1");
        const std::string before = readBytes(file);
        gSetup.gSerialNumber = "CHANGED";
        ui.answers = {vbNo};
        c.fault();
        fnSaveTemplateFile(file);
        ::setrlimit(RLIMIT_FSIZE, &unlimited);

        const auto texts = ui.texts();
        ASSERT_EQ(texts.size(), c.starts.size());
        for (size_t i = 0; i < texts.size(); ++i) {
            std::string start = c.starts[i];
            for (size_t at; (at = start.find('@')) != std::string::npos;) start.replace(at, 1, file);
            EXPECT_EQ(texts[i].rfind(start, 0), 0u) << texts[i];
        }
        EXPECT_EQ(std::filesystem::exists(file), !c.newFile);
        EXPECT_EQ(readBytes(file), before);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.path("")), {}), c.newFile ? 0 : 1);
        EXPECT_EQ(gTemplateFile, current);
        EXPECT_TRUE(fnSetupChanged());
        EXPECT_EQ(ui.busyDepth, 0);
        ui.boxes.clear();
        std::filesystem::remove(file);
    }
}

// The process runs under a file size limit (ulimit -f) that the new file would
// pass. The save must fail like any other write, not end the program by the
// signal the system sends: it says why, and the old file and its folder are as
// they were. Run in a child process, so that a save that ends its process
// fails this test alone; the child tells what it showed through a pipe.
TEST_F(TemplateWrite, ASavePastTheFileSizeLimitSaysWhyAndKeepsTheOldFile) {
    const std::string folder = scratch.path("");
    for (bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "written in place" : "written beside and renamed");
        loadDefaults(1);
        const std::string file = copyOfGolden(1, "limit.ZR1");
        const std::string before = readBytes(file);
        gSetup.gTagNumber = std::string(60, 'L');  // a longer file than the one there
        if (inPlace) ::chmod(folder.c_str(), 0555);
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(pipeFds[0]);
            const rlimit limit{static_cast<rlim_t>(before.size()), RLIM_INFINITY};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            fnSaveTemplateFile(file);
            std::string told;
            for (const auto& t : ui.texts()) told += t + "\n";
            (void)!::write(pipeFds[1], told.data(), told.size());
            ::_exit(0);
        }
        ::close(pipeFds[1]);
        std::string told;
        char buf[512];
        for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) > 0;) told.append(buf, static_cast<size_t>(n));
        ::close(pipeFds[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ::chmod(folder.c_str(), 0755);
        ASSERT_TRUE(WIFEXITED(status)) << "the save ended its process by signal " << WTERMSIG(status);
        EXPECT_EQ(told, "Error saving template to file : " + file + "\r\n\r\nCannot write \"" + file + "\": " +
                            kPastLimit + (inPlace ? "; the file was left as it was." : ".") + "\n");
        EXPECT_EQ(readBytes(file), before);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);  // no temporary file
        std::filesystem::remove(file);
    }
}

// A writable template on a share where no new file can be made is saved in
// place, as the old program did; a new file there cannot be made at all.
TEST_F(TemplateWrite, AWritableFileInAReadOnlyFolderIsSavedInPlace) {
    loadDefaults(1);
    const std::string file = copyOfGolden(1, "shared.ZR1");
    const std::string folder = scratch.path("");
    ::chmod(folder.c_str(), 0555);
    gSetup.gTagNumber = "ON-THE-SHARE";
    fnSaveTemplateFile(file);
    EXPECT_EQ(ui.texts(), std::vector<std::string>{"Template was saved to file " + file});
    EXPECT_TRUE(has(readBytes(file), "TagNumber=ON-THE-SHARE"));
    EXPECT_EQ(gTemplateFile, file);
    EXPECT_FALSE(fnSetupChanged());

    ui.boxes.clear();
    ui.answers = {vbYes};
    fnSaveTemplateFile(scratch.path("new.ZR1"));
    ::chmod(folder.c_str(), 0755);
    ASSERT_FALSE(ui.boxes.empty());
    EXPECT_NE(ui.texts().back().find("is read-only"), std::string::npos) << ui.texts().back();
    EXPECT_FALSE(std::filesystem::exists(scratch.path("new.ZR1")));
    EXPECT_EQ(gTemplateFile, file);
}

TEST_F(TemplateWrite, AStandardTemplateGetsItsControlSectionWithTheSave) {
    loadDefaults(1);
    gBuiltInTemplate = -1;
    gTemplateDescription = "Std";
    // The same bytes as the control section written first, then the save...
    gTemplateFile = scratch.path("two.ZR1");
    WriteTplTemplateControl();
    fnSaveTemplateFile(gTemplateFile);
    const std::string one = scratch.path("one.ZR1");
    saveStandardTemplate(one);
    EXPECT_EQ(readBytes(one), readBytes(scratch.path("two.ZR1")));
    EXPECT_EQ(readBytes(one).rfind("[Template Control]\r\nBuiltIn=Yes\r\nDescription=Std\r\n[Setup", 0), 0u);
    // ...but a failed save leaves no file that looks like a standard template.
    gSetup.gTagNumber = "FT\r\n101";
    ui.answers = {vbYes};
    saveStandardTemplate(scratch.path("failed.ZR1"));
    EXPECT_FALSE(std::filesystem::exists(scratch.path("failed.ZR1")));
    EXPECT_EQ(gTemplateFile, one);
}

TEST_F(TemplateWrite, SectionWritersWriteTheirKeysInOrder) {
    gSetup.gCommPort = 3;
    gSetup.gCommDeviceID = "07";
    gModemPCPhoneNum = "10.1.1.1P502";
    gModemPCHangUpDelay = 45;
    const std::string comm = scratch.path("comm.tpl");
    EXPECT_TRUE(WriteTplSystemComm(comm));
    EXPECT_EQ(readBytes(comm),
              "[SystemComm]\r\nPort=3\r\nProtocol=\r\nLineFeed=\r\nRS232Usage=\r\nBaudRate=\r\n"
              "Parity=\r\nHandshake=\r\nDeviceID=07\r\nSerial=\r\nModemPCPhoneNum=10.1.1.1P502\r\n"
              "ModemPCHangUpDelay=45\r\n");
    EXPECT_FALSE(WriteTplSystemComm(scratch.path("no/such/folder.tpl")));

    gTemplateFile = scratch.path("control.tpl");
    gBuiltInTemplate = -1;
    gTemplateDescription = "Default";
    WriteTplTemplateControl();
    EXPECT_EQ(readBytes(gTemplateFile), "[Template Control]\r\nBuiltIn=Yes\r\nDescription=Default\r\n");
    gBuiltInTemplate = 0;
    gTemplateDescription = "Mine";
    WriteTplTemplateControl();
    EXPECT_EQ(readBytes(gTemplateFile), "[Template Control]\r\nBuiltIn=No\r\nDescription=Default\r\n");
    EXPECT_TRUE(ui.boxes.empty());
}

} // namespace
