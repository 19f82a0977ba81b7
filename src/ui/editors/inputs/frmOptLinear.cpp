/*
 * Edits one linearization point table in a three-column grid through a single NumericBox that
 * floats over the current cell. ShowLinearizationEditor picks the table and shows the dialog.
 * loadValues copies the stored texts into the LinearTable `points`, fills and sizes the grid, and
 * puts the box on row 1's X cell. Each move between cells runs leaveCell (box text into `points`,
 * row redrawn) and then enterCell (the row left is validated, and the box is moved and refilled).
 * The moving_ flag keeps cell changes made in code from running that pair a second time through
 * the grid's signal. OK stores the open rows, lets points.checkForOk send the user back to a row,
 * and only then writes the table.
 */
#include "editors/inputs/frmOptLinear.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <exception>

#include "kit/NumericBox.h"
#include "kit/dialog_controls.h"
#include "kit/listfill.h"
#include "platform/text.h"
#include "platform/uiport.h"
#include "setup/check_setup.h"
#include "setup/program_state.h"
#include "setup/state.h"

namespace {
// The keys isValueKey accepts: digits, the decimal point and minus.
constexpr const char* kValueKeys = "0123456789.-";
constexpr int kMargin = 8;
constexpr int kHelpHeight = 41;   // 615 twips
constexpr int kBtnsHeight = 49;   // 735 twips
constexpr int kVisibleRows = 11;  // the moves keep the current row among the first 11 shown

// True only for a one-character ASCII text found in kValueKeys; the empty text of a bare modifier
// key and multi-character input-method texts are false.
bool isValueKey(const QString& text) {
    return text.size() == 1 && text[0].unicode() < 128 && std::string(kValueKeys).find(char(text[0].unicode())) != std::string::npos;
}

// Maps gLinTableSel to its setup table: 0 A, 1 B, 2 the self-diagnostic table. Any other value
// gives null, which leaves fields() empty and makes OK skip the changed check.
PointTable* tableFor(int sel) {
    switch (sel) {
    case 0: return &gSetup.gLinTableA;
    case 1: return &gSetup.gLinTableB;
    case 2: return &gSetup.gLinTableDiag;
    default: return nullptr;
    }
}

// The colour constants hold red in the low byte, then green, then blue; e.g. kTypingColor 0xFFFFC0
// gives QColor(0xC0, 0xFF, 0xFF).
QColor oldColour(uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
} // namespace

// gLinEditFromFlowInput is -1 only while this dialog is open, which makes acceptChanges skip
// CheckSetupAfterEdit; it goes back to 0 whether OK or Cancel closed the dialog.
bool ShowLinearizationEditor(int16_t tableSel) {
    gLinTableSel = tableSel;
    gLinEditFromFlowInput = -1;
    const bool accepted = showSetupDialog<frmOptLinear>();
    gLinEditFromFlowInput = 0;
    return accepted;
}

frmOptLinear::frmOptLinear(QWidget* parent) : SetupDialog(parent) {
    setObjectName("frmOptLinear");
    setWindowTitle("Linearization ");

    pnlGrid = makeGroupBox(this, "pnlGrid", "LINEAR TABLE", QRect(0, 0, 441, 280));
    grdLinearTbl = new QTableWidget(pnlGrid);
    grdLinearTbl->setObjectName("grdLinearTbl");
    grdLinearTbl->setColumnCount(3);
    grdLinearTbl->verticalHeader()->hide();
    // No item editors open: all typing goes through CellTextbox.
    grdLinearTbl->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdLinearTbl->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab is handled in keyDown, so the grid itself must not move the current cell on it.
    grdLinearTbl->setTabKeyNavigation(false);
    grdLinearTbl->horizontalHeader()->setSectionsClickable(false);
    grdLinearTbl->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grdLinearTbl->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A fixed row height, which loadValues multiplies to size the grid for kVisibleRows rows.
    grdLinearTbl->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    QPalette gridPal = grdLinearTbl->palette();
    // The current cell is marked by its own background, not by a selection colour.
    gridPal.setColor(QPalette::Highlight, oldColour(kPlacedColor));
    gridPal.setColor(QPalette::HighlightedText, gridPal.color(QPalette::Text));
    grdLinearTbl->setPalette(gridPal);

    // The box lives on the viewport, so visualItemRect, which is in viewport coordinates, places
    // it exactly over a cell.
    CellTextbox = makeNumericBox(grdLinearTbl->viewport(), "CellTextbox", "9.4[0][999999999]", QRect(0, 0, 100, 20));
    CellTextbox->setRangeCheck(NumericBox::RangeCheck::Never);
    CellTextbox->setFrame(false);
    CellTextbox->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    CellTextbox->setBackColor(kTypingColor);
    CellTextbox->installEventFilter(this);

    pnlBtns = makeFrame(this, "pnlBtns", QRect(8, 264, 425, kBtnsHeight));
    LinearClear = makeButton(pnlBtns, "LinearClear", "Clear All", QRect(16, 8, 87, 32));
    cmdSortEntries = makeButton(pnlBtns, "cmdSortEntries", "Sort Entries", QRect(106, 8, 87, 32));
    LinearOK = makeButton(pnlBtns, "LinearOK", "OK", QRect(232, 8, 87, 32));
    LinearCancel = makeButton(pnlBtns, "LinearCancel", "Cancel", QRect(322, 8, 87, 32));
    LinearHelpFrame = makeHelpLine(this, "LinearHelpFrame", QRect(8, 328, 425, kHelpHeight));
    LinearHelpFrame->setWordWrap(true);

    setButtons(LinearOK, LinearCancel);
    // Enter moves between cells: no button may take it.
    for (QPushButton* b : {LinearClear, cmdSortEntries, LinearOK, LinearCancel}) {
        b->setDefault(false);
        b->setAutoDefault(false);
    }
    setHelpLine(LinearHelpFrame);
    frame.helpNeverCleared = true;
    setHelp(cmdSortEntries, "Click here to sort the entries in the linearization table");
    setHelp(LinearClear, "Click here to clear all entries in the linearization table");
    setHelp(LinearOK, "Accept changes and exit");
    setHelp(LinearCancel, "Ignore changes and exit");
    setHelp(grdLinearTbl,
            "Enter the linearization table entries here.\nUse the column separator in the header to resize columns.");
    keepHelp(CellTextbox);
    // Typing is no change of the setup by itself; OK compares what it stores.
    ignoreChanges(CellTextbox);

    connect(LinearClear, &QPushButton::clicked, this, &frmOptLinear::LinearClear_Click);
    connect(cmdSortEntries, &QPushButton::clicked, this, &frmOptLinear::cmdSortEntries_Click);
    // Runs for clicks and for keyboard moves made inside the grid. Moves made in code set moving_
    // and do their own leave and enter. prevRow + 1 turns the grid row into the 1-based point row,
    // and a previous label column is skipped because the box never sits there.
    connect(grdLinearTbl, &QTableWidget::currentCellChanged, this,
            [this](int curRow, int curCol, int prevRow, int prevCol) {
                if (moving_ || LoadingForm) return;
                if (curRow >= 0 && curCol == 0) {
                    // The label column is fixed: a click on a label edits that row's X.
                    moving_ = true;
                    grdLinearTbl->setCurrentCell(curRow, 1);
                    moving_ = false;
                }
                if (prevRow >= 0 && prevCol > 0) leaveCell(prevRow + 1, prevCol);
                if (curRow >= 0) enterCell();
            });
    // Scrolling would leave the box over a different cell, so it hides until the next
    // SetTextBoxOnGridCell places it again.
    for (QScrollBar* bar : {grdLinearTbl->verticalScrollBar(), grdLinearTbl->horizontalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, CellTextbox, &QWidget::hide);
}

// Grid rows are 0-based; adding 1 makes row 1 the first point, as in LinearTable, where row 0 is
// the heading.
int frmOptLinear::row() const { return grdLinearTbl->currentRow() + 1; }
int frmOptLinear::col() const { return grdLinearTbl->currentColumn(); }
// rowAt(0) is the row under the viewport's top pixel; on an empty grid it is -1, which gives 0.
int frmOptLinear::topRow() const { return grdLinearTbl->rowAt(0) + 1; }

std::string frmOptLinear::textMatrix(int r, int c) const {
    if (r == 0) {
        const QTableWidgetItem* h = grdLinearTbl->horizontalHeaderItem(c);
        return h ? fromQ(h->text()) : std::string();
    }
    // A cell without an item reads as an empty string.
    const QTableWidgetItem* it = grdLinearTbl->item(r - 1, c);
    return it ? fromQ(it->text()) : std::string();
}

bool frmOptLinear::loadValues() {
    const int n = gNumLinearPoints;
    // A point count of 0, below 0 or above LinearTable::kMaxPoints aborts the load before anything
    // is built.
    if (n < 1 || n > LinearTable::kMaxPoints) {
        ShowErrorMessage("Error loading Linearization form.", "The table has " + std::to_string(n) + " points.");
        return false;
    }
    // points is rebuilt for n rows on each load, so nothing from an earlier table stays.
    points = LinearTable(n);
    // Table 2 keeps the group box title set in the constructor.
    if (gLinTableSel == 0) pnlGrid->setTitle("Linear Table A");
    if (gLinTableSel == 1) pnlGrid->setTitle("Linear Table B");
    // The loaders from fields() put each stored X and Y text into points; the grid text is made
    // from points only afterwards, by fillGridFromPoints.
    loadFields(fields());
    points.fillGridFromPoints();
    try {
        HeadingPair upper, lower;
        BuildLinearizationHeadings(upper, lower);
        points.initGridHeadings(upper, lower);
    } catch (const std::exception& e) {
        ShowErrorMessage("Error initializing linearization form.", e.what());
        return false;
    }
    grdLinearTbl->setRowCount(n);
    refreshGrid();

    // Columns 1 and 2 take 20 characters of the heading, or a full value.
    const QFontMetrics fm = grdLinearTbl->fontMetrics();
    // e.g. when a heading is wider than 20 zeros, that heading's width sets both value columns; 12
    // px of padding is then added.
    int valueWidth = std::max(fm.horizontalAdvance(QString(20, QChar('0'))), fm.horizontalAdvance("999999999.0000"));
    for (int c = 1; c <= 2; ++c)
        valueWidth = std::max(valueWidth, fm.horizontalAdvance(toQ(points.heading(c))));
    valueWidth += 12;
    grdLinearTbl->setColumnWidth(0, fm.horizontalAdvance("Pt # 00") + 16);
    grdLinearTbl->setColumnWidth(1, valueWidth);
    grdLinearTbl->setColumnWidth(2, valueWidth);
    const int frameW = 2 * grdLinearTbl->frameWidth();
    // The label column, two value columns, both frame edges, a vertical scroll bar and 2 px.
    const int gridW = grdLinearTbl->columnWidth(0) + 2 * valueWidth + frameW +
                      style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2;
    // Shows at most kVisibleRows rows: 25 points give 11 rows and a scroll bar, 4 points give 4
    // rows.
    const int gridH = grdLinearTbl->horizontalHeader()->sizeHint().height() +
                      std::min(n, kVisibleRows) * grdLinearTbl->verticalHeader()->defaultSectionSize() + frameW + 2;
    // Never narrower than the 441 px the constructor laid out for.
    const int w = std::max(441, gridW + 2 * kMargin);
    // Stacks the same parts layoutPanels places from the bottom up, so layoutPanels gives the grid
    // exactly gridH: help top = h - 49, buttons top = help top - 53, grid height = buttons top - 4
    // - 28.
    const int h = 20 + gridH + kMargin + 4 + kBtnsHeight + 4 + kHelpHeight + kMargin;
    resize(w, h);
    layoutPanels();
    CenterOnMainForm(this);

    // The first cell is set with moving_ so that no leaveCell runs for a cell never entered;
    // LastRowLeft = 1 keeps the first enterCell from validating another row.
    moving_ = true;
    grdLinearTbl->setCurrentCell(0, 1);
    moving_ = false;
    LastRowLeft = row();
    SetTextBoxOnGridCell();
    EditingFlag = 0;
    return true;
}

void frmOptLinear::refreshGrid() {
    for (int c = 0; c < 3; ++c) {
        // Header items are replaced on every refresh so that they take the headings from points.
        auto* h = new QTableWidgetItem(toQ(points.cell(0, c)));
        grdLinearTbl->setHorizontalHeaderItem(c, h);
    }
    for (int r = 1; r <= points.count(); ++r) refreshRow(r);
}

void frmOptLinear::refreshRow(int r) {
    // Rows outside 1..count are ignored, such as a LastRowLeft of 0.
    if (r < 1 || r > points.count()) return;
    for (int c = 0; c < 3; ++c) {
        QTableWidgetItem* it = grdLinearTbl->item(r - 1, c);
        // Items are created once per cell: the label column is only enabled and has the button
        // background, and the value columns are selectable and right-aligned.
        if (!it) {
            it = new QTableWidgetItem;
            if (c == 0) {
                it->setFlags(Qt::ItemIsEnabled);
                it->setBackground(grdLinearTbl->palette().color(QPalette::Button));
            } else {
                it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            grdLinearTbl->setItem(r - 1, c, it);
        }
        it->setText(toQ(points.cell(r, c)));
    }
}

void frmOptLinear::setCellHighlight(int r, int c, bool on) {
    // Switching off sets an empty brush, so the item goes back to the palette's base colour.
    if (QTableWidgetItem* it = grdLinearTbl->item(r - 1, c))
        it->setBackground(on ? QBrush(oldColour(kPlacedColor)) : QBrush());
}

void frmOptLinear::SetTextBoxOnGridCell() {
    QTableWidgetItem* it = grdLinearTbl->currentItem();
    // Does nothing with no current item or in the label column.
    if (!it || col() < 1) return;
    grdLinearTbl->scrollToItem(it);
    setCellHighlight(row(), col(), true);
    CellTextbox->setGeometry(grdLinearTbl->visualItemRect(it));
    CellTextbox->setText(it->text());
    // The caret starts at the front: Left then leaves the cell at once.
    CellTextbox->setCursorPosition(0);
    CellTextbox->setBackColor(kPlacedColor);
    CellTextbox->show();
    CellTextbox->raise();
}

// Stores the box text into points at (r, c); a text for which FirstDigitPos returns 0 is stored as
// "0.0000". Setting LastRowLeft lets the next enterCell validate this row once the current row
// differs.
void frmOptLinear::leaveCell(int r, int c) {
    LastRowLeft = r;
    setCellHighlight(r, c, false);
    std::string text = fromQ(CellTextbox->text());
    if (FirstDigitPos(text) == 0) text = "0.0000";
    points.setCell(r, c, text);
    refreshRow(r);
    CellTextbox->hide();
}

void frmOptLinear::enterCell() {
    // Validation runs only when the move changed rows, so going from X to Y on one row does not
    // check it; the result is not used here.
    if (row() != LastRowLeft) {
        points.validateLeftRow(LastRowLeft);
        refreshRow(LastRowLeft);
    }
    SetTextBoxOnGridCell();
    CellTextbox->setFocus();
}

// Every move made in code passes through here, so the grid's signal handler skips it; callers do
// leaveCell and enterCell around it. r is 1-based.
void frmOptLinear::setCurrent(int r, int c) {
    moving_ = true;
    grdLinearTbl->setCurrentCell(r - 1, c);
    moving_ = false;
}

void frmOptLinear::moveDown() {
    const int r = row();
    // Stops at the last point: Down there re-enters the same cell.
    if (r < points.count()) {
        // e.g. with top row 1, leaving row 12 (12 > 1 + 11 - 1) scrolls the view before the move.
        if (r > topRow() + kVisibleRows - 1) grdLinearTbl->verticalScrollBar()->setValue(topRow());
        setCurrent(r + 1, col());
    }
    EditingFlag = 0;
}

void frmOptLinear::moveUp() {
    const int r = row();
    // Callers reach this only with row() >= 2; when the current row is the top shown row, topRow()
    // - 2 is the 0-based index of the row above.
    if (topRow() > 1 && r == topRow()) grdLinearTbl->verticalScrollBar()->setValue(topRow() - 2);
    setCurrent(r - 1, col());
    EditingFlag = 0;
}

// X goes to Y on the same row, and Y goes to X on the next row. On the last point Y goes to that
// row's X, because moveDown stops there.
void frmOptLinear::nextCell() {
    leaveCell(row(), col());
    if (col() == 1) {
        setCurrent(row(), 2);
    } else {
        setCurrent(row(), 1);
        moveDown();
    }
    enterCell();
}

bool frmOptLinear::keyDown(int key, const QString& text) {
    // Read before any change: the caret and length decide whether Left and Right leave the cell.
    const int caret = CellTextbox->cursorPosition();
    const int length = static_cast<int>(CellTextbox->text().size());
    switch (key) {
    // All four step forward; Shift+Tab does too, it does not go back.
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        nextCell();
        return true;
    case Qt::Key_Left:
        // At the first cell Left stays inside the box.
        if (row() == 1 && col() == 1) return false;
        // With the caret at the front Left leaves backwards: Y to X on the same row, and X to Y on
        // the row above.
        if (caret == 0) {
            leaveCell(row(), col());
            if (col() == 2) {
                setCurrent(row(), 1);
            } else {
                setCurrent(row(), 2);
                moveUp();
            }
            enterCell();
            return true;
        }
        // EditingFlag 1 means editing inside the text: the next value key is inserted instead of
        // replacing the value.
        EditingFlag = 1;
        return false;
    case Qt::Key_Up:
        // Up on row 1 is still consumed and does nothing.
        if (row() >= 2) {
            leaveCell(row(), col());
            moveUp();
            enterCell();
        }
        return true;
    case Qt::Key_Right:
        if (caret == length) {
            nextCell();
            return true;
        }
        EditingFlag = 1;
        CellTextbox->setBackColor(kTypingColor);
        return false;
    // On the last row this re-enters the same cell, which stores its text.
    case Qt::Key_Down:
        leaveCell(row(), col());
        moveDown();
        enterCell();
        return true;
    default: break;
    }
    // Backspace and Delete change the text but leave EditingFlag as it is.
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
        CellTextbox->setBackColor(kTypingColor);
        return false;
    }
    if (isValueKey(text)) {
        if (EditingFlag == 0) {
            // The first value key replaces the cell's value.
            CellTextbox->setText(QString());
            // The point's text is cleared too, so the redrawn row matches the empty box.
            points.setCell(row(), col(), "");
            refreshRow(row());
            EditingFlag = 1;
        }
        CellTextbox->setBackColor(kTypingColor);
    }
    return false;
}

bool frmOptLinear::eventFilter(QObject* watched, QEvent* e) {
    // Only the box's events are handled here; each event still goes on to SetupDialog unless
    // keyDown consumed it.
    if (watched == CellTextbox) {
        switch (e->type()) {
        case QEvent::ShortcutOverride: {
            // Tab and Shift+Tab belong to the grid, not to the focus chain.
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
                e->accept();
                return true;
            }
            break;
        }
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(e);
            if (keyDown(k->key(), k->text())) return true;
            break;
        }
        // Each arrival of focus resets to replace mode. A mouse release with the caret past the
        // front switches to edit mode, so typing goes in at the clicked spot.
        case QEvent::FocusIn: EditingFlag = 0; break;
        case QEvent::MouseButtonRelease:
            if (CellTextbox->cursorPosition() >= 1) EditingFlag = 1;
            break;
        default: break;
        }
    }
    return SetupDialog::eventFilter(watched, e);
}

