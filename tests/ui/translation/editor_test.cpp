// The translation editor window, offscreen: its first opening, every action
// with and without a table, the save prompt, the transfers' hand-over, the
// text boxes' rules, the help line and the menus.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <deque>

#include "kit/NumericBox.h"
#include "main/frmMain.h"
#include "platform/reset.h"
#include "platform/text.h"
#include "setup/state.h"
#include "support/fake_ui.h"
#include "translation/frmEnglish.h"
#include "translation/frmTranslation.h"
#include "translation/frmgoto.h"
#include "translation/frmsearch.h"
#include "translation/message_table.h"
#include "translation/trans_hooks.h"
#include "translation/trans_widgets.h"
#include "translation/translation_test_files.h"

namespace {

// Drives frmTranslation through its click handlers and synthetic Qt events, then checks both its
// widgets and the shared translation globals (gMessages, gMsgIndex, gMsgCount, gTransChanged,
// gTransFile), which keep the table after a window is destroyed. Before any window exists, the
// Editor fixture resets that global state and installs three hooks. The file dialog logs each call
// and answers from the fileAnswers queue. Every modal dialog is logged by object name, then passed
// to onDialog or rejected, and the print dialog aims the printer at a PDF in the test folder.
// FakeUi records each message box and beep and replies from its answers list, while transfers are
// simulated by handlers on messageTableEvents.
struct FileDialogCall {
    bool save;
    std::string ext;
    std::string start;
};

// Each test gets a fresh temp folder from TranslationTestFiles (dir, path, put, get, file) plus
// the hooks below; window and globals are torn down in that order.
class Editor : public ::testing::Test, protected TranslationTestFiles {
protected:
    void SetUp() override {
        // Clears every global the editor shares, so no table or flag leaks in from a previous
        // test.
        plat::resetAllState();
        gModelNumber = 1;
        gDirFilePath = dir.path().toStdString();
        // -1 marks the next open() as a first opening; FirstOpeningShowsTheHintOnAnEmptyTable
        // checks it becomes 0 and that a leftover message is emptied.
        gTransInitPending = -1;
        gTransFileDialogHook = [this](bool save, const TransFileType& type, const std::string& start) {
            fileDialogs.push_back({save, type.defaultExt, start});
            // An empty queue means the user cancelled, which the editor sees as an empty path; a
            // second Open click with nothing queued is therefore a cancel.
            if (fileAnswers.empty()) return std::string();
            const std::string a = fileAnswers.front();
            fileAnswers.pop_front();
            // A queued "" also cancels; any other answer is made absolute inside the temp folder,
            // e.g. "t.lt1" becomes path("t.lt1").
            return a.empty() ? a : path(a.c_str());
        };
        // Object names are logged so tests can assert which dialogs ran and in what order, e.g.
        // {"frmgoto", "frmsearch"}.
        gTransDialogHook = [this](QDialog* d) {
            dialogsRun.push_back(d->objectName().toStdString());
            if (onDialog) onDialog(d);
            else d->reject();
        };
        gTransPrintDialogHook = [this](QPrinter& p) {
            // PDF output avoids any real printer; the return value plays the dialog's OK (true) or
            // Cancel (false).
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(QString::fromStdString(path("print.pdf")));
            return printAnswer;
        };
    }
    void TearDown() override {
        // The window goes first, while the hooks and globals it uses are still in place.
        e.reset();
        gTransFileDialogHook = nullptr;
        gTransDialogHook = nullptr;
        gTransPrintDialogHook = nullptr;
        // Tests register transfer windows on this shared object, so both are cleared to keep one
        // test's handlers out of the next.
        messageTableEvents().setUploadWindow(nullptr, nullptr);
        messageTableEvents().setDownloadWindow(nullptr, nullptr);
        plat::resetAllState();
    }

