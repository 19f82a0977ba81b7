// List and pick-list grid routines, the stored-value forms, and the grid's own
// reactions to keys and the mouse.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QTest>
#include <array>
#include <utility>
#include <vector>

#include "kit/listfill.h"
#include "kit/stored_forms.h"
#include "platform/reset.h"
#include "setup/check_setup.h"
#include "setup/choice_lists.h"
#include "support/fake_ui.h"

namespace {

class ListFill : public ::testing::Test {
protected:
    // Shared state is reset both before and after each test, so a fixture starts clean even after
    // a test that left globals set.
    void SetUp() override { plat::resetAllState(); }
    void TearDown() override { plat::resetAllState(); }

    // A grid of n entries "e0".."e(n-1)" (entries in `empty` left empty).
    void fill(int n, std::vector<int> empty = {}, const std::string& suffix = "") {
        table.assign(static_cast<std::size_t>(n), "");
        for (int i = 0; i < n; ++i) table[static_cast<std::size_t>(i)] = "e" + std::to_string(i);
        for (int i : empty) table[static_cast<std::size_t>(i)].clear();
        // The name given here is the one the error boxes quote, as in "Error filling list for
        // Units position #2".
        FillGridFromArray(&grid, "Test Strings", table, n, suffix);
    }
    std::vector<std::string> table;
    GridList grid;
    FakeUi ui;
};

// Each entry gets a 240-twip row with the suffix added. An empty entry shows as "x" plus its
// index, without the suffix ("x1"). A last END row follows at height 0, hidden, and the current
// row starts at 0.
TEST_F(ListFill, GridFillShowsEntriesThenAHiddenEnd) {
    fill(4, {1}, "/min");
    ASSERT_EQ(grid.rows(), 5);
    const char* texts[] = {"e0/min", "x1", "e2/min", "e3/min", "END"};
    for (int r = 0; r < 5; ++r) EXPECT_EQ(grid.rowText(r).toStdString(), texts[r]) << r;
    for (int r = 0; r < 4; ++r) EXPECT_EQ(grid.rowHeightTwips(r), 240) << r;
    EXPECT_EQ(grid.rowHeightTwips(4), 0);
    EXPECT_FALSE(grid.isRowVisible(4));
    EXPECT_EQ(grid.fillMarker(), 0);
    EXPECT_EQ(grid.row(), 0);

    fill(2, {}, "");
    EXPECT_EQ(grid.rowText(0), "e0");  // no suffix
    EXPECT_TRUE(ui.boxes.empty());
}

// Asking for 4 rows from a 2-entry table raises one box naming the list and the first missing
// position, #2. Rows already filled are kept, and the unfilled ones stay hidden, so no visible row
// follows row 1.
TEST_F(ListFill, GridFillFromAShortTableKeepsWhatItFilled) {
    std::array<std::string, 2> shortTable{"a", "b"};
    FillGridFromArray(&grid, "Units", shortTable, 4, "");
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text.substr(0, 38), "Error filling list for Units position ");
    EXPECT_NE(ui.boxes[0].text.find("position #2"), std::string::npos);
    EXPECT_EQ(grid.rowText(1), "b");
    EXPECT_EQ(NextVisibleGridRow(&grid, 1), -1);  // the unfilled rows stay hidden
    EXPECT_EQ(grid.fillMarker(), 0);
}

// Rows 0, 4..8 and END (row 10) are hidden. The next search starts after from and the previous
// search before it: from 3 the next visible row is 9. Starts at -1 or -5 find row 1, and starts at
// 10 or 11 look back to 9.
TEST_F(ListFill, VisibleRowSearch) {
    fill(10);
    HideGridRows(&grid, 4, 8);
    HideGridRow(&grid, 0);
    struct Case {
        int from, next, prev;
    } cases[] = {
        {-1, 1, -1}, {0, 1, -1}, {1, 2, -1}, {3, 9, 2}, {4, 9, 3}, {9, -1, 3}, {10, -1, 9}, {11, -1, 9}, {-5, 1, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NextVisibleGridRow(&grid, c.from), c.next) << c.from;
        EXPECT_EQ(PrevVisibleGridRow(&grid, c.from), c.prev) << c.from;
    }
    EXPECT_TRUE(ui.boxes.empty());
}

