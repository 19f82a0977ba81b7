// The units editor: its option, row and preset tables, and the dialog offscreen
// on every model.
#include <gtest/gtest.h>

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTest>

#include "kit/listfill.h"
#include "editors/system/frmSetup_SystemUnits.h"
#include "editors/system/unit_choices.h"
#include "platform/text.h"
#include "platform/uiport.h"
#include "setup/check_setup.h"
#include "setup/flag_groups.h"
#include "setup/flags.h"
#include "setup/program_state.h"
#include "setup/state.h"
#include "support/editor_window.h"

namespace {

// Equation codes by fluid: steam mass, gas corrected volume, liquid corrected volume.
constexpr long kSteam = 0, kGas = 4, kLiquid = 7;

// Stores the equation code as text in the setup and rebuilds the flow-equation flags from it.
// Every check that depends on the fluid calls this first.
void useEquation(long code) {
    gSetup.gFlowEquation = fnStr(code);
    UpdateFlowEqnFlags(code);
}

// Collects the indices of the grid rows that are not hidden, in ascending order.
std::vector<int> visibleRows(const GridList* grid) {
    std::vector<int> rows;
    for (int r = 0; r < grid->rows(); ++r)
        if (grid->isRowVisible(r)) rows.push_back(r);
    return rows;
}

class UnitTables : public EditorWindowTest {
protected:
    void SetUp() override {
        EditorWindowTest::SetUp();
        startModel(2);
    }
};

// Each case sets the equation, then compares the option indices hiddenUnitOptions returns for one
// quantity, in the order it returns them. For example, steam hides eight options of quantity 5 and
// none of quantity 3.
TEST_F(UnitTables, OptionsHiddenByFluid) {
    struct Case {
        long equation;
        int quantity;
        std::vector<int> hidden;
    } cases[] = {
        {kLiquid, 5, {7, 8, 9}},
        {kLiquid, 7, {}},
        {kGas, 5, {0, 1, 5, 10}},
        {kGas, 6, {0, 1, 5, 10}},
        {kGas, 8, {0, 1, 8}},
        {kSteam, 5, {0, 1, 5, 10, 6, 7, 8, 9}},
        {kSteam, 6, {0, 1, 5, 10, 7, 8, 9}},
        {kSteam, 3, {}},
    };
    for (const auto& c : cases) {
        useEquation(c.equation);
        EXPECT_EQ(hiddenUnitOptions(c.quantity), c.hidden) << c.equation << " quantity " << c.quantity;
    }
}

// With every flow-equation flag and the six listed input flags cleared, every row except 0, 7 and
// 8 is hidden.
TEST_F(UnitTables, QuantityRowsHiddenByEquationAndInputs) {
    ClearFlowEqnFlags();
    for (int f : {FLAG_COMP1_TEMPERATURE, FLAG_COMP2_PRESSURE, FLAG_SQRLAW_METER, FLAG_LIN_TABLE, FLAG_DENSITY_INPUT,
                  FLAG_UVC_METER})
        ClearFlag(static_cast<int16_t>(f));
    std::vector<int> hidden;
    for (int r = 0; r < kUnitQuantityCount; ++r)
        if (unitQuantityHidden(r)) hidden.push_back(r);
    EXPECT_EQ(hidden, (std::vector<int>{1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 14}));

    // Equation 1 leaves only rows 5, 6, 9 and 14 hidden.
    useEquation(1);  // steam heat: heat, mass, temperature, pressure, density, enthalpy
    hidden.clear();
    for (int r = 0; r < kUnitQuantityCount; ++r)
        if (unitQuantityHidden(r)) hidden.push_back(r);
    EXPECT_EQ(hidden, (std::vector<int>{5, 6, 9, 14}));

    // A gas equation with a square-law meter and a linear table shows rows 5 and 14. Clearing
    // FLAG_CORR_VOLUME afterwards keeps row 5 but hides row 6.
    useEquation(kGas);
    SetFlag(FLAG_SQRLAW_METER);
    SetFlag(FLAG_LIN_TABLE);
    EXPECT_FALSE(unitQuantityHidden(5));
    EXPECT_FALSE(unitQuantityHidden(14));
    ClearFlag(FLAG_CORR_VOLUME);
    EXPECT_FALSE(unitQuantityHidden(5)) << "a square-law gas meter keeps the corrected flow";
    EXPECT_TRUE(unitQuantityHidden(6));

    useEquation(kLiquid);
    // For a liquid with all four volume selections at 1, the barrel-definition row is hidden.
    // Setting the volume total back to 0 shows it again, and a gas hides it whatever the
    // selections are.
    gStdVolFlowSel = gStdVolTotalSel = gVolumeFlowSel = gVolTotalSel = 1;
    EXPECT_TRUE(unitQuantityHidden(kBblDefinitionRow));
    gVolTotalSel = 0;
    EXPECT_FALSE(unitQuantityHidden(kBblDefinitionRow));
    useEquation(kGas);
    EXPECT_TRUE(unitQuantityHidden(kBblDefinitionRow)) << "no barrels without a liquid";
}

TEST_F(UnitTables, PresetsByFluidAndSystem) {
    // time, length, heat flow, heat total, mass flow, mass total, temperature,
    // pressure, enthalpy, bbl, density, corr flow, corr total, vol flow, vol total
    struct Case {
        long equation;
        int system;
        std::array<int16_t, 15> expected;
    } cases[] = {
        {kLiquid, 1, {2, 1, 0, 0, 0, 0, 1, 3, 0, 0, 2, 1, 1, 1, 1}},
        {kGas, 1, {2, 1, 0, 0, 0, 0, 1, 3, 0, 0, 3, 7, 7, 5, 5}},
        {kSteam, 1, {2, 1, 0, 0, 0, 0, 1, 3, 0, 0, 3, 9, 10, 5, 5}},
        {kLiquid, 2, {2, 0, 2, 2, 1, 1, 0, 0, 2, 0, 0, 4, 4, 4, 4}},
        {kGas, 2, {2, 0, 2, 2, 1, 1, 0, 0, 2, 0, 1, 8, 8, 6, 6}},
        {kSteam, 2, {2, 0, 2, 2, 1, 1, 0, 0, 2, 0, 1, 9, 10, 6, 6}},
    };
    // Lists the 15 selections in the same order as the expected columns. Each one is set to 9
    // before the preset, so a selection the preset does not touch shows up as 9, or as 10 for the
    // corrected total.
    int16_t* sels[15] = {&gTimeBaseSel,  &gLengthSel,     &gHeatFlowSel,      &gHeatTotalSel, &gMassFlowSel,
                         &gMassTotalSel, &gTemperatureSel, &gPressureSel,     &gSpEnthalpySel, &gBblDefinitionSel,
                         &gDensitySel,   &gStdVolFlowSel,  &gStdVolTotalSel,  &gVolumeFlowSel, &gVolTotalSel};
    for (const auto& c : cases) {
        useEquation(c.equation);
        for (int16_t* s : sels) *s = 9;
        gStdVolFlowSel = 9;  // "other" fluids keep these two
        gStdVolTotalSel = 10;
        // The steam rows expect 9 and 10 in the two corrected columns under both systems, which
        // are the values set just before, so the preset leaves those two alone for steam. A
        // liquid's volume flow becomes 1 under system 1 and 4 under system 2.
        applyUnitPreset(c.system);
        for (int i = 0; i < 15; ++i)
            EXPECT_EQ(*sels[i], c.expected[static_cast<std::size_t>(i)]) << c.equation << "/" << c.system << " #" << i;
    }
}

// ------------------------------------------------------------------ window

class UnitsDialog : public EditorWindowTest, public ::testing::WithParamInterface<int> {
protected:
    // Starts the model with a liquid equation and the custom system "0". Every quantity is stored
    // as "2", except length as "1" and the barrel definition as "3". CheckSetup then settles the
    // selections and ClearSetupChanged makes each test start unchanged.
    void SetUp() override {
        EditorWindowTest::SetUp();
        startModel(GetParam());
        useEquation(kLiquid);
        gSetup.gUnitsSystem = "0";
        for (const auto& q : unitQuantities()) gSetup.*q.field = "2";
        gSetup.gUnitsLength = "1";  // the length has two units
        gSetup.gUnitsBblDefinition = "3";
        CheckSetup();
        ClearSetupChanged();
    }
    // Only models 2 and 4 offer the unit-system buttons; tests that need them skip the other
    // models.
    bool hasUnitSystems() const { return GetParam() == 2 || GetParam() == 4; }
    // Shows the quantity's options and picks a unit, both by mouse.
    static void pickUnit(frmSetup_SystemUnits& d, int quantity, int unit) {
        clickGridRow(d.Unit, quantity);
        ASSERT_EQ(gUnitRowSel, quantity);
        clickGridRow(d.UnitOptions, unit);
    }
    // Collects each quantity's current selection in unitQuantities order, for before-and-after
    // comparisons.
    static std::vector<int16_t> selections() {
        std::vector<int16_t> v;
        for (const auto& q : unitQuantities()) v.push_back(*q.selection);
        return v;
    }
};

// gUnitRowSel is preset to 12 to show that loading always resets it to row 0, the time base. The
// stored "2" selects option row 2, "/hr". OK writes the numbers back with a leading blank (" 2"),
// yet that still does not count as a setup change.
TEST_P(UnitsDialog, LoadOpensOnTimeBaseAndOkWithoutEditStoresBlankNumbers) {
    gUnitRowSel = 12;
    auto d = openDialog<frmSetup_SystemUnits>();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->windowTitle(), "System Units");
    EXPECT_EQ(gUnitRowSel, 0);
    EXPECT_EQ(d->Unit->row(), 0);
    EXPECT_EQ(d->UnitOptions->rowText(2), "/hr");
    EXPECT_EQ(d->UnitOptions->row(), 2);
    EXPECT_TRUE(d->optUnitSystem[0]->isChecked());
    EXPECT_EQ(d->DialogChanged, 0);
    EXPECT_EQ(d->UnitsLoading, 0);
    d->cmdOK_Click();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(gSetup.gUnitsTimeBase, " 2");
    EXPECT_EQ(gSetup.gUnitsBblDefinition, " 3");
    EXPECT_EQ(gSetup.gUnitsSystem, " 0");
    EXPECT_FALSE(fnSetupChanged());
    EXPECT_TRUE(ui.boxes.empty()) << (ui.boxes.empty() ? "" : ui.boxes[0].text);
}

