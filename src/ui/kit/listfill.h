#pragma once
// Lists and pick-list grids of the setup dialogs.
//
// A pick-list grid (GridList) is a one-column list whose row number is the
// code the setup stores: row i shows entry i of a choice table, the last row
// reads "END" and is never shown, and rows that do not apply are hidden by a
// zero height so that no choice ever moves to another row. Heights are kept
// in twips as the old grid kept them (15 twips a pixel): a row counts as
// visible above 120 twips; the fill gives 240, the show routines 255.
//
// The grid reacts to the user by itself and reports every pick through one
// signal, `picked(row, source)`, which the dialog connects to its apply
// routine:
//   - a click on a row (a click that leaves END current snaps back, no pick);
//   - Home, End, Up, Down: the first, last, previous or next visible row;
//     Page Up / Page Down move a page of visible rows, or do nothing after
//     setPageKeysDiscarded(true);
//   - loadPick() during the dialog's Load (source PickSource::Load, which the
//     dialog must not count as an edit).
// Qt's own keys, clicks, type-ahead and scrolling never make a hidden row or
// END current. The current row carries the cyan highlight; while the grid's
// loading flag is set (setLoadingFlag, normally the dialog's LoadingForm)
// moving the current row leaves the highlight alone.
//
// The routines below keep the old names and arguments. Failures they used to
// catch are reported through ShowErrorMessage with the old texts.
#include <QTableWidget>
#include <cstdint>
#include <functional>
#include <string>

#include "setup/choice_lists.h"

class QComboBox;
class QListWidget;

// Where a pick came from.
enum class PickSource { Mouse, Keys, Load };

class GridList : public QTableWidget {
    Q_OBJECT
public:
    explicit GridList(QWidget* parent = nullptr);

    // The row count (the old Rows), END included.
    int rows() const { return rowCount(); }
    // Height of a row in twips; 0 for a row outside the grid.
    int rowHeightTwips(int row) const;
    // Sets a row's height in twips (false for a row outside the grid).
    bool setRowHeightTwips(int row, int twips);
    // Visible: a row inside the grid higher than 120 twips.
    bool isRowVisible(int row) const { return rowHeightTwips(row) > 120; }
    // The text of a row ("" outside the grid).
    QString rowText(int row) const;

    // The current row (the old Row), -1 when none. setRow is the code's own
    // move: it may select any row inside the grid (false outside it) and
    // fires no pick.
    int row() const { return currentRow(); }
    bool setRow(int row);

    // The fill marker (the old Tag): 1 while FillGridFromArray runs, else 0.
    int fillMarker() const { return fillMarker_; }
    void setFillMarker(int marker) { fillMarker_ = marker; }

    // The dialog's loading flag: while it is true the highlight does not follow
    // the current row.
    void setLoadingFlag(const bool* loading) { loading_ = loading; }
    // Page Up and Page Down do nothing (the flowmeter-type list).
    void setPageKeysDiscarded(bool discard) { pageKeysDiscarded_ = discard; }

    // Load's pick: SelectGridRow on the row (written back), highlight on, and
    // picked(row, PickSource::Load).
    void loadPick(int16_t& row);

    // Scrolls so that the first visible row is the top row; the current row
    // stays (SetGridListWindow).
    void showFromFirstVisibleRow();
    // Scrolls so that the row is the top row.
    void setTopRow(int row);

signals:
    // A choice was made. The dialog stores the row and runs its apply routine;
    // for Mouse and Keys it also marks the dialog changed.
    void picked(int row, PickSource source);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyboardSearch(const QString& search) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void onClicked();
    void pickByKeys(int row);
    bool userMayMakeCurrent(int row) const;
    int pageRows() const;

    int fillMarker_ = 0;
    const bool* loading_ = nullptr;
    bool pageKeysDiscarded_ = false;
    int codeMove_ = 0;  // >0 while the code itself moves the current row
    bool pressedOnRow_ = false;
};

// Old colour value of the highlight (blue-green-red: cyan).
constexpr uint32_t kHighlightColor = 0xFFFF00;

// --- lists (list boxes and combo boxes) --------------------------------------
void FillListFromArray(QListWidget* list, const std::string& listName, ChoiceList table, int count);
void FillListFromArray(QComboBox* list, const std::string& listName, ChoiceList table, int count);
// Hides the entries a person must not choose: those `offered` refuses (by
// row) and those without a text. Rows keep their numbers, so a row is still
// the code it stands for.
void HideListRows(QListWidget* list, const std::function<bool(int)>& offered);
// Makes the entries without a text, and a separator ("---"), unselectable.
void DisableBlankComboRows(QComboBox* list);
int NextListIndex(const QListWidget* list, int index);
int NextListIndex(const QComboBox* list, int index);
int PrevListIndex(int index);
// Index -1 clears the selection; an index outside the list is refused with a message.
void SetListIndex(QListWidget* list, int index);
void SetListIndex(QComboBox* list, int index);

// Entry gTimeBaseSel of gTimeBaseUnits; "" when gTimeBaseSel lies outside 0..4.
std::string GetTimeBaseName();

// --- pick-list grids -----------------------------------------------------------
// Fills the grid: entry i on row i at 240 twips (an empty entry reads "x" & i,
// otherwise the suffix is appended), then END at height 0. The first visible
// row is current afterwards; nothing is picked. A table shorter than count is
// reported ("Error filling list for " & name & " position #" & i) and the rows
// it could not fill stay hidden.
void FillGridFromArray(GridList* grid, const std::string& listName, ChoiceList table, int count,
                       const std::string& suffix);
// Row shown at 255 twips (a row outside the grid is refused with a message).
void SetIndent(GridList* grid, int row);
void ShowGridRow(GridList* grid, int row);
void HideGridRow(GridList* grid, int row);
// From first to last inclusive. HideGridRows passes over rows the grid does
// not have; ShowGridRows stops with a message at the first one.
void HideGridRows(GridList* grid, int firstRow, int lastRow);
void ShowGridRows(GridList* grid, int firstRow, int lastRow);
// The nearest visible row after / before `row`; -1 when there is none. A row
// outside the grid counts as hidden, so NextVisibleGridRow(grid, -1) is the
// first visible row and PrevVisibleGridRow(grid, rows) the last one.
int NextVisibleGridRow(const GridList* grid, int row);
int PrevVisibleGridRow(const GridList* grid, int row);
// Makes `row` current: -1 counts as 0; a hidden row is replaced by the first
// row whose height is not 0 (the row is kept when all are hidden); a row
// outside the grid is refused with "Error setting list index.". The row made
// current is written back. No pick is fired.
void SelectGridRow(GridList* grid, int16_t& row);
// Scrolls the grid so that its first visible row is the top row; the current
// row stays.
void SetGridListWindow(GridList* grid);
// Cyan (on) or the default colour for the current cell.
void SetCellHighlight(GridList* grid, bool on);
// 1-based position of the smallest digit present in the text; 0 without digits.
int FirstDigitPos(const std::string& text);

// --- working selections the dialogs keep between their openings ----------------
extern int16_t& gUnitRowSel;   // the units dialog's quantity row shown
extern int16_t& gLanguageSel;  // the display dialog's language choice 0..2
extern int16_t& gParamListSel; // the system dialog's parameter entry 0..3