bool frmOptLinear::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) {
        // The size computed by loadValues becomes the minimum on the first activation; after that,
        // each activation gives focus back to the box.
        if (firstActivation_) {
            firstActivation_ = false;
            setMinimumSize(size());
        }
        if (CellTextbox->isVisible()) CellTextbox->setFocus();
    }
    return SetupDialog::event(e);
}

void frmOptLinear::resizeEvent(QResizeEvent* e) {
    SetupDialog::resizeEvent(e);
    layoutPanels();
    // Skipped before the first activation, so sizing during the load does not move the window;
    // later resizes pull it back inside the screen.
    if (!firstActivation_) keepOnScreen();
}

void frmOptLinear::layoutPanels() {
    const int w = width(), h = height();
    const int helpTop = h - kMargin - kHelpHeight;
    const int btnsTop = helpTop - 4 - kBtnsHeight;
    LinearHelpFrame->setGeometry(kMargin, helpTop, w - 2 * kMargin, kHelpHeight);
    pnlBtns->setGeometry(kMargin, btnsTop, w - 2 * kMargin, kBtnsHeight);
    pnlGrid->setGeometry(0, 0, w, btnsTop - 4);
    grdLinearTbl->setGeometry(kMargin, 20, w - 2 * kMargin, pnlGrid->height() - 20 - kMargin);
    // The box follows its cell when the grid changes size.
    if (CellTextbox->isVisible())
        if (QTableWidgetItem* it = grdLinearTbl->currentItem()) CellTextbox->setGeometry(grdLinearTbl->visualItemRect(it));
}