// With FLAG_MASS set, the flow row offers "kg/hr", taking "/hr" from the time base, while the
// total row offers plain "kg".
TEST_P(UnitsDialog, FlowUnitsCarryTheTimeBase) {
    SetFlag(FLAG_MASS);
    auto d = openDialog<frmSetup_SystemUnits>();
    clickGridRow(d->Unit, 3);
    EXPECT_EQ(d->UnitOptions->rowText(1), "kg/hr");
    clickGridRow(d->Unit, 4);
    EXPECT_EQ(d->UnitOptions->rowText(1), "kg");
    EXPECT_EQ(d->DialogChanged, 0) << "showing a quantity is no edit";
}

// The answers run in the order No, Cancel, Yes. No and Cancel keep Custom checked and every
// selection as it was. Yes applies the English preset, giving the liquid volume flow 1 and marking
// the dialog changed (-1). A later switch from English to Metric asks nothing and gives volume
// flow 4.
TEST_P(UnitsDialog, LeavingCustomAsksAndOnlyYesChangesTheUnits) {
    if (!hasUnitSystems()) GTEST_SKIP() << "no unit systems on this model";
    for (int answer : {vbNo, vbCancel, vbYes}) {
        ui.boxes.clear();
        ui.answers = {answer};
        auto d = openDialog<frmSetup_SystemUnits>();
        const auto before = selections();
        QTest::mouseClick(d->optUnitSystem[1], Qt::LeftButton);
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].text, "This will modify all the units !\r\n\r\nDo you really wish to proceed ?");
        EXPECT_EQ(ui.boxes[0].style, vbYesNoCancel | vbQuestion);
        if (answer == vbYes) {
            EXPECT_TRUE(d->optUnitSystem[1]->isChecked());
            EXPECT_EQ(gUnitsSystemSel, 1);
            EXPECT_EQ(gVolumeFlowSel, 1);
            EXPECT_EQ(d->DialogChanged, -1);
            // From English to Metric nothing is asked.
            QTest::mouseClick(d->optUnitSystem[2], Qt::LeftButton);
            EXPECT_EQ(ui.boxes.size(), 1u);
            EXPECT_EQ(gVolumeFlowSel, 4);
        } else {
            EXPECT_TRUE(d->optUnitSystem[0]->isChecked()) << answer;
            EXPECT_EQ(gUnitsSystemSel, 0);
            EXPECT_EQ(selections(), before) << answer;
            EXPECT_EQ(d->DialogChanged, 0) << answer;
        }
        d->cmdCancel_Click();
    }
    // The last pass (Yes, then Metric) ended with Cancel. The globals keep system 2 and volume
    // flow 4, but the stored setup text stays "0".
    EXPECT_EQ(gUnitsSystemSel, 2);
    EXPECT_EQ(gVolumeFlowSel, 4);
    EXPECT_EQ(gSetup.gUnitsSystem, "0") << "Cancel writes nothing";
}

