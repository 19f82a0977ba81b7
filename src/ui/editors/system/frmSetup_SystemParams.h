#pragma once
// "Setup / System / Flow Equation": the flow equation, the functions of the
// instrument's F1..F3 keys, the instrument kind and the batch settings.
//
// Models 2 and 4 pick the flow equation and key functions from two lists
// (model 2 shows only the value list, for the flow equation); models 1, 3 and
// 5 choose them with option buttons beside the batch settings. Choosing an
// equation or an instrument kind changes the feature flags at once (the other
// dialogs' rules follow them); Cancel puts both flag groups back. Every OK
// marks the setup changed.
//
// The batch controls' enabled states follow the selections as the rules in
// system_rules.h say; Load runs each selection's reaction itself, because a
// selection made in code does not click.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "kit/SetupDialog.h"

class NumericBox;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class UpDown;

class frmSetup_SystemParams : public SetupDialog {
    Q_OBJECT
public:
    explicit frmSetup_SystemParams(QWidget* parent = nullptr);

    // A batch number field with its label, spin and unit label.
    struct BatchField {
        QLabel* label = nullptr;
        NumericBox* field = nullptr;
        UpDown* spin = nullptr;
        QLabel* units = nullptr;
    };

    // List layout
    QFrame* pnlRQVItems = nullptr;
    QLabel* lblParamList = nullptr;
    QListWidget* ParamList = nullptr;
    QLabel* lblValues = nullptr;
    QListWidget* Values = nullptr;

    // Option layout
    QFrame* pnlZR1Items = nullptr;
    QGroupBox* Panel3D3 = nullptr;
    std::array<QRadioButton*, 6> optFlowEqn{};
    QGroupBox* pnlInstrument = nullptr;
    std::array<QRadioButton*, 2> optInstrument{};
    QGroupBox* pnlPresetType = nullptr;
    std::array<QRadioButton*, 2> optPresetType{};
    QGroupBox* pnlBatchCountMode = nullptr;
    std::array<QRadioButton*, 2> optCountMode{};
    QCheckBox* chkOverrun = nullptr;
    QCheckBox* chkAutoBatchRestart = nullptr;
    QCheckBox* chkNoTotalForBatchDelay = nullptr;
    QCheckBox* chkInhibit_StartStopKey = nullptr;
    QFrame* Frame1 = nullptr;
    QGroupBox* pnlBatchOverRunComp = nullptr;
    std::array<QRadioButton*, 3> optBatchRunCompensation{};
    QGroupBox* pnlValveTypeSelection = nullptr;
    std::array<QRadioButton*, 2> optValveTypeSelection{};
    QFrame* pnlValveTypeDigitalSettings = nullptr;
    BatchField MaxBatchPreset, TimeDelay, TimeOut, MaxDrainTime, SlowStart, SlowFillRate, FullFillRate,
        AverageOverrunValue;

    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* pnlMiniHelp = nullptr;

    // Working members
    int16_t InstrumentSel = 0;
    int16_t FlowEqnSel = 0;
    int16_t F1Sel = 0, F2Sel = 0, F3Sel = 0;
    int16_t BatchOverrunSel = 0;

    void cmdOK_Click() { acceptClick(); }
    void cmdCancel_Click() { cancelClick(); }
    // The selection reactions (a user's click, or Load after selecting in code).
    void ParamList_Click();
    void optFlowEqn_Click(int index);
    void optInstrument_Click(int index);
    void chkAutoBatchRestart_Click();
    void optBatchRunCompensation_Click(int index);
    void optValveTypeSelection_Click(int index);
    void StoreValueSelection();
    void SetBatchUnitLabels();

protected:
    void arrangeLayout() override;
    bool loadValues() override;
    void storeValues() override;

private:
    void ArrangeForModel();
    void FillFlowEquationValues();
    void FillF1KeyValues();
    void FillF2KeyValues();
    void FillF3KeyValues();
    void fillValues(const char* listName, const std::string* table, int count, int16_t selected,
                    bool (*kept)(int));
    BatchField makeBatchField(QWidget* parent, const char* name, const char* caption, const char* tag,
                              const char* unitsName, int top);
    void enableField(const BatchField& f, bool enabled);
    void showField(const BatchField& f, bool visible);
    bool batcherChosen() const;
    bool optionLayout() const;
    bool restartStored() const;
    // Every field the dialog moves, in the order Load reads them: the flow
    // equation, the key codes and the flow control choice, then (option
    // layout only) the batch count mode, overrun, switches and values, the
    // preset and valve types. Load runs its own steps after the flow control
    // choice and after the auto restart.
    std::vector<FieldBinding> fields();
    static constexpr std::size_t kInstrumentField = 4;
    static constexpr std::size_t kRestartField = 7;
    void ShowFlowEquation(const std::string& stored);
    void ShowBatchOverrun(const std::string& stored);
    std::string BatchOverrunText() const;

};
