// The linearization editor's table without a window: the row check, the sort,
// the compaction of unused points and the OK sequence with its questions.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "editors/inputs/linear_table.h"
#include "platform/reset.h"
#include "setup/state.h"
#include "support/fake_ui.h"

namespace {

// Both expected headings are 20 characters wide: the first and second heading parts joined ("Freq.
// " + "(hz)"), then padded with spaces, as GridTextsAndPaddedHeadings requires of the header
// cells.
const std::string kXHead = "Freq. (hz)          ";
const std::string kYHead = "K (pulses/gal)      ";

class LinearTableTest : public ::testing::Test {
protected:
    // Resets shared platform state after each test, so that recorded boxes and other global
    // settings do not carry into the next test.
    void TearDown() override { plat::resetAllState(); }

    // Builds an n-point table whose first slots hold the given points, then copies the arrays into
    // the grid texts so the cells match X and Y. pts must not be longer than n. Slots that are not
    // given keep what the constructor gave them, which the tests expect to be (0, 0).
    LinearTable table(int n, std::vector<std::pair<float, float>> pts) {
        LinearTable t(n);
        t.initGridHeadings({"Freq. ", "K ", ""}, {"(hz)", "(pulses/gal)", ""});
        for (size_t i = 0; i < pts.size(); ++i) {
            t.X[i] = pts[i].first;
            t.Y[i] = pts[i].second;
        }
        t.fillGridFromPoints();
        return t;
    }
    // Collects the first count() points as pairs, so a whole table can be compared with one
    // operator== (X first, then Y).
    static std::vector<std::pair<float, float>> points(const LinearTable& t) {
        std::vector<std::pair<float, float>> v;
        for (int i = 0; i < t.count(); ++i) v.emplace_back(t.X[i], t.Y[i]);
        return v;
    }

