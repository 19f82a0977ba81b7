// The linearization table editor's window: the key table of the cell text box,
// the first key replacing a value, Clear All, Sort Entries, OK and Cancel, the
// table selections and the point count of the 16-point variants.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "kit/NumericBox.h"
#include "editors/inputs/frmOptLinear.h"
#include "editors/inputs/frmSetup_InputFlow.h"
#include "platform/text.h"
#include "setup/check_setup.h"
#include "setup/program_state.h"
#include "setup/state.h"
#include "support/editor_window.h"

namespace {

// Fixture for frmOptLinear. Its helpers fill table A, open the dialog and send keys to the cell
// text box, which handles all navigation.
class LinearEditor : public EditorWindowTest {
protected:
    // Defaults to model 2 with table A selected. All 41 rows are set to "0.0000", then three
    // points (10, 2), (20, 3.5), (30, 4) are written. ClearSetupChanged means a test only sees the
    // change flag its own steps raise.
    void start(int model = 2, const std::string& variant = "") {
        startModel(model, variant);
        gLinTableSel = 0;
        // 41 rows is the largest table, as the forty-one point test uses.
        for (int i = 0; i < 41; ++i) gSetup.gLinTableA[i] = {"0.0000", "0.0000", ""};
        setPoint(gSetup.gLinTableA, 0, "10", "2");
        setPoint(gSetup.gLinTableA, 1, "20", "3.5");
        setPoint(gSetup.gLinTableA, 2, "30", "4");
        ClearSetupChanged();
    }
    // Writes X in column 0 and Y in column 1 of point i; the third column is left as it was.
    static void setPoint(PointTable& t, int i, const std::string& x, const std::string& y) {
        t[i][0] = x;
        t[i][1] = y;
    }
    // Returns null when the dialog fails to load. Pending events are processed first so that focus
    // and the text box placement are settled before checks.
    std::unique_ptr<frmOptLinear> open() {
        auto d = openDialog<frmOptLinear>();
        if (d) QApplication::processEvents();
        return d;
    }
    static void key(frmOptLinear* d, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(d->CellTextbox, k, m);
    }
    // The grid cursor as (row, col). Row 0 is the heading, so points start at row 1; column 1 is X
    // and column 2 is Y.
    static std::pair<int, int> at(const frmOptLinear* d) { return {d->row(), d->col()}; }
};

TEST_F(LinearEditor, LoadsTheTableIntoTheGrid) {
    start();
    auto d = open();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->windowTitle(), "Linearization ");
    EXPECT_EQ(d->pnlGrid->title(), "Linear Table A");
    EXPECT_EQ(d->grdLinearTbl->columnCount(), 3);
    // The heading is the grid's header, so the widget holds 40 point rows while textMatrix row 0
    // returns the heading.
    EXPECT_EQ(d->grdLinearTbl->rowCount() + 1, 41);  // the heading row is the header
    EXPECT_EQ(d->textMatrix(0, 0), "Pt #");
    EXPECT_EQ(d->textMatrix(0, 1).size(), 20u);
    EXPECT_EQ(d->textMatrix(0, 2).size(), 20u);
    EXPECT_EQ(d->textMatrix(1, 0), "Pt # 1");
    EXPECT_EQ(d->textMatrix(40, 0), "Pt # 40");
    EXPECT_EQ(d->textMatrix(2, 1), "20.0000");
    EXPECT_EQ(d->textMatrix(2, 2), "3.5000");
    // The cursor starts on point 1's X, with the text box placed, focused and showing the value
    // with four decimals.
    EXPECT_EQ(at(d.get()), std::make_pair(1, 1));
    EXPECT_TRUE(d->CellTextbox->isVisible());
    EXPECT_TRUE(d->CellTextbox->hasFocus());
    EXPECT_EQ(d->CellTextbox->text(), "10.0000");
    EXPECT_EQ(d->CellTextbox->tag(), "9.4[0][999999999]");
    // The placed colour marks a box not yet typed in; it switches to kTypingColor once editing
    // starts.
    EXPECT_EQ(d->CellTextbox->backColor(), frmOptLinear::kPlacedColor);
    // No button is default or auto-default, and the key table test checks that Return moves to the
    // next cell and leaves the window open.
    for (auto* b : {d->LinearClear, d->cmdSortEntries, d->LinearOK, d->LinearCancel}) {
        EXPECT_FALSE(b->isDefault()) << b->objectName().toStdString();
        EXPECT_FALSE(b->autoDefault()) << b->objectName().toStdString();
    }
    // Columns 1 and 2 hold a 20-character heading.
    const QFontMetrics fm = d->grdLinearTbl->fontMetrics();
    EXPECT_GE(d->grdLinearTbl->columnWidth(1), fm.horizontalAdvance(QString(20, QChar('0'))));
}