    frmTranslation& open() {
        // Replaces any earlier window; the reference stays valid only until e is reset or open()
        // runs again.
        e = std::make_unique<frmTranslation>();
        return *e;
    }
    // Opens the editor and loads a file of `count` messages through Open.
    frmTranslation& openWithFile(int count, const std::string& eol = "\r\n") {
        // The file's messages read E1/O1/C1, E2/O2/C2 and so on, as later expectations show; eol
        // picks the line ending written.
        put(file(count, count, eol));
        open();
        fileAnswers.push_back("t.lt1");
        e->cmdOpen_Translation_Click();
        // Forgets the Open dialog and any boxes so each test sees only what its own steps cause.
        fileDialogs.clear();
        ui.boxes.clear();
        return *e;
    }
    // Keys that make characters outside ASCII, which QTest cannot type.
    static void typeKeys(QWidget* box, const QString& text) {
        for (QChar c : text) {
            // Key_unknown with the character as event text makes QLineEdit insert exactly that
            // character, the same path a real keyboard takes.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(box, &press);
        }
    }
    // Appends text to the box's current contents, e.g. "O1" plus "!" gives "O1!", and gives the
    // box focus as real typing would.
    void type(QLineEdit* box, const char* text) {
        box->setFocus();
        // Moves the cursor to the end without selecting, so typed keys add rather than replace.
        box->end(false);
        QTest::keyClicks(box, text);
    }
    // An upload that brings `count` messages, as the message upload leaves the table.
    void uploadBrings(int count) {
        // The handler does what a finished upload leaves behind: done and changed flags set, count
        // messages "U1".."Un" with empty Other and Comment, and a path that is the folder alone
        // with no file name.
        messageTableEvents().setUploadWindow(nullptr, [this, count](QWidget*) {
            // Captured while the window is open, so tests can check the editor sets the upload
            // mode during the transfer and clears it after.
            uploadModeSeen = gMsgUploadMode;
            gMsgUploadDone = true;
            gTransChanged = true;
            gMsgCount = static_cast<int16_t>(count);
            for (int n = 1; n <= count; ++n) gMessages[n] = {"U" + fnStr(n), "", ""};
            gTransFile = gDirFilePath;
            // Refreshes the editor's total and path labels as a real upload would before
            // returning.
            ShowMsgTotal();
            ShowTransPath();
        });
    }

    // Records message boxes (text, title, style), beeps and the scripted answers returned to
    // Yes/No/Cancel prompts.
    FakeUi ui;
    std::unique_ptr<frmTranslation> e;
    std::deque<std::string> fileAnswers;
    // Every file dialog in call order: save or open, default extension, starting path.
    std::vector<FileDialogCall> fileDialogs;
    std::vector<std::string> dialogsRun;
    std::function<void(QDialog*)> onDialog;
    // What the print dialog hook returns; false plays a cancelled print dialog.
    bool printAnswer = true;
    bool uploadModeSeen = false;
};

// The hint is split over the English and Other boxes; with no table the path label and gTransFile
// hold the folder, and the bar is disabled over 1..1.
TEST_F(Editor, FirstOpeningShowsTheHintOnAnEmptyTable) {
    gMessages[5] = {"old", "old", "old"};
    frmTranslation& f = open();
    EXPECT_EQ(f.windowTitle(), "Translation Utility");
    EXPECT_EQ(f.tabTranslation->tabText(0), "File");
    EXPECT_EQ(f.tabTranslation->tabText(1), "Translate");
    EXPECT_EQ(f.tabTranslation->tabText(2), "Comm");
    EXPECT_EQ(f.tbEnglish->text(), "To start, open a translation file or");
    EXPECT_EQ(f.tbOther->text(), "upload English from the unit");
    EXPECT_FALSE(f.tbOther->isEnabled());
    EXPECT_FALSE(f.tbComment->isEnabled());
    EXPECT_EQ(f.lblMessageNum->text(), "0");
    EXPECT_EQ(f.lblMessageTotal->text(), "0");
    EXPECT_EQ(f.lblPath->text().toStdString(), gDirFilePath);
    EXPECT_EQ(gTransFile, gDirFilePath);
    EXPECT_FALSE(f.HScroll1->isEnabled());
    EXPECT_EQ(f.HScroll1->minimum(), 1);
    EXPECT_EQ(f.HScroll1->maximum(), 1);
    EXPECT_EQ(gTransInitPending, 0);
    EXPECT_EQ(gMessages[5].English, "");
    EXPECT_EQ(gSnapEnglish, "To start, open a translation file or");
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(Editor, WithoutATableEveryTableActionSaysSo) {
    // Reaching the download window would fail the test; Download must stop at the no-message box
    // first.
    messageTableEvents().setDownloadWindow(nullptr, [](QWidget*) { FAIL() << "download window opened"; });
    frmTranslation& f = open();
    const std::pair<const char*, std::function<void()>> actions[] = {
        {"Save", [&] { f.cmdSave_Translation_Click(); }},   {"Save As", [&] { f.cmdSaveAs_Translation_Click(); }},
        {"Print", [&] { f.cmdPrint_Click(); }},             {"Download", [&] { f.cmdDownload_Fragments_Click(); }},
        {"Goto", [&] { f.cmdGoto_Click(); }},               {"Search", [&] { f.cmdSearch_Click(); }},
        {"Next", [&] { f.cmdNext_MouseDown(); }},           {"Previous", [&] { f.cmdPrevious_Click(); }},
    };
    // Each of the eight actions must raise exactly one information box and no file, modal or print
    // dialog.
    for (const auto& [name, action] : actions) {
        ui.boxes.clear();
        action();
        ASSERT_EQ(ui.boxes.size(), 1u) << name;
        EXPECT_EQ(ui.boxes[0].text, "There are no messages") << name;
        EXPECT_EQ(ui.boxes[0].title, "No Message") << name;
        EXPECT_EQ(ui.boxes[0].style, vbInformation) << name;
    }
    EXPECT_TRUE(fileDialogs.empty());
    EXPECT_TRUE(dialogsRun.empty());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path("print.pdf"))));
}

