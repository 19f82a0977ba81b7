// The fluid table: its column rules on both layouts, and the dialog offscreen
// on every model.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTabWidget>
#include <span>

#include "kit/NumericBox.h"
#include "kit/TextBox.h"
#include "kit/UpDown.h"
#include "editors/inputs/fluid_columns.h"
#include "editors/inputs/frmSetup_10InputFluids.h"
#include "platform/text.h"
#include "setup/check_setup.h"
#include "setup/flag_groups.h"
#include "setup/flags.h"
#include "setup/program_state.h"
#include "setup/state.h"
#include "support/editor_window.h"

namespace {

// Flow equation codes as CheckSetup reads them; useSetup passes them on as text through fnStr.
constexpr long kSteamMass = 0, kGasCorrected = 4, kLiquidVolume = 8;  // liquid mass: every model offers it

// The setup as a technician would have it: equation, inputs, meter, then the
// check that derives every flag.
void useSetup(long equation, int comp1 = 2, int comp2 = 0, int meter = 0) {
    // The equation, both compensation signals and the meter are stored as text, the same form the
    // setup record keeps.
    gSetup.gFlowEquation = fnStr(equation);
    gSetup.gCompInput[0].InputSignal = fnStr(comp1);
    gSetup.gCompInput[1].InputSignal = fnStr(comp2);
    gSetup.gFlowmeterType = fnStr(meter);
    // Runs after every field is written, because it derives the feature flags from them.
    CheckSetup();
    // Clears the changed mark, so fnSetupChanged afterwards reports only what the dialog writes.
    ClearSetupChanged();
}

class FluidRules : public EditorWindowTest {};

TEST_F(FluidRules, TableColumnsByEquationInputsAndMeter) {
    struct Case {
        int model;
        long equation;
        int comp2;
        int meter;
        // The five expected states of the column groups in each case, in the order they are
        // checked.
        bool cFactor, extraction, visc, zFactors, refPressure;
    } cases[] = {
        {3, kGasCorrected, 0, 0, false, false, false, true, true},
        {2, kLiquidVolume, 0, 0, true, true, false, false, false},
        {4, kLiquidVolume, 15, 0, false, false, false, false, false},  // density on Comp 2
        {3, kLiquidVolume, 0, 20, true, true, true, false, false},
        {2, kLiquidVolume, 0, 9, true, true, true, false, false},      // UVC meter
        {4, kSteamMass, 0, 0, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        startModel(c.model);
        useSetup(c.equation, 2, c.comp2, c.meter);
        const FluidColumnRules r = fluidColumnRules();
        // A "model/equation/comp2/meter" label attached to each failure.
        const std::string at = std::to_string(c.model) + "/" + std::to_string(c.equation) + "/" +
                               std::to_string(c.comp2) + "/" + std::to_string(c.meter);
        EXPECT_TRUE(r.isEnabled("RefDensity", false)) << at;
        EXPECT_EQ(r.isEnabled("CFactor"), c.cFactor) << at;
        EXPECT_EQ(r.isEnabled("CFactor_UpDown"), c.cFactor) << at;
        EXPECT_EQ(r.isEnabled("cboDensityExtraction"), c.extraction) << at;
        EXPECT_EQ(r.isEnabled("ViscCoeffA"), c.visc) << at;
        EXPECT_EQ(r.isEnabled("ViscCoeffA_UpDown"), c.visc) << "spins go with their fields";
        EXPECT_EQ(r.isEnabled("FlowZFactor_UpDown"), c.zFactors) << at;
        EXPECT_EQ(r.isEnabled("FlowZFactor"), c.zFactors) << at;
        EXPECT_EQ(r.isEnabled("RefZFactor"), c.zFactors) << at;
        EXPECT_EQ(r.isEnabled("RefPressure"), c.refPressure) << at;
        EXPECT_TRUE(r.isEnabled("BarPressure", false)) << at;
        // The H2O density row follows the viscosity columns on family ZR1 only.
        EXPECT_EQ(r.sets("H2ODensity"), c.model == 3) << at;
        // The row's enabled state is checked only where the rule sets it.
        if (c.model == 3) { EXPECT_EQ(r.isEnabled("H2ODensity"), c.visc) << at; }
    }
}

TEST_F(FluidRules, CaptionsByFamilyAndUnits) {
    startModel(2);
    useSetup(kLiquidVolume);
    gSetup.gUnitsTemperature = "1";
    gSetup.gUnitsDensity = "2";
    gSetup.Indicators.gIndicatorPresScale = 1;
    FluidColumnRules r = fluidColumnRules();
    // The literal is split because "\xB0F" would parse as one hex escape, F being a hex digit.
    EXPECT_EQ(r.captions["ThermExpCoeffUnit"], "e-6/\xB0" "F");
    EXPECT_EQ(r.captions["RefDensityUnit"], "# /gal");
    EXPECT_EQ(r.captions["RefPressureUnits"], "bara");
    EXPECT_EQ(r.captions["BarPressureUnits"], "bara");
    EXPECT_EQ(r.captions["RefTempUnits"], "\xB0" "F") << "the units editor's units on models 2 and 4";
    EXPECT_EQ(r.captions["H2ODensityUnits"], "# /gal");

    // A density input leaves the expansion caption as it was.
    useSetup(kLiquidVolume, 2, 15);
    // With density on Comp 2 the rule leaves no expansion caption entry at all.
    EXPECT_EQ(fluidColumnRules().captions.count("ThermExpCoeffUnit"), 0u);

    // Units outside their lists change no caption.
    gSetup.gUnitsDensity = "9";
    gSetup.Indicators.gIndicatorPresScale = 7;
    r = fluidColumnRules();
    // Out-of-range density and pressure-scale indices leave their caption keys out rather than
    // blank.
    EXPECT_EQ(r.captions.count("RefDensityUnit"), 0u);
    EXPECT_EQ(r.captions.count("BarPressureUnits"), 0u);

    startModel(3);
    useSetup(kLiquidVolume);
    // On model 3 the captions come from the indicator labels. Index 1 gives the density caption
    // and index 3 the temperature one, and pressure scale 0 gives "psia".
    gSetup.Indicators.gIndicatorUnitLabel = {"gal", "lb/ft3", "gal/m", "F", "psi"};
    gSetup.Indicators.gIndicatorPresScale = 0;
    r = fluidColumnRules();
    EXPECT_EQ(r.captions["ThermExpCoeffUnit"], "e-6/F");
    EXPECT_EQ(r.captions["RefDensityUnit"], "lb/ft3");
    EXPECT_EQ(r.captions["H2ODensityUnits"], "lb/ft3");
    EXPECT_EQ(r.captions["RefTempUnits"], "F");
    EXPECT_EQ(r.captions["RefPressureUnits"], "psia");
}

TEST_F(FluidRules, SingleFluidPanelOnModels1And5) {
    for (int model : {1, 5}) {
        startModel(model);
        // A Comp 1 signal of 2 enables the single panel's C factor and density extraction, as the
        // message says.
        useSetup(kLiquidVolume, 2);
        gSetup.Indicators.gIndicatorUnitLabel = {"gal", "lb/ft3", "gal/m", "F", "psi"};
        FluidColumnRules r = fluidColumnRules();
        EXPECT_TRUE(r.isEnabled("CFactorZR1")) << "a temperature on Comp 1";
        EXPECT_TRUE(r.isEnabled("cboDensityExtraction"));
        EXPECT_FALSE(r.isEnabled("H2ODensity"));
        EXPECT_FALSE(r.isEnabled("ViscCoeffAZR1"));
        EXPECT_EQ(r.captions["CalibDensityUnit"], "lb/ft3");
        EXPECT_EQ(r.captions["ThermExpCoeffUnit"], "e-6/F");

        // With Comp 1 at 0 the C factor, its spin and the extraction choice all turn off.
        useSetup(kLiquidVolume, 0);
        r = fluidColumnRules();
        EXPECT_FALSE(r.isEnabled("CFactorZR1"));
        EXPECT_FALSE(r.isEnabled("CFactorZR1_UpDown"));
        EXPECT_FALSE(r.isEnabled("cboDensityExtraction"));

        // UVC meter with a liquid and fluid flag A: viscosities on.
        useSetup(kLiquidVolume, 2, 0, 9);
        EXPECT_TRUE(fluidColumnRules().isEnabled("ViscCoeffBZR1")) << model;
        // The panel's viscosity column is enabled here even though fluidViscosityCondition returns
        // false.
        EXPECT_FALSE(fluidViscosityCondition()) << "the table's condition counts as false here";
    }
}

// ------------------------------------------------------------------ window

class FluidDialog : public EditorWindowTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        EditorWindowTest::SetUp();
        startModel(GetParam());
        // Elements 0 through 10 are filled, one past the kFluids rows the table covers. The
        // leading blank in the density lets the tests see where numbers are trimmed.
        for (int i = 0; i <= 10; ++i) {
            gSetup.gFluidName[i] = "Fluid" + std::to_string(i);
            gSetup.gRefDensity[i] = " 62.4";
            gSetup.gFlowZFactor[i] = "1";
            gSetup.gRefPressure[i] = "14.7";
        }
        // A marker that must survive OK, since no box maps to element 10.
        gSetup.gFluidName[10] = "keep me";
        gSetup.gCalibDensity = "1.5";
        gSetup.gBarPressure = "14.696";
        gSetup.gFluidNumber = "3";
        gSetup.gDensityExtraction = "1";
        gSetup.gH2ODensity = "62.43";
        // Runs last, so its ClearSetupChanged leaves the fills above unmarked.
        useSetup(kLiquidVolume);
    }
    // Models 1 and 5 use the single-fluid panel, and the others use the tabbed table.
    bool single() const { return GetParam() == 1 || GetParam() == 5; }
    // Finds the control by its array name for index i; the type defaults to NumericBox.
    template <class T = NumericBox>
    T* at(frmSetup_10InputFluids* d, const char* name, int i) {
        return control<T>(d, arrayName(name, i));
    }
};