// The moves follow a fixed table. Tab goes to the next cell. Return from Y goes to the next row's
// X. Left with the caret at the start goes back a cell. Up and Left stop at point 1's X. Down
// stops at the last row.
TEST_F(LinearEditor, KeyTableMovesLikeASpreadsheet) {
    start();
    auto d = open();
    ASSERT_TRUE(d);
    frmOptLinear* w = d.get();
    key(w, Qt::Key_Tab);
    EXPECT_EQ(at(w), std::make_pair(1, 2));
    key(w, Qt::Key_Return);
    EXPECT_EQ(at(w), std::make_pair(2, 1));
    key(w, Qt::Key_Tab, Qt::ShiftModifier);  // Shift+Tab moves on as Tab does
    EXPECT_EQ(at(w), std::make_pair(2, 2));
    key(w, Qt::Key_Left);  // caret at the start: back to X of the row
    EXPECT_EQ(at(w), std::make_pair(2, 1));
    key(w, Qt::Key_Left);  // from X: Y of the row above
    EXPECT_EQ(at(w), std::make_pair(1, 2));
    key(w, Qt::Key_Left);
    key(w, Qt::Key_Left);  // X of row 1: nothing
    EXPECT_EQ(at(w), std::make_pair(1, 1));
    key(w, Qt::Key_Up);  // row 1: nothing
    EXPECT_EQ(at(w), std::make_pair(1, 1));
    // Right moves the caret within the text while it can. That starts editing (EditingFlag 1,
    // typing colour) without changing cells.
    key(w, Qt::Key_Right);  // caret at the start: it moves in the text
    EXPECT_EQ(at(w), std::make_pair(1, 1));
    EXPECT_EQ(w->EditingFlag, 1);
    EXPECT_EQ(w->CellTextbox->backColor(), frmOptLinear::kTypingColor);
    key(w, Qt::Key_End);
    key(w, Qt::Key_Right);  // at the end: next cell
    EXPECT_EQ(at(w), std::make_pair(1, 2));
    key(w, Qt::Key_Down);
    EXPECT_EQ(at(w), std::make_pair(2, 2));
    key(w, Qt::Key_Up);
    EXPECT_EQ(at(w), std::make_pair(1, 2));
    // Forty-five Downs stop at row 40. The grid scrolls so the box stays visible, with the top row
    // at 25 or below.
    for (int i = 0; i < 45; ++i) key(w, Qt::Key_Down);
    EXPECT_EQ(at(w), std::make_pair(40, 2));
    EXPECT_TRUE(w->CellTextbox->isVisible());
    EXPECT_GE(w->topRow(), 25);  // the grid followed
    key(w, Qt::Key_Tab);  // Y of the last row: X of the same row
    EXPECT_EQ(at(w), std::make_pair(40, 1));
    EXPECT_TRUE(w->CellTextbox->hasFocus());
    for (int i = 0; i < 45; ++i) key(w, Qt::Key_Up);
    EXPECT_EQ(at(w), std::make_pair(1, 1));
    EXPECT_EQ(w->topRow(), 1);
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_TRUE(w->isVisible());  // Enter closed nothing
}

