// The main window's template, view and simulation commands, pressed on the window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <deque>
#include <string>
#include <vector>

#include "main/frmMain.h"
#include "platform/profile.h"
#include "platform/reset.h"
#include "setup/state.h"
#include "setup/template_file.h"
#include "setup/template_list.h"
#include "setup/template_service.h"
#include "support/fake_ui.h"

namespace {

// An unopenable file reads as an empty string, so a missing file and an empty file compare equal.
std::string readAll(const std::string& path) {
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll().toStdString();
}

// The constructor body runs after every member, the form included, has been built. The body resets
// global state, selects model ZR1 and installs the file dialog hook. It then writes a file marked
// BuiltIn=Yes and keeps its bytes, so tests can show that file is never overwritten.
class CommandsTest : public ::testing::Test {
protected:
    CommandsTest() {
        plat::resetAllState();
        gModelNumber = 1;
        gModelName = "ZR1";
        gModelCode = "ZR1";
        gSetup.gCommDeviceID = "1";
        // Every dialog request is recorded. The dialog answers with the next queued path, or with
        // an empty string, which acts as Cancel, once the queue is empty.
        templateService().setFileDialog(nullptr, [this](const TemplateFileDialogRequest& r) {
            requests.push_back(r);
            if (paths.empty()) return std::string();
            const std::string p = paths.front();
            paths.pop_front();
            return p;
        });
        builtIn = path("Default.ZR1");
        plat::WritePrivateProfileStringA("Template Control", "BuiltIn", "Yes", builtIn);
        plat::WritePrivateProfileStringA("Template Control", "Description", "Default", builtIn);
        plat::WritePrivateProfileStringA("Setup Diskette Version", "Model", "ZR1", builtIn);
        builtInBytes = readAll(builtIn);
    }
    // Tests set InputBoxHook to lambdas that capture their locals by reference, so it is cleared
    // before those locals go out of scope.
    ~CommandsTest() override {
        frmMain::InputBoxHook = nullptr;
        plat::resetAllState();
    }

    std::string path(const std::string& name) const { return dir.filePath(QString::fromStdString(name)).toStdString(); }

    // The current template is the built-in one.
    void onBuiltIn() {
        gTemplateFile = builtIn;
        gBuiltInTemplate = -1;
        gTemplateDescription = "Default";
    }

    QTemporaryDir dir;
    FakeUi ui;
    frmMain form;
    std::deque<std::string> paths;
    std::vector<TemplateFileDialogRequest> requests;
    std::string builtIn;
    std::string builtInBytes;
};

TEST_F(CommandsTest, SaveOnABuiltInTemplateRefusesAndOffersSaveAs) {
    onBuiltIn();
    // No path is queued, so the save-as dialog that follows the refusal is cancelled. The built-in
    // file and identity stay as they were.
    form.cmdTpl_Save_Click();  // the file dialog is cancelled
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Cannot overwrite built in template 'Default'\r\n\r\nPlease choose another file name ...");
    EXPECT_EQ(ui.boxes[0].style, vbExclamation);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].action, 2);
    EXPECT_EQ(requests[0].flags, 0xA806);
    EXPECT_EQ(requests[0].fileName, builtIn);
    EXPECT_EQ(readAll(builtIn), builtInBytes);
    EXPECT_EQ(gTemplateFile, builtIn);
    EXPECT_EQ(gBuiltInTemplate, -1);
}

TEST_F(CommandsTest, SaveAsOntoABuiltInTemplateAsksAgainUntilAnotherFile) {
    onBuiltIn();
    const std::string mine = path("Mine.ZR1");
    // The first answer is the built-in file itself, which is refused and followed by a second
    // dialog. The second answer is a new file, which is saved and becomes the current,
    // non-built-in template.
    paths = {builtIn, mine};
    form.mnuFileSaveAs->trigger();
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[0].text, "Cannot save to this file : '" + builtIn +
                                    "'\r\n\r\nIt is a standard, built-in template.\r\nPlease select another file "
                                    "name and try again.");
    EXPECT_EQ(ui.boxes[1].text, "Template was saved to file " + mine);
    EXPECT_EQ(requests.size(), 2u);
    EXPECT_EQ(readAll(builtIn), builtInBytes);
    EXPECT_EQ(gTemplateFile, mine);
    EXPECT_EQ(gBuiltInTemplate, 0);
    EXPECT_FALSE(readAll(mine).empty());
}

TEST_F(CommandsTest, FailedSaveAsKeepsTheBuiltInIdentity) {
    onBuiltIn();
    // A path inside a folder that does not exist makes the save fail.
    paths = {path("no such folder/Mine.ZR1")};
    form.cmdTpl_Save_Click();
    ASSERT_GE(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes.back().style & 0x70, vbExclamation);
    EXPECT_EQ(gTemplateFile, builtIn);
    EXPECT_EQ(gBuiltInTemplate, -1);
    EXPECT_EQ(gTemplateDescription, "Default");
    // So a later Save still refuses to overwrite the built-in file.
    ui.boxes.clear();
    form.cmdTpl_Save_Click();
    // rfind with position 0 is a prefix check.
    EXPECT_EQ(ui.boxes[0].text.rfind("Cannot overwrite built in template", 0), 0u);
}

