// The flow input layout rules without a window: the lists each model offers,
// what a flowmeter type does to the signals, the layout step's rows and
// captions; and the DP factor calculator against worked numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "editors/inputs/dp_factor.h"
#include "editors/inputs/flow_input_rules.h"
#include "platform/reset.h"
#include "setup/choice_lists.h"
#include "setup/flag_groups.h"
#include "setup/flags.h"

namespace {

// Only models 2 and 4 get their own family flag. Models 1, 3 and 5, and any other number, fall to
// ZR1, so each loaded state carries exactly one family flag.
int16_t familyOf(int model) {
    if (model == 2) return FLAG_FAMILY_ZR2;
    if (model == 4) return FLAG_FAMILY_RQV;
    return FLAG_FAMILY_ZR1;
}

// Turns a row-visibility array into the ascending indices of its true rows. For example {false,
// true, true, false} gives {1, 2}, which can be compared directly with the expected lists.
template <std::size_t N>
std::vector<int> offered(const std::array<bool, N>& rows) {
    std::vector<int> v;
    for (std::size_t i = 0; i < N; ++i)
        if (rows[i]) v.push_back(static_cast<int>(i));
    return v;
}

// Builds the inclusive run first..last and then appends the extra values in their given order. For
// example range(3, 9, {20}) gives 3, 4, 5, 6, 7, 8, 9, 20, and range(1, 3) gives 1, 2, 3.
std::vector<int> range(int first, int last, std::vector<int> more = {}) {
    std::vector<int> v;
    for (int i = first; i <= last; ++i) v.push_back(i);
    v.insert(v.end(), more.begin(), more.end());
    return v;
}

class FlowRulesTest : public ::testing::Test {
protected:
    // Resets global state first, so lists and flags left by an earlier test cannot leak in. It
    // then fills the unit and choice lists that the captions index into, and gives the record unit
    // indices that all point inside those lists.
    void SetUp() override {
        plat::resetAllState();
        FillUnitLists();
        FillChoiceLists1();
        FillChoiceLists2();
        setup.Indicators.gUnitLabelVol = "m3";
        setup.Indicators.gIndicatorTimebase = 2;
        setup.Indicators.gIndicatorUnitLabel[2] = "m3/h";
        setup.Indicators.gIndicatorUnitLabel[3] = "C";
        // Index 1 of the volume and time base lists is what the Target caption check below
        // concatenates.
        setup.gUnitsVolumeFlow = "1";
        setup.gUnitsTimeBase = "1";
        setup.gUnitsVolTotal = "1";
        // Pressure index 0 gives the mbar DP unit, as the switch-row case table shows.
        setup.gUnitsPressure = "0";
    }
    // Resets again so the next test, or another suite, does not see this test's globals.
    void TearDown() override { plat::resetAllState(); }

    // The state after Load's list limiting on a model.
    FlowInputState loaded(int model, bool le = false, bool stacking = false) {
        // All flags start at zero; only the family flag for the model and, if asked, the stacking
        // flag are raised before the initial state is built.
        std::array<int16_t, kFlagCount> flags{};
        flags[familyOf(model)] = 1;
        if (stacking) flags[FLAG_STACKING] = 1;
        FlowInputState s = initialFlowInputState(model, le, flags);
        // The flowmeter list is limited before the signal list, the same two steps in the same
        // order as the dialog's Load.
        LimitFlowmeterList(s);
        LimitSignalList(s);
        return s;
    }
    // Mutates the state in place and returns only the layout, so successive picks on one state
    // build on each other's results.
    FlowLayout pickMeter(FlowInputState& s, int16_t meter) {
        s.flowmeterRow = meter;
        return ApplyFlowmeterType(s, setup);
    }
    // A row that the layout does not mention at all counts as not shown, the same as a row it
    // turns off.
    static bool shown(const FlowLayout& l, FlowRow row) {
        const RowChange* c = l.find(row);
        return c && c->on;
    }