void frmOptLinear::keepOnScreen() {
    const QScreen* s = screen();
    if (!s) return;
    const QRect avail = s->availableGeometry();
    QRect g = frameGeometry();
    int x = g.x(), y = g.y();
    // Moves left or up only when the frame passes the right or bottom edge, and never past the
    // left or top edge; e.g. right edge 1919, width 500 and frame right 2000 give x = 1420.
    if (g.right() > avail.right()) x = std::max(avail.left(), avail.right() - g.width() + 1);
    if (g.bottom() > avail.bottom()) y = std::max(avail.top(), avail.bottom() - g.height() + 1);
    if (x != g.x() || y != g.y()) move(x, y);
}

void frmOptLinear::LinearClear_Click() {
    const int answer = MsgBox("This will clear all values from the table." + gCrLf + gCrLf +
                                  "Are you sure you wish to proceed ?",
                              vbYesNoCancel | vbQuestion | vbDefaultButton2);
    // Only Yes clears; No and Cancel both leave the table as it is.
    if (answer != vbYes) return;
    CellTextbox->setText(QString());
    points.clearAll();
    refreshGrid();
    setCellHighlight(row(), col(), false);
    setCurrent(1, 1);
    LastRowLeft = 1;
    SetTextBoxOnGridCell();
    EditingFlag = 0;
    CellTextbox->setFocus();
}