// A stored system of "1" is applied again at load, without a question and without marking the
// dialog changed. It overrides the stored volume flow "6" with 1 and sets density to 2, as in the
// liquid system-1 preset.
TEST_P(UnitsDialog, StoredPresetIsAppliedAgainAtLoadWithoutAQuestion) {
    gSetup.gUnitsSystem = "1";
    gSetup.gUnitsVolumeFlow = "6";
    auto d = openDialog<frmSetup_SystemUnits>();
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_TRUE(d->optUnitSystem[1]->isChecked());
    EXPECT_EQ(gVolumeFlowSel, 1);
    EXPECT_EQ(gDensitySel, 2);
    EXPECT_EQ(d->DialogChanged, 0);
}

// Picking the unit the preset already chose keeps system 1. Picking a different unit silently
// switches the system to Custom (0), and OK then stores " 0" for both fields and marks the setup
// changed.
TEST_P(UnitsDialog, ADifferentUnitMakesTheSystemCustomTheSameOneChangesNothing) {
    SetFlag(FLAG_COMP1_TEMPERATURE);
    gSetup.gUnitsSystem = "1";
    auto d = openDialog<frmSetup_SystemUnits>();
    ASSERT_EQ(gTemperatureSel, 1);
    pickUnit(*d, 10, 1);  // degrees F again
    EXPECT_TRUE(d->optUnitSystem[1]->isChecked());
    EXPECT_EQ(gUnitsSystemSel, 1);
    pickUnit(*d, 10, 0);  // degrees C
    EXPECT_EQ(d->UnitOptions->rowText(0), toQ("\xB0" "C"));
    EXPECT_TRUE(d->optUnitSystem[0]->isChecked());
    EXPECT_EQ(gUnitsSystemSel, 0);
    EXPECT_EQ(gTemperatureSel, 0);
    EXPECT_TRUE(ui.boxes.empty());
    d->cmdOK_Click();
    EXPECT_EQ(gSetup.gUnitsSystem, " 0");
    EXPECT_EQ(gSetup.gUnitsTemperature, " 0");
    EXPECT_TRUE(fnSetupChanged());
}

