// The display dialog, offscreen, in its three model layouts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include "kit/NumericBox.h"
#include "kit/UpDown.h"
#include "kit/listfill.h"
#include "editors/system/frmSetup_SystemDisplay.h"
#include "platform/text.h"
#include "setup/choice_lists.h"
#include "setup/flag_groups.h"
#include "setup/flags.h"
#include "setup/program_state.h"
#include "setup/state.h"
#include "support/editor_window.h"

namespace {

using D = frmSetup_SystemDisplay;

// Clicks six pixels in from the button's left edge at half its height, so the click lands on the
// button's left end rather than its centre.
void press(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2)); }

// Fixture for the display dialog; each test calls start before opening the dialog, so the dialog
// reads only values the test has set.
class SystemDisplay : public EditorWindowTest {
protected:
    // The model with only the given flags among those the display rules read.
    void start(int model, std::initializer_list<int> flags = {}) {
        startModel(model);
        // Clears every flag the display rules read, so a test sees only the flags it passes in.
        for (int f : {0, 1, 2, 3, 4, 5, 7, 11, 15, 17, 18, 22, 23, 25, 27, 35, 47}) ClearFlag(static_cast<int16_t>(f));
        for (int f : flags) SetFlag(static_cast<int16_t>(f));
        gSetup.gSquareLawType = "0";
        // All 29 items start unticked on the first line, so a test sets only the items it checks,
        // and item 28 shows what OK does to an item left alone.
        for (int i = 0; i < 29; ++i) {
            gSetup.gDisplayList[i] = "0";
            gSetup.gDisplayRow[i] = "1st";
        }
    }
};

TEST_F(SystemDisplay, Model2UnavailableRowsTakeTheirItemOutOnceShown) {
    start(2);  // no heat, no mass
    // Items 0 and 1 are stored ticked, but with neither flag set, rows 0 and 1 cannot be offered.
    for (int i : {0, 1, 3, 16, 19}) gSetup.gDisplayList[i] = "-1";
    auto d = openDialog<D>();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->DisplayList[0]->text(), "Heat Flow");
    for (int r : {0, 1}) {
        EXPECT_FALSE(d->DisplayList[r]->isEnabled()) << r;
        EXPECT_FALSE(d->DisplayList[r]->isChecked()) << r;
        EXPECT_TRUE(d->cmdLinePos[r]->isHidden()) << r;
    }
    EXPECT_TRUE(d->DisplayList[3]->isChecked());
    EXPECT_TRUE(d->cmdLinePos[3]->isEnabled());
    EXPECT_FALSE(d->cmdLinePos[2]->isHidden() && d->DisplayList[2]->isEnabled());
    // Leaving unavailable items out at load time does not count as an edit in DialogChanged.
    EXPECT_EQ(d->DialogChanged, 0);
    d->cmdOK_Click();
    EXPECT_EQ(gSetup.gDisplayList[0], "0");
    EXPECT_EQ(gSetup.gDisplayList[1], "0");
    EXPECT_EQ(gSetup.gDisplayList[3], "-1");
    // Rows never shown keep what they were loaded with.
    EXPECT_EQ(gSetup.gDisplayList[16], "-1");
    EXPECT_EQ(gSetup.gDisplayList[19], "-1");
    EXPECT_EQ(gSetup.gDisplayList[28], "0");
    // The test expects the setup not to be marked changed, even though OK rewrote items 0 and 1
    // from "-1" to "0".
    EXPECT_FALSE(fnSetupChanged());
}