// HideGridRows passes silently over rows past the end, but ShowGridRows and HideGridRow report the
// first row outside 0..5. Here ShowGridRows stops at row 6 after showing rows 4 and 5, so END ends
// up visible.
TEST_F(ListFill, ShowAndHideRows) {
    fill(5);
    HideGridRows(&grid, 3, 12);  // rows past the end are passed over
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(grid.rowHeightTwips(3), 0);
    ShowGridRow(&grid, 3);
    SetIndent(&grid, 4);
    // After ShowGridRow and SetIndent, rows 3 and 4 are 255 twips tall, not the 240 used by the
    // fill.
    EXPECT_EQ(grid.rowHeightTwips(3), 255);
    EXPECT_EQ(grid.rowHeightTwips(4), 255);
    ShowGridRows(&grid, 4, 7);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text.substr(0, 23), "Error showing item # 6\r");
    EXPECT_NE(ui.boxes[0].text.find("Row 6 is not in the list (rows 0 to 5)."), std::string::npos);
    HideGridRow(&grid, 9);
    EXPECT_EQ(ui.boxes.back().text.substr(0, 20), "Error hiding item # ");
    EXPECT_EQ(grid.rowHeightTwips(5), 255);  // END shown by the caller's own range
}

// SelectGridRow changes its argument to the row it selects. A hidden or negative row becomes the
// first visible row, 2, and so does 6, the hidden END row.
TEST_F(ListFill, SelectGridRow) {
    fill(6);
    HideGridRows(&grid, 0, 1);
    struct Case {
        int16_t in, out;
    } cases[] = {{3, 3}, {-1, 2}, {0, 2}, {6, 2} /* END is hidden */, {5, 5}};
    for (const auto& c : cases) {
        int16_t row = c.in;
        SelectGridRow(&grid, row);
        EXPECT_EQ(row, c.out) << c.in;
        EXPECT_EQ(grid.row(), c.out) << c.in;
    }
    EXPECT_TRUE(ui.boxes.empty());

    // Row 7 lies beyond END: a box reports it, and both the argument and the current row stay as
    // they were.
    int16_t outside = 7;
    SelectGridRow(&grid, outside);
    EXPECT_EQ(outside, 7);
    EXPECT_EQ(grid.row(), 5);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text.substr(0, 25), "Error setting list index.");

    HideGridRows(&grid, 0, 6);
    int16_t hidden = 3;
    SelectGridRow(&grid, hidden);  // every row hidden: the row asked for
    EXPECT_EQ(hidden, 3);
}

TEST_F(ListFill, FirstDigitPosAndTimeBaseName) {
    std::pair<const char*, int> digits[] = {{"a5b0", 4}, {"abc", 0}, {"", 0}, {"9", 1}, {"x12", 2}, {"77x7", 1}};
    for (const auto& [text, pos] : digits) EXPECT_EQ(FirstDigitPos(text), pos) << text;

    FillUnitLists();
    const char* names[] = {"/sec", "/min", "/hr", "/day", ""};
    // FillUnitLists sets up the five time-base names. Index 4 gives an empty name, and any index
    // outside 0..4 does too.
    for (int16_t i = 0; i < 5; ++i) {
        gTimeBaseSel = i;
        EXPECT_EQ(GetTimeBaseName(), names[i]);
    }
    for (int16_t bad : {int16_t(-1), int16_t(5), int16_t(300)}) {
        gTimeBaseSel = bad;
        EXPECT_EQ(GetTimeBaseName(), "");
    }
}