// Open asks for a file to load with extension lt1, starting in the folder, then shows message 1 on
// the Translate tab (index 1) unchanged.
TEST_F(Editor, OpenShowsMessageOneOnTheTranslateTab) {
    put(file(3, 3));
    frmTranslation& f = open();
    fileAnswers.push_back("t.lt1");
    f.cmdOpen_Translation_Click();
    ASSERT_EQ(fileDialogs.size(), 1u);
    EXPECT_FALSE(fileDialogs[0].save);
    EXPECT_EQ(fileDialogs[0].ext, "lt1");
    EXPECT_EQ(fileDialogs[0].start, gDirFilePath);
    EXPECT_EQ(gTransFile, path("t.lt1"));
    EXPECT_EQ(gTransFileName, "t.lt1");
    EXPECT_EQ(f.tbEnglish->text(), "E1");
    EXPECT_EQ(f.tbOther->text(), "O1");
    EXPECT_EQ(f.tbComment->text(), "C1");
    EXPECT_TRUE(f.tbOther->isEnabled());
    EXPECT_TRUE(f.tbComment->isEnabled());
    EXPECT_EQ(f.lblMessageNum->text(), "1");
    EXPECT_EQ(f.lblMessageTotal->text(), "3");
    EXPECT_EQ(f.lblPath->text().toStdString(), path("t.lt1"));
    EXPECT_TRUE(f.HScroll1->isEnabled());
    EXPECT_EQ(f.HScroll1->maximum(), 3);
    EXPECT_EQ(f.HScroll1->value(), 1);
    EXPECT_EQ(f.tabTranslation->currentIndex(), 1);
    EXPECT_FALSE(gTransChanged);

    // A cancelled dialog changes nothing.
    f.cmdOpen_Translation_Click();
    EXPECT_EQ(gTransFileName, "t.lt1");
    EXPECT_EQ(gMsgCount, 3);
}

// Worked case: message 7 of 8 is shown, then a file yielding only 5 messages loads; the index
// drops to 5 and the bar's maximum to 5, with a warning box.
TEST_F(Editor, FailedOpenShowsWhatWasReadCompletely) {
    frmTranslation& f = openWithFile(8);
    f.HScroll1->setValue(7);
    ASSERT_EQ(gMsgIndex, 7);
    put(file(10, 5), "short.lt1");
    fileAnswers.push_back("short.lt1");
    f.cmdOpen_Translation_Click();
    ASSERT_EQ(ui.texts(), (std::vector<std::string>{"Language file may be old, check with Norvane."}));
    EXPECT_EQ(gMsgCount, 5);
    EXPECT_EQ(gMsgIndex, 5);
    EXPECT_EQ(f.lblMessageNum->text(), "5");
    EXPECT_EQ(f.lblMessageTotal->text(), "5");
    EXPECT_EQ(f.tbEnglish->text(), "E5");
    EXPECT_EQ(f.HScroll1->maximum(), 5);
    EXPECT_EQ(gTransFileName, "short.lt1");

    // Nothing read at all: no table.
    put("", "empty.lt1");
    fileAnswers.push_back("empty.lt1");
    f.cmdOpen_Translation_Click();
    EXPECT_EQ(gMsgCount, 0);
    EXPECT_EQ(gMsgIndex, 0);
    EXPECT_EQ(f.tbEnglish->text(), "To start, open a translation file or");
    EXPECT_FALSE(f.tbOther->isEnabled());
    EXPECT_FALSE(f.HScroll1->isEnabled());
}

// Previous at message 1 and Next at message 3 each raise one box and stay put.
TEST_F(Editor, FirstAndLastMessageAndTheScrollBar) {
    frmTranslation& f = openWithFile(3);
    f.cmdPrevious_Click();
    f.cmdNext_MouseDown();
    f.cmdNext_MouseDown();
    EXPECT_EQ(gMsgIndex, 3);
    EXPECT_EQ(f.HScroll1->value(), 1);  // Next and Previous leave the bar
    f.cmdNext_MouseDown();
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[0].text, "This is the first message");
    EXPECT_EQ(ui.boxes[0].title, "First Message");
    EXPECT_EQ(ui.boxes[1].text, "There are no more messages");
    EXPECT_EQ(ui.boxes[1].title, "Last Message");
    f.cmdPrevious_Click();
    EXPECT_EQ(f.tbEnglish->text(), "E2");

    type(f.tbOther, "!");
    f.HScroll1->setValue(3);  // the shown message is stored first
    EXPECT_EQ(gMessages[2].Other, "O2!");
    EXPECT_EQ(gMsgIndex, 3);
    EXPECT_EQ(f.tbEnglish->text(), "E3");
    EXPECT_TRUE(gTransChanged);
}