// Stores the box text as typed, without the "0.0000" that leaveCell puts in for a text with no
// digits. It validates the row last left when that differs, then the current row, but only if the
// first check passed; it returns false when a check fails.
bool frmOptLinear::storeCurrentRows() {
    const int r = row();
    if (col() >= 1) points.setCell(r, col(), fromQ(CellTextbox->text()));
    bool ok = true;
    if (LastRowLeft != r) {
        ok = points.validateLeftRow(LastRowLeft);
        refreshRow(LastRowLeft);
    }
    if (ok) ok = points.validateLeftRow(r);
    refreshRow(r);
    LastRowLeft = r;
    SetTextBoxOnGridCell();
    CellTextbox->setFocus();
    return ok;
}

void frmOptLinear::cmdSortEntries_Click() {
    // Sorting goes ahead whatever the validation returned.
    storeCurrentRows();
    {
        BusyCursor busy;
        points.sortAndCompactPoints();
        points.fillGridFromPoints();
        refreshGrid();
    }
    SetTextBoxOnGridCell();
    CellTextbox->setFocus();
}

bool frmOptLinear::acceptChanges() {
    if (!storeCurrentRows()) return false;
    setCellHighlight(row(), col(), false);
    // A row above 0 keeps the dialog open with the box on that row's Y cell.
    const int modify = points.checkForOk();
    refreshGrid();
    if (modify > 0) {
        setCurrent(modify, 2);
        LastRowLeft = modify;
        SetTextBoxOnGridCell();
        EditingFlag = 0;
        CellTextbox->setFocus();
        return false;
    }
    // Only a text that OK rewrites marks the setup changed; typing alone
    // does not count.
    const PointTable* table = tableFor(gLinTableSel);
    // The setup table as it was before storeValues; with a null table the snapshot is empty and no
    // comparison is made.
    const PointTable before = table ? *table : PointTable{};
    storeValues();
    if (table && *table != before) SetSetupChanged();
    // Skipped while ShowLinearizationEditor has the flag at -1.
    if (!gLinEditFromFlowInput) CheckSetupAfterEdit();
    return true;
}

std::vector<FieldBinding> frmOptLinear::fields() {
    std::vector<FieldBinding> rows;
    PointTable* table = tableFor(gLinTableSel);
    if (!table) return rows;
    // Two bindings per point, X (axis 0) and then Y, each on the table's [i][axis] text; it reads
    // points.count(), so points must already be sized.
    for (int i = 0; i < points.count(); ++i) {
        for (int axis : {0, 1}) {
            rows.push_back(bindOwn(
                (*table)[static_cast<std::size_t>(i)][static_cast<std::size_t>(axis)],
                [this, i, axis](const std::string& stored) { points.loadValue(i, axis, stored); },
                [this, i, axis] { return points.storedValue(i, axis); }));
        }
    }
    return rows;
}

// Bindings are rebuilt at store time so that they match the current point count.
void frmOptLinear::storeValues() { storeFields(fields()); }