    // Records each message box the table raises and hands out queued answers; the tests read
    // ui.boxes and ui.texts() and set ui.answers.
    FakeUi ui;
};

TEST_F(LinearTableTest, GridTextsAndPaddedHeadings) {
    auto t = table(3, {{1.5f, 2}});
    // One header row plus one row per point: n = 3 gives 4 rows, numbered "Pt # 1" to "Pt # 3".
    EXPECT_EQ(t.rows(), 4);
    EXPECT_EQ(t.cell(0, 0), "Pt #");
    EXPECT_EQ(t.cell(0, 1), kXHead);
    EXPECT_EQ(t.cell(0, 2), kYHead);
    EXPECT_EQ(t.cell(1, 0), "Pt # 1");
    EXPECT_EQ(t.cell(3, 0), "Pt # 3");
    EXPECT_EQ(t.cell(1, 1), "1.5000");
    EXPECT_EQ(t.cell(1, 2), "2.0000");
    EXPECT_EQ(t.cell(2, 1), "0.0000");
    EXPECT_EQ(t.cell(4, 1), "");  // outside the grid
}

// X must lie in 0 to 99,999,990 and Y in 0.0001 to 99,999,990, but Y is only checked when X is
// nonzero, so "0" / "100000000" passes. Each case edits grid row 2, which holds point index 1 (7,
// 3.25).
TEST_F(LinearTableTest, RowCheckBounds) {
    struct Case {
        std::string x, y;
        bool ok;
        std::string message;
    };
    const std::string xMsg = "Value of Freq. (hz) must lie within range 0.0000 to 99,999,990.0";
    const std::string yMsg = "Value of K (pulses/gal) must lie within range 0.0001 to 99,999,990.0";
    const Case cases[] = {
        {"99999990", "1", true, ""},
        {"99999990.0000", "1", true, ""},
        {"100000000", "1", false, xMsg},
        {"-1", "1", false, xMsg},
        {"5", "0.0001", true, ""},
        {"5", "0.00009", false, yMsg},
        {"5", "0", false, yMsg},
        {"5", "99999990", true, ""},
        {"5", "100000000", false, yMsg},
        {"0", "0", true, ""},
        {"0", "100000000", true, ""},  // a point without X takes any Y
        {"", "", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x + " / " + c.y);
        ui.boxes.clear();
        auto t = table(4, {{0, 0}, {7, 3.25f}});
        t.setCell(2, 1, c.x);
        t.setCell(2, 2, c.y);
        // A passing row is rewritten in four-decimal text and stored. A failing row raises exactly
        // one exclamation box and leaves the earlier point in place.
        EXPECT_EQ(t.validateLeftRow(2), c.ok);
        if (c.ok) {
            EXPECT_TRUE(ui.boxes.empty());
            EXPECT_EQ(t.cell(2, 1), linearValueText(linearVal(c.x)));
            EXPECT_EQ(t.X[1], linearVal(c.x));
        } else {
            ASSERT_EQ(ui.boxes.size(), 1u);
            EXPECT_EQ(ui.boxes[0].text, c.message);
            EXPECT_EQ(ui.boxes[0].style, vbExclamation);
            // The refused row shows the stored point again, in its plain text.
            EXPECT_EQ(t.cell(2, 1), "7");
            EXPECT_EQ(t.cell(2, 2), "3.25");
            EXPECT_EQ(t.X[1], 7.0f);
            EXPECT_EQ(t.Y[1], 3.25f);
        }
    }
}

// 99999990 has no exact float; the nearest single is 99999992, so the cell comes back as
// 99999992.0000. That text reads above the stated limit, yet it passes the row check a second
// time.
TEST_F(LinearTableTest, LargestXComesBackAsNearestSingleAndStillPasses) {
    auto t = table(2, {});
    t.setCell(1, 1, "99999990");
    t.setCell(1, 2, "2");
    ASSERT_TRUE(t.validateLeftRow(1));
    EXPECT_EQ(t.X[0], 99999992.0f);
    EXPECT_EQ(t.cell(1, 1), "99999992.0000");
    EXPECT_TRUE(t.validateLeftRow(1));  // the stored text passes again
    EXPECT_TRUE(ui.boxes.empty());
}

// storeRow does no range check: blank text and a negative value are both stored as 0 and shown
// again as 0.0000.
TEST_F(LinearTableTest, StoreRowReadsEmptyAndSignedCellsAsZero) {
    auto t = table(2, {{4, 4}});
    t.setCell(1, 1, "  ");
    t.setCell(1, 2, "-3");
    t.storeRow(1);
    EXPECT_EQ(t.X[0], 0.0f);
    EXPECT_EQ(t.Y[0], 0.0f);
    EXPECT_EQ(t.cell(1, 1), "0.0000");
    EXPECT_EQ(t.cell(1, 2), "0.0000");
}

// Only (0, 0) points count as unused and go to the end; (0, 4) has X = 0 but sorts first by X,
// then Y. Equal pairs such as the two (3, 1) stay next to each other.
TEST_F(LinearTableTest, SortMovesUnusedPointsToTheEndAndKeepsDuplicatesTogether) {
    auto t = table(8, {{5, 2}, {0, 0}, {3, 1}, {0, 4}, {5, 1}, {0, 0}, {3, 1}, {1, 9}});
    t.sortAndCompactPoints();
    const std::vector<std::pair<float, float>> want = {{0, 4}, {1, 9}, {3, 1}, {3, 1},
                                                       {5, 1}, {5, 2}, {0, 0}, {0, 0}};
    EXPECT_EQ(points(t), want);
    t.sortAndCompactPoints();
    EXPECT_EQ(points(t), want);  // sorting again changes nothing

    auto zeros = table(5, {});
    zeros.sortAndCompactPoints();
    EXPECT_EQ(points(zeros), (std::vector<std::pair<float, float>>(5, {0, 0})));
}

// comparePoints orders by X, then Y, giving -1, 0 or 1; an index below 0 or at count() or above
// compares as equal.
TEST_F(LinearTableTest, CompareOutsideTheTableIsEqual) {
    auto t = table(3, {{1, 1}, {2, 2}, {3, 3}});
    EXPECT_EQ(t.comparePoints(0, 1), -1);
    EXPECT_EQ(t.comparePoints(2, 1), 1);
    EXPECT_EQ(t.comparePoints(1, 1), 0);
    EXPECT_EQ(t.comparePoints(-1, 1), 0);
    EXPECT_EQ(t.comparePoints(0, 3), 0);
}

// Compares quickSortPoints with std::sort on 3000 random tables. Because std::sort by (X, Y) puts
// (0, 0) first, this shows that the plain quicksort does not move unused points to the end.
TEST_F(LinearTableTest, QuickSortMatchesAReferenceWithinItsStack) {
    std::mt19937 rng(25);
    for (int round = 0; round < 3000; ++round) {
        // n runs from 1 to 41 and spread from 1 to 12; Y takes quarter steps, so ties on both X
        // and Y are common.
        const int n = 1 + static_cast<int>(rng() % 41);
        // Few distinct values so that ties in X and in both are common.
        const int spread = 1 + static_cast<int>(rng() % 12);
        LinearTable t(n);
        for (int i = 0; i < n; ++i) {
            t.X[i] = static_cast<float>(rng() % spread);
            t.Y[i] = static_cast<float>(rng() % spread) / 4;
        }
        auto want = points(t);
        std::sort(want.begin(), want.end());
        t.quickSortPoints();
        ASSERT_EQ(points(t), want) << "round " << round << " n " << n;
        // However the values fall, a table of up to 41 points never needs more than 6 stack
        // levels.
        EXPECT_LE(t.maxStackDepth(), 6);
    }
    // Orders that are hard on a quicksort: sorted, reversed, all equal.
    for (int kind = 0; kind < 3; ++kind) {
        LinearTable t(41);
        for (int i = 0; i < 41; ++i) {
            // kind 0 gives X ascending 0..40, kind 1 gives X descending 41..1, and kind 2 gives
            // every X equal to 7.
            t.X[i] = kind == 0 ? i : kind == 1 ? 41 - i : 7;
            t.Y[i] = 1;
        }
        auto want = points(t);
        std::sort(want.begin(), want.end());
        t.quickSortPoints();
        EXPECT_EQ(points(t), want);
        EXPECT_LE(t.maxStackDepth(), 6);
    }
}

// checkForOk returns 0 when there is no row to go back to. With every point at zero, it forces the
// first Y to 1.0 and only tells the user, with an OK-only box.
TEST_F(LinearTableTest, OkForcesAnAllZeroTableToOneFirstY) {
    auto t = table(4, {});
    EXPECT_EQ(t.checkForOk(), 0);
    ASSERT_EQ(ui.texts(), std::vector<std::string>{"Entry # 1 for " + kYHead + " can not be zero, it has been forced to 1.0"});
    EXPECT_EQ(ui.boxes[0].style, vbOKOnly);
    // Entry 5 is filled beforehand to show that store writes only the first N = 4 entries.
    PointTable stored{};
    stored[5] = {"keep", "keep", ""};
    // store returns true when any text it writes differs from the text already there, and false on
    // a second call with the same texts.
    EXPECT_TRUE(t.store(stored));
    EXPECT_EQ(stored[0][0], "0.0000");
    EXPECT_EQ(stored[0][1], "1.0000");
    for (int i = 1; i < 4; ++i) EXPECT_EQ(stored[i][1], "0.0000");
    EXPECT_EQ(stored[5][0], "keep");  // beyond N nothing is written
    EXPECT_FALSE(t.store(stored));    // the same texts again: no change
}

// (5, 0) has a nonzero X with Y = 0, which is invalid. Answering No forces Y to 1.0, and the table
// is then sorted with (0, 0) last. The question text has two spaces on each side of the heading.
TEST_F(LinearTableTest, OkInvalidEntryAnsweredNoIsForcedAndSorted) {
    auto t = table(4, {{9, 2}, {5, 0}, {0, 0}, {1, 0.5f}});
    ui.answers = {vbNo};
    EXPECT_EQ(t.checkForOk(), 0);
    const std::vector<std::string> want = {
        "Entry # 2 for  " + kYHead + "  is invalid.\r\n\r\nDo you wish to modify this entry ?",
        "Entry # 2 for " + kYHead + " has been forced to 1.0"};
    EXPECT_EQ(ui.texts(), want);
    EXPECT_EQ(ui.boxes[0].style, vbYesNo | vbQuestion);
    EXPECT_EQ(points(t), (std::vector<std::pair<float, float>>{{1, 0.5f}, {5, 1}, {9, 2}, {0, 0}}));
}

// Answering Yes returns the grid row of the bad entry after sorting (row 2 here), raises no
// further box and leaves Y at 0 for the user to edit.
TEST_F(LinearTableTest, OkInvalidEntryAnsweredYesStopsOnThatRow) {
    auto t = table(4, {{9, 2}, {5, 0}, {1, 0.5f}});
    ui.answers = {vbYes};
    EXPECT_EQ(t.checkForOk(), 2);  // sorted: (1, .5), (5, 0), ...
    EXPECT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(t.Y[1], 0.0f);
}

} // namespace