TEST_P(FluidDialog, LoadShowsTheLayoutAndOkWithoutEditDoesNotMark) {
    // A snapshot so the single panel's fluid names can be compared after OK.
    const SetupRecord before = gSetup;
    auto d = openDialog<frmSetup_10InputFluids>();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->windowTitle(), "Setup / Input / Fluid");
    EXPECT_EQ(d->cboDensityExtraction->currentIndex(), 1);
    EXPECT_FALSE(d->BaseTemperature->isVisible());
    EXPECT_EQ(d->PicBox_ZR1->isVisible(), single());
    EXPECT_EQ(d->Tab1->isVisible(), !single());
    EXPECT_EQ(d->BarPressure->isVisible(), !single());
    EXPECT_EQ(d->CalibDensity->isVisible(), single());
    if (single()) {
        // Load puts the stored text into the box unchanged, leading blank included.
        EXPECT_EQ(at(d.get(), "RefDensityZR1", 0)->text(), " 62.4") << "the stored text as it is";
    } else {
        EXPECT_EQ(d->Tab1->tabText(0), "Product 0 - 4");
        EXPECT_EQ(d->Tab1->tabText(1), "Product 5 - 9");
        EXPECT_EQ(at<TextBox>(d.get(), "FluidName", 9)->text(), "Fluid9");
        EXPECT_EQ(at(d.get(), "RefDensity", 9)->text(), " 62.4");
        EXPECT_EQ(d->FluidNumber->text(), "3");
        EXPECT_EQ(at<UpDown>(d.get(), "RefDensity_UpDown", 4)->maximum(), 10000);
    }
    EXPECT_EQ(d->DialogChanged, 0);
    // OK with no edit accepts the dialog without marking the setup, yet it still writes the fields
    // back.
    d->SystemInputOK_Click();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_FALSE(fnSetupChanged());
    EXPECT_EQ(gSetup.gRefDensity[0], "62.4") << "numbers lose their leading blanks";
    // The single panel writes only fluid 0, so element 9 keeps its blank there.
    EXPECT_EQ(gSetup.gRefDensity[9], single() ? " 62.4" : "62.4");
    EXPECT_EQ(gSetup.gRefDensity[10], " 62.4") << "element 10 is never touched";
    EXPECT_EQ(gSetup.gFluidName[10], "keep me");
    EXPECT_EQ(gSetup.gCalibDensity, "1.5");
    EXPECT_EQ(gSetup.gBarPressure, "14.696");
    EXPECT_EQ(gSetup.gFluidNumber, "3");
    EXPECT_EQ(gSetup.gDensityExtraction, "1");
    if (single()) { EXPECT_EQ(gSetup.gFluidName, before.gFluidName); }
    // No message box appears on a plain load and OK.
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_P(FluidDialog, OkWritesTheLayoutsFieldsEvenDisabled) {
    auto d = openDialog<frmSetup_10InputFluids>();
    if (single()) {
        d->CalibDensity->setText(" 2.5");
        // Leading blanks in a number are trimmed when OK writes it, so "  9" is stored as "9".
        at(d.get(), "CFactorZR1", 0)->setText("  9");
        d->H2ODensity->setText("61");
        EXPECT_FALSE(d->H2ODensity->isEnabled()) << "disabled on models 1 and 5, written all the same";
        d->SystemInputOK_Click();
        EXPECT_EQ(gSetup.gCalibDensity, "2.5");
        EXPECT_EQ(gSetup.gCFactor[0], "9");
        EXPECT_EQ(gSetup.gH2ODensity, "61");
        EXPECT_EQ(gSetup.gFluidName[0], "Fluid0") << "names are not edited here";
        EXPECT_EQ(gSetup.gBarPressure, "14.696");
    } else {
        at<TextBox>(d.get(), "FluidName", 7)->setText("  CRUDE 7");
        at(d.get(), "RefPressure", 7)->setText("  20");
        // The box is disabled for a liquid equation, but OK still writes its value.
        EXPECT_FALSE(at(d.get(), "RefPressure", 7)->isEnabled()) << "liquid: no reference pressure";
        d->BarPressure->setText(" 14.5");
        d->SystemInputOK_Click();
        EXPECT_EQ(gSetup.gFluidName[7], "  CRUDE 7") << "names keep their leading blanks";
        EXPECT_EQ(gSetup.gRefPressure[7], "20");
        EXPECT_EQ(gSetup.gBarPressure, "14.5");
        EXPECT_EQ(gSetup.gCalibDensity, "1.5");
    }
    EXPECT_TRUE(fnSetupChanged());
}

