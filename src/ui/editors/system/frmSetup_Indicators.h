#pragma once
// "Setup Indicators": for each indicator (total, density, rate, temperature,
// pressure) its descriptor, decimals and default, the rate averaging, and on
// the "Units" page the units the indicators share. The dialog edits a private
// copy of the whole indicators record and assigns it back in one piece on OK;
// the edits of a page reach the copy when the page is left or on OK.
#include <array>
#include <cstddef>
#include <vector>

#include "kit/SetupDialog.h"
#include "setup/setup_record.h"

class NumericBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TextBox;
class UpDown;

class frmSetup_Indicators : public SetupDialog {
    Q_OBJECT
public:
    explicit frmSetup_Indicators(QWidget* parent = nullptr);

    static constexpr int kPageCount = 6;
    static constexpr int kUnitsPage = 5;

    QTabWidget* Tab1 = nullptr;
    std::array<QWidget*, kPageCount> page{};
    std::array<QLabel*, 5> lblUnit{};
    std::array<TextBox*, 5> txtUnitLabel{};
    std::array<QLabel*, 6> lblDescriptor{};
    std::array<TextBox*, 6> txtDescriptor{};
    std::array<QLabel*, 5> lblDecPlaces{};
    std::array<NumericBox*, 5> nDecPlaces{};
    std::array<UpDown*, 5> nDecPlaces_UpDn{};
    std::array<QLabel*, 3> lblDefault{};
    std::array<TextBox*, 3> txtDefault{};
    QLabel* lblRateAvg = nullptr;
    NumericBox* nRateAvg = nullptr;
    UpDown* nRateAvg_UpDn = nullptr;
    QLabel* Label3 = nullptr;
    NumericBox* nQuickPctChg = nullptr;
    UpDown* nQuickPctChg_UpDn = nullptr;
    QLabel* Label4 = nullptr;
    QGroupBox* Panel3D2 = nullptr;
    std::array<QRadioButton*, 4> optRateTB{};
    QGroupBox* Panel3D1 = nullptr;
    std::array<QRadioButton*, 2> optTempScale{};
    QGroupBox* Panel3D3 = nullptr;
    QLabel* lblPressureUnits = nullptr;
    QComboBox* cboPressureUnits = nullptr;
    QLabel* lblPressureScale = nullptr;
    QComboBox* cboPressureScale = nullptr;
    QLabel* lblVolumeUnit = nullptr;
    TextBox* txtVolumeUnit = nullptr;
    QLabel* lblMassUnit = nullptr;
    TextBox* txtMassUnit = nullptr;
    QPushButton* cmdOkay = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* pnlMiniHelp = nullptr;

    // The working copy of the indicators record.
    IndicatorsRecord Indicators;

    void cmdOkay_Click() { acceptClick(); }
    void cmdCancel_Click() { cancelClick(); }
    // Copies the boxes of one page into the working copy (pages 0..5).
    void SaveIndicatorTab(int pageIndex);

protected:
    bool loadValues() override;
    void applyConditions() override;
    void storeValues() override;

private:
    void Tab1_Click(int previousTab);
    void unitMemberChanged();
    void storeUnitControls();

    // The record and the working copy's fields in the order Load reads them.
    // Which of them travel: every one (Load), those a page's leaving saves
    // (its page number), the shared units, written into the copy as they
    // change, or the record itself, assigned whole on OK.
    std::vector<FieldBinding> fields(int writer);
    static constexpr int kEveryField = -1;
    static constexpr int kUnitControls = kPageCount;
    static constexpr int kWholeRecord = kPageCount + 1;
    // The two pressure lists close the table, read after the flow captions.
    static constexpr std::size_t kPressureLists = 2;

    int shownPage_ = 0;
};