TEST_F(SystemDisplay, Model2ScrollsToTheLastItemsAndKeepsTicksAndLines) {
    start(2, {FLAG_PEAK_DEMAND, FLAG_MASS});
    gSetup.gDisplayRow[27] = "";
    gSetup.gDisplayRow[24] = "1ST";
    auto d = openDialog<D>();
    // Ten rows over a scroll range of 0 to 18 reach item 27 at most: top row 18 plus row 9.
    EXPECT_EQ(d->vscDispListScrollBar->minimum(), 0);
    EXPECT_EQ(d->vscDispListScrollBar->maximum(), 18);
    EXPECT_EQ(d->vscDispListScrollBar->pageStep(), 5);
    EXPECT_TRUE(d->Language[2]->isHidden());
    EXPECT_EQ(d->Language[1]->text(), "Other");

    press(d->DisplayList[1]);  // mass flow
    EXPECT_TRUE(d->cmdLinePos[1]->isEnabled());
    d->cmdLinePos[1]->click();
    EXPECT_EQ(d->cmdLinePos[1]->text(), "2nd Line");

    // At value 18, row r shows item 18 + r: row 6 is item 24 and row 9 is item 27, whose stored
    // rows were set to "1ST" and "".
    d->vscDispListScrollBar->setValue(18);
    const char* names[] = {"Vol. Grand Total", "Peak Demand", "Demand Last Hour", "Peak Demand Time",
                           "Peak Demand Date"};
    for (int r = 5; r < 10; ++r) EXPECT_EQ(fromQ(d->DisplayList[r]->text()), names[r - 5]) << r;
    EXPECT_EQ(d->cmdLinePos[9]->text(), "2nd Line");  // "" reads as the second line
    EXPECT_EQ(d->cmdLinePos[6]->text(), "2nd Line");  // so does "1ST"
    press(d->DisplayList[9]);
    d->cmdLinePos[9]->click();
    EXPECT_EQ(d->cmdLinePos[9]->text(), "1st Line");

    // Scrolling back redraws rows 0 to 9 from what the dialog holds, so the tick and line picked
    // for item 1 before the scroll must still show.
    d->vscDispListScrollBar->setValue(0);
    EXPECT_TRUE(d->DisplayList[1]->isChecked());
    EXPECT_EQ(d->cmdLinePos[1]->text(), "2nd Line");
    d->ShowDisplayRows(19);  // past the end: nothing happens
    // 19 is one above the scroll maximum of 18, so the top row stays at the 0 the scroll back
    // left.
    EXPECT_EQ(d->DisplayTopRow, 0);

    d->cmdOK_Click();
    EXPECT_EQ(gSetup.gDisplayList[1], "-1");
    EXPECT_EQ(gSetup.gDisplayRow[1], "2nd");
    EXPECT_EQ(gSetup.gDisplayList[27], "-1");
    EXPECT_EQ(gSetup.gDisplayRow[27], "1st");
    // Item 24 was never clicked, yet OK writes "2nd": the line its row showed, not the stored
    // spelling.
    EXPECT_EQ(gSetup.gDisplayRow[24], "2nd");
    EXPECT_TRUE(fnSetupChanged());
}

TEST_F(SystemDisplay, TickingAndLinesMarkTheSetupScrollingDoesNot) {
    start(2);
    {
        auto d = openDialog<D>();
        d->vscDispListScrollBar->setValue(7);
        d->vscDispListScrollBar->setValue(0);
        // Scrolling to 7 and back only redraws rows, so DialogChanged stays 0.
        EXPECT_EQ(d->DialogChanged, 0);
        press(d->DisplayList[3]);
        // One tick is enough to set DialogChanged to -1.
        EXPECT_EQ(d->DialogChanged, -1);
        press(d->DisplayList[3]);
        // The second press unticks item 3, and its line button is disabled with it.
        EXPECT_FALSE(d->cmdLinePos[3]->isEnabled());
    }
    // The first dialog closed without OK; this one starts again from the loaded setup.
    auto d = openDialog<D>();
    d->Language[1]->click();
    d->cmdOK_Click();
    // The language is stored with a leading space, in the same form as the " 0" and " 2" the other
    // tests expect.
    EXPECT_EQ(gSetup.gLanguage, " 1");
    EXPECT_TRUE(fnSetupChanged());
}

