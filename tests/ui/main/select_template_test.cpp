/*
 * Tests the template selection window and the start-up path that shows it. The fixture resets all
 * program state, points the global folder and model at a temporary folder, writes one standard
 * template file plus a template list that also names a missing file, and builds the list from
 * them. Each test then drives the window's list, buttons, dialog hook or mouse events and checks
 * the global choice, file and description left behind, and the message boxes the fake UI recorded.
 * The last test runs from the build tree instead, answering the model window and then the template
 * window for models 1 to 5.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <fstream>

#include "main/frmMain.h"
#include "main/frmSelectModel.h"
#include "main/frmSelectTemplate.h"
#include "platform/reset.h"
#include "platform/text.h"
#include "setup/program_state.h"
#include "setup/state.h"
#include "setup/template_list.h"
#include "setup/template_service.h"
#include "support/fake_ui.h"

namespace {

class SelectTemplate : public ::testing::Test {
protected:
    // The files are written before LoadTemplateList, so the list it builds has two rows in this
    // order: Standard, whose file exists, and Gone, whose file does not.
    void SetUp() override {
        plat::resetAllState();
        ASSERT_TRUE(dir.isValid());
        folder = dir.path().toStdString();
        gDirFilePath = folder;
        gModelNumber = 1;
        gModelName = gModelCode = "ZR1";
        // BuiltIn=Yes makes this a standard template, which is why a rebuild of the list keeps it.
        std::ofstream(folder + "/Std.ZR1", std::ios::binary)
            << "[Setup Diskette Version]\r\nModel=ZR1\r\n[Template Control]\r\nBuiltIn=Yes\r\nDescription=Standard\r\n";
        std::ofstream(folder + "/Template.ini", std::ios::binary)
            << "[ZR1 System Templates]\r\nNumTemplates=2\r\nTpl_000=Std.ZR1, Standard\r\nTpl_001=Gone.ZR1, Gone\r\n";
        LoadTemplateList();
    }

    std::string path(const std::string& name) const { return folder + "/" + name; }
    // Row texts in display order, so tests compare both the content and the order of the list.
    static QStringList rows(const frmSelectTemplate& w) {
        QStringList r;
        for (int i = 0; i < w.OpenTemplate->count(); ++i) r << w.OpenTemplate->item(i)->text();
        return r;
    }

    QTemporaryDir dir;
    std::string folder;
    FakeUi ui;
};

TEST_F(SelectTemplate, LoadShowsTheListAndTheAllowedButtons) {
    // Each case maps three globals to the buttons shown: required -1 hides Cancel, and Rebuild is
    // shown and enabled only with supervisor -1 and oemModel -1, e.g. row three, but not row four
    // with oemModel 2.
    const struct {
        int16_t required, oemModel, supervisor;
        bool cancel, rebuild;
    } cases[] = {
        {-1, -1, 0, false, false},
        {0, -1, 0, true, false},
        {0, -1, -1, true, true},
        {0, 2, -1, true, false},
    };
    for (const auto& c : cases) {
        gTemplateRequired = c.required;
        gOemModel = c.oemModel;
        gSupervisorMode = c.supervisor;
        frmSelectTemplate w;
        EXPECT_EQ(!w.findChild<QPushButton*>("cmdCancel")->isHidden(), c.cancel);
        auto* rebuild = w.findChild<QPushButton*>("cmdRebuildList");
        EXPECT_EQ(!rebuild->isHidden() && rebuild->isEnabled(), c.rebuild);
        auto* list = w.findChild<QListWidget*>("OpenTemplate");
        EXPECT_EQ(rows(w), (QStringList{"Standard", "Gone"}));
        // Whatever the buttons, the list holds both rows and the first one is current.
        EXPECT_EQ(list->currentRow(), 0);
    }
}

TEST_F(SelectTemplate, OkChoosesTheSelectedEntry) {
    const struct {
        int row;
        std::string file, description;
        std::vector<std::string> boxes;
    } cases[] = {
        {0, path("Std.ZR1"), "Standard", {}},
        {1, path("Gone.ZR1"), "Gone",
         {"This template is not available on disk.\r'" + path("Gone.ZR1") +
          "'\r\rProceeding to load default values ..."}},
    };
    // Row 1 names a file that is not on disk: OK still records it as the choice and accepts, after
    // one message box with the full path.
    for (const auto& c : cases) {
        ui.boxes.clear();
        gTemplateChosen = 0;
        gBuiltInTemplate = 0;
        gTemplateFile = "/some/Loaded.ZR1";
        gTemplateDescription = "";
        frmSelectTemplate w;
        // Shown first, so the test can check that OK hides the window.
        w.show();
        w.OpenTemplate->setCurrentRow(c.row);
        w.findChild<QPushButton*>("cmdOK")->click();
        EXPECT_EQ(ui.texts(), c.boxes);
        EXPECT_EQ(gTemplateChosen, -1);
        EXPECT_EQ(gTemplateChoice, c.file);
        // The current template changes only with a load that works.
        EXPECT_EQ(gBuiltInTemplate, 0);
        EXPECT_EQ(gTemplateFile, "/some/Loaded.ZR1");
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(w.result(), QDialog::Accepted);
    }
}

// Without Template.ini the list is empty; OK then keeps the current file as the choice, or takes
// the folder's Default.ZR1 when there is none, with no message box either way.
TEST_F(SelectTemplate, OkWithAnEmptyListKeepsTheFileOrTakesTheDefault) {
    std::remove(path("Template.ini").c_str());
    LoadTemplateList();
    ui.boxes.clear();
    for (const std::string current : {"/some/Loaded.ZR1", ""}) {
        gTemplateFile = current;
        gTemplateChosen = 0;
        frmSelectTemplate w;
        EXPECT_EQ(w.OpenTemplate->count(), 0);
        w.cmdOK_Click();
        EXPECT_EQ(gTemplateChosen, -1);
        EXPECT_EQ(gTemplateChoice, current.empty() ? path("Default.ZR1") : current);
        EXPECT_EQ(gTemplateFile, current);
    }
    EXPECT_TRUE(ui.boxes.empty());
}

// Emitting the signal directly runs the same path as OK for the current item, here the missing
// second file.
TEST_F(SelectTemplate, DoubleClickIsOk) {
    frmSelectTemplate w;
    w.show();
    QListWidgetItem* second = w.OpenTemplate->item(1);
    w.OpenTemplate->setCurrentItem(second);
    emit w.OpenTemplate->itemDoubleClicked(second);
    EXPECT_EQ(gTemplateChosen, -1);
    EXPECT_EQ(gTemplateChoice, path("Gone.ZR1"));
}

// Cancel resets gTemplateChosen from -1 to 0 and leaves the current file untouched.
TEST_F(SelectTemplate, CancelChoosesNothing) {
    gTemplateChosen = -1;
    gTemplateFile = "before";
    frmSelectTemplate w;
    w.show();
    w.findChild<QPushButton*>("cmdCancel")->click();
    EXPECT_EQ(gTemplateChosen, 0);
    EXPECT_EQ(gTemplateFile, "before");
    EXPECT_FALSE(w.isVisible());
}

// The hooked dialog returns chosen; an empty answer acts as a cancelled dialog and keeps the
// window open.
TEST_F(SelectTemplate, OpenFileClosesOnlyAfterALoad) {
    std::string chosen;
    QObject answers;
    templateService().setFileDialog(&answers, [&](const TemplateFileDialogRequest&) { return chosen; });
    frmSelectTemplate w;
    w.show();
    w.cmdOpenFile_Click();  // dialog cancelled
    EXPECT_TRUE(w.isVisible());
    chosen = path("Std.ZR1");
    // Now the file loads, so the window closes and gTemplateFile follows; gTemplateChosen stays 0,
    // unlike OK, which sets it to -1.
    w.cmdOpenFile_Click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(gTemplateFile, chosen);
    EXPECT_EQ(gTemplateChosen, 0);
}

TEST_F(SelectTemplate, RebuildRefillsTheList) {
    gOemModel = -1;
    gSupervisorMode = -1;
    frmSelectTemplate w;
    w.cmdRebuildList_Click();  // two Yes from the fake; only Std.ZR1 is a standard template
    EXPECT_EQ(rows(w), QStringList{"Standard"});
    // A second standard template, written after the first rebuild so only a later rebuild can list
    // it.
    std::ofstream(path("More.ZR1"), std::ios::binary)
        << "[Setup Diskette Version]\r\nModel=ZR1\r\n[Template Control]\r\nBuiltIn=Yes\r\nDescription=More\r\n";
    // The first question answered No leaves the list as it was; the next rebuild, answered Yes by
    // the fake, lists More before Standard.
    ui.answers = {vbNo};
    w.cmdRebuildList_Click();
    EXPECT_EQ(rows(w), QStringList{"Standard"});
    w.cmdRebuildList_Click();
    EXPECT_EQ(rows(w), (QStringList{"More", "Standard"}));
}

// Entering a control writes its help text to the label; a mouse move over the window itself clears
// it before the next control.
TEST_F(SelectTemplate, HelpLineFollowsTheMouse) {
    frmSelectTemplate w;
    w.show();
    const struct {
        const char* control;
        const char* text;
    } cases[] = {
        {"cmdOK", "Load the selected template"},
        {"cmdCancel", "Exit without loading a template"},
        {"cmdOpenFile", "Load a custom template/file"},
        {"cmdRebuildList", "Rebuild the template list"},
        {"OpenTemplate", "Select a predefined template"},
    };
    auto* help = w.findChild<QLabel*>("TemplateHelpFrame");
    for (const auto& c : cases) {
        QWidget* control = w.findChild<QWidget*>(c.control);
        ASSERT_NE(control, nullptr) << c.control;
        // Sent straight to the control, so no real pointer is needed for the offscreen window.
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(control, &enter);
        EXPECT_EQ(help->text().toStdString(), c.text);
        QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), QPointF(1, 1), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&w, &move);
        EXPECT_EQ(help->text().toStdString(), "");
    }
}

// The real window through the start-up path: shown modally, OK pressed.
TEST_F(SelectTemplate, SelectionShowsTheWindowModally) {
    installTemplateWindowHooks(nullptr);
    gTemplateRequired = -1;
    std::string seenTitle;
    // Runs inside the modal loop that SelectAndLoadTemplate starts, so the active modal widget is
    // the template window.
    QTimer::singleShot(0, [&] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        seenTitle = w->objectName().toStdString();
        auto* list = w->findChild<QListWidget*>("OpenTemplate");
        ASSERT_NE(list, nullptr);
        list->setCurrentRow(0);
        w->findChild<QPushButton*>("cmdOK")->click();
    });
    SelectAndLoadTemplate();
    EXPECT_EQ(seenTitle, "frmSelectTemplate");
    EXPECT_EQ(gTemplateFile, path("Std.ZR1"));
    // -1 and Standard come from the Template Control section of Std.ZR1, set by the load that
    // follows OK.
    EXPECT_EQ(gBuiltInTemplate, -1);
    EXPECT_EQ(gTemplateDescription, "Standard");
}

// A fresh start from the build tree: the model window, then the template
// window listing the standard template, which loads with nothing to correct.
TEST(FreshStart, EveryModelReachesItsStandardTemplate) {
    // Each model starts from reset state with a fresh fake UI and window; the program folder is
    // the build tree, holding a Default template per model.
    for (int model = 1; model <= 5; ++model) {
        plat::resetAllState();
        FakeUi ui;
        setProgramFolder(FLOWSETUP_BIN_DIR);
        frmMain w;
        w.Form_Load();
        QStringList listed;
        // Each window, once up, is answered by its object name.
        std::function<void()> answer = [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* dlg = qobject_cast<frmSelectModel*>(modal)) {
                dlg->findChild<QListWidget*>("lstModel")->setCurrentRow(model - 1);
                // Queued before the click, because the click ends the model window's modal loop
                // and the template window opens in a new one.
                QTimer::singleShot(0, answer);
                dlg->findChild<QPushButton*>("cmdOK")->click();
            } else if (auto* tpl = qobject_cast<frmSelectTemplate*>(modal)) {
                for (int i = 0; i < tpl->OpenTemplate->count(); ++i) listed << tpl->OpenTemplate->item(i)->text();
                tpl->findChild<QPushButton*>("cmdOK")->click();
            } else {
                QTimer::singleShot(10, answer);
            }
        };
        QTimer::singleShot(0, answer);
        // Runs the model and template windows modally, so answer fires from within this call.
        w.Form_Activate();
        EXPECT_EQ(listed, QStringList{"Default"}) << model;
        EXPECT_EQ(gModelNumber, model);
        EXPECT_EQ(gTemplateFile, gDirFilePath + "/Default." + gModelCode);
        EXPECT_FALSE(fnSetupChanged()) << model;
        for (const auto& b : ui.boxes)  // the blank sign-on warning of a model is no load message
            EXPECT_EQ(b.text, "The OEM display message is blank.") << model;
        EXPECT_EQ(w.windowTitle().toStdString(), mainCaptionText());
        // Put back after each model so later tests do not read templates from the build tree.
        setProgramFolder(".");
    }
}

} // namespace
