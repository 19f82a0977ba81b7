// Search and go-to: the search rules over the table, and both dialogs as the
// person uses them.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "kit/NumericBox.h"
#include "kit/UpDown.h"
#include "platform/reset.h"
#include "platform/text.h"
#include "support/fake_ui.h"
#include "translation/frmgoto.h"
#include "translation/frmsearch.h"
#include "translation/message_search.h"
#include "translation/message_table.h"

namespace {

// The message table is numbered from 1, and each entry holds English, Other and Comment. Entry 6
// contains "abc" but lies beyond gMsgCount = 5, so it must never be found, which proves that
// searching stops at the count.
class Search : public ::testing::Test {
protected:
    void SetUp() override {
        // This clears the remembered search (gSearchText and the field ticks), which frmsearch
        // would otherwise use to prefill the next test's dialog.
        plat::resetAllState();
        gMsgCount = 5;
        gMsgIndex = 2;
        gMessages[1] = {"Flow rate", "Debit", ""};
        gMessages[2] = {"Total", "xABCy", "abc note"};
        gMessages[3] = {"abc", "", "ABC"};
        gMessages[4] = {"Temp", "Temp\xE9rature", ""};  // é
        gMessages[5] = {"a b c", "", ""};
        gMessages[6] = {"abc beyond the count", "", ""};
    }
    void TearDown() override { plat::resetAllState(); }

    // Each found message is listed as its number with a leading blank, for example " 2".
    static std::vector<std::string> entries(const frmsearch& f) {
        std::vector<std::string> out;
        for (int i = 0; i < f.lbSearch->count(); ++i) out.push_back(f.lbSearch->item(i)->text().toStdString());
        return out;
    }

