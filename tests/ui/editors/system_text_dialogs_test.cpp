// The print header and sign-on dialogs, offscreen, for models 1, 2 and 4.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "kit/TextBox.h"
#include "editors/system/frmSetup_PrintHeader.h"
#include "editors/system/frmSetup_SignOnMessage.h"
#include "main/frmMain.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "setup/program_state.h"
#include "setup/state.h"
#include "support/editor_window.h"
#include "support/modal_probe.h"

namespace {

// Each test runs once per model number given at the instantiation (1, 2 and 4). SetUp starts that
// model after the base window setup, so every dialog loads against the chosen model's state.
class TextDialogs : public EditorWindowTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        EditorWindowTest::SetUp();
        startModel(GetParam());
    }
    // Finds the i-th TextBox of a control array by the name arrayName builds from the base name
    // and index. The index is zero-based, so line(d, "TextLine", 2) is the third header line.
    static TextBox* line(QWidget* d, const char* name, int i) { return control<TextBox>(d, arrayName(name, i)); }
};

// Reads one key of the OEMINFO section from the given profile file, at most 100 characters. It
// returns "?" when the key is absent, so a missing key never equals a real padded sign-on line.
std::string oemValue(const std::string& file, const char* key) {
    return plat::GetPrivateProfileStringA("OEMINFO", key, "?", 100, file);
}

// ------------------------------------------------------------ print header

TEST_P(TextDialogs, PrintHeaderLoadKeepsLinesWholeAndOkWithoutEditMarksNothing) {
    // The 45-character line is longer than the 40 that typing allows (see the limit test below),
    // so this checks that loading does not cut it. The spaced first line and the empty third line
    // check that nothing is trimmed.
    const std::string longLine(45, 'L');
    gSetup.gPrintHeader = {"  Station 4  ", longLine, "", "x", "Line 5"};
    auto d = openDialog<frmSetup_PrintHeader>();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->windowTitle(), "Print Headers");
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(fromQ(line(d.get(), "TextLine", i)->text()), gSetup.gPrintHeader[static_cast<std::size_t>(i)]);
        EXPECT_EQ(control<QLabel>(d.get(), QString("Label%1").arg(i + 1))->text(), QString("Header Line %1").arg(i + 1));
    }
    // The snapshot is taken after the load, so OK without edits must hand back exactly what was
    // loaded and must leave fnSetupChanged false.
    const auto before = gSetup.gPrintHeader;
    d->cmdOK_Click();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(gSetup.gPrintHeader, before);
    EXPECT_FALSE(fnSetupChanged());
}

TEST_P(TextDialogs, PrintHeaderOkStoresTypedBlanksAndMarksTheSetup) {
    auto d = openDialog<frmSetup_PrintHeader>();
    TextBox* l3 = line(d.get(), "TextLine", 2);
    // The box is cleared first so it holds only the typed text. OK must store the surrounding
    // spaces as typed and mark the setup changed.
    l3->clear();
    QTest::keyClicks(l3, "  Tank farm  ");
    d->cmdOK_Click();
    EXPECT_EQ(gSetup.gPrintHeader[2], "  Tank farm  ");
    EXPECT_TRUE(fnSetupChanged());
}

TEST_P(TextDialogs, PrintHeaderCancelEscapeAndCloseBoxWriteNothing) {
    gSetup.gPrintHeader = {"a", "b", "c", "d", "e"};
    for (int way = 0; way < 3; ++way) {
        auto d = openDialog<frmSetup_PrintHeader>();
        for (int i = 0; i < 5; ++i) QTest::keyClicks(line(d.get(), "TextLine", i), "zz");
        if (way == 0) d->cmdCancel_Click();
        else if (way == 1) QTest::keyClick(d.get(), Qt::Key_Escape);
        else d->close();
        EXPECT_FALSE(d->isVisible()) << way;
        EXPECT_EQ(gSetup.gPrintHeader[4], "e") << way;
        EXPECT_FALSE(fnSetupChanged()) << way;
    }
}