// The same fill, step and select calls work on a list widget and on a combo box. NextListIndex
// gives -1 past the widget's count, and PrevListIndex needs no widget, giving -1 below 0.
TEST_F(ListFill, ListsFillStepAndSelect) {
    std::array<std::string, 3> t{"a", "b", "c"};
    QListWidget list;
    QComboBox combo;
    FillListFromArray(&list, "Letters", t, 3);
    FillListFromArray(&combo, "Letters", t, 2);
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(combo.count(), 2);
    EXPECT_EQ(NextListIndex(&list, 1), 2);
    EXPECT_EQ(NextListIndex(&list, 2), -1);
    EXPECT_EQ(NextListIndex(&combo, 1), -1);
    EXPECT_EQ(PrevListIndex(1), 0);
    EXPECT_EQ(PrevListIndex(0), -1);
    SetListIndex(&list, 2);
    SetListIndex(&combo, 1);
    EXPECT_EQ(list.currentRow(), 2);
    EXPECT_EQ(combo.currentIndex(), 1);
    EXPECT_TRUE(ui.boxes.empty());

    // An index past the end raises a box and keeps the current row. Filling 5 entries from a
    // 3-entry table stops at 3 and names position #3.
    SetListIndex(&list, 3);
    EXPECT_EQ(list.currentRow(), 2);
    FillListFromArray(&list, "Letters", t, 5);
    EXPECT_EQ(list.count(), 3);
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[0].text.substr(0, 25), "Error setting list index.");
    EXPECT_EQ(ui.boxes[1].text.substr(0, 42), "Error filling list for Letters position #3");
}

TEST(StoredForms, NumbersCodesAndTicks) {
    std::pair<const char*, const char*> numbers[] = {
        {"250", "250"},       {"25.50", "25.5"}, {".5", "0.5"},         {"1E-6", "0.000001"},
        {"0.000001", "0.000001"}, {"", "0"},     {"abc", "0"},          {"-3.25", "-3.25"},
        {" 12", "12"},        {"-0", "0"},       {"1e20", "100000000000000000000"}, {"0.1", "0.1"},
    };
    // Numbers come back in their shortest plain form: trailing zeros dropped, a leading zero
    // added, exponents written out. Empty, unreadable and "-0" all give "0".
    for (const auto& [stored, shown] : numbers) EXPECT_EQ(fieldNumberText(stored), shown) << stored;

    // A non-negative number gets a leading space where a minus sign would stand.
    EXPECT_EQ(blankNumberText(3), " 3");
    EXPECT_EQ(blankNumberText(0), " 0");
    EXPECT_EQ(blankNumberText(-1), "-1");

    struct Case {
        const char* stored;
        int count, fallback, index;
    } codes[] = {{"2", 4, 0, 2}, {" 3", 4, 0, 3}, {"4", 4, 1, 1}, {"-1", 4, 2, 2}, {"x", 4, 3, 0},
                 {"2.5", 4, 0, 2}, {"99999", 4, 1, 1}};
    // The stored text is read as a whole number, so "2.5" gives 2. A result outside 0..count-1
    // gives the fallback ("4" with count 4 gives 1). "x" reads as 0, which is in range, so it
    // gives 0 rather than its fallback of 3.
    for (const auto& c : codes) EXPECT_EQ(storedIndex(c.stored, c.count, c.fallback), c.index) << c.stored;

    // Any nonzero number is ticked, including negatives and fractions; zero, empty and unreadable
    // text are not.
    for (const char* t : {"1", "-1", "5", "0.5"}) EXPECT_TRUE(storedTicked(t)) << t;
    for (const char* t : {"0", "", "x"}) EXPECT_FALSE(storedTicked(t)) << t;
}

// A shown grid of twelve rows with rows 4..8 hidden and the picks recorded.
class GridKeys : public ListFill {
protected:
    // The grid is shown and made the active window so that simulated keys and clicks reach it.
    // Every pick is recorded with its row and its source.
    void SetUp() override {
        ListFill::SetUp();
        grid.resize(160, 260);
        fill(12);
        HideGridRows(&grid, 4, 8);
        // The grid keeps a pointer to this flag, so the tests can switch loading on and off by
        // assigning to it.
        grid.setLoadingFlag(&loading);
        QObject::connect(&grid, &GridList::picked, [this](int row, PickSource s) { picks.push_back({row, s}); });
        grid.show();
        QApplication::setActiveWindow(&grid);
        QApplication::processEvents();
    }
    void key(Qt::Key k) { QTest::keyClick(&grid, k); }
    void clickRow(int row) {
        const QRect r = grid.visualRect(grid.model()->index(row, 0));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, r.center());
    }
    QColor background(int row) const { return grid.item(row, 0)->background().color(); }

    bool loading = false;
    std::vector<std::pair<int, PickSource>> picks;
};