// Every number of the layout goes from its place in the setup to its own box
// and back: a stored text shows as it stands, an edit lands in that place.
TEST_P(FluidDialog, EachNumberTravelsBetweenItsPlaceAndItsBox) {
    // Pairs a box base name with a pointer to the 11-element setup array behind it.
    struct Place {
        const char* box;
        std::array<Text, 11> SetupRecord::*field;
    };
    const Place table[] = {{"RefDensity", &SetupRecord::gRefDensity},   {"CFactor", &SetupRecord::gCFactor},
                           {"FlowZFactor", &SetupRecord::gFlowZFactor}, {"RefZFactor", &SetupRecord::gRefZFactor},
                           {"RefTemp", &SetupRecord::gRefTemperature},  {"RefPressure", &SetupRecord::gRefPressure},
                           {"ViscCoeffA", &SetupRecord::gViscCoeffA},   {"ViscCoeffB", &SetupRecord::gViscCoeffB}};
    const Place panel[] = {{"RefDensityZR1", &SetupRecord::gRefDensity}, {"CFactorZR1", &SetupRecord::gCFactor},
                           {"RefTempZR1", &SetupRecord::gRefTemperature}, {"ViscCoeffAZR1", &SetupRecord::gViscCoeffA},
                           {"ViscCoeffBZR1", &SetupRecord::gViscCoeffB}};
    // The span lets one loop drive either the five panel places or the eight table places.
    const std::span<const Place> places = single() ? std::span<const Place>(panel) : std::span<const Place>(table);
    const int fluids = single() ? 1 : frmSetup_10InputFluids::kFluids;
    // Gives each place and fluid a distinct text with a leading blank. For example p = 0 and i = 3
    // give " 1.30", and the box edit later gives "13".
    auto stored = [](std::size_t p, int i) { return " " + std::to_string(p + 1) + "." + std::to_string(i) + "0"; };
    for (std::size_t p = 0; p < places.size(); ++p)
        for (int i = 0; i < fluids; ++i) (gSetup.*places[p].field)[i] = stored(p, i);
    gSetup.gH2ODensity = " 62.430";
    auto d = openDialog<frmSetup_10InputFluids>();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->H2ODensity->text(), " 62.430");
    for (std::size_t p = 0; p < places.size(); ++p) {
        for (int i = 0; i < fluids; ++i) {
            NumericBox* box = at(d.get(), places[p].box, i);
            EXPECT_EQ(fromQ(box->text()), stored(p, i)) << places[p].box << i;
            box->setText(toQ(std::to_string(p + 1) + std::to_string(i)));
        }
    }
    d->SystemInputOK_Click();
    for (std::size_t p = 0; p < places.size(); ++p)
        for (int i = 0; i < fluids; ++i)
            EXPECT_EQ((gSetup.*places[p].field)[i], std::to_string(p + 1) + std::to_string(i)) << places[p].box << i;
    // The H2O density box was not edited, but OK still rewrites it trimmed.
    EXPECT_EQ(gSetup.gH2ODensity, "62.430");
}