    // Record passed to every Apply call; the captions read its unit indices and labels.
    SetupRecord setup;
};

TEST_F(FlowRulesTest, EachModelOffersItsFlowmeterTypesAndSignalsAtLoad) {
    struct Case {
        int model;
        bool le;
        std::vector<int> meters, signals;
    };
    // For example model 5 with LE drops meter 9 from the {3, 6, 9} that plain model 5 offers, and
    // only model 4 offers signal row 0.
    const Case cases[] = {
        {1, false, {3, 4, 6, 9}, range(1, 8)},
        {2, false, range(3, 9, {20}), range(1, 8)},  // model 2 keeps its analog signals
        {3, false, {3, 6, 9, 20}, range(1, 3)},
        {4, false, range(0, 9, {20}), range(0, 8)},
        {5, false, {3, 6, 9}, range(1, 3)},
        {5, true, {3, 6}, range(1, 3)},
    };
    for (const Case& c : cases) {
        const FlowInputState s = loaded(c.model, c.le);
        // The message names the model and the LE variant, so a failure shows which row of the
        // table broke.
        EXPECT_EQ(offered(s.flowmeterShown), c.meters) << "model " << c.model << (c.le ? " LE" : "");
        EXPECT_EQ(offered(s.signalShown), c.signals) << "model " << c.model;
    }
}

TEST_F(FlowRulesTest, AFlowmeterTypeOffersTheSignalsItTakes) {
    struct Case {
        int model;
        bool stacking;
        std::vector<int16_t> meters;  // picked in this order
        std::vector<int> signals;
    };
    // Stacking widens the analog range from 4..8 to 4..10. A later pick replaces the earlier one's
    // list: on model 1, {4, 3} ends with 1..8, not 4..8.
    const Case cases[] = {
        {1, false, {4}, range(4, 8)},
        {1, true, {4}, range(4, 10)},
        {1, false, {4, 3}, range(1, 8)},
        {1, false, {9}, range(1, 3)},            // UVC takes no analog signal
        {2, false, {4}, range(4, 8)},
        {2, true, {5}, range(4, 10)},
        {2, false, {3}, range(1, 8)},
        {2, false, {9}, range(1, 3)},
        {3, false, {3}, range(1, 3)},
        {4, false, {4}, range(4, 8)},
        {4, false, {4, 0}, range(0, 8)},         // PFM is offered again
        {4, true, {2}, range(4, 10)},
        {5, false, {3}, range(1, 3)},
        {5, false, {4}, range(4, 8)},
    };
    for (const Case& c : cases) {
        FlowInputState s = loaded(c.model, false, c.stacking);
        // Each pick runs on the state left by the previous one, which is how a user's sequence of
        // choices in the dialog is reproduced.
        for (int16_t m : c.meters) pickMeter(s, m);
        EXPECT_EQ(offered(s.signalShown), c.signals) << "model " << c.model << " last meter " << c.meters.back();
        // Whatever list the meter leaves, the selected signal must not sit on a row that is
        // hidden.
        EXPECT_TRUE(s.signalShown[s.signalRow]) << "the signal lands on an offered row";
        // Rows 4 and up set the analog flag and rows below 4 clear it, so the flag must agree with
        // where the signal ended up.
        EXPECT_EQ(s.flags[FLAG_ANALOG_INPUT] != 0, s.signalRow >= 4) << "the signal's flags follow it";
    }
}

TEST_F(FlowRulesTest, StackedSignalMovesToTheFirstOfferedRowWhenTheMeterTurnsLinear) {
    FlowInputState s = loaded(1, false, true);
    pickMeter(s, 4);
    // Row 9 is one of the two rows that only stacking adds; applying it raises the stacked flag
    // checked next.
    s.signalRow = 9;
    ApplyInputSignal(s, setup);
    EXPECT_TRUE(s.flag(FLAG_STACKED_INPUT));
    // Meter 3 offers 1..8, so rows 9 and 10 disappear. The signal moves to row 1, the first
    // offered, and its flags switch from stacked to pulse.
    pickMeter(s, 3);
    EXPECT_FALSE(s.signalShown[9]);
    EXPECT_FALSE(s.signalShown[10]);
    EXPECT_EQ(s.signalRow, 1);
    EXPECT_FALSE(s.flag(FLAG_STACKED_INPUT));
    EXPECT_TRUE(s.flag(FLAG_PULSE_INPUT));
}

TEST_F(FlowRulesTest, TargetReplacesAStackedSignalThroughTheSignalClickOnce) {
    FlowInputState s = loaded(2, false, true);
    pickMeter(s, 4);
    s.signalRow = 10;
    ApplyInputSignal(s, setup);
    s.squareLawRow = kSquareLawTarget;
    // Both markers are cleared so the checks below count only what ApplySquareLawType does itself.
    s.valuesChanged = false;
    s.signalClickRuns = 0;
    const FlowLayout l = ApplySquareLawType(s, setup);
    // The stacked row 10 is withdrawn and the signal lands on row 4, the first analog row. This
    // happens through exactly one run of the signal click, which also marks the values changed.
    EXPECT_EQ(s.signalRow, 4);
    EXPECT_EQ(s.signalClickRuns, 1);
    EXPECT_TRUE(s.valuesChanged);
    EXPECT_FALSE(s.signalShown[9]);
    EXPECT_FALSE(s.signalShown[10]);
    EXPECT_FALSE(s.flag(FLAG_STACKED_INPUT));
    EXPECT_TRUE(s.flag(FLAG_ANALOG_INPUT));
    // Target: no stacked rows and no DP factor; the scale reads a flow rate.
    EXPECT_FALSE(shown(l, FlowRow::SwitchRows));
    EXPECT_FALSE(shown(l, FlowRow::DPFactorEntry));
    // With setup volume flow and time base both at "1", the caption is the two list entries at
    // index 1 joined with no separator.
    EXPECT_EQ(*l.caption("SwitchUpUnits"), gVolumeUnits[1] + gTimeBaseUnits[1]);
}

TEST_F(FlowRulesTest, Model2StackedSquareLawShowsTheSwitchRowsInTheDPUnit) {
    struct Case {
        const char* pressure;
        const char* dpUnit;
    };
    // Each pressure index picks the DP unit of the switch and high-range captions. Here "0" and
    // "4" give mbar, while "3" and "5" give in H2O.
    for (const Case& c : {Case{"0", "mbar"}, Case{"3", "in H2O"}, Case{"5", "in H2O"}, Case{"4", "mbar"}}) {
        setup.gUnitsPressure = c.pressure;
        FlowInputState s = loaded(2, false, true);
        pickMeter(s, 4);
        s.signalRow = 9;
        const FlowLayout l = ApplyInputSignal(s, setup);
        EXPECT_TRUE(shown(l, FlowRow::SwitchRows)) << c.pressure;
        EXPECT_TRUE(shown(l, FlowRow::HighRangeRows));
        EXPECT_TRUE(shown(l, FlowRow::AnalogPanel));
        for (const char* u : {"SwitchUpUnits", "SwitchDownUnits", "HighFullUnits", "HighLowUnits"})
            EXPECT_EQ(*l.caption(u), c.dpUnit) << u;
        // The scale and cutoff captions read the flow rate whatever the pressure unit is.
        for (const char* u : {"LowScaleUnits", "FullScaleUnits", "LowFlowCutoffUnits"})
            EXPECT_EQ(*l.caption(u), "m3 /hr") << u;
    }
}

TEST_F(FlowRulesTest, CaptionsOfUnitIndicesOutsideTheirListsAreEmpty) {
    // Every unit index here lies outside its list, including the negative -1.
    setup.gUnitsPressure = "12";
    setup.gUnitsVolumeFlow = "-1";
    setup.gUnitsTimeBase = "9";
    setup.gUnitsVolTotal = "40";
    setup.Indicators.gIndicatorTimebase = 7;
    FlowInputState s = loaded(2, false, true);
    FlowLayout l = pickMeter(s, 4);
    // An out-of-range pressure index gives an empty DP caption rather than a failure.
    EXPECT_EQ(*l.caption("SwitchUpUnits"), "");
    // The volume part keeps its label and trailing blank, while the time part, taken from an
    // out-of-range index, is empty. Compare "m3 /hr" when every index is in range.
    EXPECT_EQ(*l.caption("LowScaleUnits"), "m3 ");
    // The K-factor caption keeps its "P/" prefix, and the volume part, from out-of-range indices,
    // is empty.
    EXPECT_EQ(*l.caption("KFactorUnits"), "P/");
    // The linear meter's layout also rewrites the switch caption, and it stays empty too.
    l = pickMeter(s, 3);
    EXPECT_EQ(*l.caption("SwitchUpUnits"), "");
}

TEST_F(FlowRulesTest, LayoutRowsByModelMeterAndSignal) {
    struct Case {
        int model;
        int16_t meter, signal;
        int pulseType;  // current entry of the pulse type list (-1 empty)
        std::vector<FlowRow> on, off;
    };
    using R = FlowRow;
    const Case cases[] = {
        // Linear pulse meter: K-factor A, filter enabled, no DP factor, no table.
        {2, 3, 1, -1, {R::KFactor, R::LowPassFilter, R::DigitalPanel},
         {R::KFactorB, R::DPFactorEntry, R::Linearization, R::SquareLawList, R::AnalogPanel, R::CalibTemp}},
        // Square-law analog meter on models 2 and 4: DP factor entry.
        {2, 4, 4, -1, {R::DPFactorEntry, R::SquareLawList, R::AnalogPanel}, {R::KFactor, R::LowPassFilter}},
        {4, 5, 5, -1, {R::DPFactorEntry, R::SquareLawList}, {R::Linearization}},
        // A table meter has no DP factor but its table button.
        {4, 7, 4, -1, {R::Linearization, R::SquareLawList}, {R::DPFactorEntry}},
        // Family ZR1 never shows the DP factor.
        {1, 4, 4, 0, {R::SquareLawList}, {R::DPFactorEntry}},
        // Strouhal/Roshko: calibration temperature, expansion coefficient, table A.
        {2, 20, 1, -1, {R::CalibTemp, R::MeterExpCoeff, R::Linearization}, {R::KFactor, R::DiagRows}},
        // Model 3 Strouhal with dual rotor: table B, self-diagnostic table and rows.
        {3, 20, 1, 4, {R::LinearizationB, R::SelfDiagnostic, R::DiagRows, R::PulseControls}, {R::KFactor}},
        // Quadrature pulses on model 1 with a table meter: table B and K-factor B stays hidden.
        {1, 6, 1, 2, {R::Linearization, R::LinearizationB}, {R::KFactorB, R::KFactor}},
        // Quadrature on a linear meter: K-factor B.
        {1, 3, 1, 3, {R::KFactor, R::KFactorB}, {R::LinearizationB}},
        // Analog signal on family ZR1: pulse controls disabled.
        {1, 3, 4, 0, {R::AnalogPanel}, {R::PulseControls, R::LowPassFilter, R::KFactor}},
    };
    for (const Case& c : cases) {
        FlowInputState s = loaded(c.model);
        // The pulse type is set in the state and pushed through UpdateFlag41 before the quad-pulse
        // flag is copied into the state. Reading FlagValue any earlier would copy the value from
        // before the update.
        s.pulseListIndex = c.pulseType;
        UpdateFlag41(c.pulseType);
        s.flags[FLAG_QUAD_PULSE] = FlagValue(FLAG_QUAD_PULSE);
        s.flowmeterRow = c.meter;
        ApplyFlowmeterType(s, setup);
        s.signalRow = c.signal;
        // The meter is applied before the signal, and only the layout of the last step, the
        // signal, is checked.
        const FlowLayout l = ApplyInputSignal(s, setup);
        for (FlowRow r : c.on) EXPECT_TRUE(shown(l, r)) << "model " << c.model << " meter " << c.meter << " row " << int(r);
        for (FlowRow r : c.off) EXPECT_FALSE(shown(l, r)) << "model " << c.model << " meter " << c.meter << " row " << int(r);
        // Never: the calibration density and the meter factor.
        EXPECT_FALSE(shown(l, R::CalibDensity));
        EXPECT_FALSE(shown(l, R::MeterFactor));
    }
}

TEST_F(FlowRulesTest, RowsSetOnlyWhatTheirRuleSets) {
    FlowInputState s = loaded(1);
    const FlowLayout l = pickMeter(s, 3);
    // Each row change records which property it drives. For example the K-factor row changes
    // visibility only, the low-pass filter changes enabled state only, and the switch rows use
    // Shown.
    EXPECT_EQ(l.find(FlowRow::KFactor)->sets, Sets::VisibleOnly);
    EXPECT_EQ(l.find(FlowRow::DiagRows)->sets, Sets::VisibleOnly);
    EXPECT_EQ(l.find(FlowRow::LowPassFilter)->sets, Sets::EnabledOnly);
    EXPECT_EQ(l.find(FlowRow::PulseControls)->sets, Sets::EnabledOnly);
    EXPECT_EQ(l.find(FlowRow::Linearization)->sets, Sets::EnabledOnly);
    EXPECT_EQ(l.find(FlowRow::SwitchRows)->sets, Sets::Shown);
    EXPECT_EQ(*l.caption("KFactorUnits"), "P/m3");
    EXPECT_EQ(*l.caption("MeterExpCoeffUnits"), "e-6/C");
    // Outside family ZR1 the pulse controls are left alone.
    FlowInputState t = loaded(2);
    // On model 2 the layout has no entry for the pulse controls at all, so find returns nullptr.
    EXPECT_EQ(pickMeter(t, 3).find(FlowRow::PulseControls), nullptr);
}

TEST_F(FlowRulesTest, ModelArrangement) {
    for (int model : {1, 3, 5}) {
        // Models 1, 3 and 5 show the ZR1 rows and hide the ZR1-hidden ones.
        const FlowLayout l = ArrangeFlowForModel(model);
        EXPECT_TRUE(shown(l, FlowRow::Zr1Rows));
        EXPECT_FALSE(shown(l, FlowRow::Zr1HiddenRows));
    }
    // Models 2 and 4 get an empty arrangement, so no row is touched.
    for (int model : {2, 4}) EXPECT_TRUE(ArrangeFlowForModel(model).rows.empty());
}

// ------------------------------------------------------------------ DP factor

TEST(DPFactorTest, PressureConversions) {
    struct Case {
        int unit;
        float value, barometric, psia;
    };
    // Gauge units add the barometric value before dividing. For example psig gives 100 + 14.7 =
    // 114.7, and barg gives (5 + 1.01325) / 0.06896552. The absolute units bara and kpaa ignore
    // the barometric value, and unknown unit 9 leaves the value unchanged.
    const Case cases[] = {
        {5, 100.0f, 14.7f, 114.7f},                                  // psig
        {4, 5.0f, 1.01325f, 6.01325f / 0.06896552f},                 // barg
        {0, 1.0f, 9.0f, 1.0f / 0.06896552f},                         // bara: no barometric
        {1, 100.0f, 0.0f, 100.0f / 6.8965516f},                      // kpaa
        {7, 1.0f, 1.0f, 2.0f / 0.0702828f},                          // kc2g
        {3, 50.0f, 14.7f, 50.0f},                                    // psia
        {9, 50.0f, 14.7f, 50.0f},                                    // unknown unit
    };
    for (const Case& c : cases) {
        float v = c.value;
        // Converts the value in place; the unit and barometric value are read-only inputs.
        ConvertPressureToPsia(v, c.unit, c.barometric);
        EXPECT_FLOAT_EQ(v, c.psia) << "unit " << c.unit;
    }
    struct DP {
        int unit;
        float value, inH2O;
    };
    // Units 0 and 6 both divide by 2.49091: 249.091 gives 100 and 2.49091 gives 1. Units 3, 5, 8
    // and -1 leave the value unchanged.
    for (const DP& c : {DP{0, 249.091f, 100.0f}, DP{6, 2.49091f, 1.0f}, DP{3, 42.0f, 42.0f}, DP{5, 42.0f, 42.0f},
                        DP{8, 42.0f, 42.0f}, DP{-1, 42.0f, 42.0f}}) {
        float v = c.value;
        ConvertDPToInH2O(v, c.unit);
        EXPECT_FLOAT_EQ(v, c.inH2O) << "unit " << c.unit;
    }
}

// A baseline gas case that every DP test copies and changes one field at a time.
DPFactorInputs gasSheet() {
    DPFactorInputs in;
    in.gas = true;
    in.beta = 0.5f;
    in.deltaP = 100.0f;  // in H2O (psia)
    in.kappa = 1.3f;
    in.inletP = 100.0f;
    in.flowRate = 1000.0f;
    in.alpha = 10.0f;
    in.temperature = 70.0f;
    in.tcal = 20.0f;
    in.density = 4.0f;
    // Unit 3 leaves the pressure unchanged per the conversion cases, so inletP enters the formulas
    // at 100.
    in.pressureUnit = 3;
    return in;
}

TEST(DPFactorTest, FactorsAgainstWorkedNumbers) {
    DPFactorInputs gas = gasSheet();
    // Y = 1 - (0.41 + 0.35 * 0.0625) * 3.6091 / 130 = 0.9880102
    EXPECT_NEAR(dpExpansionFactor(gas, 100.0f, 100.0f), 0.9880102f, 2e-7);
    EXPECT_NEAR(dpThermalFactor(gas), 0.9995f, 1e-6);  // 1 - 50 * 10e-6
    // A placeholder that a successful run overwrites.
    std::string text = "1";
    std::string why;
    ASSERT_TRUE(fnComputeDPFactor(gas, text, why));
    // K = 1000 / (0.9880093 * 0.9995 * sqrt(100 / 4)) = 202.5283
    EXPECT_EQ(text, "202.5283");

    DPFactorInputs steam = gas;
    steam.gas = false;
    steam.steam = true;
    // Steam keeps Y and the thermal factor but multiplies by density instead of dividing: 1000 /
    // (0.9880093 * 0.9995 * 20) = 50.632.
    ASSERT_TRUE(fnComputeDPFactor(steam, text, why));
    EXPECT_EQ(text, "50.63208");  // sqrt(100 * 4) = 20

    DPFactorInputs liquid = gas;
    liquid.gas = false;
    liquid.liquid = true;
    liquid.kappa = 0;   // not used for a liquid
    liquid.inletP = 0;
    liquid.flowRate = 10.0f;
    ASSERT_TRUE(fnComputeDPFactor(liquid, text, why));
    EXPECT_EQ(text, "2.001");  // Y = 1: 10 / (0.9995 * 5)
    liquid.flowRate = 1.0f;
    liquid.alpha = 0;
    // With alpha 0 the thermal factor becomes 1, so the result is 1 / 5 = 0.2.
    ASSERT_TRUE(fnComputeDPFactor(liquid, text, why));
    EXPECT_EQ(text, "0.2");  // leading zero kept

    DPFactorInputs none = gas;
    none.gas = false;
    // With no fluid kind set, the function still succeeds and writes "0".
    ASSERT_TRUE(fnComputeDPFactor(none, text, why));
    EXPECT_EQ(text, "0");
}

TEST(DPFactorTest, ErrorsLeaveTheTextAndSayWhy) {
    struct Case {
        const char* what;
        void (*spoil)(DPFactorInputs&);
    };
    // Each case breaks one input of the gas sheet. Inlet 0.5 drives Y below zero. Alpha 20000
    // gives a thermal factor of 1 - 50 * 20000e-6 = 0. A density of 1e30 makes sqrt(100 / 1e30) =
    // 1e-14, so 3e38 / 1e-14 exceeds the float range.
    const Case cases[] = {
        {"isentropic exponent 0", [](DPFactorInputs& in) { in.kappa = 0; }},
        {"inlet pressure 0", [](DPFactorInputs& in) { in.inletP = 0; }},
        {"Y below 0", [](DPFactorInputs& in) { in.inletP = 0.5f; }},
        {"Fa 0", [](DPFactorInputs& in) { in.alpha = 20000.0f; }},
        {"dP 0", [](DPFactorInputs& in) { in.deltaP = 0; }},
        {"dP negative", [](DPFactorInputs& in) { in.deltaP = -5; }},
        {"density 0", [](DPFactorInputs& in) { in.density = 0; }},
        {"density negative", [](DPFactorInputs& in) { in.density = -1; }},
        {"overflow", [](DPFactorInputs& in) { in.flowRate = 3e38f; in.density = 1e30f; }},
    };
    for (const Case& c : cases) {
        DPFactorInputs in = gasSheet();
        c.spoil(in);
        std::string text = "12.5";
        std::string why;
        // Every failure returns false, leaves the caller's text as it was, and fills the reason.
        EXPECT_FALSE(fnComputeDPFactor(in, text, why)) << c.what;
        EXPECT_EQ(text, "12.5") << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
}

TEST(DPFactorTest, DisplayTextKeepsSevenSignificantDigits) {
    EXPECT_EQ(dpFactorText(1.0f), "1");
    EXPECT_EQ(dpFactorText(0.5f), "0.5");
    // Seven significant digits, with no exponent form and no trailing zeros after a point. For
    // example 123456789 rounds to 123456800, and 1.0 prints as "1".
    EXPECT_EQ(dpFactorText(123456789.0f), "123456800");
    EXPECT_EQ(dpFactorText(0.000012345678f), "0.00001234568");
    EXPECT_EQ(dpFactorText(3.14159265f), "3.141593");
}

} // namespace
