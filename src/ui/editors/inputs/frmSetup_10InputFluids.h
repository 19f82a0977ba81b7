#pragma once
// "Setup / Input / Fluid": the fluid-independent values (barometric pressure,
// water density, density extraction method, calibration density, the fluid in
// use) and the fluids themselves: models 1 and 5 edit one fluid in the panel
// PicBox_ZR1, the other models a table of ten on two tab pages. Which columns
// are enabled and their unit captions follow fluid_columns.h. Element 10 of
// the fluid arrays is never touched.
#include <QString>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

#include "kit/SetupDialog.h"

class NumericBox;
class QComboBox;
class QGroupBox;
class QFrame;
class QLabel;
class QPushButton;
class QTabWidget;
class TextBox;
class UpDown;

class frmSetup_10InputFluids : public SetupDialog {
    Q_OBJECT
public:
    explicit frmSetup_10InputFluids(QWidget* parent = nullptr);

    static constexpr int kFluids = 10;
    // The numeric columns of the table, in their order on screen.
    enum Column { kRefDensity, kCFactor, kFlowZFactor, kRefZFactor, kRefTemp, kRefPressure, kViscCoeffA, kViscCoeffB,
                  kColumns };
    // The fields of the single-fluid panel.
    enum PanelField { kPanelRefDensity, kPanelCFactor, kPanelRefTemp, kPanelViscCoeffA, kPanelViscCoeffB, kPanelFields };

    QGroupBox* Frame3D1 = nullptr;
    QTabWidget* Tab1 = nullptr;
    std::array<QLabel*, kFluids> Label1{};
    std::array<TextBox*, kFluids> FluidName{};
    std::array<std::array<NumericBox*, kFluids>, kColumns> cell{};
    std::array<std::array<UpDown*, kFluids>, kColumns> cellSpin{};
    std::array<QLabel*, kColumns> columnCaption{};
    QLabel* RefDensityUnit = nullptr;
    QLabel* ThermExpCoeffUnit = nullptr;
    QLabel* RefTempUnits = nullptr;
    QLabel* RefPressureUnits = nullptr;

    QFrame* PicBox_ZR1 = nullptr;
    std::array<NumericBox*, kPanelFields> panel{};
    std::array<UpDown*, kPanelFields> panelSpin{};

    QLabel* lblBarPressure = nullptr;
    NumericBox* BarPressure = nullptr;
    UpDown* BarPressure_UpDown = nullptr;
    QLabel* BarPressureUnits = nullptr;
    QLabel* lblH2ODensity = nullptr;
    NumericBox* H2ODensity = nullptr;
    UpDown* H2ODensity_UpDown = nullptr;
    QLabel* H2ODensityUnits = nullptr;
    QWidget* Picture1 = nullptr;
    QLabel* lblDensityExt = nullptr;
    QComboBox* cboDensityExtraction = nullptr;
    QLabel* lblCalibDensity = nullptr;
    NumericBox* CalibDensity = nullptr;
    UpDown* CalibDensity_UpDown = nullptr;
    QLabel* CalibDensityUnit = nullptr;
    QLabel* FluidNumberTxt = nullptr;
    NumericBox* FluidNumber = nullptr;
    UpDown* FluidNumber_UpDown = nullptr;
    QLabel* lblBaseTemperature = nullptr;
    NumericBox* BaseTemperature = nullptr;
    UpDown* BaseTemperature_UpDown = nullptr;
    QLabel* BaseTemperatureUnits = nullptr;

    QPushButton* SystemInputOK = nullptr;
    QPushButton* SystemInputCancel = nullptr;
    QLabel* pnlMiniHelp = nullptr;

    void SystemInputOK_Click() { acceptClick(); }
    void SystemInputCancel_Click() { cancelClick(); }
    // The extraction list's click: the column rules.
    void cboDensityExtraction_Click();

protected:
    void arrangeLayout() override;
    bool loadValues() override;
    void storeValues() override;

private:
    void buildTable();
    void buildPanel();
    void arrangeSingleFluid();
    void applyColumnRules();
    void setEnabledByName(const std::string& name, bool on);
    void setRow(std::initializer_list<QWidget*> row, bool visible);
    // Selects the stored method and runs the column rules it brings.
    void showDensityExtraction(const std::string& stored);
    // The fluid fields in the order Load reads them: the H2O density, the
    // extraction method and (table layout) the barometric pressure first, as
    // the column rules follow the method; then the ten fluids and the fluid
    // number (table layout) or the calibration density and the panel
    // (single-fluid layout). The numbers show as stored.
    std::vector<FieldBinding> fields();
    static constexpr std::size_t kCommonFields = 3;
};