TEST_P(TextDialogs, LinesRefuseQuotesAndControlCharactersAndStopAtTheirLimit) {
    gSetup.gPrintHeader[0] = "";
    gSetup.gPrintHeader[1] = std::string(45, 'L');
    auto d = openDialog<frmSetup_PrintHeader>();
    TextBox* l1 = line(d.get(), "TextLine", 0);
    // Typed double quotes are dropped, so "say \"hi\"" arrives as "say hi".
    QTest::keyClicks(l1, "say \"hi\"");
    EXPECT_EQ(l1->text(), "say hi");
    // The clipboard holds a quote, a tab, control character 0x01 and one character above the ASCII
    // range. pasteFiltered keeps only a, b, c and d, which makes the line "say hiabcd".
    QApplication::clipboard()->setText(QString("a\"b\tc\x01") + QChar(0xE9) + "d");
    l1->pasteFiltered();
    EXPECT_EQ(l1->text(), "say hiabcd");
    // The line already holds 10 characters, so only 30 of the 40 typed x's get in before the
    // 40-character limit stops input.
    QTest::keyClicks(l1, QString(40, 'x'));
    EXPECT_EQ(l1->text().size(), 40);

    TextBox* l2 = line(d.get(), "TextLine", 1);  // loaded longer than the limit
    // This line was loaded with 45 characters, past the limit. Typing "M" at the end adds nothing,
    // while Backspace still deletes, taking it from 45 to 44.
    l2->end(false);
    QTest::keyClicks(l2, "M");
    EXPECT_EQ(l2->text(), QString(45, 'L'));
    QTest::keyClick(l2, Qt::Key_Backspace);
    EXPECT_EQ(l2->text().size(), 44);

    auto s = openDialog<frmSetup_SignOnMessage>();
    TextBox* s1 = line(s.get(), "txtLine", 0);
    s1->clear();
    // Sign-on lines stop at 20 characters. With the quotes removed the text is "Quoted and longer
    // than twenty", and its first 20 characters are "Quoted and longer th".
    QTest::keyClicks(s1, "\"Quoted\" and longer than twenty");
    EXPECT_EQ(s1->text(), "Quoted and longer th");
}

TEST_P(TextDialogs, HelpSentences) {
    auto d = openDialog<frmSetup_PrintHeader>();
    QLabel* help = d->pnlMiniHelp;
    // Each case hovers a control found by name, with array members written as "TextLine(4)", and
    // expects that sentence in the mini-help label. The frame expects an empty sentence.
    struct Case {
        const char* control;
        const char* sentence;
    } cases[] = {
        {"cmdOK", "Accept changes and exit"},
        {"Label3", "Print Header line 3 that would appear at the top of the print list"},
        {"Frame3D1", ""},
        {"Label5", "Print Header line 5 that would appear at the top of the print list"},
        {"TextLine(4)", "Enter up to 40 characters"},
        {"cmdCancel", "Ignore changes and exit"},
    };
    for (const auto& c : cases) {
        hover(findControl(d.get(), c.control));
        EXPECT_EQ(fromQ(help->text()), c.sentence) << c.control;
    }
    // Moving the mouse over the dialog body itself clears the help line.
    mouseMoveOver(d.get());
    EXPECT_EQ(help->text(), "");

    auto s = openDialog<frmSetup_SignOnMessage>();
    Case signOn[] = {
        {"Label1", "Sign-on message line 1 shown during power-up"},
        {"Frame3D1", ""},
        {"Label2", "Sign-on message line 2 shown during power-up"},
        {"txtLine(1)", "Enter up to 20 characters"},
        {"cmdOK", "Accept changes and exit"},
    };
    for (const auto& c : signOn) {
        hover(findControl(s.get(), c.control));
        EXPECT_EQ(fromQ(s->pnlMiniHelp->text()), c.sentence) << c.control;
    }
}

// ------------------------------------------------------------ sign-on

TEST_P(TextDialogs, SignOnOkWithoutEditAsksNothing) {
    // The lines are captured before the dialog opens. OK without an edit must raise no message box
    // and must leave gSignOnLine unchanged.
    const auto before = gSignOnLine;
    auto d = openDialog<frmSetup_SignOnMessage>();
    EXPECT_EQ(d->windowTitle(), "Sign-on Message");
    EXPECT_EQ(fromQ(d->txtLine[0]->text()), before[0]);
    EXPECT_EQ(fromQ(d->txtLine[1]->text()), before[1]);
    d->cmdOK_Click();
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(gSignOnLine, before);
}

