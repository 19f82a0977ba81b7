// The translation editor from the main window: the button shows it modeless,
// the menu entry modally, and closing the program asks for unsaved
// translations first.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QTimer>

#include "main/mainwin_fixture.h"
#include "platform/uiport.h"
#include "setup/program_state.h"
#include "translation/frmTranslation.h"
#include "translation/message_table.h"

namespace {

class MainWindowTranslation : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // The hook stands in for ending the program, so each call only increments ended and the
        // test can tell whether a close went through.
        frmMain::EndProgramHook = [this] { ++ended; };
    }
    void TearDown() override {
        // A test that returns early, such as after a failed ASSERT, leaves its editor open;
        // deleting it here keeps frmTranslation::instance() empty for the next test.
        if (frmTranslation* e = frmTranslation::instance()) delete e;
        // The hook's lambda captures this, so it must be cleared before the fixture is destroyed.
        frmMain::EndProgramHook = nullptr;
        MainWindowTest::TearDown();
    }
    int ended = 0;
};

TEST_F(MainWindowTranslation, ButtonShowsTheEditorModelessMenuEntryModally) {
    frmMain& m = open(2, true);
    gDirFilePath = dir.path().toStdString();
    gTransInitPending = -1;
    m.cmdTranslation_Click();
    frmTranslation* editor = frmTranslation::instance();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    // The button path leaves the editor shown but not modal, and afterwards gShowModelessOnce is
    // back at 0.
    EXPECT_FALSE(editor->isModal());
    EXPECT_EQ(gShowModelessOnce, 0);
    EXPECT_EQ(gTransFile, gDirFilePath);
    delete editor;

    bool modal = false;
    // The menu entry blocks inside the modal dialog's event loop, so the check has to be queued
    // first. The zero-delay timer fires inside that loop, and cancelling the dialog lets the menu
    // call return.
    QTimer::singleShot(0, [&] {
        if (auto* e = qobject_cast<frmTranslation*>(QApplication::activeModalWidget())) {
            modal = true;
            e->cmdCancel_Click();
        }
    });
    m.mnuLanguageTranslation_Click();
    EXPECT_TRUE(modal);
    // Cancel tears the modal editor down, so no instance is left behind.
    EXPECT_EQ(frmTranslation::instance(), nullptr);
}

TEST_F(MainWindowTranslation, ClosingAsksForUnsavedTranslationsFirst) {
    frmMain& m = open(1);
    gMsgCount = 2;
    gTransChanged = true;
    // An unsaved translation of two messages plus a changed setup means closing can ask up to two
    // questions.
    SetSetupChanged();
    // Cancel at the translation question refuses the close, so it is the only box shown and the
    // program does not end.
    ui.answers = {vbCancel};
    QCloseEvent refused;
    QCoreApplication::sendEvent(&m, &refused);
    EXPECT_FALSE(refused.isAccepted());
    EXPECT_EQ(ended, 0);
    ASSERT_EQ(ui.texts(), (std::vector<std::string>{"Save current changes?"}));

    // No: the translation is given up, then the setup's own question.
    ui.answers = {vbNo, vbNo};
    QCloseEvent accepted;
    QCoreApplication::sendEvent(&m, &accepted);
    EXPECT_TRUE(accepted.isAccepted());
    EXPECT_EQ(ended, 1);
    // The three boxes are the one from the refused close plus two now, because ui.boxes is never
    // cleared between the two closes.
    EXPECT_EQ(ui.boxes.size(), 3u);
    EXPECT_FALSE(gTransChanged);
}

} // namespace