// The first value key replaces the shown "10.0000". The grid shows the raw "12.5" until the row is
// left. Tab from Y into row 2 checks row 1, reformats it to "12.5000" and stores X in points.X[0].
TEST_F(LinearEditor, FirstValueKeyReplacesAndTheRowIsStoredOnLeaving) {
    start();
    auto d = open();
    ASSERT_TRUE(d);
    frmOptLinear* w = d.get();
    QTest::keyClicks(w->CellTextbox, "12.5");
    EXPECT_EQ(w->CellTextbox->text(), "12.5");
    EXPECT_EQ(w->CellTextbox->backColor(), frmOptLinear::kTypingColor);
    key(w, Qt::Key_Tab);
    EXPECT_EQ(w->textMatrix(1, 1), "12.5");  // left, not yet stored
    // Home is no value key, so the Y cell keeps "2.0000" instead of being replaced.
    key(w, Qt::Key_Home);  // no value key: the text stays
    EXPECT_EQ(w->CellTextbox->text(), "2.0000");
    key(w, Qt::Key_Tab);  // into row 2: row 1 is checked and stored
    EXPECT_EQ(w->textMatrix(1, 1), "12.5000");
    EXPECT_EQ(w->points.X[0], 12.5f);
    // A cell left without a digit reads 0.0000.
    key(w, Qt::Key_Backspace);
    w->CellTextbox->clear();
    key(w, Qt::Key_Tab);
    EXPECT_EQ(w->textMatrix(2, 1), "0.0000");
}

// With gLinEditFromFlowInput at 0 the editor counts as opened on its own. Setting gCheckSummary to
// a sentinel shows whether OK ran the setup check. OK stores the Y being typed ("9" becomes
// "9.0000") and rewrites every row with four decimals.
TEST_F(LinearEditor, OkStoresTheValueJustTypedAndMarksTheSetupChanged) {
    start();
    gLinEditFromFlowInput = 0;
    auto d = open();
    ASSERT_TRUE(d);
    frmOptLinear* w = d.get();
    key(w, Qt::Key_Tab);
    QTest::keyClicks(w->CellTextbox, "9");
    gCheckSummary = "not run";
    w->LinearOK_Click();
    EXPECT_NE(gCheckSummary, "not run");  // opened on its own: OK checks the setup
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(gSetup.gLinTableA[0][0], "10.0000");
    EXPECT_EQ(gSetup.gLinTableA[0][1], "9.0000");
    EXPECT_EQ(gSetup.gLinTableA[3][0], "0.0000");
    EXPECT_TRUE(fnSetupChanged());
    EXPECT_TRUE(ui.boxes.empty());
}

// Every stored text is normalised through linearVal and linearValueText first, so OK writes back
// identical strings and the change flag stays off. With the flow-input flag at -1, OK skips the
// setup check.
TEST_F(LinearEditor, OkWithoutChangeLeavesTheChangedFlag) {
    start();
    for (int i = 0; i < 41; ++i)
        for (int c = 0; c < 2; ++c) gSetup.gLinTableA[i][c] = linearValueText(linearVal(gSetup.gLinTableA[i][c]));
    ClearSetupChanged();
    gLinEditFromFlowInput = -1;
    auto d = open();
    ASSERT_TRUE(d);
    gCheckSummary = "not run";
    d->LinearOK_Click();
    EXPECT_EQ(gCheckSummary, "not run");  // the flow input dialog checks after it
    EXPECT_FALSE(d->isVisible());
    EXPECT_FALSE(fnSetupChanged());
}

// Y 0 is outside the allowed range, so OK shows one "Value of " message, keeps the window open and
// leaves table A as it was. The cell shows the stored Y text again.
TEST_F(LinearEditor, OkStopsOnARowThatFailsItsCheck) {
    start();
    auto d = open();
    ASSERT_TRUE(d);
    frmOptLinear* w = d.get();
    const SetupRecord before = gSetup;
    key(w, Qt::Key_Tab);
    QTest::keyClicks(w->CellTextbox, "0");  // Y 0 with X 10
    w->LinearOK_Click();
    EXPECT_TRUE(w->isVisible());
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text.rfind("Value of ", 0), 0u);
    EXPECT_NE(ui.boxes[0].text.find("must lie within range 0.0001 to 99,999,990.0"), std::string::npos);
    EXPECT_EQ(gSetup.gLinTableA, before.gLinTableA);
    EXPECT_EQ(w->textMatrix(1, 2), "2");  // the stored Y shown again
}

