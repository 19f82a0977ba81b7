#pragma once
// "System Units": the unit system (Custom, English or Metric) and the unit of
// each of the 15 quantities of the SystemUnits section. The `Unit` grid picks
// the quantity, `UnitOptions` its unit; only the quantities and units that the
// flow equation and inputs make meaningful are offered. English or Metric
// replace every unit by a fixed set (after a question when custom units would
// be lost); choosing one different unit makes the system Custom again.
//
// The choices are kept in the program-wide working selections
// (setup/check_setup.h) while the dialog is open; OK writes them to the setup,
// Cancel leaves them for the next Load to read again from the setup.
#include <array>
#include <cstdint>
#include <vector>

#include "kit/SetupDialog.h"

class GridList;
class QGroupBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;

class frmSetup_SystemUnits : public SetupDialog {
    Q_OBJECT
public:
    explicit frmSetup_SystemUnits(QWidget* parent = nullptr);

    QGroupBox* fraUnitSystems = nullptr;
    std::array<QRadioButton*, 3> optUnitSystem{};
    QFrame* fraDetails = nullptr;
    QLabel* Label11 = nullptr;
    GridList* Unit = nullptr;
    QLabel* lblUnitOptions = nullptr;
    GridList* UnitOptions = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* pnlMiniHelp = nullptr;

    // 1 while Load runs: the unit-system click neither asks nor highlights.
    int16_t UnitsLoading = 0;

    void cmdOK_Click() { acceptClick(); }
    void cmdCancel_Click() { cancelClick(); }
    // What choosing a unit system does (after Qt has checked the option).
    void optUnitSystem_Click(int Index);

protected:
    void arrangeLayout() override;
    bool loadValues() override;
    void storeValues() override;

private:
    void ArrangeUnitsForModel();
    // The units' fields in the order Load reads them: the 15 quantities into
    // their working selections, the unit system, then the indicator labels
    // OK derives from the choices.
    std::vector<FieldBinding> fields();
    void ShowUnitOptionsForRow(int row);
    void StoreUnitChoice(int index);
    void SetUnitRowsAvailability();
    void FillUnitOptions(int row);
    // Sets the option on as the code does; its click runs when it was off.
    void selectUnitSystem(int index);
};