    FakeUi ui;
};

TEST_F(Search, UpperCaseKeepsTheLengthOfEveryWindows1252Letter) {
    // The mapping works byte by byte. Bytes with no single-byte uppercase form stay as they are,
    // as do digits, blanks and punctuation, so the output is exactly as long as the input.
    EXPECT_EQ(upperCp1252("abz\xE0\xE9\xFE\xF7\xFF\x9A\x9C\x9E\xDF\xB5 1?"),
              "ABZ\xC0\xC9\xDE\xF7\x9F\x8A\x8C\x8E\xDF\xB5 1?");
}

TEST_F(Search, FieldsTickedDecideAndEachMessageIsListedOnce) {
    using V = std::vector<int16_t>;
    // Matching is a case-insensitive substring test. "ABC" finds English "abc" in 3 and Other
    // "xABCy" in 2, but not entry 6 beyond the count.
    EXPECT_EQ(findMessages("ABC", true, false, false), (V{3}));
    EXPECT_EQ(findMessages("ABC", false, true, false), (V{2}));
    EXPECT_EQ(findMessages("ABC", true, true, true), (V{2, 3}));   // 3 in English and Comment: once
    // With no field ticked, nothing matches.
    EXPECT_EQ(findMessages("ABC", false, false, false), (V{}));
    EXPECT_EQ(findMessages("A B", true, false, false), (V{5}));     // blanks inside are searched
    // The uppercased accented query matches the lowercase accented byte in message 4's Other text,
    // because both sides go through the same uppercasing.
    EXPECT_EQ(findMessages("TEMP\xC9R", false, true, false), (V{4}));
}

TEST_F(Search, TrimmedTextFoundInOtherAndAppendedOnEverySearch) {
    frmsearch f;
    f.chOther->setChecked(true);
    // The label echoes the raw text with its blanks, but the search itself uses the trimmed "abc".
    QTest::keyClicks(f.tbSearch, "  abc ");
    EXPECT_EQ(f.lblSearch->text(), "  abc ");
    f.cmdSearchNow_Click();
    EXPECT_EQ(entries(f), (std::vector<std::string>{" 2"}));
    // A second Search Now appends its results instead of replacing them. Only New Search clears
    // the list.
    f.cmdSearchNow_Click();
    EXPECT_EQ(entries(f), (std::vector<std::string>{" 2", " 2"}));
    f.cmdNewSearch_Click();
    f.chOther->setChecked(false);
    // With no field ticked, the result is a "Not found" entry and no message box, unlike the
    // blank-text case.
    f.cmdSearchNow_Click();
    EXPECT_EQ(entries(f), (std::vector<std::string>{"Not found"}));
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(Search, BlankTextAsksForOne) {
    frmsearch f;
    QTest::keyClicks(f.tbSearch, "   ");
    // Text that is only blanks counts as empty. It raises an information box and lists nothing.
    f.cmdSearchNow_Click();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, " Please enter search string");
    EXPECT_EQ(ui.boxes[0].title, "No search string entered");
    EXPECT_EQ(ui.boxes[0].style, vbInformation);
    EXPECT_EQ(f.lbSearch->count(), 0);
}

TEST_F(Search, OkTakesTheSelectedNumberAndNotFoundChangesNothing) {
    {
        frmsearch f;
        f.chEnglish->setChecked(true);
        f.chComment->setChecked(true);
        f.tbSearch->setText("abc");
        f.cmdSearchNow_Click();
        // The list is " 2", " 3", so row 1 selects message 3. OK makes it current and remembers
        // the text and the ticks as 1 or 0.
        f.lbSearch->setCurrentRow(1);
        f.cmdOK_Click();
        EXPECT_EQ(f.result(), QDialog::Accepted);
        EXPECT_EQ(gMsgIndex, 3);
        EXPECT_EQ(gSearchText, "abc");
        EXPECT_EQ(gSearchEnglish, 1);
        EXPECT_EQ(gSearchOther, 0);
        EXPECT_EQ(gSearchComment, 1);
    }
    {
        // Reopened: the accepted search shows again; Cancel remembers nothing.
        frmsearch f;
        EXPECT_EQ(f.tbSearch->text(), "abc");
        EXPECT_TRUE(f.chEnglish->isChecked());
        EXPECT_FALSE(f.chOther->isChecked());
        EXPECT_TRUE(f.chComment->isChecked());
        // The remembered search reruns when the dialog opens, so its result list reappears.
        EXPECT_EQ(entries(f), (std::vector<std::string>{" 2", " 3"}));
        f.tbSearch->setText("zzz");
        f.cmdSearchNow_Click();
        // Cancel stores nothing, so "zzz" is not remembered and the next dialog shows "abc" again.
        f.cmdCancel_Click();
    }
    {
        frmsearch f;
        EXPECT_EQ(f.tbSearch->text(), "abc");
        f.tbSearch->setText("zzz");
        f.cmdNewSearch_Click();
        f.cmdSearchNow_Click();
        f.lbSearch->setCurrentRow(0);  // "Not found"
        f.cmdOK_Click();
        // Accepting the "Not found" entry leaves the current message at 3.
        EXPECT_EQ(gMsgIndex, 3);
    }
}

TEST_F(Search, DoubleClickAcceptsTheEntry) {
    frmsearch f;
    f.chEnglish->setChecked(true);
    f.tbSearch->setText("TOTAL");
    f.cmdSearchNow_Click();
    // A double-click acts like OK on that entry.
    f.lbSearch_DblClick(f.lbSearch->item(0));
    EXPECT_EQ(gMsgIndex, 2);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(gSearchText, "TOTAL");
}

TEST_F(Search, EnterInTheSearchBoxRunsOk) {
    frmsearch f;
    f.show();
    f.chEnglish->setChecked(true);
    QTest::keyClicks(f.tbSearch, "flow");
    // Return accepts straight away without running a search, yet the typed text is still
    // remembered.
    QTest::keyClick(f.tbSearch, Qt::Key_Return);
    EXPECT_EQ(f.lbSearch->count(), 0);  // no search ran
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(gSearchText, "flow");
}

TEST_F(Search, AcceptedBlankSearchAsksAgainAtTheNextOpening) {
    {
        frmsearch f;
        f.tbSearch->setText("  ");
        // The blank text is accepted and stored as the remembered search.
        f.cmdOK_Click();
    }
    // Clearing here means the count below covers only what the new dialog's constructor shows.
    ui.boxes.clear();
    // Opening with a stored blank search prompts at once, from the constructor.
    frmsearch f;
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, " Please enter search string");
}

TEST_F(Search, SearchHelpLines) {
    frmsearch f;
    f.show();
    // The list's help sits on its viewport because that is where mouse moves over a list arrive.
    // Hovering the dialog itself clears the line.
    const std::pair<QWidget*, const char*> rows[] = {
        {f.tbSearch, "Text edit box to enter word(s) to search for"},
        {f.chEnglish, "Search the English part of the translation"},
        {f.chOther, "Search the Other part of the translation"},
        {f.chComment, "Search the Comment part of the translation"},
        {f.cmdSearchNow, "Start search now"},
        {f.cmdNewSearch, "Clear list box and start new search"},
        {f.lbSearch->viewport(), "List box with message numbers of messages containig search word(s)"},
        {f.cmdOK, "Exit and make selected message number the current message"},
        {f.cmdCancel, "Exit and do nothing"},
        {&f, ""},
    };
    for (const auto& [control, text] : rows) {
        QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), control->mapToGlobal(QPointF(2, 2)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(control, &move);
        EXPECT_EQ(f.pnlMiniHelp->text().toStdString(), text) << control->objectName().toStdString();
    }
}