// Point 4 is (5, 0) before opening. OK sorts it to row 1 and asks whether to correct the invalid
// entry. Yes keeps the window on that Y with the setup unchanged. No forces Y to 1.0, stores the
// sorted table ((5, 1) before (10, 2)) and closes.
TEST_F(LinearEditor, InvalidEntryQuestionYesStaysNoForces) {
    for (int answer : {vbYes, vbNo}) {
        SCOPED_TRACE(answer);
        start();
        setPoint(gSetup.gLinTableA, 3, "5", "0");
        ClearSetupChanged();
        const SetupRecord before = gSetup;
        auto d = open();
        ASSERT_TRUE(d);
        // ui.answers scripts the reply to the next message box.
        ui.answers = {answer};
        d->LinearOK_Click();
        ASSERT_FALSE(ui.boxes.empty());
        EXPECT_NE(ui.boxes[0].text.find("  is invalid."), std::string::npos);
        if (answer == vbYes) {
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(at(d.get()), std::make_pair(1, 2));  // (5, 0) sorted first
            EXPECT_EQ(gSetup.gLinTableA, before.gLinTableA);
            EXPECT_FALSE(fnSetupChanged());
        } else {
            EXPECT_FALSE(d->isVisible());
            EXPECT_NE(ui.boxes[1].text.find(" has been forced to 1.0"), std::string::npos);
            EXPECT_EQ(gSetup.gLinTableA[0][0], "5.0000");
            EXPECT_EQ(gSetup.gLinTableA[0][1], "1.0000");
            EXPECT_EQ(gSetup.gLinTableA[1][0], "10.0000");
            EXPECT_TRUE(fnSetupChanged());
        }
        // The dialog is destroyed and the fixture torn down so the next round starts from a fresh
        // start().
        d.reset();
        TearDown();
    }
}

// Clear All asks Yes/No/Cancel with the second button as default. Only Yes zeroes the grid and
// moves the cursor to point 1's X. No and Cancel leave the grid values and the cursor on row 2.
TEST_F(LinearEditor, ClearAllAskedYesNoCancel) {
    for (int answer : {vbYes, vbNo, vbCancel}) {
        SCOPED_TRACE(answer);
        start();
        auto d = open();
        ASSERT_TRUE(d);
        frmOptLinear* w = d.get();
        key(w, Qt::Key_Down);
        ui.answers = {answer};
        w->LinearClear_Click();
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].text,
                  "This will clear all values from the table.\r\n\r\nAre you sure you wish to proceed ?");
        EXPECT_EQ(ui.boxes[0].style, vbYesNoCancel | vbQuestion | vbDefaultButton2);
        if (answer == vbYes) {
            EXPECT_EQ(w->textMatrix(1, 1), "0.0000");
            EXPECT_EQ(w->textMatrix(3, 2), "0.0000");
            EXPECT_EQ(at(w), std::make_pair(1, 1));
        } else {
            EXPECT_EQ(w->textMatrix(3, 2), "4.0000");
            EXPECT_EQ(at(w), std::make_pair(2, 1));
        }
        // Clearing changes only the grid; the setup still holds the raw "4".
        EXPECT_EQ(gSetup.gLinTableA[2][1], "4");  // the setup is untouched
        d.reset();
        TearDown();
    }
}

// Typing, sorting and Clear All followed by Cancel leave the whole setup record equal and the
// change flag off.
TEST_F(LinearEditor, CancelLeavesTheSetupAsItWas) {
    start();
    const SetupRecord before = gSetup;
    auto d = open();
    ASSERT_TRUE(d);
    frmOptLinear* w = d.get();
    QTest::keyClicks(w->CellTextbox, "77");
    key(w, Qt::Key_Tab);
    QTest::keyClicks(w->CellTextbox, "5");
    key(w, Qt::Key_Tab);
    w->cmdSortEntries_Click();
    ui.answers = {vbYes};
    w->LinearClear_Click();
    w->LinearCancel_Click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(gSetup == before);
    EXPECT_FALSE(fnSetupChanged());
}