TEST_F(CommandsTest, SaveAsAsStandardTemplateWithAnEmptyDescription) {
    gDevOfferStandard = -1;
    const std::string file = path("Std.ZR1");
    paths = {file};
    std::vector<std::string> asked;
    // The input box returns an empty description, so the saved description falls back to "File ::
    // " followed by the full path.
    frmMain::InputBoxHook = [&](const std::string& prompt, const std::string& title, const std::string& preset) {
        asked = {prompt, title, preset};
        return std::string();
    };
    // The first Yes accepts the standard-template offer and the second confirms the fallback
    // description.
    ui.answers = {vbYes, vbYes};
    form.cmdTpl_SaveAs_Click();
    ASSERT_GE(ui.boxes.size(), 3u);
    EXPECT_EQ(ui.boxes[0].text, "Do you wish to make this into a standard template ?");
    EXPECT_EQ(ui.boxes[0].style, vbYesNo + vbQuestion + vbDefaultButton2);
    EXPECT_EQ(ui.boxes[0].title, "*** DEVELOPMENT TIME ONLY ***");
    EXPECT_EQ(asked[1], "Enter description");
    EXPECT_EQ(asked[2], "");
    EXPECT_EQ(ui.boxes[1].text, "Do you wish to save this description :: \r\n\r\n'File :: " + file + "'");
    EXPECT_EQ(gBuiltInTemplate, -1);
    EXPECT_EQ(gTemplateDescription, "File :: " + file);
    EXPECT_EQ(gTemplateFile, file);
    EXPECT_EQ(plat::GetPrivateProfileStringA("Template Control", "Description", "", 256, file), "File :: " + file);
    // The file may count as built in either for the current model or for -1, so the check accepts
    // both.
    EXPECT_TRUE(fnIsBuiltInTemplate(gModelNumber, file) || fnIsBuiltInTemplate(-1, file));
}

TEST_F(CommandsTest, DeclinedStandardOfferCanSwitchTheOfferOff) {
    gDevOfferStandard = -1;
    paths = {path("A.ZR1")};
    // Declining the offer leads to a second question. Declining that as well switches the offer
    // off for the session, and the file is saved as an ordinary template.
    ui.answers = {vbNo, vbNo};
    form.cmdTpl_SaveAs_Click();
    EXPECT_EQ(ui.boxes[1].text, "Do you want this option ON for this session ?");
    EXPECT_EQ(gDevOfferStandard, 0);
    EXPECT_EQ(gBuiltInTemplate, 0);
    EXPECT_EQ(gTemplateFile, path("A.ZR1"));
}

TEST_F(CommandsTest, OpenLoadsTheChosenFile) {
    const std::string file = path("Saved.ZR1");
    // The current state is saved first so Open has a valid file to load. gTemplateFile is cleared
    // so the check below shows the load set it.
    fnSaveTemplateFile(file);
    gTemplateFile.clear();
    paths = {file};
    form.cmdTpl_Load_Click();
    EXPECT_EQ(gTemplateFile, file);
    EXPECT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].action, 1);
}

TEST_F(CommandsTest, ViewRunOnTheWindowEndsAndUnlocks) {
    // No port is open: the run ends after its first attempt.
    form.optView_Totalizers->setChecked(true);
    form.tabMain->setCurrentIndex(0);
    // The menu item moves to tab 2 and starts the run. After the port error, every tab and menu is
    // enabled again and the item reads Start once more.
    form.mnuView_StartStop->trigger();
    EXPECT_EQ(form.tabMain->currentIndex(), 2);
    ASSERT_EQ(form.otlValuesList->count(), 1);
    EXPECT_EQ(form.otlValuesList->item(0)->text(), "Device d01 not responding");
    EXPECT_TRUE(form.tabMain->isTabEnabled(0) && form.tabMain->isTabEnabled(1) && form.tabMain->isTabEnabled(3));
    EXPECT_TRUE(form.cmdView_Start->isEnabled());
    EXPECT_FALSE(form.cmdView_Stop->isEnabled());
    EXPECT_FALSE(form.cmdView_Report->isEnabled());
    EXPECT_TRUE(form.mnuFile->isEnabled());
    EXPECT_EQ(form.mnuView_StartStop->text(), "&Start");
    EXPECT_EQ(ui.texts(), (std::vector<std::string>{"Communication port not open!"}));

    // With no view option checked, Start refuses before trying the port.
    form.optView_Totalizers->setChecked(false);
    form.cmdView_Start_Click();
    EXPECT_EQ(ui.texts().back(), "Please select an option and try again");
}

TEST_F(CommandsTest, SimulationOpensItsWindow) {
    QString shown;
    // The zero-delay timer fires inside the simulation window's modal loop. It records that
    // window's object name and closes it, so the click handler can return.
    QTimer::singleShot(0, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            shown = w->objectName();
            w->close();
        }
    });
    form.cmdActions_Simulation_Click();
    EXPECT_EQ(shown, "frmSimulate");
}

} // namespace
