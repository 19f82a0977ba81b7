/*
 * Implements the pick-list grid and the routines the setup dialogs use to fill, show, hide and
 * step through list boxes, combo boxes and grids. GridList stores each row's height in twips in an
 * item data role and hides a row at 120 twips or less, so hidden rows keep their numbers. The fill
 * routines write rows and heights through GridList, and the navigation helpers read visibility
 * back. User moves arrive through the key and mouse overrides, which emit picked. Code moves go
 * through setRow, counted by CodeMove so that currentChanged lets them land on any row. The module
 * also owns three working selections, which a registered state reset puts back to zero.
 */
#include "kit/listfill.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <algorithm>
#include <vector>

#include "platform/reset.h"
#include "platform/text.h"
#include "setup/check_setup.h"
#include "setup/program_state.h"

namespace {
// The three selections live in one struct so the reset registered below can restore them all with
// a single assignment; the exported references alias its members.
struct ListFillState {  // this module's globals, at their start values
    int16_t unitRowSel = 0;
    int16_t languageSel = 0;
    int16_t paramListSel = 0;
};
ListFillState state;
} // namespace
int16_t& gUnitRowSel = state.unitRowSel;
int16_t& gLanguageSel = state.languageSel;
int16_t& gParamListSel = state.paramListSel;