TEST_P(FluidDialog, FluidNumberAndExtractionMethodMarkTheSetup) {
    // The fluid number box exists only on the table layout.
    if (!single()) {
        auto d = openDialog<frmSetup_10InputFluids>();
        d->FluidNumber->setText("5");
        d->SystemInputOK_Click();
        EXPECT_EQ(gSetup.gFluidNumber, "5");
        EXPECT_TRUE(fnSetupChanged());
        // Clears the mark so the extraction check below measures only its own change.
        ClearSetupChanged();
    }
    auto d = openDialog<frmSetup_10InputFluids>();
    d->cboDensityExtraction->setCurrentIndex(0);
    // The click handler is called directly after the index is set.
    d->cboDensityExtraction_Click();
    d->SystemInputOK_Click();
    EXPECT_EQ(gSetup.gDensityExtraction, "0");
    EXPECT_TRUE(fnSetupChanged());
}

TEST_P(FluidDialog, AStoredExtractionOffTheListIsReportedAndLoadGoesOn) {
    gSetup.gDensityExtraction = "7";
    auto d = openDialog<frmSetup_10InputFluids>();
    ASSERT_TRUE(d);
    ASSERT_EQ(ui.boxes.size(), 1u);
    // The one message starts with "Error loading Fluid" and names the stored value.
    EXPECT_EQ(ui.boxes[0].text.rfind("Error loading Fluid", 0), 0u);
    EXPECT_NE(ui.boxes[0].text.find("7"), std::string::npos) << "names the value";
    // The combo falls back to index 0, and OK then stores "0".
    EXPECT_EQ(d->cboDensityExtraction->currentIndex(), 0);
    d->SystemInputOK_Click();
    EXPECT_EQ(gSetup.gDensityExtraction, "0");
    // Load continues past the bad value, so the rows are still filled and written trimmed.
    EXPECT_EQ(gSetup.gRefDensity[single() ? 0 : 9], "62.4") << "the rows were filled, not emptied";
    EXPECT_EQ(gSetup.gFluidName[9], "Fluid9");
}