// The barrel-definition row shows while either the volume flow or the volume total uses option 0.
// Both start at 2, so it starts hidden, and it disappears again only once both have left option 0.
TEST_P(UnitsDialog, BarrelDefinitionRowComesAndGoesWithTheVolumeChoices) {
    auto d = openDialog<frmSetup_SystemUnits>();
    EXPECT_FALSE(d->Unit->isRowVisible(kBblDefinitionRow));
    pickUnit(*d, 8, 0);  // volume total in bbl
    EXPECT_EQ(gVolTotalSel, 0);
    EXPECT_TRUE(d->Unit->isRowVisible(kBblDefinitionRow));
    pickUnit(*d, 7, 0);
    pickUnit(*d, 8, 1);
    EXPECT_TRUE(d->Unit->isRowVisible(kBblDefinitionRow)) << "volume flow is still in bbl";
    pickUnit(*d, 7, 3);
    EXPECT_FALSE(d->Unit->isRowVisible(kBblDefinitionRow));
    // The keys move over the options too, and count as edits.
    pickUnit(*d, 7, 3);
    QTest::keyClick(d->UnitOptions, Qt::Key_Home);
    EXPECT_EQ(gVolumeFlowSel, 0);
    EXPECT_TRUE(d->Unit->isRowVisible(kBblDefinitionRow));
}