namespace {

// Registers during static initialisation; the reset assigns a default ListFillState, which sets
// all three selections back to 0.
const bool registered = plat::registerStateReset([] { state = {}; });

// With integer division by 15, a filled row of 240 twips is 16 pixels and a shown row of 255 twips
// is 17 pixels.
constexpr int kTwipsPerPixel = 15;
constexpr int kFilledTwips = 240;
constexpr int kShownTwips = 255;
// The item data slot that holds a row's twips, one past Qt::UserRole.
constexpr int kTwipsRole = Qt::UserRole + 1;

// Unpacks a colour stored low byte first: bits 0-7 are red, 8-15 green and 16-23 blue. So
// kHighlightColor 0xFFFF00 gives red 0, green 255 and blue 255.
QColor oldColor(uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// For row 7 in a 5-row list this reads "Row 7 is not in the list (rows 0 to 4)."
std::string outsideWhy(int row, int rows) {
    return "Row " + fnStr(row) + " is not in the list (rows 0 to " + fnStr(rows - 1) + ").";
}

// Runs the code's own move of the current row, which no guard undoes.
class CodeMove {
public:
    // Raises the grid's codeMove_ counter for the guard's lifetime. The destructor lowers it
    // again, so the counter returns to its old value on every exit from the scope, early returns
    // included.
    explicit CodeMove(int& depth) : depth_(depth) { ++depth_; }
    ~CodeMove() { --depth_; }
    CodeMove(const CodeMove&) = delete;
    CodeMove& operator=(const CodeMove&) = delete;

private:
    int& depth_;
};

} // namespace

// ================================================================== GridList

GridList::GridList(QWidget* parent) : QTableWidget(parent) {
    // One column, no headers and no editing: the grid acts as a list whose row index is the
    // choice.
    setColumnCount(1);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    // A minimum section size of 1 lets setRowHeightTwips apply heights down to a single pixel.
    verticalHeader()->setMinimumSectionSize(1);
    setShowGrid(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The current row shows in the highlight's cyan, with or without the focus
    // (the style paints a selected row over the cell's own background).
    QPalette pal = palette();
    pal.setColor(QPalette::Highlight, oldColor(kHighlightColor));
    // HighlightedText takes the normal text colour, so a selected row keeps its usual text colour
    // on the cyan.
    pal.setColor(QPalette::HighlightedText, pal.color(QPalette::Text));
    setPalette(pal);
}

// Reads the twips from kTwipsRole. A row with no item, or an item with no stored height, counts as
// filled (240 twips) and therefore as visible.
int GridList::rowHeightTwips(int row) const {
    if (row < 0 || row >= rowCount()) return 0;
    const QTableWidgetItem* it = item(row, 0);
    if (!it) return kFilledTwips;
    const QVariant v = it->data(kTwipsRole);
    return v.isValid() ? v.toInt() : kFilledTwips;
}

// Creates an item when the row has none, so a height can be stored even for rows the fill never
// reached. Twips of 120 or less hide the row. Only positive twips change the pixel height, so a
// row set to 0 keeps its old pixel height. For example, 255 twips gives 17 pixels and a visible
// row; 90 twips gives a hidden row of 6 pixels.
bool GridList::setRowHeightTwips(int row, int twips) {
    if (row < 0 || row >= rowCount()) return false;
    QTableWidgetItem* it = item(row, 0);
    if (!it) {
        it = new QTableWidgetItem;
        setItem(row, 0, it);
    }
    it->setData(kTwipsRole, twips);
    setRowHidden(row, twips <= 120);
    if (twips > 0) setRowHeight(row, std::max(1, twips / kTwipsPerPixel));
    return true;
}

QString GridList::rowText(int row) const {
    if (row < 0 || row >= rowCount()) return {};
    const QTableWidgetItem* it = item(row, 0);
    return it ? it->text() : QString();
}

bool GridList::setRow(int r) {
    if (r < 0 || r >= rowCount()) return false;
    // Inside this guard currentChanged accepts any row, even a hidden one or END. setCurrentCell
    // itself emits no picked.
    CodeMove move(codeMove_);
    setCurrentCell(r, 0);
    return true;
}

void GridList::loadPick(int16_t& r) {
    // SelectGridRow may rewrite r (−1 becomes 0, a hidden row becomes the first row of nonzero
    // height), so the signal carries the row actually made current.
    SelectGridRow(this, r);
    SetCellHighlight(this, true);
    emit picked(r, PickSource::Load);
}

// Holds the fill marker at 1 during the scroll and restores the previous value afterwards. If no
// visible row is found before END, the grid scrolls to row 0.
void GridList::showFromFirstVisibleRow() {
    const int saved = fillMarker_;
    fillMarker_ = 1;
    int top = 0;
    for (int i = 0; i < rowCount(); ++i) {
        if (rowText(i) == QLatin1String("END")) break;
        if (isRowVisible(i)) {
            top = i;
            break;
        }
    }
    setTopRow(top);
    fillMarker_ = saved;
}

// Does nothing for a row outside the grid or a row with no item.
void GridList::setTopRow(int r) {
    if (r < 0 || r >= rowCount()) return;
    if (QTableWidgetItem* it = item(r, 0)) scrollToItem(it, QAbstractItemView::PositionAtTop);
}

// The user may only land on a visible row that is not END. The text test holds even if END's
// height were raised.
bool GridList::userMayMakeCurrent(int r) const { return isRowVisible(r) && rowText(r) != QLatin1String("END"); }

// Counts rows per page at the filled height of 16 pixels, minus one, and never less than 1. For
// example, a 200-pixel viewport gives 200/16 − 1 = 11 rows.
int GridList::pageRows() const {
    const int h = std::max(1, kFilledTwips / kTwipsPerPixel);
    return std::max(1, viewport()->height() / h - 1);
}

// Ignores −1 (no row found) and rows the user may not take. Otherwise it moves as code, scrolls
// the row into view and reports a key pick.
void GridList::pickByKeys(int r) {
    if (r < 0 || !userMayMakeCurrent(r)) return;
    setRow(r);
    scrollTo(model()->index(r, 0));
    emit picked(r, PickSource::Keys);
}

// Handles every navigation key itself, so only visible rows are reached; Home and End search from
// just outside the grid. Handled keys are accepted even when nothing moved, and all other keys go
// to the base class.
void GridList::keyPressEvent(QKeyEvent* e) {
    const int cur = currentRow();
    switch (e->key()) {
    case Qt::Key_Home: pickByKeys(NextVisibleGridRow(this, -1)); break;
    case Qt::Key_End: pickByKeys(PrevVisibleGridRow(this, rowCount())); break;
    case Qt::Key_Up: pickByKeys(PrevVisibleGridRow(this, cur)); break;
    case Qt::Key_Down: pickByKeys(NextVisibleGridRow(this, cur)); break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        if (pageKeysDiscarded_) break;
        const bool down = e->key() == Qt::Key_PageDown;
        int target = -1;
        int from = cur;
        // Steps over visible rows one at a time and stops at the edge. With pageRows 11 and only 3
        // visible rows below, Page Down lands on the last of those 3. If there is no visible row
        // ahead, target stays −1 and no pick is made.
        for (int n = pageRows(); n > 0; --n) {
            const int next = down ? NextVisibleGridRow(this, from) : PrevVisibleGridRow(this, from);
            if (next < 0) break;
            target = from = next;
        }
        pickByKeys(target);
        break;
    }
    default: QTableWidget::keyPressEvent(e); return;
    }
    e->accept();
}

void GridList::keyboardSearch(const QString&) {
    // Type-ahead would move onto hidden rows and past the apply routine.
}

QModelIndex GridList::moveCursor(CursorAction, Qt::KeyboardModifiers) {
    // Every move the user makes goes through keyPressEvent, which knows the hidden rows.
    return currentIndex();
}

void GridList::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // Any change of current row made outside a CodeMove is checked here. Landing on a hidden row
    // or END is undone by restoring the previous index inside a CodeMove, so that restoring change
    // passes this test and does not loop.
    if (codeMove_ == 0 && current.isValid() && !userMayMakeCurrent(current.row())) {
        // Not by the user: put the previous row back.
        CodeMove move(codeMove_);
        if (previous.isValid()) selectionModel()->setCurrentIndex(previous, QItemSelectionModel::ClearAndSelect);
        else selectionModel()->clearCurrentIndex();
        return;
    }
    QTableWidget::currentChanged(current, previous);
    if (loading_ && *loading_) return;
    // Outside loading, the previous row's background is cleared and the new current cell is
    // painted cyan, so the cyan background follows the current row.
    if (previous.isValid())
        if (QTableWidgetItem* it = item(previous.row(), 0)) it->setBackground(QBrush());
    if (current.isValid()) SetCellHighlight(this, true);
}

