#pragma once
// "Setup / Output / Pulse": which total the pulse output follows, the pulse
// value (units of that total per pulse) and the pulse width; models 2 and 4
// also choose the pulse type. Models 1, 3 and 5 choose the width from a list
// (milliseconds) and show a narrower dialog without the pulse type; models 2
// and 4 type the width in seconds.
//
// Load already writes the assignment it selects back into the setup: a stored
// total the model does not offer is replaced at once, also when the dialog is
// cancelled.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "kit/SetupDialog.h"

class GridList;
class NumericBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class UpDown;

class frmSetup_OutputPulse : public SetupDialog {
    Q_OBJECT
public:
    explicit frmSetup_OutputPulse(QWidget* parent = nullptr);

    QGroupBox* fraPulseOut = nullptr;
    GridList* AssignPulseOut = nullptr;
    QGroupBox* fraPulseType = nullptr;
    QListWidget* PulseType = nullptr;
    QGroupBox* fraNumericValues = nullptr;
    QLabel* lblPulseValue = nullptr;
    NumericBox* PulseValue = nullptr;
    UpDown* PulseValue_UpDn = nullptr;
    QLabel* lblPulseValueUnit = nullptr;
    QGroupBox* Panel3D1 = nullptr;
    QLabel* lblPulseWidth = nullptr;
    NumericBox* PulseWidth = nullptr;
    UpDown* PulseWidth_UpDn = nullptr;
    QComboBox* cmbPulseWidth = nullptr;
    QLabel* lblPulseWidthUnits = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* pnlMiniHelp = nullptr;

    // -1 while Load fills and positions the grid.
    int16_t ListFilling = 0;
    int16_t PulseTypeIndex = 0;
    int16_t PulseAssignment = 0;

    void cmdOK_Click() { acceptClick(); }
    void cmdCancel_Click() { cancelClick(); }

protected:
    void arrangeLayout() override;
    bool loadValues() override;
    void storeValues() override;

private:
    void ArrangePulseForModel();
    void SetPulseAssignmentRows();
    // The pulse output's fields in the order Load reads them: the assignment
    // (selected in the grid and written back at once), the type, the value,
    // then the width of the model's family: a list index or typed seconds.
    std::vector<FieldBinding> fields();
    static constexpr std::size_t kTypeField = 1;
    static constexpr std::size_t kWidthFields = 3;
    void SelectPulseAssignment(std::span<const FieldBinding> assignment);
    void ShowPulseType(const std::string& stored);
    std::string PulseTypeToStore() const;
    void SetPulseValueUnit(int assignment);
    bool zr1Family() const;
};
