/*
 * Holds the linearization editor's points and grid texts and moves values between them. loadValue
 * reads stored texts into X and Y, and fillGridFromPoints shows them. validateLeftRow checks an
 * edited row and stores it back into the points, checkForOk sorts and repairs the points, and
 * store writes them as texts into a setup table. Cell and point access checks bounds, and messages
 * and questions go through MsgBox, so every check runs the same with or without a window.
 */
#include "editors/inputs/linear_table.h"

#include <algorithm>
#include <charconv>

#include "platform/text.h"
#include "platform/uiport.h"
#include "setup/state.h"

namespace {
// Returned for any cell or point outside the table, so callers get an empty text instead of
// reading past the arrays.
const std::string kNone;
constexpr const char* kHeadingForm = "!@@@@@@@@@@@@@@@@@@@@";
// Capacity of quickSortPoints' explicit range stack; a push is skipped once it is full.
constexpr int kStackSize = 11;

std::string rangeMessage(const std::string& heading, const char* lowerBound) {
    return "Value of " + fnTrim(heading) + " must lie within range " + lowerBound + " to 99,999,990.0";
}
} // namespace

// Four decimals, the form both the grid and the setup table hold.
std::string linearValueText(float value) { return fnFormat(static_cast<double>(value), "0.0000"); }

// std::to_chars without a precision gives the shortest text that reads back to the same float,
// e.g. 2.5f gives "2.5".
std::string linearPlainText(float value) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

float linearVal(const std::string& text) { return static_cast<float>(fnVal(text)); }

// n outside 1..41 is clamped, e.g. 0 gives one point and 50 gives 41; the labels are set at once
// so an empty table already shows them.
LinearTable::LinearTable(int n) : n_(std::clamp(n, 1, kMaxPoints)) {
    cells_[0][0] = "Pt #";
    for (int i = 0; i < n_; ++i) cells_[i + 1][0] = "Pt # " + std::to_string(i + 1);
}

const std::string& LinearTable::cell(int row, int col) const {
    if (row < 0 || row > n_ || col < 0 || col > 2) return kNone;
    return cells_[row][col];
}

void LinearTable::setCell(int row, int col, const std::string& text) {
    if (row < 0 || row > n_ || col < 0 || col > 2) return;
    cells_[row][col] = text;
}

void LinearTable::initGridHeadings(const std::array<std::string, 3>& upper, const std::array<std::string, 3>& lower) {
    cells_[0][0] = "Pt #";
    cells_[0][1] = fnFormatText(upper[0] + lower[0], kHeadingForm);
    cells_[0][2] = fnFormatText(upper[1] + lower[1], kHeadingForm);
}

void LinearTable::loadValue(int point, int axis, const std::string& stored) {
    if (point < 0 || point >= n_) return;
    (axis == 0 ? X : Y)[point] = linearVal(stored);
}

std::string LinearTable::storedValue(int point, int axis) const {
    if (point < 0 || point >= n_) return kNone;
    return linearValueText((axis == 0 ? X : Y)[point]);
}

// Every text is written even when unchanged; once one differs, short-circuiting skips the
// remaining comparisons but not the writes.
bool LinearTable::store(PointTable& table) const {
    bool changed = false;
    for (int i = 0; i < n_; ++i) {
        for (int axis : {0, 1}) {
            const std::string text = storedValue(i, axis);
            changed = changed || table[i][axis] != text;
            table[i][axis] = text;
        }
    }
    return changed;
}

void LinearTable::fillGridFromPoints() {
    for (int i = 0; i < n_; ++i) {
        cells_[i + 1][0] = "Pt # " + std::to_string(i + 1);
        cells_[i + 1][1] = linearValueText(X[i]);
        cells_[i + 1][2] = linearValueText(Y[i]);
    }
}

// Example: X 120000000 exceeds kMaxValue and fails column 1 with lower bound 0.0000; X 5 with Y 0
// fails column 2 with 0.0001; X 0 with Y 0 passes.
bool LinearTable::validateLeftRow(int row) {
    if (row < 1 || row > n_) return false;
    const float x = linearVal(cell(row, 1));
    int badCol = 0;
    const char* lower = "";
    if (x < 0 || x > kMaxValue) {
        badCol = 1;
        lower = "0.0000";
    } else {
        const float y = linearVal(cell(row, 2));
        // A point without X is unused and may hold any Y.
        if (x != 0 && (y < kMinY || y > kMaxValue)) {
            badCol = 2;
            lower = "0.0001";
        }
    }
    if (badCol == 0) {
        storeRow(row);
        return true;
    }
    MsgBox(rangeMessage(heading(badCol), lower), vbExclamation);
    // The refused row shows the point's last stored values again, in their shortest text rather
    // than four decimals.
    cells_[row][1] = linearPlainText(X[row - 1]);
    cells_[row][2] = linearPlainText(Y[row - 1]);
    return false;
}