void GridList::mousePressEvent(QMouseEvent* e) {
    // Records whether a left press hit a cell. The release then picks only when the click began on
    // a row, not on empty space below the last row.
    pressedOnRow_ = e->button() == Qt::LeftButton && indexAt(e->position().toPoint()).isValid();
    QTableWidget::mousePressEvent(e);
}

void GridList::mouseMoveEvent(QMouseEvent* e) {
    // No dragging the current row along: the pick is the row pressed.
    if (e->buttons() != Qt::NoButton) return;
    QTableWidget::mouseMoveEvent(e);
}

// The flag is cleared before the pick, so each pick on release needs a new press.
void GridList::mouseReleaseEvent(QMouseEvent* e) {
    QTableWidget::mouseReleaseEvent(e);
    if (e->button() != Qt::LeftButton || !pressedOnRow_) return;
    pressedOnRow_ = false;
    onClicked();
}

// If the current row cannot be taken by the user (none, hidden or END), nothing is emitted and
// that row is scrolled to the top; setTopRow ignores −1.
void GridList::onClicked() {
    const int r = currentRow();
    if (!userMayMakeCurrent(r)) {
        setTopRow(r);
        return;
    }
    emit picked(r, PickSource::Mouse);
}

// ================================================================= lists

namespace {
template <class List>
void fillList(List* list, const std::string& listName, ChoiceList table, int count) {
    if (!list) return;
    list->clear();
    for (int i = 0; i < count; ++i) {
        if (static_cast<std::size_t>(i) >= table.size()) {
            ShowErrorMessage("Error filling list for " + listName + " position #" + fnStr(i),
                             "The table has only " + fnStr(static_cast<long>(table.size())) + " entries.");
            return;
        }
        list->addItem(toQ(table[static_cast<std::size_t>(i)]));
    }
}
} // namespace

