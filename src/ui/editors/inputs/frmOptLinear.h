#pragma once
// "Linearization ": edits one linearization table of the flow input (table A,
// table B or the self-diagnostic table, by gLinTableSel) point by point in a
// grid that moves like a spreadsheet. A floating text box edits the current
// cell; each row is checked when the user leaves it; OK sorts the points,
// refuses a point with X but no Y, and stores the table as "0.0000" texts.
// Enter and Tab move between cells, so no button is ever the default.
#include <cstdint>
#include <vector>

#include "kit/SetupDialog.h"
#include "editors/inputs/linear_table.h"

class NumericBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;

// Opens the editor modally for a table (0 A, 1 B, 2 self-diagnostic) from the
// flow input dialog: gLinTableSel is set and gLinEditFromFlowInput is True
// while the editor is shown, False after. Returns whether OK closed it.
bool ShowLinearizationEditor(int16_t tableSel);

class frmOptLinear : public SetupDialog {
    Q_OBJECT
public:
    explicit frmOptLinear(QWidget* parent = nullptr);

    QGroupBox* pnlGrid = nullptr;
    // Three columns (point label, X, Y); the heading row is the grid's header,
    // so grid row r of the old numbering (1..N) is table row r - 1.
    QTableWidget* grdLinearTbl = nullptr;
    NumericBox* CellTextbox = nullptr;
    QFrame* pnlBtns = nullptr;
    QPushButton* LinearClear = nullptr;
    QPushButton* cmdSortEntries = nullptr;
    QPushButton* LinearOK = nullptr;
    QPushButton* LinearCancel = nullptr;
    QLabel* LinearHelpFrame = nullptr;

    LinearTable points;
    int LastRowLeft = 1;
    int16_t EditingFlag = 0;

    // The current cell in the old numbering: row 1..N, column 1..2.
    int row() const;
    int col() const;
    // Cell text in the old numbering (row 0: the headings).
    std::string textMatrix(int row, int col) const;
    // The first point row shown.
    int topRow() const;

    void SetTextBoxOnGridCell();

    void LinearOK_Click() { acceptClick(); }
    void LinearCancel_Click() { cancelClick(); }
    void LinearClear_Click();
    void cmdSortEntries_Click();

    static constexpr uint32_t kPlacedColor = 0xFFFF00;  // cyan
    static constexpr uint32_t kTypingColor = 0xFFFFC0;  // light cyan

protected:
    bool loadValues() override;
    void storeValues() override;
    bool acceptChanges() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // Every point's X and Y text of the table edited, in point order; none
    // for a table the editor does not know.
    std::vector<FieldBinding> fields();
    void refreshGrid();
    void refreshRow(int row);
    void setCellHighlight(int row, int col, bool on);
    void setCurrent(int row, int col);
    void leaveCell(int row, int col);
    void enterCell();
    void moveDown();
    void moveUp();
    void nextCell();  // Tab, Enter, Right at the end
    bool keyDown(int key, const QString& text);
    bool storeCurrentRows();
    void layoutPanels();
    void keepOnScreen();

    bool moving_ = false;
    bool firstActivation_ = true;
};