TEST_F(SystemDisplay, BatchModelsShowEightItemsWithoutLanguageOrScrolling) {
    for (int model : {1, 3, 5}) {
        start(model);
        gSetup.gDisplayList[8] = "1";
        gSetup.gDisplayList[9] = "-1";
        gSetup.gDisplayList[2] = "1";
        gSetup.gLanguage = "2";
        auto d = openDialog<D>();
        // Batch models have neither the language panel nor the scroll bar, and their last two rows
        // are hidden.
        EXPECT_TRUE(d->pnlLanguage->isHidden()) << model;
        EXPECT_TRUE(d->vscDispListScrollBar->isHidden()) << model;
        EXPECT_TRUE(d->DisplayList[8]->isHidden() && d->DisplayList[9]->isHidden()) << model;
        EXPECT_TRUE(d->cmdLinePos[8]->isHidden() && d->cmdLinePos[9]->isHidden()) << model;
        for (int r = 0; r < 8; ++r) {
            EXPECT_EQ(fromQ(d->DisplayList[r]->text()), gBatchItemNames[r]) << model << " " << r;
            EXPECT_EQ(d->cmdLinePos[r]->text(), "1st Line") << model << " " << r;
        }
        EXPECT_EQ(d->DisplayList[0]->y(), (360 + 240) / 12) << model;  // one row lower than designed
        EXPECT_TRUE(d->DisplayList[2]->isChecked());
        EXPECT_EQ(d->cmdCancel->y(), d->cmdOK->y());
        d->cmdOK_Click();
        // Hidden rows 8 and 9 are written "0" whatever they held, unlike model 2's scrolled-off
        // items, which kept theirs.
        EXPECT_EQ(gSetup.gDisplayList[8], "0") << model;
        EXPECT_EQ(gSetup.gDisplayList[9], "0") << model;
        // A stored "1" shows as ticked, and OK writes it back as "-1".
        EXPECT_EQ(gSetup.gDisplayList[2], "-1") << model;
        EXPECT_EQ(gSetup.gLanguage, " 2") << model;  // not offered here, kept
        // Ends this model's run before the next start; the framework calls TearDown once more
        // after the loop.
        TearDown();
    }
}

TEST_F(SystemDisplay, Model4FixedPairsClosedByFlagsAndThreeLanguages) {
    start(4, {FLAG_MASS});
    gSetup.gDisplayList[1] = "-1";  // heat: closed without a heat equation
    gSetup.gDisplayList[2] = "-1";
    gSetup.gDisplayList[15] = "1";
    gSetup.gLanguage = " 7";
    auto d = openDialog<D>();
    const char* captions[] = {"Time / Date", "Heat Flow / Total", "Mass Flow / Total", "Std. Vol Flow / Total",
                              "Vol. Flow / Total", "Temperature / Temp 2", "Delta Temp. / Vol. Flow",
                              "Temperature / Pressure", "Temperature / Density", "Density / Spec. Enthalpy"};
    // Each row is a fixed pair of quantities with no line button to choose.
    for (int r = 0; r < 10; ++r) {
        EXPECT_EQ(fromQ(d->DisplayList[r]->text()), captions[r]);
        EXPECT_TRUE(d->cmdLinePos[r]->isHidden()) << r;
    }
    EXPECT_TRUE(d->DisplayList[0]->isEnabled());
    EXPECT_TRUE(d->DisplayList[4]->isEnabled());
    // Row 1 is disabled because no heat equation is set, so OK writes "0" for it.
    EXPECT_FALSE(d->DisplayList[1]->isEnabled());
    EXPECT_TRUE(d->DisplayList[2]->isChecked());
    EXPECT_TRUE(d->vscDispListScrollBar->isHidden());
    EXPECT_EQ(d->Language[2]->text(), "Francais");
    EXPECT_TRUE(d->Language[0]->isChecked());  // a language without an option shows English
    d->cmdOK_Click();
    EXPECT_EQ(gSetup.gDisplayList[1], "0");
    EXPECT_EQ(gSetup.gDisplayList[2], "-1");
    // Item 15 lies beyond the ten fixed rows, so OK keeps its "1".
    EXPECT_EQ(gSetup.gDisplayList[15], "1");
    EXPECT_EQ(gSetup.gLanguage, " 0");
}

