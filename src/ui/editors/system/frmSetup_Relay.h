#pragma once
// "Setup / Relay n": one relay output of the setup (gSetup.gRelay[gChannelIndex],
// relay 1 is record 0): its function, mode, setpoint or pulse value,
// hysteresis, pulse width and delay. Which functions and modes are offered,
// and which fields, captions and ranges follow them, come from relay_rules.h;
// this window applies them in the order its Load and picks run them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "kit/SetupDialog.h"

class GridList;
class NumericBox;
class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class UpDown;

class frmSetup_Relay : public SetupDialog {
    Q_OBJECT
public:
    explicit frmSetup_Relay(QWidget* parent = nullptr);

    QFrame* Frame3D1 = nullptr;
    QFrame* Frame3D2 = nullptr;
    QLabel* Label5 = nullptr;
    GridList* RelayFunction = nullptr;
    QLabel* Label6 = nullptr;
    GridList* RelayMode = nullptr;
    QLabel* lblLimitSetpoint = nullptr;
    NumericBox* LimitSetpoint = nullptr;
    UpDown* LimitSetpoint_UpDn = nullptr;
    QLabel* LimitSetPointUnit = nullptr;
    QLabel* lblHysterisis = nullptr;
    NumericBox* Hysterisis = nullptr;
    UpDown* Hysterisis_UpDn = nullptr;
    QLabel* HysterisisUnit = nullptr;
    QLabel* lblPulseWidth = nullptr;
    NumericBox* PulseWidth = nullptr;
    UpDown* PulseWidth_UpDn = nullptr;
    QLabel* PulseWidthUnit = nullptr;
    QLabel* lblRelayNDelay = nullptr;
    NumericBox* RelayNDelay = nullptr;
    UpDown* RelayNDelay_UpDn = nullptr;
    QLabel* RelayNDelayUnits = nullptr;
    QCheckBox* ResetAlarm = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* pnlMiniHelp = nullptr;

    // The record edited (0..3) and the function and mode rows chosen.
    int16_t RelayIndex = 0;
    int16_t FunctionIndex = 0;
    int16_t ModeIndex = 0;

    void cmdOK_Click() { acceptClick(); }
    void cmdCancel_Click() { cancelClick(); }

    static constexpr const char* kCaption = "Setup / Relay";
    static constexpr int kFunctionCount = 28;
    static constexpr int kModeCount = 5;

protected:
    bool loadValues() override;
    void storeValues() override;

private:
    void SetRelayFunctionRows();
    void LoadRelayFunction();
    void FillRelayModeForFunction(int function);
    void SelectRelayModeRow();
    // The relay's fields in the order Load reads them: the mode and function
    // codes first, as the grids are filled from them, then the values, whose
    // ranges follow the function and mode chosen.
    std::vector<FieldBinding> fields();
    static constexpr std::size_t kCodeFields = 2;
    void ConfigureRelayFields();

    // The controls of each field group (relay_rules.h RelayGroup order).
    std::array<std::array<QWidget*, 4>, 4> groups_{};
    void setGroupEnabled(int group, bool enabled);
};