// Next reacts to the mouse press and Previous to the click's release, so each press-release pair
// moves by exactly one.
TEST_F(Editor, NextActsOnPressPreviousOnClick) {
    frmTranslation& f = openWithFile(3);
    QTest::mousePress(f.cmdNext, Qt::LeftButton);
    EXPECT_EQ(gMsgIndex, 2);
    QTest::mouseRelease(f.cmdNext, Qt::LeftButton);
    EXPECT_EQ(gMsgIndex, 2);
    QTest::mousePress(f.cmdPrevious, Qt::LeftButton);
    EXPECT_EQ(gMsgIndex, 2);
    QTest::mouseRelease(f.cmdPrevious, Qt::LeftButton);
    EXPECT_EQ(gMsgIndex, 1);
}

// Cancel restores the stored text and the changed flag; the table stays in the globals, so a new
// window shows message 1 of 3 again.
TEST_F(Editor, CancelDropsTheEditNextKeepsIt) {
    frmTranslation& f = openWithFile(3);
    type(f.tbOther, "x");
    f.cmdCancel_Click();
    EXPECT_EQ(gMessages[1].Other, "O1");
    EXPECT_FALSE(gTransChanged);
    // Destroying the window is what lets the second open() below start without the first-opening
    // reset.
    e.reset();

    frmTranslation& g = open();  // reopened: the same message
    EXPECT_EQ(g.tbEnglish->text(), "E1");
    EXPECT_EQ(g.lblMessageTotal->text(), "3");
    type(g.tbComment, "y");
    g.cmdNext_MouseDown();
    EXPECT_EQ(gMessages[1].Comment, "C1y");
    EXPECT_TRUE(gTransChanged);
}

// Both actions store the on-screen edit before running: print writes a non-empty PDF, and download
// sees "O1p" plus the new "d".
TEST_F(Editor, PrintAndDownloadTakeTheEditOnScreen) {
    frmTranslation& f = openWithFile(2);
    type(f.tbOther, "p");
    f.cmdPrint_Click();
    EXPECT_EQ(gMessages[1].Other, "O1p");
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_GT(QFile(QString::fromStdString(path("print.pdf"))).size(), 0);

    std::string sent;
    bool mode = false;
    messageTableEvents().setDownloadWindow(nullptr, [&](QWidget*) {
        // Read inside the handler, since the editor clears the download mode once the window
        // returns.
        mode = gMsgDownloadMode;
        sent = gMessages[1].Other;
    });
    e.reset();
    open();
    type(e->tbOther, "d");
    e->cmdDownload_Fragments_Click();
    EXPECT_TRUE(mode);
    EXPECT_FALSE(gMsgDownloadMode);
    EXPECT_EQ(sent, "O1pd");
}

// A cancelled print dialog is silent; an accepted one whose PDF cannot be created reports it in
// one box.
TEST_F(Editor, FailedPrintSaysWhyCancelledPrintSaysNothing) {
    frmTranslation& f = openWithFile(1);
    printAnswer = false;
    f.cmdPrint_Click();
    EXPECT_TRUE(ui.boxes.empty());
    printAnswer = true;
    gTransPrintDialogHook = [this](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(QString::fromStdString(path("no/such/folder/print.pdf")));
        return true;
    };
    f.cmdPrint_Click();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].text.find("could not be written"), std::string::npos) << ui.boxes[0].text;
}

// Saving an unchanged table leaves the file's "\n" endings untouched; after an edit the whole
// table is rewritten with "\r\n", a " 2 " count line and a "Message# n" line before each message's
// English, Other and Comment.
TEST_F(Editor, SaveRightAfterOpenWritesNothingAndAnEditIsWritten) {
    frmTranslation& f = openWithFile(2, "\n");
    f.cmdSave_Translation_Click();
    EXPECT_EQ(get(), file(2, 2, "\n"));
    EXPECT_TRUE(fileDialogs.empty());

    type(f.tbOther, "s");
    f.cmdSave_Translation_Click();
    EXPECT_EQ(get(), " 2 \r\nMessage# 1\r\nE1\r\nO1s\r\nC1\r\nMessage# 2\r\nE2\r\nO2\r\nC2\r\n");
    EXPECT_FALSE(gTransChanged);
    // gSnapOther follows the text as last saved, here "O1s".
    EXPECT_EQ(gSnapOther, "O1s");
    EXPECT_TRUE(fileDialogs.empty());
}

// Save As always asks, starting at the current file, writes even an unchanged table and adopts the
// new name.
TEST_F(Editor, SaveAsWritesToTheChosenFileEvenWithoutAnEdit) {
    frmTranslation& f = openWithFile(2);
    fileAnswers.push_back("copy.lt1");
    f.cmdSaveAs_Translation_Click();
    ASSERT_EQ(fileDialogs.size(), 1u);
    EXPECT_TRUE(fileDialogs[0].save);
    EXPECT_EQ(fileDialogs[0].start, path("t.lt1"));
    EXPECT_EQ(get("copy.lt1"), file(2, 2));
    EXPECT_EQ(f.lblPath->text().toStdString(), path("copy.lt1"));
    EXPECT_EQ(gTransFileName, "copy.lt1");
    EXPECT_FALSE(gTransChanged);

    f.cmdSaveAs_Translation_Click();  // cancelled: the file name stays
    EXPECT_EQ(gTransFile, path("copy.lt1"));
    EXPECT_FALSE(gTransChanged);
}

