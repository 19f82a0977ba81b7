#pragma once
// "Setup / Input / Flow": the flowmeter type, input signal and square-law
// meter type (three pick lists), the scaling, cut-off and alarm values, the K
// and meter factors, the stacked-transmitter switch points, the pulse input
// options of family ZR1, and the DP factor with its calculator panel.
//
// A pick changes the feature flags at once and lays the rows out again
// (flow_input_rules.h); Cancel puts the flags back. OK writes the fields back
// and always runs the consistency check. While open the dialog tells the
// linearization headings which meter and square-law type are picked
// (templateService().flowInputListSel()).
#include <QString>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "kit/SetupDialog.h"
#include "editors/inputs/flow_input_rules.h"

class GridList;
class NumericBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTimer;
class UpDown;
enum class PickSource;

class frmSetup_InputFlow : public SetupDialog {
    Q_OBJECT
public:
    explicit frmSetup_InputFlow(QWidget* parent = nullptr);
    ~frmSetup_InputFlow() override;

    // --- pick lists
    QGroupBox* frmFlowParams = nullptr;
    GridList* FlowmeterType = nullptr;
    GridList* InputSignal = nullptr;
    GridList* SquareLawType = nullptr;

    // --- flow editing area
    QFrame* FlowEditFrame = nullptr;
    QFrame* pnlDigitalItems = nullptr;
    QFrame* pnlAnalogItems = nullptr;
    QLabel *lblLowScale = nullptr, *LowScaleUnits = nullptr;
    NumericBox* LowScale = nullptr;
    UpDown* LowScale_UpDn = nullptr;
    QLabel *lblFullScale = nullptr, *FullScaleUnits = nullptr;
    NumericBox* FullScale = nullptr;
    UpDown* FullScale_UpDn = nullptr;
    QLabel *lblLowFlowCutoff = nullptr, *LowFlowCutoffUnits = nullptr;
    NumericBox* LowFlowCutoff = nullptr;
    UpDown* LowFlowCutoff_UpDn = nullptr;
    QLabel *lblKFactor = nullptr, *KFactorUnits = nullptr;
    NumericBox* KFactor = nullptr;
    UpDown* KFactor_UpDn = nullptr;
    QLabel *lblKFactorB = nullptr, *KFactorBUnits = nullptr;
    NumericBox* KFactorB = nullptr;
    UpDown* KFactorB_UpDn = nullptr;
    QLabel *lblMeterFactor = nullptr;
    NumericBox* MeterFactor = nullptr;
    UpDown* MeterFactor_UpDn = nullptr;
    QLabel *lblMeterExpCoeff = nullptr, *MeterExpCoeffUnits = nullptr;
    NumericBox* MeterExpCoeff = nullptr;
    UpDown* MeterExpCoeff_UpDn = nullptr;
    QLabel *lblLowFlowAlm = nullptr, *lblLowFlowAlmUnits = nullptr;
    NumericBox* LowFlowAlarm = nullptr;
    UpDown* LowFlowAlarm_UpDn = nullptr;
    QLabel *lblHighFlowAlm = nullptr, *lblHighFlowAlmUnits = nullptr;
    NumericBox* HighFlowAlarm = nullptr;
    UpDown* HighFlowAlarm_UpDn = nullptr;
    QLabel *lblMaxSampleWin = nullptr, *lblMaxSampleWinUnit = nullptr;
    NumericBox* MaxSampleWin = nullptr;
    UpDown* MaxSampleWin_UpDn = nullptr;
    QLabel *lblSwitchUp = nullptr, *SwitchUpUnits = nullptr;
    NumericBox* SwitchUp = nullptr;
    UpDown* SwitchUp_UpDn = nullptr;
    QLabel *lblSwitchDown = nullptr, *SwitchDownUnits = nullptr;
    NumericBox* SwitchDown = nullptr;
    UpDown* SwitchDown_UpDn = nullptr;
    QLabel *lblHighFull = nullptr, *HighFullUnits = nullptr;
    NumericBox* HighFull = nullptr;
    UpDown* HighFull_UpDn = nullptr;
    QLabel *lblHighLow = nullptr, *HighLowUnits = nullptr;
    NumericBox* HighLow = nullptr;
    UpDown* HighLow_UpDn = nullptr;
    QLabel* lblBetaFactor = nullptr;
    NumericBox* BetaFactor = nullptr;
    UpDown* BetaFactor_UpDn = nullptr;
    QLabel *lblCalibTemp = nullptr, *CalibTempUnits = nullptr;
    NumericBox* CalibTemp = nullptr;
    UpDown* CalibTemp_UpDn = nullptr;
    QLabel *lblCalibDensity = nullptr, *CalibDensityUnits = nullptr;
    NumericBox* CalibDensity = nullptr;
    UpDown* CalibDensity_UpDn = nullptr;
    QLabel *lblDiagSetPt = nullptr, *lblunitDiagSetPt = nullptr;
    NumericBox* DiagSetPt = nullptr;
    UpDown* DiagSetPt_UpDn = nullptr;
    QLabel *lblDiagErrDelay = nullptr, *lblunitDiagErrDelay = nullptr;
    NumericBox* DiagErrDelay = nullptr;
    UpDown* DiagErrDelay_UpDn = nullptr;
    QLabel *lblExcitation = nullptr, *lblExcitationUnit = nullptr;
    QComboBox* cmbExcitation = nullptr;
    QLabel* lblPulseInputType = nullptr;
    QComboBox* cmbPulseInputType = nullptr;
    QLabel* lblInputTermination = nullptr;
    QComboBox* cmbInputTermination = nullptr;
    QLabel *lblLowPassFilter = nullptr, *LowPassFilterUnits = nullptr;
    QComboBox* LowPassFilter = nullptr;
    QPushButton* ComputeDPFactor = nullptr;
    QLabel* DPFactorLabel = nullptr;
    QPushButton* cmdLinearization = nullptr;
    QPushButton* cmdLinearizationB = nullptr;
    QPushButton* cmdSelfDiagnostic = nullptr;