TEST_F(SystemDisplay, DampingClampsWhileTypedDecimalsOnLeaving) {
    start(2);
    gSetup.gDisplayDamping = "150";
    gSetup.gMaxDecPt = "7";
    auto d = openDialog<D>();
    // The load shows 150 clamped to 99 and 7 clamped to 4.
    EXPECT_EQ(d->DispDamping->text(), "99");
    EXPECT_EQ(d->DispDamping->backColor(), 0xFFFFu);
    EXPECT_EQ(d->MaxDecPt->text(), "4");
    EXPECT_EQ(d->MaxDecPt->backColor(), 0xFFFFu);

    enterField(d->DispDamping);
    d->DispDamping->selectAll();
    QTest::keyClick(d->DispDamping, Qt::Key_Backspace);
    // Erasing the whole damping box leaves "0" rather than an empty box.
    EXPECT_EQ(d->DispDamping->text(), "0");
    d->DispDamping->setText("12");
    d->DispDamping->end(false);
    // Typing "3" after "12" would make 123, which is above 99, so the key is refused and the box
    // keeps "12".
    QTest::keyClicks(d->DispDamping, "3");
    EXPECT_EQ(d->DispDamping->text(), "12");

    enterField(d->MaxDecPt);
    d->MaxDecPt->selectAll();
    QTest::keyClick(d->MaxDecPt, Qt::Key_Backspace);
    // The decimals box accepts an empty box and "9" while typing; only leaving it pulls 9 back to
    // 4.
    EXPECT_EQ(d->MaxDecPt->text(), "");
    QTest::keyClicks(d->MaxDecPt, "9");
    EXPECT_EQ(d->MaxDecPt->text(), "9");
    leaveField(d->MaxDecPt);
    EXPECT_EQ(d->MaxDecPt->text(), "4");
    EXPECT_EQ(d->MaxDecPt->backColor(), 0xFFFFu);

    // One step up from the 12 left in the box gives 13, which OK stores.
    d->DispDamping_UpDn->step(1);
    EXPECT_EQ(d->DispDamping->text(), "13");
    d->cmdOK_Click();
    EXPECT_EQ(gSetup.gDisplayDamping, "13");
    EXPECT_EQ(gSetup.gMaxDecPt, "4");
}

TEST_F(SystemDisplay, CancelWritesNothing) {
    start(2, {FLAG_MASS});
    // Needs SetupRecord equality; any field that Cancel touched would make the copies differ.
    const SetupRecord before = gSetup;
    auto d = openDialog<D>();
    press(d->DisplayList[1]);
    d->Language[1]->click();
    d->cmdCancel_Click();
    EXPECT_TRUE(gSetup == before);
    EXPECT_FALSE(fnSetupChanged());
}

TEST_F(SystemDisplay, HelpSentences) {
    start(2, {FLAG_MASS});
    auto d = openDialog<D>();
    struct Case {
        const char* control;
        const char* sentence;
    } cases[] = {
        {"cmdLinePos(1)", "Select the line number to display this item on"},
        {"DispDamping", "Enter display damping. Range 0 to 99"},
        {"lblDisplayDamping", "Assign a value to use in averaging process variables"},
        {"MaxDecPt", "Enter maximum decimal. Range 0 to 4"},
        {"lblMaxDecimal", "Assign the decimal precision to display"},
        {"pnlDisplayList", "Select the items to display when scrolling is enabled"},
        {"pnlMiniHelp", ""},
        {"pnlLanguage", "Select the language of operation for the unit"},
        {"cmdCancel", "Ignore changes and exit"},
    };
    // Hovering each control puts its sentence in the help panel; hovering the panel itself leaves
    // it empty.
    for (const auto& c : cases) {
        hover(findControl(d.get(), c.control));
        EXPECT_EQ(fromQ(d->pnlMiniHelp->text()), c.sentence) << c.control;
    }
    // Moving over the dialog's bare surface clears the sentence last shown.
    mouseMoveOver(d.get());
    EXPECT_EQ(d->pnlMiniHelp->text(), "");
}

} // namespace