// For a gas, volume flow offers only options 2 to 7. The stored 0 is kept until the row is shown,
// then gives way to 2, the first offered option, without counting as an edit.
TEST_P(UnitsDialog, AHiddenStoredUnitGivesWayToTheFirstOfferedWithoutAnEdit) {
    useEquation(kGas);
    gSetup.gUnitsVolumeFlow = "0";  // bbl: liquids only
    gSetup.gUnitsSystem = "0";
    auto d = openDialog<frmSetup_SystemUnits>();
    EXPECT_EQ(gVolumeFlowSel, 0) << "not yet shown";
    clickGridRow(d->Unit, 7);
    EXPECT_EQ(visibleRows(d->UnitOptions), (std::vector<int>{2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(gVolumeFlowSel, 2);
    EXPECT_EQ(d->UnitOptions->row(), 2);
    EXPECT_TRUE(d->optUnitSystem[0]->isChecked());
    EXPECT_EQ(d->DialogChanged, 0);
}

// On models 2 and 4, volume flow 6 and mass flow 1 rewrite the indicator labels to "m3" and "kg";
// the other models keep "XX" and "YY". On every model, length 1 gives the length label "in".
TEST_P(UnitsDialog, OkWritesTheIndicatorLabelsOnModels2And4AndTheLengthLabelOnAll) {
    gSetup.Indicators.gUnitLabelVol = "XX";
    gSetup.Indicators.gUnitLabelMass = "YY";
    gSetup.gUnitsVolumeFlow = "6";
    gSetup.gUnitsMassFlow = "1";
    gSetup.gUnitsLength = "1";
    auto d = openDialog<frmSetup_SystemUnits>();
    d->cmdOK_Click();
    const bool labelsFollow = GetParam() == 2 || GetParam() == 4;
    EXPECT_EQ(gSetup.Indicators.gUnitLabelVol, labelsFollow ? "m3" : "XX");
    EXPECT_EQ(gSetup.Indicators.gUnitLabelMass, labelsFollow ? "kg" : "YY");
    EXPECT_EQ(gSetup.Indicators.gUnitLabelLength, "in");
}

// Cancel leaves the picked time base 0 in the global but writes nothing to the setup. The next
// load reads the stored "2" again.
TEST_P(UnitsDialog, CancelLeavesTheSelectionsAndTheNextLoadReadsTheSetup) {
    auto d = openDialog<frmSetup_SystemUnits>();
    pickUnit(*d, 0, 0);
    EXPECT_EQ(gTimeBaseSel, 0);
    d->cmdCancel_Click();
    EXPECT_EQ(gTimeBaseSel, 0);
    EXPECT_EQ(gSetup.gUnitsTimeBase, "2");
    EXPECT_FALSE(fnSetupChanged());
    auto again = openDialog<frmSetup_SystemUnits>();
    EXPECT_EQ(gTimeBaseSel, 2);
}

// Models 1, 3 and 5 hide the unit-system frame. Their details frame moves up from 64 to 8 and
// grows by those 56 pixels, and the options grid grows by 28.
TEST_P(UnitsDialog, ModelsWithoutUnitSystemsGiveTheFrameTheirHeight) {
    auto d = openDialog<frmSetup_SystemUnits>();
    const bool family1 = GetParam() == 1 || GetParam() == 3 || GetParam() == 5;
    EXPECT_EQ(d->fraUnitSystems->isVisible(), !family1);
    EXPECT_EQ(d->fraDetails->y(), family1 ? 8 : 64);
    EXPECT_EQ(d->fraDetails->height(), family1 ? 265 + 56 : 265);
    EXPECT_EQ(d->UnitOptions->height(), family1 ? 113 + 28 : 113);
}

TEST_P(UnitsDialog, HelpSentences) {
    auto d = openDialog<frmSetup_SystemUnits>();
    hover(d->Unit);
    EXPECT_EQ(d->pnlMiniHelp->text(), "Select the unit type to define");
    hover(d->UnitOptions);
    EXPECT_EQ(d->pnlMiniHelp->text(), "Select the units of measurement");
    mouseMoveOver(d.get());
    EXPECT_EQ(d->pnlMiniHelp->text(), "");
}

// Runs every UnitsDialog test on all five models.
INSTANTIATE_TEST_SUITE_P(Models, UnitsDialog, ::testing::Values(1, 2, 3, 4, 5));

} // namespace