void FillListFromArray(QListWidget* list, const std::string& listName, ChoiceList table, int count) {
    fillList(list, listName, table, count);
}
void FillListFromArray(QComboBox* list, const std::string& listName, ChoiceList table, int count) {
    fillList(list, listName, table, count);
}

// Text is trimmed, so an entry of spaces is hidden too. Each call also shows again any row that is
// not blank and that offered accepts; without an offered test, only blank rows are hidden.
void HideListRows(QListWidget* list, const std::function<bool(int)>& offered) {
    if (!list) return;
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem* item = list->item(i);
        item->setHidden(item->text().trimmed().isEmpty() || (offered && !offered(i)));
    }
}

// Acts only when the combo uses a QStandardItemModel; with any other model nothing changes. A text
// made only of dashes counts as blank, so both "-" and "---" are disabled. Rows are only disabled
// here, never enabled again.
void DisableBlankComboRows(QComboBox* list) {
    auto* model = list ? qobject_cast<QStandardItemModel*>(list->model()) : nullptr;
    if (!model) return;
    for (int i = 0; i < list->count(); ++i) {
        const QString text = list->itemText(i).trimmed();
        const bool blank = text.isEmpty() || text.count(QLatin1Char('-')) == text.size();
        if (QStandardItem* item = model->item(i); item && blank) item->setEnabled(false);
    }
}

// From −1 this gives 0, the first entry. At the last entry or for a null list it gives −1.
int NextListIndex(const QListWidget* list, int index) {
    return list && index + 1 >= 0 && index + 1 < list->count() ? index + 1 : -1;
}
int NextListIndex(const QComboBox* list, int index) {
    return list && index + 1 >= 0 && index + 1 < list->count() ? index + 1 : -1;
}
// Looks at no list: an index of 0 or less gives −1.
int PrevListIndex(int index) { return index - 1 >= 0 ? index - 1 : -1; }

void SetListIndex(QListWidget* list, int index) {
    if (!list) return;
    if (index < -1 || index >= list->count()) {
        ShowErrorMessage("Error setting list index.", outsideWhy(index, list->count()));
        return;
    }
    list->setCurrentRow(index);
}
void SetListIndex(QComboBox* list, int index) {
    if (!list) return;
    if (index < -1 || index >= list->count()) {
        ShowErrorMessage("Error setting list index.", outsideWhy(index, list->count()));
        return;
    }
    list->setCurrentIndex(index);
}

std::string GetTimeBaseName() { return choiceText(gTimeBaseUnits, gTimeBaseSel); }

// ================================================================= grids

void FillGridFromArray(GridList* grid, const std::string& listName, ChoiceList table, int count,
                       const std::string& suffix) {
    // A negative count is taken as 0. The rows are cleared and recreated, count+1 of them, the
    // extra one for END. The fill marker stays 1 throughout.
    if (!grid) return;
    count = std::max(count, 0);
    grid->setFillMarker(1);
    grid->clearContents();
    grid->setRowCount(0);
    grid->setRowCount(count + 1);
    int i = 0;
    for (; i < count; ++i) {
        if (static_cast<std::size_t>(i) >= table.size()) {
            ShowErrorMessage("Error filling list for " + listName + " position #" + fnStr(i),
                             "The table has only " + fnStr(static_cast<long>(table.size())) + " entries.");
            break;
        }
        const std::string& entry = table[static_cast<std::size_t>(i)];
        // An empty entry reads "x" and its row number, for example "x3" on row 3, and gets no
        // suffix.
        std::string text = entry.empty() ? "x" + fnStr(i) : entry + suffix;
        auto* it = new QTableWidgetItem(toQ(text));
        it->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        grid->setItem(i, 0, it);
        grid->setRowHeightTwips(i, kFilledTwips);
    }
    // Rows past the end of a short table get height 0, so they stay hidden; setRowHeightTwips
    // gives them an item to hold that height.
    for (int rest = i; rest < count; ++rest) grid->setRowHeightTwips(rest, 0);
    grid->setItem(count, 0, new QTableWidgetItem(QStringLiteral("END")));
    grid->setRowHeightTwips(count, 0);
    // Makes the first visible row current as a code move. If no row is visible, NextVisibleGridRow
    // gives −1 and setRow refuses it.
    grid->setRow(NextVisibleGridRow(grid, -1));
    grid->setFillMarker(0);
}