// An uploaded table has no file name, so Save turns into a save dialog; cancelling keeps the
// changed flag and leaves t.lt1 as it was.
TEST_F(Editor, UploadedTableAsksForAFileNameWhenSaved) {
    uploadBrings(4);
    frmTranslation& f = openWithFile(2);
    f.cmdUpload_Fragments_Click();
    EXPECT_TRUE(uploadModeSeen);
    EXPECT_FALSE(gMsgUploadMode);
    EXPECT_FALSE(gMsgUploadDone);
    EXPECT_EQ(gMsgIndex, 1);
    EXPECT_EQ(f.tbEnglish->text(), "U1");
    EXPECT_EQ(f.tbOther->text(), "");
    EXPECT_EQ(f.lblMessageTotal->text(), "4");
    EXPECT_EQ(f.lblPath->text().toStdString(), gDirFilePath);
    EXPECT_EQ(f.HScroll1->maximum(), 4);
    EXPECT_EQ(gTransFileName, "");
    EXPECT_TRUE(gTransChanged);

    f.cmdSave_Translation_Click();  // the dialog is cancelled
    ASSERT_EQ(fileDialogs.size(), 1u);
    EXPECT_TRUE(fileDialogs[0].save);
    EXPECT_TRUE(gTransChanged);
    EXPECT_EQ(get(), file(2, 2));

    fileAnswers.push_back("up.lt1");
    f.cmdSave_Translation_Click();
    EXPECT_FALSE(gTransChanged);
    // The expected start shows message 1 written as English U1, Other U1 and an empty comment
    // line.
    EXPECT_EQ(get("up.lt1").substr(0, 30), " 4 \r\nMessage# 1\r\nU1\r\nU1\r\n\r\nMes");
}

// A transfer window that returns without uploading sends the editor back to message 1 and keeps
// the current file.
TEST_F(Editor, UploadWindowClosedWithoutUploadShowsMessageOne) {
    messageTableEvents().setUploadWindow(nullptr, [](QWidget*) {});
    frmTranslation& f = openWithFile(3);
    f.cmdNext_MouseDown();
    f.cmdNext_MouseDown();
    f.cmdUpload_Fragments_Click();
    EXPECT_EQ(gMsgIndex, 1);
    EXPECT_EQ(f.tbEnglish->text(), "E1");
    EXPECT_EQ(f.HScroll1->value(), 1);
    EXPECT_EQ(gTransFileName, "t.lt1");

    // An upload that left no messages: no table.
    uploadBrings(0);
    f.cmdUpload_Fragments_Click();
    EXPECT_EQ(gMsgIndex, 0);
    EXPECT_FALSE(f.tbOther->isEnabled());
    EXPECT_FALSE(f.HScroll1->isEnabled());
}

// New shows frmEnglish with neither source ticked; choosing the unit runs the upload handler,
// which loads 2 messages.
TEST_F(Editor, NewAsksForTheSourceOfTheEnglishTexts) {
    uploadBrings(2);
    frmTranslation& f = open();
    onDialog = [](QDialog* d) {
        auto* source = qobject_cast<frmEnglish*>(d);
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->windowTitle(), "English Origin");
        EXPECT_FALSE(source->optUnit->isChecked());
        EXPECT_FALSE(source->optFile->isChecked());
        source->optUnit->click();
        source->cmdOK_Click();
    };
    f.cmdNew_Translation_Click();
    EXPECT_TRUE(uploadModeSeen);
    EXPECT_EQ(gMsgCount, 2);
    EXPECT_EQ(gEnglishSource, kEnglishFromUnit);

    // Cancelled: nothing happens, not even the save prompt's dialog.
    uploadModeSeen = false;
    gTransChanged = false;
    onDialog = [](QDialog* d) { static_cast<frmEnglish*>(d)->cmdCancel_Click(); };
    f.cmdNew_Translation_Click();
    EXPECT_EQ(gEnglishSource, kEnglishCancelled);
    EXPECT_FALSE(uploadModeSeen);
    EXPECT_TRUE(fileDialogs.empty());

    // OK without a click repeats the last choice; File on disk runs Open.
    gEnglishSource = kEnglishFromFile;
    onDialog = [](QDialog* d) { static_cast<frmEnglish*>(d)->cmdOK_Click(); };
    f.cmdNew_Translation_Click();
    ASSERT_EQ(fileDialogs.size(), 1u);
    EXPECT_FALSE(fileDialogs[0].save);
    EXPECT_TRUE(ui.boxes.empty());
}

