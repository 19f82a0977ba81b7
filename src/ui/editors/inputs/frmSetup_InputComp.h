#pragma once
// "Setup / Input / Compensation 1|2": the signal assigned to one compensation
// input (gChannelIndex: 0 Comp 1, 1 Comp 2) and the values that go with it.
// A picked signal sets the input's compensation flags at once and lays the
// value rows out for it (comp_layout.h); Cancel and the close box put the
// flags back. OK writes the input's record, asking first when Comp 1 becomes
// an RTD on a model whose Comp 2 must then be unassigned.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "kit/SetupDialog.h"
#include "editors/inputs/comp_layout.h"

class GridList;
enum class PickSource;
class NumericBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class UpDown;

class frmSetup_InputComp : public SetupDialog {
    Q_OBJECT
public:
    explicit frmSetup_InputComp(QWidget* parent = nullptr);

    QGroupBox* Frame3D5 = nullptr;
    QGroupBox* Frame3D6 = nullptr;
    GridList* InputSignalComp = nullptr;
    QLabel* lblCompRTDNote = nullptr;
    QPushButton* SystemInputOK = nullptr;
    QPushButton* SystemInputCancel = nullptr;
    QLabel* pnlMiniHelp = nullptr;
    // The value rows by CompRow: caption, field, spin button, unit label.
    std::array<QLabel*, kCompRowCount> rowLabel{};
    std::array<NumericBox*, kCompRowCount> rowField{};
    std::array<UpDown*, kCompRowCount> rowSpin{};
    std::array<QLabel*, kCompRowCount> rowUnit{};

    int16_t CompIndex = 0;
    int16_t SignalRow = 0;

    void SystemInputOK_Click() { acceptClick(); }
    void SystemInputCancel_Click() { cancelClick(); }

    // The layout the controls show now.
    const CompLayout& layout() const { return layout_; }

protected:
    void arrangeLayout() override;
    bool loadValues() override;
    void storeValues() override;
    bool acceptChanges() override;

private:
    void ApplyComp1Signal(int row);
    void ApplyComp2Signal(int row);
    void onPicked(int row, PickSource source);
    void showLayout();
    void showListRows();
    void setListLocked(bool locked);
    bool alarmsEdited() const;
    bool tempLimitsEdited() const;
    // The signal codes the list holds for this input.
    int signalChoices() const;
    // The input's fields in the order Load reads them: the signal first, as
    // the list and the layout follow it, then the values.
    std::vector<FieldBinding> fields();
    static constexpr std::size_t kSignalFields = 1;

    CompLayout layout_;
};