// Point 1 becomes (0, 0) and point 3's X is typed as 15. Sort first stores the row being typed,
// then orders the rows. The all-zero rows end up after the others, so rows read 15, 20, then
// 0.0000.
TEST_F(LinearEditor, SortEntriesStoresTheCurrentRowFirst) {
    start();
    setPoint(gSetup.gLinTableA, 0, "0", "0");
    auto d = open();
    ASSERT_TRUE(d);
    frmOptLinear* w = d.get();
    key(w, Qt::Key_Down);
    key(w, Qt::Key_Down);  // row 3: (30, 4)
    QTest::keyClicks(w->CellTextbox, "15");
    w->cmdSortEntries_Click();
    EXPECT_EQ(w->textMatrix(1, 1), "15.0000");
    EXPECT_EQ(w->textMatrix(2, 1), "20.0000");
    EXPECT_EQ(w->textMatrix(3, 1), "0.0000");
    EXPECT_TRUE(ui.boxes.empty());
}

// Selection 1 loads table B and selection 2 the self-diagnostic table, each with its own caption.
// OK on the diagnostic table writes only that table; tables A and B keep their raw texts.
TEST_F(LinearEditor, TableBAndTheSelfDiagnosticTable) {
    start();
    setPoint(gSetup.gLinTableB, 0, "1", "1");
    setPoint(gSetup.gLinTableDiag, 0, "2", "2");
    gLinTableSel = 1;
    {
        auto d = open();
        ASSERT_TRUE(d);
        EXPECT_EQ(d->pnlGrid->title(), "Linear Table B");
        EXPECT_EQ(d->textMatrix(1, 1), "1.0000");
        d->LinearCancel_Click();
    }
    gLinTableSel = 2;
    auto d = open();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->pnlGrid->title(), "LINEAR TABLE");
    EXPECT_EQ(d->textMatrix(1, 1), "2.0000");
    key(d.get(), Qt::Key_Tab);
    QTest::keyClicks(d->CellTextbox, "6");
    d->LinearOK_Click();
    EXPECT_EQ(gSetup.gLinTableDiag[0][1], "6.0000");
    EXPECT_EQ(gSetup.gLinTableA[0][1], "2");
    EXPECT_EQ(gSetup.gLinTableB[0][1], "1");
}

// For the 16-point variant the grid has 16 rows and the cursor stops at row 16. OK rewrites only
// the first 16 points.
TEST_F(LinearEditor, SixteenPointVariant) {
    start(1, "TP-ZR1v425");
    // The point count is set to 16 if start left another value.
    if (gNumLinearPoints != 16) gNumLinearPoints = 16;  // as the main window sets it for this variant
    setPoint(gSetup.gLinTableA, 20, "99", "99");
    auto d = open();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->grdLinearTbl->rowCount(), 16);
    EXPECT_EQ(d->textMatrix(16, 0), "Pt # 16");
    for (int i = 0; i < 20; ++i) key(d.get(), Qt::Key_Down);
    EXPECT_EQ(d->row(), 16);
    d->LinearOK_Click();
    EXPECT_EQ(gSetup.gLinTableA[15][0], "0.0000");
    EXPECT_EQ(gSetup.gLinTableA[20][0], "99");  // beyond the 16 points nothing is read or written
}

// A point count of 0 makes loading fail: openDialog gives null, and one message beginning "Error
// loading Linearization form." is shown.
TEST_F(LinearEditor, LoadFailureClosesTheWindow) {
    start();
    gNumLinearPoints = 0;
    auto d = openDialog<frmOptLinear>();
    EXPECT_EQ(d, nullptr);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text.rfind("Error loading Linearization form.", 0), 0u);
}

// ShowLinearizationEditor runs the editor modally. The zero-delay timer fires inside that modal
// loop, records the window's name and the flow-input flag, then clicks Cancel. Afterwards the call
// has returned false, the table selection is the argument, and the flag is back to 0.
TEST_F(LinearEditor, OpenedFromTheFlowInputDialog) {
    start();
    int16_t flagWhileShown = 0;
    QString seen;
    QTimer::singleShot(0, [&] {
        QWidget* m = QApplication::activeModalWidget();
        if (!m) return;
        seen = m->objectName();
        flagWhileShown = gLinEditFromFlowInput;
        if (auto* cancel = m->findChild<QPushButton*>("LinearCancel")) cancel->click();
    });
    EXPECT_FALSE(ShowLinearizationEditor(1));
    EXPECT_EQ(seen, "frmOptLinear");
    EXPECT_EQ(gLinTableSel, 1);
    EXPECT_EQ(flagWhileShown, -1);
    EXPECT_EQ(gLinEditFromFlowInput, 0);
}