// The changed, nameless table makes Open ask first; fileAnswers holds only the save dialog's
// reply, so Open's own dialog always finds an empty queue and cancels.
TEST_F(Editor, SavePromptAnswers) {
    struct Case {
        const char* what;
        int answer;
        const char* saveAs;  // the save dialog's answer ("" cancels)
        bool openGoesOn;
        bool changedAfter;
    } cases[] = {
        {"No", vbNo, "", true, false},
        {"Cancel", vbCancel, "", false, true},
        {"Yes, save dialog cancelled", vbYes, "", false, true},
        {"Yes, saved", vbYes, "saved.lt1", true, false},
    };
    // Each case starts from a fresh window and fresh state, with the folder path restored as SetUp
    // does.
    for (const Case& c : cases) {
        uploadBrings(2);  // a changed table without a file
        frmTranslation& f = open();
        f.cmdUpload_Fragments_Click();
        ui.boxes.clear();
        fileDialogs.clear();
        ui.answers = {c.answer};
        fileAnswers = {c.saveAs};
        f.cmdOpen_Translation_Click();  // its own dialog is cancelled
        ASSERT_FALSE(ui.boxes.empty()) << c.what;
        EXPECT_EQ(ui.boxes[0].text, "Save current changes?") << c.what;
        EXPECT_EQ(ui.boxes[0].title, "Save Changes") << c.what;
        // & 7 keeps only the button-set bits of the style, so an icon flag does not affect the
        // match.
        EXPECT_EQ(ui.boxes[0].style & 7, vbYesNoCancel) << c.what;
        const size_t saveDialogs = c.answer == vbYes ? 1 : 0;
        // With Yes the save dialog comes first, so subtracting it leaves only Open's own dialog, 1
        // when Open went on and 0 when it stopped.
        const size_t openDialogs = fileDialogs.size() - saveDialogs;
        EXPECT_EQ(openDialogs, c.openGoesOn ? 1u : 0u) << c.what;
        EXPECT_EQ(gTransChanged, c.changedAfter) << c.what;
        e.reset();
        plat::resetAllState();
        gDirFilePath = dir.path().toStdString();
    }
}

// Cancel at the prompt keeps the window; Yes closes it as Accepted even though the save dialog was
// cancelled, and the unsaved table stays.
TEST_F(Editor, OkClosesAfterTheSavePromptEvenWhenTheSaveFailed) {
    uploadBrings(2);
    frmTranslation& f = open();
    f.show();
    f.cmdUpload_Fragments_Click();
    ui.answers = {vbCancel};
    f.cmdOK_Click();
    EXPECT_TRUE(f.isVisible());
    ui.answers = {vbYes};  // and the save dialog is cancelled
    f.cmdOK_Click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_TRUE(gTransChanged);
    EXPECT_EQ(gMsgCount, 2);  // the table stays in memory
}

// Both dialogs store the typed edit before jumping; Goto to 4 moves the bar to 4.
TEST_F(Editor, GotoAndSearchChooseTheShownMessage) {
    frmTranslation& f = openWithFile(5);
    type(f.tbOther, "g");
    onDialog = [](QDialog* d) {
        auto* go = qobject_cast<frmgoto*>(d);
        ASSERT_NE(go, nullptr);
        go->tbGoto->setText("4");
        go->cmdOK_Click();
    };
    f.cmdGoto_Click();
    EXPECT_EQ(gMessages[1].Other, "O1g");
    EXPECT_EQ(f.tbEnglish->text(), "E4");
    EXPECT_EQ(f.HScroll1->value(), 4);

    onDialog = [](QDialog* d) {
        auto* s = qobject_cast<frmsearch*>(d);
        ASSERT_NE(s, nullptr);
        // "c2" searched in comments finds message 2, whose comment is "C2".
        s->tbSearch->setText("c2");
        s->chComment->setChecked(true);
        s->cmdSearchNow_Click();
        s->lbSearch->setCurrentRow(0);
        s->cmdOK_Click();
    };
    f.cmdSearch_Click();
    EXPECT_EQ(f.tbEnglish->text(), "E2");
    EXPECT_EQ(f.HScroll1->value(), 2);
    EXPECT_EQ(dialogsRun, (std::vector<std::string>{"frmgoto", "frmsearch"}));
}