namespace {
// A refused row is reported with the caller's text, then the row number and the outsideWhy detail.
// A null grid is refused without a message.
bool setHeight(GridList* grid, int row, int twips, const char* errorText) {
    if (!grid) return false;
    if (grid->setRowHeightTwips(row, twips)) return true;
    ShowErrorMessage(errorText + fnStr(row), outsideWhy(row, grid->rows()));
    return false;
}
} // namespace

// SetIndent does exactly what ShowGridRow does.
void SetIndent(GridList* grid, int row) { setHeight(grid, row, kShownTwips, "Error showng item # "); }
void ShowGridRow(GridList* grid, int row) { setHeight(grid, row, kShownTwips, "Error showng item # "); }
void HideGridRow(GridList* grid, int row) { setHeight(grid, row, 0, "Error hiding item # "); }

// Raises firstRow to 0 and stops at the grid's end without any message; if firstRow is greater
// than lastRow, nothing is hidden.
void HideGridRows(GridList* grid, int firstRow, int lastRow) {
    if (!grid) return;
    for (int r = std::max(firstRow, 0); r <= lastRow && r < grid->rows(); ++r) grid->setRowHeightTwips(r, 0);
}

// Does no clamping. The first row outside the grid ends the loop with a message; a null grid ends
// it silently.
void ShowGridRows(GridList* grid, int firstRow, int lastRow) {
    for (int r = firstRow; r <= lastRow; ++r)
        if (!setHeight(grid, r, kShownTwips, "Error showing item # ")) return;
}

int NextVisibleGridRow(const GridList* grid, int row) {
    if (!grid) return -1;
    const int bound = grid->rows();
    // A starting row below −1 is raised to −1, so the search begins at row 0.
    for (int r = std::max(row, -1) + 1; r < bound; ++r)
        if (grid->isRowVisible(r)) return r;
    return -1;
}

int PrevVisibleGridRow(const GridList* grid, int row) {
    if (!grid) return -1;
    // A starting row beyond the grid is lowered to the row count, so the search begins at the last
    // row.
    for (int r = std::min(row, grid->rows()) - 1; r >= 0; --r)
        if (grid->isRowVisible(r)) return r;
    return -1;
}

// The replacement test is a height other than 0, not isRowVisible. Example: row −1 on a grid whose
// row 0 is hidden and whose first row of nonzero height is 2 becomes 0, then 2, and 2 is written
// back. If every row has height 0, the hidden row is kept.
void SelectGridRow(GridList* grid, int16_t& row) {
    if (!grid) return;
    int r = row == -1 ? 0 : row;
    const int rows = grid->rows();
    if (r < 0 || r >= rows) {
        ShowErrorMessage("Error setting list index.", outsideWhy(r, rows));
        return;
    }
    if (!grid->isRowVisible(r)) {
        for (int i = 0; i < rows; ++i)
            if (grid->rowHeightTwips(i) != 0) {
                r = i;
                break;
            }
    }
    grid->setRow(r);
    row = static_cast<int16_t>(r);
}

void SetGridListWindow(GridList* grid) {
    if (grid) grid->showFromFirstVisibleRow();
}

// Acts on the current row's item. With no current row (−1) there is no item, and nothing changes.
void SetCellHighlight(GridList* grid, bool on) {
    if (!grid) return;
    QTableWidgetItem* it = grid->item(grid->row(), 0);
    if (!it) return;
    it->setBackground(on ? QBrush(oldColor(kHighlightColor)) : QBrush());
}

// Tries the digits in the order 0 to 9, not the positions in the text. For "a7b3", '3' is searched
// before '7', so its position 4 is returned.
int FirstDigitPos(const std::string& text) {
    for (char d = '0'; d <= '9'; ++d) {
        const auto pos = text.find(d);
        if (pos != std::string::npos) return static_cast<int>(pos) + 1;
    }
    return 0;
}
