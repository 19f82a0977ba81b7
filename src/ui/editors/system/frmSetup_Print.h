#pragma once
// "Datalog & Printing": when and how the instrument prints and data-logs, and
// which items its print list holds. Models 1, 3 and 5 set the output format,
// the records to log and four print switches; models 2 and 4 choose what
// starts a print (the print-initiate flags follow the choice and go back on
// Cancel). The print list boxes, their captions and the entries they edit come
// from print_rules.h by model and OEM variant.
#include <array>
#include <vector>

#include "kit/SetupDialog.h"
#include "editors/system/print_rules.h"

class NumericBox;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class TimeBox;
class UpDown;

class frmSetup_Print : public SetupDialog {
    Q_OBJECT
public:
    explicit frmSetup_Print(QWidget* parent = nullptr);

    QGroupBox* fraOtherPrintSettings = nullptr;
    QFrame* pnlRQVItems = nullptr;
    QLabel* Label3 = nullptr;
    QComboBox* PrintInitiate = nullptr;
    QLabel* lblPrintInterval = nullptr;
    TimeBox* tmPInterval = nullptr;
    QLabel* lblPrintTime = nullptr;
    TimeBox* tmPTime = nullptr;
    QLabel* lblPageLength = nullptr;
    NumericBox* PageLength = nullptr;
    UpDown* PageLength_UpDn = nullptr;
    QLabel* lblTopMargin = nullptr;
    NumericBox* TopMargin = nullptr;
    UpDown* TopMargin_UpDn = nullptr;
    QFrame* pnlZR1Items = nullptr;
    QLabel* lblOutoutFormat = nullptr;
    QComboBox* cboOutputFormat = nullptr;
    QLabel* Label1 = nullptr;
    NumericBox* fpDataLogCtr = nullptr;
    UpDown* fpDataLogCtr_UpDn = nullptr;
    QCheckBox* chkEnablePrintKey = nullptr;
    QCheckBox* chkPrintEndOfBatch = nullptr;
    QCheckBox* chkClearTotal = nullptr;
    QCheckBox* chkDatalogOnly = nullptr;
    QGroupBox* fraPrintList = nullptr;
    std::array<QCheckBox*, kPrintListBoxes> PrintListSetupOpt{};
    QPushButton* SystemPrintOK = nullptr;
    QPushButton* SystemPrintCancel = nullptr;
    QLabel* PrintHelpFrame = nullptr;

    // The print-initiate choice (-1: none chosen, models 1, 3 and 5).
    int PrintInitiateSel = 0;

    void SystemPrintOK_Click() { acceptClick(); }
    void SystemPrintCancel_Click() { cancelClick(); }
    void PrintInitiate_Click();
    void cboOutputFormat_Click();

    const PrintListLayout& layout() const { return layout_; }

protected:
    void arrangeLayout() override;
    bool loadValues() override;
    void applyConditions() override;
    void storeValues() override;

private:
    // Page length and top margin with their labels and spin buttons.
    std::array<QWidget*, 6> pageControls() const;
    // Every field the dialog moves, in the order Load shows them: the print
    // list, the output format, the print initiate, then the rest; page length
    // and top margin only on the models that keep them.
    std::vector<FieldBinding> fields();
    // The output format's list entry, with the page fields it enables.
    void ShowOutputFormat(const std::string& stored);
    // The print initiate, where the model offers the list, with its flags and
    // time fields.
    void ShowPrintInitiate(const std::string& stored);

    PrintListLayout layout_;
};