    // --- DP factor panel
    QFrame* DPFactorFrame = nullptr;
    std::array<QRadioButton*, 2> DPFactorCheck{};
    QFrame* DPFactorUserFrame = nullptr;
    QLabel* Label13 = nullptr;
    NumericBox* DPFactorUserValue = nullptr;
    UpDown* DPFactorUserValue_UpDn = nullptr;
    QPushButton* CloseEnterDPFactor = nullptr;
    QPushButton* CancelEnterDPFactor = nullptr;
    QFrame* DPFactorComputeFrame = nullptr;
    QLabel *lblDeltaP = nullptr, *DPDeltaPressureUnit = nullptr;
    NumericBox* DeltaP = nullptr;
    UpDown* DeltaP_UpDn = nullptr;
    QLabel *lblFlowRate = nullptr, *DPFlowrateUnit = nullptr;
    NumericBox* FlowRate = nullptr;
    UpDown* FlowRate_UpDn = nullptr;
    QLabel *lblDensity = nullptr, *DPDensityUnit = nullptr;
    NumericBox* Density = nullptr;
    UpDown* Density_UpDn = nullptr;
    QLabel *lblDPTemperature = nullptr, *DPTemperatureUnit = nullptr;
    NumericBox* DPTemperature = nullptr;
    UpDown* DPTemperature_UpDn = nullptr;
    QLabel *lblInletPressure = nullptr, *DPInletPressureUnit = nullptr;
    NumericBox* InletPressure = nullptr;
    UpDown* InletPressure_UpDn = nullptr;
    QLabel* lblIsenExp = nullptr;
    NumericBox* IsenExp = nullptr;
    UpDown* IsenExp_UpDn = nullptr;
    QPushButton* ComputeDP = nullptr;
    QPushButton* CancelComputeDP = nullptr;

    QPushButton* SystemInputOK = nullptr;
    QPushButton* SystemInputCancel = nullptr;
    QLabel* pnlMiniHelp = nullptr;
    QTimer* Timer_FlowMeterType = nullptr;

    // --- dialog state
    int16_t FlowmeterRow = 0;
    int16_t SignalRow = 0;
    int16_t SquareLawRow = 0;
    int16_t PulseTypeIndex = 0;
    int16_t PrevPulseTypeIndex = 0;

    // --- handlers ("pressing" from code)
    void SystemInputOK_Click() { acceptClick(); }
    void SystemInputCancel_Click() { cancelClick(); }
    void Timer_FlowMeterType_Timer();
    void FlowmeterType_Picked(int row, PickSource source);
    void InputSignal_Picked(int row, PickSource source);
    void SquareLawType_Picked(int row, PickSource source);
    void cmbPulseInputType_Click(int index);
    // The table buttons open the linearization editor (its own dialog) on
    // table A, B or the self-diagnostic table.
    void cmdLinearization_Click() { openLinearizationTable(0); }
    void cmdLinearizationB_Click() { openLinearizationTable(1); }
    void cmdSelfDiagnostic_Click() { openLinearizationTable(2); }

    // DP factor panel.
    void ComputeDPFactor_Click();
    void DPFactorCheck_Click(int index);
    void ComputeDP_Click();
    void CloseEnterDPFactor_Click();
    void CancelEnterDPFactor_Click();
    void CancelComputeDP_Click();
    void OpenDPFactorPanel();
    void CloseDPFactorPanel();

    // The rule state as the window holds it now (lists, flags, pulse type).
    FlowInputState ruleState() const;

protected:
    void arrangeLayout() override;
    bool loadValues() override;
    void storeValues() override;
    void reject() override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Every setup field the dialog moves, in the order Load reads them; only
    // family ZR1 loads and stores the pulse input options at the end.
    std::vector<FieldBinding> fields();
    // The stored pulse type sets flag 41 on every model; only family ZR1
    // shows it and writes it back.
    void LoadPulseType(const std::string& stored);
    using Rule = FlowLayout (*)(FlowInputState&, const SetupRecord&);
    void runRule(Rule rule);
    void takeState(const FlowInputState& s);
    void applyLayout(const FlowLayout& layout);
    void syncGridRows();
    void applyFlowmeterPick(int times);
    void openLinearizationTable(int table);
    void buildControls();
    void setHelpTexts();

    FlowInputState state_;
    bool closed_ = false;
    // Until the person picks in a list, OK writes the stored signal back
    // unchanged (it may be one the list does not offer).
    bool keepStoredSignal_ = false;
};