// ------------------------------------------------------------------ go-to

TEST_F(Search, GotoShowsTheCurrentNumberAndOkGoesThere) {
    // The title ends in a blank, and the box starts at the current message, 2.
    frmgoto f;
    EXPECT_EQ(f.windowTitle(), "Goto ");
    EXPECT_EQ(f.tbGoto->text(), "2");
    f.tbGoto->clear();  // an empty box is 0: refused, the number comes back
    EXPECT_EQ(f.tbGoto->text(), "2");
    // That refusal produced exactly one box.
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Invalid message number");
    EXPECT_EQ(ui.boxes[0].title, "Error");
    f.tbGoto->selectAll();
    // Because the text is selected, typing replaces it rather than appending.
    QTest::keyClicks(f.tbGoto, "4");
    EXPECT_EQ(f.tbGoto->text(), "4");
    f.cmdOK_Click();
    EXPECT_EQ(gMsgIndex, 4);
    // A valid number adds no box.
    EXPECT_EQ(ui.boxes.size(), 1u);
}

TEST_F(Search, GotoRefusesNumbersOutsideTheTableAndNonDigits) {
    struct Case {
        const char* text;
        bool refused;
    } cases[] = {{"6", true}, {"0", true}, {"5", false}, {"+3", true}, {" 3", false}, {"3x", true}, {"1", false}};
    for (const Case& c : cases) {
        frmgoto f;
        ui.boxes.clear();
        f.tbGoto->setText(c.text);
        EXPECT_EQ(ui.boxes.size(), c.refused ? 1u : 0u) << c.text;
        EXPECT_EQ(f.tbGoto->text().toStdString(), c.refused ? "2" : c.text) << c.text;
    }
}

// Letters and '-', whether typed or inserted through typeText, are dropped silently with no box,
// unlike whole texts refused by the range check.
TEST_F(Search, GotoKeyFilterDropsLettersTypedOrPasted) {
    frmgoto f;
    f.tbGoto->selectAll();
    QTest::keyClicks(f.tbGoto, "3");
    QTest::keyClicks(f.tbGoto, "a-");
    EXPECT_EQ(f.tbGoto->text(), "3");
    f.tbGoto->typeText("b");
    EXPECT_EQ(f.tbGoto->text(), "3");
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(Search, GotoSpinButtonsStepWithinTheTable) {
    frmgoto f;
    auto* up = f.tbGoto_UpDn->findChild<QToolButton*>("up");
    auto* down = f.tbGoto_UpDn->findChild<QToolButton*>("down");
    EXPECT_EQ(f.tbGoto_UpDn->objectName(), "tbGoto_UpDn");
    // Up goes from 2 to 3. Five more clicks stop at 5 (gMsgCount), and seven downs stop at 1, all
    // without a box.
    up->click();
    EXPECT_EQ(f.tbGoto->text(), "3");
    for (int i = 0; i < 5; ++i) up->click();
    EXPECT_EQ(f.tbGoto->text(), "5");
    for (int i = 0; i < 7; ++i) down->click();
    EXPECT_EQ(f.tbGoto->text(), "1");
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(Search, GotoCancelKeepsTheCurrentMessage) {
    frmgoto f;
    f.tbGoto->setText("4");
    f.cmdCancel_Click();
    EXPECT_EQ(gMsgIndex, 2);
}

TEST_F(Search, GotoPutsBackACurrentNumberOutsideTheTableOnlyOnce) {
    // The box shows the out-of-range 9 as it is. Refusing 7 restores 9 without that restore being
    // refused in turn, so only one box appears.
    gMsgIndex = 9;  // as a table that shrank might leave it
    frmgoto f;
    EXPECT_EQ(f.tbGoto->text(), "9");
    f.tbGoto->setText("7");
    EXPECT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(f.tbGoto->text(), "9");
}

TEST_F(Search, GotoHelpLines) {
    frmgoto f;
    f.show();
    // helpText returns each control's line, and hovering puts that same line in pnlMiniHelp.
    EXPECT_EQ(f.helpText(f.tbGoto), "Enter number to go to");
    EXPECT_EQ(f.helpText(f.cmdOK), "Exit and goto number");
    EXPECT_EQ(f.helpText(f.cmdCancel), "Exit and do nothing");
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), f.cmdOK->mapToGlobal(QPointF(2, 2)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(f.cmdOK, &move);
    EXPECT_EQ(f.pnlMiniHelp->text(), "Exit and goto number");
}

} // namespace