// Of 45 typed letters only 40 go in, one beep for each of the 5 refused.
TEST_F(Editor, TextBoxesTakeFortyTypedCharactersOfWindows1252) {
    frmTranslation& f = openWithFile(1);
    f.tbOther->clear();
    type(f.tbOther, std::string(45, 'a').c_str());
    EXPECT_EQ(f.tbOther->text().size(), 40);
    EXPECT_EQ(ui.beeps, 5);

    // Characters Windows-1252 holds go in; others and line breaks beep.
    f.tbComment->clear();
    typeKeys(f.tbComment, QString::fromUtf8("\xE2\x82\xAC\xC3\xA9"));  // euro sign, e acute
    // The expected bytes are the Windows-1252 codes of the euro sign and e acute.
    EXPECT_EQ(fromQ(f.tbComment->text()), "\x80\xE9");
    const int before = ui.beeps;
    typeKeys(f.tbComment, QString::fromUtf8("\xCE\xA9"));  // omega
    f.tbComment->insert("a\nb");
    // U+0081 has no Windows-1252 byte; with the omega and the line break these are 3 refusals, and
    // none of the inserted text gets in, not even the a and b around the break.
    f.tbComment->insert(QString(QChar(0x81)));
    EXPECT_EQ(fromQ(f.tbComment->text()), "\x80\xE9");
    EXPECT_EQ(ui.beeps, before + 3);

    // A longer text loaded is shown whole; it may shrink but not grow.
    gMessages[1].Other = std::string(45, 'L');
    f.ShowCurrentMessage();
    EXPECT_EQ(f.tbOther->text().size(), 45);
    type(f.tbOther, "x");
    EXPECT_EQ(f.tbOther->text().size(), 45);
    f.tbOther->end(false);
    QTest::keyClick(f.tbOther, Qt::Key_Backspace);
    EXPECT_EQ(f.tbOther->text().size(), 44);
    f.cmdNext_MouseDown();  // the last message: nothing stored, nothing lost
    f.cmdSave_Translation_Click();
    // Backspace shortened the 45 loaded letters to 44, and Save stored that on-screen text even
    // though Next at the last message moved nowhere.
    EXPECT_EQ(gMessages[1].Other, std::string(44, 'L'));

    // A file's tab stays, and the text around it can still be edited.
    gMessages[1].Comment = "a\tb";
    f.ShowCurrentMessage();
    type(f.tbComment, "c");
    EXPECT_EQ(fromQ(f.tbComment->text()), "a\tbc");
}

// Without registered transfer windows every upload and download control is disabled, including
// frmEnglish's unit option; the braces end that frmEnglish before the window is reset.
TEST_F(Editor, TransferCommandsNeedTheTransferWindows) {
    {
        frmTranslation& f = open();
        EXPECT_FALSE(f.cmdUpload_Fragments->isEnabled());
        EXPECT_FALSE(f.cmdDownload_Fragments->isEnabled());
        EXPECT_FALSE(f.mnuCommUpload->isEnabled());
        EXPECT_FALSE(f.mnuCommDownload->isEnabled());
        frmEnglish source;
        EXPECT_FALSE(source.optUnit->isEnabled());
    }
    e.reset();
    messageTableEvents().setUploadWindow(nullptr, [](QWidget*) {});
    messageTableEvents().setDownloadWindow(nullptr, [](QWidget*) {});
    // Controls are enabled by the window opened after both handlers exist.
    frmTranslation& f = open();
    EXPECT_TRUE(f.cmdUpload_Fragments->isEnabled());
    EXPECT_TRUE(f.cmdDownload_Fragments->isEnabled());
    EXPECT_TRUE(f.mnuCommUpload->isEnabled());
    EXPECT_TRUE(f.mnuCommDownload->isEnabled());
}

// Each move over a control replaces "stale" with its help sentence; the File tab page and the form
// itself clear the line.
TEST_F(Editor, HelpLineSentences) {
    frmTranslation& f = open();
    f.show();
    const std::string number = "Current message number";
    const std::pair<QWidget*, std::string> rows[] = {
        {f.cmdOK, "Exit translation utility with option to save changes"},
        {f.cmdCancel, "Exit translation utility with no option to save"},
        {f.cmdNew_Translation, "Create new translation file"},
        {f.cmdOpen_Translation, "Open existing translation file"},
        {f.cmdSave_Translation, "Save current translation file"},
        {f.cmdSaveAs_Translation, "Save current translation file as..."},
        {f.cmdPrint, "Print current translation file"},
        {f.cmdPrint_Setup, "Set up printer to use"},
        {f.cmdUpload_Fragments, "Upload messages from unit"},
        {f.cmdDownload_Fragments, "Download current translation file to unit"},
        {f.cmdNext, "Go to the next message"},
        {f.cmdPrevious, "Go to the previous message"},
        {f.cmdGoto, "Bring up the goto utility"},
        {f.cmdSearch, "Bring up the search utility"},
        {f.tbEnglish, "English message to be translated"},
        {f.tbOther, "Text edit box for the translated message"},
        {f.tbComment, "Text edit box for a comment on the translation"},
        {f.lblMessage, number},
        {f.lblMessageNum, number},
        {f.lblOf, number},
        {f.lblMessageTotal, number},
        {f.lblPath, "Current file path"},
        {f.tabTranslation->tabBar(), "Click on tab headers to go to that tab"},
        {f.tabTranslation->widget(0), ""},
        {&f, ""},
    };
    for (const auto& [control, text] : rows) {
        f.pnlMiniHelp->setText("stale");
        QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), control->mapToGlobal(QPointF(2, 2)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(control, &move);
        EXPECT_EQ(f.pnlMiniHelp->text().toStdString(), text) << control->objectName().toStdString();
    }
    // Over the Comm tab's own panel the line is cleared.
    f.tabTranslation->setCurrentIndex(2);
    f.pnlMiniHelp->setText("stale");
    QWidget* comm = f.tabTranslation->widget(2);
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), comm->mapToGlobal(QPointF(2, 2)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(comm, &move);
    EXPECT_EQ(f.pnlMiniHelp->text(), "");
}