// loadPick under loading makes one Load pick. Arrow, Home, End and page keys then skip hidden rows
// 4..8 and END (row 12). A key at either edge neither moves the row nor picks.
TEST_F(GridKeys, KeysSkipHiddenRowsAndNeverReachEnd) {
    int16_t row = 3;
    loading = true;
    grid.loadPick(row);
    loading = false;
    struct Step {
        Qt::Key key;
        int row;  // the current row afterwards
        bool picked;
    } steps[] = {
        {Qt::Key_Down, 9, true}, {Qt::Key_Up, 3, true},    {Qt::Key_End, 11, true}, {Qt::Key_Down, 11, false},
        {Qt::Key_Home, 0, true}, {Qt::Key_Up, 0, false},   {Qt::Key_PageDown, 11, true}, {Qt::Key_PageUp, 0, true},
    };
    ASSERT_EQ(picks.size(), 1u);
    EXPECT_EQ(picks[0], std::make_pair(3, PickSource::Load));
    for (const auto& s : steps) {
        const std::size_t before = picks.size();
        key(s.key);
        EXPECT_EQ(grid.row(), s.row) << s.key;
        EXPECT_EQ(picks.size(), before + (s.picked ? 1 : 0)) << s.key;
        if (s.picked) { EXPECT_EQ(picks.back(), std::make_pair(s.row, PickSource::Keys)) << s.key; }
    }
    // The highlight follows the current row.
    EXPECT_EQ(background(0), QColor(0, 0xFF, 0xFF));
    EXPECT_NE(background(11), QColor(0, 0xFF, 0xFF));

    // With page keys discarded, PageDown neither moves the row nor picks.
    grid.setPageKeysDiscarded(true);
    const std::size_t before = picks.size();
    key(Qt::Key_PageDown);
    EXPECT_EQ(grid.row(), 0);
    EXPECT_EQ(picks.size(), before);
}

// A click on a visible row picks it with the Mouse source, while a click below the last row picks
// nothing. Type-ahead does not stop on a hidden row.
TEST_F(GridKeys, MouseTypeAheadAndStrayMovesNeverMakeHiddenRowsCurrent) {
    clickRow(2);
    EXPECT_EQ(grid.row(), 2);
    ASSERT_EQ(picks.size(), 1u);
    EXPECT_EQ(picks[0], std::make_pair(2, PickSource::Mouse));

    // Below the last row: nothing picked.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(5, grid.viewport()->height() - 2));
    EXPECT_EQ(picks.size(), 1u);

    QTest::keyClicks(&grid, "e5");  // type-ahead would find the hidden row 5
    EXPECT_EQ(grid.row(), 2);

    // A move the grid itself did not ask for (as the view makes on its own)
    // onto END or a hidden row is undone.
    for (int target : {12, 6}) {
        // A current-index change the grid did not make itself, onto END (12) or a hidden row (6),
        // is undone at once and picks nothing.
        grid.selectionModel()->setCurrentIndex(grid.model()->index(target, 0), QItemSelectionModel::ClearAndSelect);
        EXPECT_EQ(grid.row(), 2) << target;
    }
    EXPECT_EQ(picks.size(), 1u);
}

// Selecting while loading changes the row but not the highlight. The next key move after loading
// highlights the new row (Up from 9 lands on 3), and row 9 is left unhighlighted.
TEST_F(GridKeys, HighlightStaysStillWhileLoading) {
    loading = true;
    int16_t row = 9;
    SelectGridRow(&grid, row);
    EXPECT_NE(background(9), QColor(0, 0xFF, 0xFF));
    loading = false;
    key(Qt::Key_Up);
    EXPECT_EQ(background(3), QColor(0, 0xFF, 0xFF));
    EXPECT_NE(background(9), QColor(0, 0xFF, 0xFF));
}

} // namespace

namespace {
// With room for two rows and rows 0, 1 and 4..8 hidden, SetGridListWindow puts the first visible
// row, 2, at the top in place of row 11. The current row stays 9.
TEST_F(GridKeys, ListWindowStartsAtTheFirstVisibleRow) {
    grid.resize(160, 40);  // two rows at a time
    HideGridRows(&grid, 0, 1);
    QApplication::processEvents();
    grid.setTopRow(11);
    grid.setRow(9);
    SetGridListWindow(&grid);
    QApplication::processEvents();
    EXPECT_EQ(grid.rowAt(1), 2);
    EXPECT_EQ(grid.row(), 9);
}
} // namespace