// The window's minimum size equals its size. A grid item (r, c) is textMatrix row r + 1 because
// the heading is the header, so item (2, 2) is point 3's Y.
TEST_F(LinearEditor, MouseScrollAndWindowSize) {
    start();
    auto d = open();
    ASSERT_TRUE(d);
    frmOptLinear* w = d.get();
    EXPECT_EQ(w->minimumSize(), w->size());  // fixed at the first activation
    QTableWidget* g = w->grdLinearTbl;
    QTest::keyClicks(w->CellTextbox, "15");
    // A click on a cell: the text box follows, the row left is checked and stored.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(g->item(2, 2)).center());
    EXPECT_EQ(at(w), std::make_pair(3, 2));
    EXPECT_EQ(w->CellTextbox->text(), "4.0000");
    EXPECT_EQ(w->CellTextbox->geometry(), g->visualItemRect(g->item(2, 2)));
    EXPECT_EQ(w->textMatrix(1, 1), "15.0000");
    EXPECT_EQ(w->points.X[0], 15.0f);
    // A click on a point label edits that point's X.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(g->item(1, 0)).center());
    EXPECT_EQ(at(w), std::make_pair(2, 1));
    EXPECT_TRUE(w->CellTextbox->isVisible());
    // Scrolling hides the box until a cell is entered again.
    g->verticalScrollBar()->setValue(5);
    EXPECT_FALSE(w->CellTextbox->isVisible());
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(g->item(8, 1)).center());
    EXPECT_EQ(at(w), std::make_pair(9, 1));
    EXPECT_TRUE(w->CellTextbox->isVisible());
    EXPECT_TRUE(ui.boxes.empty());
}

// The flow input dialog's three table buttons open the editor on their table.
TEST_F(LinearEditor, FlowInputButtonsOpenTheirTable) {
    start(1);
    auto flow = openDialog<frmSetup_InputFlow>();
    ASSERT_TRUE(flow);
    struct Case {
        // Pointer to one of the three button slots, called on the open flow dialog.
        void (frmSetup_InputFlow::*press)();
        int16_t table;
        const char* caption;
    } cases[] = {{&frmSetup_InputFlow::cmdLinearization_Click, 0, "Linear Table A"},
                 {&frmSetup_InputFlow::cmdLinearizationB_Click, 1, "Linear Table B"},
                 {&frmSetup_InputFlow::cmdSelfDiagnostic_Click, 2, "LINEAR TABLE"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        QString caption;
        int16_t flagWhileShown = 0;
        // Fires inside the modal loop the button starts. It records the caption and flag, then
        // presses OK.
        QTimer::singleShot(0, [&] {
            auto* m = qobject_cast<frmOptLinear*>(QApplication::activeModalWidget());
            if (!m) return;
            caption = m->pnlGrid->title();
            flagWhileShown = gLinEditFromFlowInput;
            m->LinearOK_Click();
        });
        ((*flow).*c.press)();
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(gLinTableSel, c.table);
        EXPECT_EQ(flagWhileShown, -1);
        EXPECT_EQ(gLinEditFromFlowInput, 0);
    }
    // OK rewrites table A with four decimals.
    EXPECT_EQ(gSetup.gLinTableA[0][0], "10.0000");
    EXPECT_EQ(gSetup.gLinTableDiag[0][1], "1.0000");  // the all-zero table forced on OK
    EXPECT_TRUE(flow->isVisible());
}

// Hovering sets the help frame text per widget. Hovering the dialog itself leaves the last text in
// place.
TEST_F(LinearEditor, HelpLine) {
    start();
    auto d = open();
    ASSERT_TRUE(d);
    hover(d->cmdSortEntries);
    EXPECT_EQ(d->LinearHelpFrame->text(), "Click here to sort the entries in the linearization table");
    hover(d->grdLinearTbl);
    EXPECT_EQ(d->LinearHelpFrame->text(),
              "Enter the linearization table entries here.\nUse the column separator in the header to resize columns.");
    hover(d->LinearClear);
    EXPECT_EQ(d->LinearHelpFrame->text(), "Click here to clear all entries in the linearization table");
    hover(d.get());
    EXPECT_FALSE(d->LinearHelpFrame->text().isEmpty());  // never cleared
}

} // namespace