// Captions keep their & accelerators; the menu entries run the same handlers as the buttons, so
// Next, Next, Previous ends at message 2.
TEST_F(Editor, MenuEntriesRunTheButtons) {
    frmTranslation& f = openWithFile(3);
    auto captions = [](QMenu* m) {
        std::vector<std::string> out;
        for (QAction* a : m->actions()) out.push_back(a->isSeparator() ? "-" : a->text().toStdString());
        return out;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(f.mnuFile->title(), "&File");
    EXPECT_EQ(captions(f.mnuFile), (V{"&New", "&Open", "-", "&Save", "Save &As", "-", "&Print", "Print Setup", "-",
                                      "E&xit"}));
    EXPECT_EQ(f.mnuTranslate->title(), "&Translate");
    EXPECT_EQ(captions(f.mnuTranslate), (V{"&Previous", "&Next", "&Search", "&Goto"}));
    EXPECT_EQ(f.mnuCommunication->title(), "&Communication");
    EXPECT_EQ(captions(f.mnuCommunication), (V{"&Upload", "&Download"}));

    f.mnuTranslateNext->trigger();
    f.mnuTranslateNext->trigger();
    f.mnuTranslatePrevious->trigger();
    EXPECT_EQ(gMsgIndex, 2);
    f.mnuTranslateGoto->trigger();
    f.mnuTranslateSearch->trigger();
    EXPECT_EQ(dialogsRun, (V{"frmgoto", "frmsearch"}));
    f.show();
    f.mnuFileExit->trigger();
    EXPECT_FALSE(f.isVisible());
}

// ------------------------------------------------------------ the main window

TEST_F(Editor, ClosingTheProgramAsksForUnsavedTranslations) {
    // -1 lets OpenTranslationEditor show its window once modelessly, after which the flag reads 0
    // and a second call brings the same window forward.
    gShowModelessOnce = -1;
    OpenTranslationEditor(nullptr);  // modeless: no model is preset
    frmTranslation* f = frmTranslation::instance();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(gShowModelessOnce, 0);
    put(file(2, 2));
    fileAnswers.push_back("t.lt1");
    f->cmdOpen_Translation_Click();
    OpenTranslationEditor(nullptr);  // the open editor comes to the front
    EXPECT_EQ(frmTranslation::instance(), f);

    // A saved table needs no prompt and the program may close.
    EXPECT_TRUE(TransQueryExit(nullptr));  // nothing unsaved: no question
    EXPECT_TRUE(ui.boxes.empty());

    type(f->tbOther, "z");  // typed, not yet stored
    ui.answers = {vbCancel};
    // Cancel keeps the program; Yes saves the typed "z" through the open window and allows
    // closing.
    EXPECT_FALSE(TransQueryExit(nullptr));
    ASSERT_EQ(ui.texts(), (std::vector<std::string>{"Save current changes?"}));
    ui.answers = {vbYes};
    EXPECT_TRUE(TransQueryExit(nullptr));
    EXPECT_EQ(get(), " 2 \r\nMessage# 1\r\nE1\r\nO1z\r\nC1\r\nMessage# 2\r\nE2\r\nO2\r\nC2\r\n");
    f->close();
    // Letting the deferred delete run destroys the closed window, after which instance() reports
    // none.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmTranslation::instance(), nullptr);

    // Without an open editor: a save that does not happen keeps the program.
    gTransChanged = true;
    gTransFileName.clear();
    ui.answers = {vbYes};
    EXPECT_FALSE(TransQueryExit(nullptr));
    ui.answers = {vbNo};
    EXPECT_TRUE(TransQueryExit(nullptr));
    EXPECT_FALSE(gTransChanged);
}

// The hook reads target by reference: an empty output name gives the no-printer box, and after
// target is set the next print writes a non-empty PDF.
TEST_F(Editor, PrintWithoutAFileSaysSoAndTheNextPrintWorks) {
    frmTranslation& f = openWithFile(1);
    printAnswer = true;
    std::string target;
    gTransPrintDialogHook = [&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(QString::fromStdString(target));
        return true;
    };
    f.cmdPrint_Click();  // no printer and no file chosen
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].text.find("No printer is chosen"), std::string::npos) << ui.boxes[0].text;
    ui.boxes.clear();
    target = path("print.pdf");
    f.cmdPrint_Click();
    EXPECT_TRUE(ui.boxes.empty()) << ui.boxes[0].text;
    EXPECT_GT(QFile(QString::fromStdString(target)).size(), 0);
}
} // namespace
