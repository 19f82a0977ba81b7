#pragma once
// "Setup / System / Display": which items the instrument's display scrolls
// through and on which of its two lines each shows, the display damping, the
// maximum decimals and the display language.
//
// Three layouts by model: models 1, 3 and 5 offer eight batch items; model 2
// scrolls ten rows over its 28 items, offering only those its feature flags
// allow; model 4 has ten fixed pairs of values, some closed by the flags.
// The choices live in a working list (DisplayEntries) that the rows paint
// from and write into, so ticks and line choices survive scrolling; OK
// writes the list back. A row that cannot be chosen takes its item out of
// the display list once it has been shown.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "kit/SetupDialog.h"

class NumericBox;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;
class UpDown;

class frmSetup_SystemDisplay : public SetupDialog {
    Q_OBJECT
public:
    explicit frmSetup_SystemDisplay(QWidget* parent = nullptr);

    struct DisplayEntry {
        int16_t Available = -1;  // model 2: the item may be chosen
        int16_t Selected = 0;    // non-zero: in the display list (-1 once painted ticked)
        std::string Line = "1st";
    };
    static constexpr int kRows = 10;
    static constexpr int kLastTopRow = 18;

    QGroupBox* pnlDisplayList = nullptr;
    std::array<QCheckBox*, kRows> DisplayList{};
    std::array<QPushButton*, kRows> cmdLinePos{};
    QScrollBar* vscDispListScrollBar = nullptr;
    QFrame* pnlRQVItems = nullptr;
    QLabel* lblDisplayDamping = nullptr;
    NumericBox* DispDamping = nullptr;
    UpDown* DispDamping_UpDn = nullptr;
    QLabel* lblMaxDecimal = nullptr;
    NumericBox* MaxDecPt = nullptr;
    UpDown* MaxDecPt_UpDn = nullptr;
    QGroupBox* pnlLanguage = nullptr;
    std::array<QRadioButton*, 3> Language{};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* pnlMiniHelp = nullptr;

    std::array<DisplayEntry, 29> DisplayEntries{};
    int16_t DisplayTopRow = 0;

    void cmdOK_Click() { acceptClick(); }
    void cmdCancel_Click() { cancelClick(); }
    void DisplayList_Click(int index);
    void cmdLinePos_Click(int index);
    void Language_Click(int index);
    void ShowDisplayRows(int offset);

protected:
    void arrangeLayout() override;
    bool loadValues() override;
    void storeValues() override;

private:
    void ArrangeDisplayForModel();
    // The display's fields in the order Load reads them: damping, maximum
    // decimals, each item's line and whether it is listed (read into and
    // written from DisplayEntries), and last the language, once the rows are
    // painted.
    std::vector<FieldBinding> fields();
    void ShowLanguage(const std::string& stored);
    void SetDisplayItemAvailability();
    void DispDamping_Change();

    bool clamping_ = false;
};
