// With no model chosen (the choice was cancelled at start-up), the commands
// that need one ask for it first; Cancel there leaves everything as it was.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "main/frmMain.h"
#include "main/frmSelectModel.h"
#include "live/live_view.h"
#include "model_window.h"
#include "setup/flags.h"
#include "platform/reset.h"
#include "setup/models.h"
#include "setup/program_state.h"
#include "setup/state.h"
#include "setup/template_service.h"
#include "setup/template_list.h"
#include "support/fake_ui.h"

namespace {

// Pairs a label for SCOPED_TRACE with a callback that presses one main-window command.
struct Command {
    const char* name;
    std::function<void(frmMain&)> press;
};

// Built once and shared by every round; each entry is a command that needs a model before it can
// act. The arguments 1 and 2 go with the labels "Aux 2" and "Relay 3".
const std::vector<Command>& commands() {
    static const std::vector<Command> c = {
        {"Open", [](frmMain& w) { w.cmdTpl_Load_Click(); }},
        {"File > Open Existing", [](frmMain& w) { w.mnuFileOpenExisitng_Click(); }},
        {"File > Open Template", [](frmMain& w) { w.mnuFileTemplate_Click(); }},
        {"Save", [](frmMain& w) { w.cmdTpl_Save_Click(); }},
        {"Save As", [](frmMain& w) { w.cmdTpl_SaveAs_Click(); }},
        {"Flow Equation", [](frmMain& w) { w.cmdSetup_Sys_Parameters_Click(); }},
        {"Display List", [](frmMain& w) { w.cmdSetup_Sys_Display_Click(); }},
        {"Flow", [](frmMain& w) { w.cmdSetup_Inp_Flow_Click(); }},
        {"Aux 2", [](frmMain& w) { w.cmdSetup_Inp_Comp_Click(1); }},
        {"Relay 3", [](frmMain& w) { w.cmdSetup_Relay_Click(2); }},
        {"Time Clock", [](frmMain& w) { w.btnTimeClock_Click(); }},
        {"View Start", [](frmMain& w) {
             // Selects the version view first, so the start is for a chosen view.
             w.optView_Version->setChecked(true);
             w.cmdView_Start_Click();
         }},
        {"Network Card option", [](frmMain& w) { w.btnNetworkCard_Click(); }},
        {"Stacking option", [](frmMain& w) { w.btnStacking_Click(); }},
    };
    return c;
}

class ModelFirst : public ::testing::Test {
protected:
    // The file-dialog stub records each filter pattern and answers with an empty path. Every
    // handler uses `heard` as its Qt context, so its connections end when the fixture does.
    void SetUp() override {
        plat::resetAllState();
        setProgramFolder(FLOWSETUP_BIN_DIR);
        gDirFilePath = FLOWSETUP_BIN_DIR;
        templateService().setFileDialog(&heard, [this](const TemplateFileDialogRequest& r) {
            dialogs.push_back(r.filterPattern);
            return std::string();
        });
        templateService().setSelectTemplateWindow(&heard, [this] { ++templateWindows; });
        QObject::connect(&templateService(), &TemplateService::unknownModelMet, &heard, [this] { ++internalErrors; });
    }
    void TearDown() override {
        setProgramFolder(".");
        plat::resetAllState();
    }

    FakeUi ui;
    std::vector<std::string> dialogs;
    int templateWindows = 0;
    int modelWindows = 0;
    int internalErrors = 0;
    // Declared last, so it is destroyed first and its connections end before the counters they
    // write.
    QObject heard;
};

// Each round gets a reset state, a new window and zeroed counters, and connects the unknown-model
// counter again.
TEST_F(ModelFirst, CancelAtTheModelChoiceLeavesEverythingAsItWas) {
    for (const Command& c : commands()) {
        SCOPED_TRACE(c.name);
        plat::resetAllState();
        gDirFilePath = FLOWSETUP_BIN_DIR;
        QObject::connect(&templateService(), &TemplateService::unknownModelMet, &heard, [this] { ++internalErrors; });
        frmMain w;
        // Snapshot taken before the press, so any change the cancelled command makes to the flags
        // shows up.
        const auto flags = gFeatureFlags;
        modelWindows = 0;
        dialogs.clear();
        // With model 0 the zero-delay timer presses Cancel inside the model window's own event
        // loop, once the command opens it.
        answerModelWindow(w, 0, &modelWindows);
        c.press(w);
        EXPECT_EQ(modelWindows, 1);
        EXPECT_EQ(gModelNumber, -1);
        EXPECT_TRUE(dialogs.empty());
        EXPECT_EQ(templateWindows, 0);
        EXPECT_EQ(gTemplateFile, "");
        EXPECT_FALSE(fnSetupChanged());
        EXPECT_EQ(gFeatureFlags, flags);
        EXPECT_EQ(gViewRunning, 0);
        EXPECT_EQ(internalErrors, 0);
        // gtest streams the message only when the check fails, so front() is never reached on an
        // empty list.
        EXPECT_TRUE(ui.boxes.empty()) << ui.boxes.front().text;
        // Cleared so one command's message boxes do not count against the next.
        ui.boxes.clear();
    }
}

// Choosing model 2 sets the model code "ZR2" and loads the built-in default template, and the open
// dialog then filters on "*.ZR2".
TEST_F(ModelFirst, ChosenModelComesWithItsDefaultSetupThenTheCommandRuns) {
    frmMain w;
    answerModelWindow(w, 2, &modelWindows);
    w.cmdTpl_Load_Click();
    EXPECT_EQ(modelWindows, 1);
    EXPECT_EQ(gModelNumber, 2);
    EXPECT_EQ(gModelCode, "ZR2");
    EXPECT_EQ(gTemplateFile, defaultTemplatePath());
    EXPECT_TRUE(gBuiltInTemplate);
    EXPECT_EQ(dialogs, std::vector<std::string>{"*.ZR2"});
    EXPECT_EQ(internalErrors, 0);
    // The pages follow the model: the Setup page has its second current output.
    EXPECT_FALSE(w.cmdSetup_Out_Current[1]->isHidden());

    // A model once chosen is not asked for again.
    w.cmdTpl_Load_Click();
    // One more dialog and no second model window.
    EXPECT_EQ(modelWindows, 1);
    EXPECT_EQ(dialogs.size(), 2u);
}

} // namespace