void LinearTable::storeRow(int row) {
    if (row < 1 || row > n_) return;
    // A leading "0" makes an empty cell read 0 and a leading sign no number.
    X[row - 1] = linearVal("0" + fnTrim(cells_[row][1]));
    Y[row - 1] = linearVal("0" + fnTrim(cells_[row][2]));
    cells_[row][1] = linearValueText(X[row - 1]);
    cells_[row][2] = linearValueText(Y[row - 1]);
}

int LinearTable::comparePoints(int i, int j) const {
    // Out-of-range indexes compare equal; quickSortPoints' scan calls this with i up to hi + 1
    // before its own bound test, and this guard keeps that call off the arrays.
    if (i < 0 || j < 0 || i >= n_ || j >= n_) return 0;
    if (X[i] == X[j] && Y[i] == Y[j]) return 0;
    if (X[i] < X[j] || (X[i] == X[j] && Y[i] < Y[j])) return -1;
    return 1;
}

void LinearTable::swapPoints(int i, int j) {
    std::swap(X[i], X[j]);
    std::swap(Y[i], Y[j]);
}

void LinearTable::quickSortPoints() {
    std::array<int, kStackSize> loStack{}, hiStack{};
    int depth = 0;
    maxDepth_ = 0;
    int lo = 0, hi = n_ - 1;
    if (hi <= lo) return;
    for (;;) {
        // The middle element becomes the pivot at lo; e.g. lo 0, hi 39 gives mid 20.
        const int mid = lo + ((hi - lo) + 1) / 2;
        swapPoints(lo, mid);
        int i = lo, j = hi + 1;
        for (;;) {
            do ++i;
            while (comparePoints(i, lo) <= 0 && i <= hi);
            do --j;
            while (comparePoints(j, lo) >= 0 && j > lo);
            // Elements equal to the pivot that both scans passed lie between j and i and join
            // neither part, e.g. three equal points end with j 0 and i 3.
            if (j < i) break;
            swapPoints(i, j);
        }
        swapPoints(lo, j);

        // The larger part waits on the stack, the smaller is sorted next, so
        // the stack never holds more than log2(41) ranges.
        bool next = false;
        if ((j - 1 - lo) >= (hi - i)) {
            if (lo < j - 1 && depth < kStackSize) {
                loStack[depth] = lo;
                hiStack[depth] = j - 1;
                maxDepth_ = std::max(maxDepth_, ++depth);
            }
            if (i < hi) {
                lo = i;
                next = true;
            }
        } else {
            if (i < hi && depth < kStackSize) {
                loStack[depth] = i;
                hiStack[depth] = hi;
                maxDepth_ = std::max(maxDepth_, ++depth);
            }
            if (lo < j - 1) {
                hi = j - 1;
                next = true;
            }
        }
        if (next) continue;
        // With no part left to continue, the next stacked range is popped; an empty stack ends the
        // sort.
        if (--depth < 0) return;
        lo = loStack[depth];
        hi = hiStack[depth];
    }
}

void LinearTable::sortAndCompactPoints() {
    quickSortPoints();
    int k = 0;
    while (k < n_ && X[k] == 0 && Y[k] == 0) ++k;
    // No leading zero point, or every point zero: nothing to move.
    if (k == 0 || k == n_) return;
    for (int i = k; i < n_; ++i) {
        X[i - k] = X[i];
        Y[i - k] = Y[i];
    }
    for (int i = n_ - k; i < n_; ++i) X[i] = Y[i] = 0;
}

void LinearTable::clearAll() {
    for (int i = 0; i < n_; ++i) X[i] = Y[i] = 0;
    fillGridFromPoints();
}

int LinearTable::checkForOk() {
    sortAndCompactPoints();
    fillGridFromPoints();
    const std::string& yHeading = heading(2);
    for (int i = 0; i < n_; ++i) {
        // Only points with X set and Y zero are questioned; Yes returns at once with that point's
        // grid row.
        if (X[i] == 0 || Y[i] != 0) continue;
        const std::string entry = "Entry # " + std::to_string(i + 1);
        if (MsgBox(entry + " for  " + yHeading + "  is invalid." + gCrLf + gCrLf + "Do you wish to modify this entry ?",
                   vbYesNo | vbQuestion) == vbYes)
            return i + 1;
        Y[i] = 1.0f;
        MsgBox(entry + " for " + yHeading + " has been forced to 1.0");
    }
    {
        BusyCursor busy;
        // Forced Ys can reorder points that share an X, so the table is sorted again.
        sortAndCompactPoints();
        fillGridFromPoints();
    }
    // After compaction a zero first Y remains only when every point is (0,0), since a first point
    // with X set had its Y forced in the loop.
    if (Y[0] == 0) {
        Y[0] = 1.0f;
        fillGridFromPoints();
        MsgBox("Entry # 1 for " + yHeading + " can not be zero, it has been forced to 1.0");
    }
    return 0;
}