TEST_P(TextDialogs, SignOnQuestionAndItsThreeAnswers) {
    gSignOnLine = {"Old one", "Old two"};
    const std::string question =
        "Prior Sign-on message was:\n\nOld one\nOld two\n\nSign-on message was edited.\n"
        "Saving changes will replace prior sign-on.\nDo you want to save the new/changed sign-on message ?";

    // Cancel: stays open with the edit.
    auto d = openDialog<frmSetup_SignOnMessage>();
    d->txtLine[1]->clear();
    QTest::keyClicks(d->txtLine[1], "New two");
    // ui.answers queues the reply the fake message box returns. Answering Cancel keeps the dialog
    // open with the edited text still in it.
    ui.answers = {vbCancel};
    d->cmdOK_Click();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, question);
    EXPECT_EQ(ui.boxes[0].title, "Save Changes ?");
    EXPECT_EQ(ui.boxes[0].style, vbYesNoCancel);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->txtLine[1]->text(), "New two");

    // No: closes, nothing kept.
    ui.answers = {vbNo};
    // The same dialog is answered No this time. It closes, the old line stays, and no OEM data
    // file is created.
    d->cmdOK_Click();
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(gSignOnLine[1], "Old two");
    EXPECT_FALSE(std::filesystem::exists(oemDataFile()));

    // Yes: stored padded to 20 and written between quotes.
    EXPECT_EQ(gOemDataFile, oemDataFile());  // a missing file is made where it belongs
    d = openDialog<frmSetup_SignOnMessage>();
    d->txtLine[0]->clear();
    QTest::keyClicks(d->txtLine[0], " New one");
    ui.answers = {vbYes};
    d->cmdOK_Click();
    EXPECT_FALSE(d->isVisible());
    // Saved lines are padded with spaces to 20 characters. " New one" has 8 characters and gets 12
    // spaces; the untouched "Old two" has 7 and gets 13. Both lines are read back from the file
    // padded, and saving does not mark the setup changed.
    const std::string padded = " New one" + std::string(12, ' ');
    EXPECT_EQ(gSignOnLine[0], padded);
    EXPECT_EQ(oemValue(oemDataFile(), "OEM_SIGNON_LINE_1"), padded);
    EXPECT_EQ(oemValue(oemDataFile(), "OEM_SIGNON_LINE_2"), "Old two" + std::string(13, ' '));
    EXPECT_FALSE(fnSetupChanged());
}

TEST_P(TextDialogs, SignOnRestoredTextStillCountsAsAnEdit) {
    gSignOnLine = {"One", "Two"};
    auto d = openDialog<frmSetup_SignOnMessage>();
    // Typing "x" and then deleting it restores the original text, yet OK still asks the question.
    // The question therefore follows any edit, not a difference in the text.
    QTest::keyClicks(d->txtLine[0], "x");
    QTest::keyClick(d->txtLine[0], Qt::Key_Backspace);
    ui.answers = {vbNo};
    d->cmdOK_Click();
    EXPECT_EQ(ui.boxes.size(), 1u);
}

TEST_P(TextDialogs, SignOnIntoAReadOnlyOemFileStaysOpenWithThePreviousLines) {
    {
        std::ofstream f(oemDataFile(), std::ios::binary);
        f << "[OEMINFO]\r\nOEM_SIGNON_LINE_1=\"Old one\"\r\n";
    }
    std::filesystem::permissions(oemDataFile(), std::filesystem::perms::owner_read);
    gOemDataFile = oemDataFile();
    gSignOnLine = {"Old one", "Old two"};
    auto d = openDialog<frmSetup_SignOnMessage>();
    QTest::keyClicks(d->txtLine[0], "!");
    ui.answers = {vbYes};
    d->cmdOK_Click();
    // Two boxes appear: the save question, then a second one that names the file. The dialog stays
    // open with the edited text, and gSignOnLine keeps both previous lines.
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_NE(ui.boxes[1].text.find(oemDataFile()), std::string::npos) << ui.boxes[1].text;
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->txtLine[0]->text(), "Old one!");
    EXPECT_EQ(gSignOnLine[0], "Old one");
    EXPECT_EQ(gSignOnLine[1], "Old two");
    // Write permission is given back so the file can be replaced or removed afterwards.
    std::filesystem::permissions(oemDataFile(), std::filesystem::perms::owner_all);
}

INSTANTIATE_TEST_SUITE_P(Models, TextDialogs, ::testing::Values(1, 2, 4));

// ------------------------------------------------------------ opening

class OpenFromMainWindow : public EditorWindowTest {};

TEST_F(OpenFromMainWindow, MiscPageButtonsOpenTheDialogsModally) {
    startModel(1, "", true);
    frmMain w;
    struct Case {
        // Pointer to a frmMain button handler, called on the window as (w.*c.press)().
        void (frmMain::*press)();
        const char* dialog;
    } cases[] = {{&frmMain::cmdTools_CreatePrnHdr_Click, "frmSetup_PrintHeader"},
                 {&frmMain::cmdTools_CreateSignon_Click, "frmSetup_SignOnMessage"}};
    for (const auto& c : cases) {
        // pressAndCancel reports the dialog the press brought up. No modal widget is left active
        // afterwards, so each dialog is gone before the next case runs.
        const ModalSeen seen = pressAndCancel([&] { (w.*c.press)(); });
        EXPECT_EQ(seen.name, c.dialog);
        EXPECT_TRUE(seen.modal);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

} // namespace