TEST_P(FluidDialog, EmptyStoredExtractionSelectsThermEx) {
    gSetup.gDensityExtraction = "";
    auto d = openDialog<frmSetup_10InputFluids>();
    // An empty stored value selects "Therm Ex" without a message.
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(d->cboDensityExtraction->currentText(), "Therm Ex");
}

TEST_P(FluidDialog, CancelRestoresTheFluidFlagsAndWritesNothing) {
    const SetupRecord before = gSetup;
    const auto flags = gFeatureFlags;
    auto d = openDialog<frmSetup_10InputFluids>();
    d->H2ODensity->setText("1");
    // Flips the fluid flag while the dialog is open; Cancel must undo it.
    SetFlagTo(FLAG_FLUID_A, IsFlagSet(FLAG_FLUID_A) ? 0 : 1);
    d->SystemInputCancel_Click();
    // Cancel restores the flags to the snapshot taken before the dialog opened, and leaves the
    // setup equal and unmarked.
    EXPECT_EQ(gFeatureFlags, flags);
    EXPECT_TRUE(gSetup == before);
    EXPECT_FALSE(fnSetupChanged());
}

// Every FluidDialog test runs once for each of models 1 to 5.
INSTANTIATE_TEST_SUITE_P(Models, FluidDialog, ::testing::Values(1, 2, 3, 4, 5));

class FluidGas : public EditorWindowTest {};

TEST_F(FluidGas, AnEmptiedFlowingZFactorTakesTheTagMinimumWithoutAMessage) {
    startModel(3);
    useSetup(kGasCorrected);
    auto d = openDialog<frmSetup_10InputFluids>();
    // The Z factor box for fluid 2 of the table.
    auto* z = control<NumericBox>(d.get(), "FlowZFactor(2)");
    EXPECT_EQ(z->tag(), "2.6+[.000001][10]");
    EXPECT_TRUE(z->isEnabled());
    // The edit goes through enter and leave, so the field's leave handling runs on the emptied
    // text.
    enterField(z);
    z->setText("");
    leaveField(z);
    EXPECT_TRUE(ui.boxes.empty());
    // Compared through fnVal, so the check does not depend on how the value is formatted.
    EXPECT_EQ(fnVal(fromQ(z->text())), fnVal(".000001"));

    startModel(3);
    useSetup(kLiquidVolume);
    d = openDialog<frmSetup_10InputFluids>();
    // For a liquid equation the same box carries a different tag.
    EXPECT_EQ(control<NumericBox>(d.get(), "FlowZFactor(2)")->tag(), "2.6+[0][10]");
}

}  // namespace