namespace {

// A table of one point: every key stays on its row, and OK, Sort and Clear All
// work on it as on a full table.
TEST_F(LinearEditor, OnePointTable) {
    // With one point the grid has one row. Down, Up and Left all stay on (1, 1). Return from Y
    // goes back to the same row's X, as does Tab, and Down on Y stays put.
    start();
    gNumLinearPoints = 1;
    auto d = open();
    ASSERT_TRUE(d);
    frmOptLinear* w = d.get();
    EXPECT_EQ(w->grdLinearTbl->rowCount(), 1);
    for (Qt::Key k : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Left}) key(w, k);
    EXPECT_EQ(at(w), std::make_pair(1, 1));
    key(w, Qt::Key_Return);
    key(w, Qt::Key_Return);  // Y of the only row: back to its X
    EXPECT_EQ(at(w), std::make_pair(1, 1));
    QTest::keyClicks(w->CellTextbox, "12");
    key(w, Qt::Key_Tab);
    QTest::keyClicks(w->CellTextbox, "3");
    key(w, Qt::Key_Down);
    key(w, Qt::Key_Tab);
    EXPECT_EQ(at(w), std::make_pair(1, 1));
    // Sorting one row keeps its values and formats them with four decimals.
    w->cmdSortEntries_Click();
    EXPECT_EQ(w->textMatrix(1, 1), "12.0000");
    EXPECT_EQ(w->textMatrix(1, 2), "3.0000");
    // OK writes only point 1; point 2 keeps its raw "20".
    w->LinearOK_Click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(gSetup.gLinTableA[0][0], "12.0000");
    EXPECT_EQ(gSetup.gLinTableA[0][1], "3.0000");
    EXPECT_EQ(gSetup.gLinTableA[1][0], "20");  // beyond the one point nothing is written
    EXPECT_TRUE(fnSetupChanged());
}

} // namespace

namespace {

// The largest table: typing goes on at its last row and no further; Clear All
// then Cancel leaves the setup alone, and OK stores the 41st point.
TEST_F(LinearEditor, FortyOnePointsLastRowAndClearThenCancel) {
    // With 41 points, Downs stop at row 41 and Down from its Y stays there. Clear All answered
    // Yes, then Cancel, leaves the whole setup equal. A second, fresh dialog types (90, 9) on row
    // 41. OK sorts it in after the three points, at index 3, and the last index stays zero.
    start();
    gNumLinearPoints = 41;
    const SetupRecord before = gSetup;
    {
        auto d = open();
        ASSERT_TRUE(d);
        frmOptLinear* w = d.get();
        EXPECT_EQ(w->grdLinearTbl->rowCount(), 41);
        for (int i = 0; i < 45; ++i) key(w, Qt::Key_Down);
        EXPECT_EQ(w->row(), 41);
        QTest::keyClicks(w->CellTextbox, "90");
        key(w, Qt::Key_Tab);
        QTest::keyClicks(w->CellTextbox, "9");
        key(w, Qt::Key_Down);
        EXPECT_EQ(at(w), std::make_pair(41, 2));
        ui.answers = {vbYes};
        w->LinearClear_Click();
        w->LinearCancel_Click();
        EXPECT_TRUE(gSetup == before);
        EXPECT_FALSE(fnSetupChanged());
    }
    auto d = open();
    ASSERT_TRUE(d);
    frmOptLinear* w = d.get();
    for (int i = 0; i < 45; ++i) key(w, Qt::Key_Down);
    QTest::keyClicks(w->CellTextbox, "90");
    key(w, Qt::Key_Tab);
    QTest::keyClicks(w->CellTextbox, "9");
    w->LinearOK_Click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(gSetup.gLinTableA[3][0], "90.0000");  // sorted in after the three points
    EXPECT_EQ(gSetup.gLinTableA[3][1], "9.0000");
    EXPECT_EQ(gSetup.gLinTableA[40][0], "0.0000");
}

} // namespace
