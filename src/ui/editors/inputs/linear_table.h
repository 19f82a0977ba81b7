#pragma once
// The linearization editor's working table, apart from its window: the points
// as single-precision numbers, the grid's cell texts (row 0 the headings,
// column 0 the point labels, point i in row i + 1), the row check, the sort
// and the OK sequence. Questions and messages go through the UI port, so the
// whole editor logic runs without a screen.
#include <array>
#include <string>

#include "setup/setup_record.h"

class LinearTable {
public:
    static constexpr int kMaxPoints = 41;
    // Values a cell may hold; the bounds are compared in single precision so
    // the largest value still passes after it went through the table.
    static constexpr float kMaxValue = 99999990.0f;
    static constexpr float kMinY = 0.0001f;

    // n points (1..41) are edited; the rest of the arrays is never touched.
    explicit LinearTable(int n = 40);

    int count() const { return n_; }
    int rows() const { return n_ + 1; }

    std::array<float, kMaxPoints> X{};
    std::array<float, kMaxPoints> Y{};

    // Grid cell texts (row 0..N, column 0..2); "" outside the grid.
    const std::string& cell(int row, int col) const;
    void setCell(int row, int col, const std::string& text);

    // The headings of the X and Y columns from the two halves each, padded to
    // 20 places; cell (0, 0) reads "Pt #".
    void initGridHeadings(const std::array<std::string, 3>& upper, const std::array<std::string, 3>& lower);
    const std::string& heading(int col) const { return cell(0, col); }

    // One value of point i (axis 0: X, 1: Y) from / as its stored text: read
    // with Val, written as "0.0000".
    void loadValue(int point, int axis, const std::string& stored);
    std::string storedValue(int point, int axis) const;
    // The N points into a setup table (X text, Y text per point); returns
    // whether a text changed.
    bool store(PointTable& table) const;

    // Rows 1..N from the points.
    void fillGridFromPoints();
    // Checks the row (1..N): a value out of its range is reported, the row's
    // cells go back to the points and false is returned; else StoreRow.
    bool validateLeftRow(int row);
    void storeRow(int row);

    int comparePoints(int i, int j) const;
    void swapPoints(int i, int j);
    // Ascending by X then Y, without recursion: the larger part is stacked.
    void quickSortPoints();
    // Sort, then the all-zero points that sorted first go to the end.
    void sortAndCompactPoints();
    // All points 0 and the grid refilled (the question is the window's).
    void clearAll();

    // The OK checks after the current rows were stored: sort, ask about each
    // point with X but no Y, sort again, force an all-zero first Y to 1.
    // Returns 0 when the table may be stored, else the grid row of the entry
    // the user chose to modify (nothing changed is stored then).
    int checkForOk();

    // The deepest stack the last quickSortPoints used (for tests).
    int maxStackDepth() const { return maxDepth_; }

private:
    int n_;
    std::array<std::array<std::string, 3>, kMaxPoints + 1> cells_{};
    int maxDepth_ = 0;
};

// "0.0000" text of a point value.
std::string linearValueText(float value);
// The shortest text of a single-precision value (what a refused row shows).
std::string linearPlainText(float value);
// The leading number of a text as a single-precision value (0 without one).
float linearVal(const std::string& text);
