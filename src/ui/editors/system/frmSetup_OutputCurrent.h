#pragma once
// "Setup / Output / Current": one analog current output of the setup
// (gSetup.gCurrentOut[gChannelIndex]): the process variable it carries, its
// range, the scale values of the carried variable and its time constant.
// The variables offered and the unit captions and ranges that follow the
// choice come from current_output_rules.h.
#include <cstdint>

#include <vector>

#include "kit/SetupDialog.h"

class GridList;
class NumericBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class UpDown;

class frmSetup_OutputCurrent : public SetupDialog {
    Q_OBJECT
public:
    explicit frmSetup_OutputCurrent(QWidget* parent = nullptr);

    QFrame* Frame3D3 = nullptr;
    QFrame* Frame3D4 = nullptr;
    QFrame* Frame1 = nullptr;
    QLabel* Label8 = nullptr;
    GridList* ACO1 = nullptr;
    QFrame* fraCurrentRange = nullptr;
    QLabel* Label9 = nullptr;
    QRadioButton* Range420_1 = nullptr;
    QRadioButton* Range020_1 = nullptr;
    QRadioButton* Range1_None = nullptr;
    QLabel* Label5 = nullptr;
    NumericBox* LowScale1 = nullptr;
    UpDown* LowScale1_UpDn = nullptr;
    QLabel* LowScaleC1Unit = nullptr;
    QLabel* Label6 = nullptr;
    NumericBox* FullScale1 = nullptr;
    UpDown* FullScale1_UpDn = nullptr;
    QLabel* FullScaleC1Unit = nullptr;
    QLabel* Label7 = nullptr;
    NumericBox* TimeConstant1 = nullptr;
    UpDown* TimeConstant1_UpDn = nullptr;
    QPushButton* SystemOutputOK = nullptr;
    QPushButton* SystemOutputCancel = nullptr;
    QLabel* pnlMiniHelp = nullptr;

    // The record edited (0..2), the assignment row chosen, and the range
    // code to store (1: 0 - 20 mA, 0: 4 - 20 mA or, on model 4, not used).
    int16_t OutputChannel = 0;
    int16_t OutputAssignment = 0;
    int16_t OutputRangeCode = 0;

    void SystemOutputOK_Click() { acceptClick(); }
    void SystemOutputCancel_Click() { cancelClick(); }

    // Sets the assignment, its unit captions and (models 1, 3, 5) the scale
    // fields' range, pulling both values into it.
    void SetScaleFieldsForAssignment(int assignment);
    // Models 1, 3 and 5: the scale fields take the range of the assignment;
    // false where the assignment sets none.
    bool setScaleTags(int assignment);

    static constexpr const char* kCaption = "Setup / Output / Current";

protected:
    void arrangeLayout() override;
    bool loadValues() override;
    void storeValues() override;

private:
    void ArrangeOutputForModel();
    bool GetOutputChannel();
    void FillOutputAssignment();
    void SetOutputAssignmentRows();
    // The output's fields in the order Load reads them: the assignment first,
    // as the scales take its range, then the scales and the current range.
    std::vector<FieldBinding> fields();
    // Any code but 1 shows 4 - 20 mA.
    void ShowCurrentRange(const std::string& stored);
};
