// The rules of the current output and relay dialogs, as tables: what each
// model family, relay, instrument kind and variant offers, the unit captions
// and ranges that follow a current output's assignment, the relay modes per
// function, and the relay field rules across families and modes.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "editors/system/current_output_rules.h"
#include "editors/system/relay_rules.h"
#include "setup/flags.h"
#include "setup/state.h"
#include "support/editor_window.h"

namespace {

// Variant only decides which of the three template globals start() sets to -1; kPlain leaves all
// three at 0.
enum Variant { kPlain, kGA318, kV425, kLight };
// Flow becomes flags only through flowFlags: kVolume adds none, kCorr adds FLAG_CORR_VOLUME and
// kMass adds FLAG_MASS.
enum Flow { kVolume, kCorr, kMass };

// Shared by every table in this file; each case calls start() again, so flags and setup fields
// from the previous case do not carry over.
class OutputRules : public EditorWindowTest {
protected:
    // The model with every selection flag clear, then the flags asked for.
    void start(int model, Variant variant = kPlain, std::vector<int> flags = {}) {
        // The globals, flags and setup fields below are written after startModel, so the rules
        // under test see these values for the case.
        startModel(model);
        // Each variant switch is -1 for on and 0 for off; at most one of the three is -1, and none
        // for kPlain.
        gTemplateGA318 = variant == kGA318 ? -1 : 0;
        gTemplateV425 = variant == kV425 ? -1 : 0;
        gTemplateZR1LE = variant == kLight ? -1 : 0;
        // FLAG_BATCHER and FLAG_PEAK_DEMAND are also cleared by number, so every case begins with
        // both off before its own flags go on.
        ClearAllFlags();
        for (int f : {FLAG_BATCHER, FLAG_PEAK_DEMAND}) ClearFlag(static_cast<int16_t>(f));
        // The case's flags are applied last, so a case can still turn FLAG_BATCHER or
        // FLAG_PEAK_DEMAND back on.
        for (int f : flags) SetFlag(static_cast<int16_t>(f));
        // Both compensation input signals start at "0"; the relay-function test overwrites them
        // for each case.
        gSetup.gCompInput[0].InputSignal = "0";
        gSetup.gCompInput[1].InputSignal = "0";
        // The scale rules of models 1, 3 and 5 build captions from these labels: assignment 1
        // gives "lb" plus the time base, "lb/min"; index 1 gives "lb/gal" for assignment 8; index
        // 3 gives "degF" for assignment 4; index 4 gives "psi" for assignment 7.
        auto& ind = gSetup.Indicators;
        ind.gUnitLabelMass = "lb";
        ind.gUnitLabelVol = "gal";
        ind.gIndicatorUnitLabel[1] = "lb/gal";
        ind.gIndicatorUnitLabel[3] = "degF";
        ind.gIndicatorUnitLabel[4] = "psi";
        // This time base produces the "/min" suffix on every rate caption expected in the scale
        // test.
        ind.gIndicatorTimebase = 1;  // "/min"
        // With this value assignment 7 reads "psig"; the last check of the scale test sets 0 and
        // expects "psia".
        ind.gIndicatorPresUnits = 1;  // gauge
    }
    // Call it after start(), which clears all flags, so that the flow flag is added on top of the
    // case's flags.
    static void flowFlags(Flow flow) {
        if (flow == kMass) SetFlag(FLAG_MASS);
        if (flow == kCorr) SetFlag(FLAG_CORR_VOLUME);
    }
};

// ------------------------------------------------------------ current output

TEST_F(OutputRules, CurrentOutputRowsByFamilyFlagsAndVariant) {
    // rows is the complete ascending list that CurrentOutputRowsShown must return, so an extra,
    // missing or reordered row fails the case.
    struct Case {
        int model;
        Variant variant;
        std::vector<int> flags;
        std::vector<int> rows;
    } cases[] = {
        {1, kPlain, {}, {3, 4, 8, 9}},
        {1, kPlain, {FLAG_MASS}, {1, 3, 4, 8, 11}},
        {1, kPlain, {FLAG_MASS, FLAG_CORR_VOLUME}, {1, 3, 4, 8, 11}},
        {1, kPlain, {FLAG_CORR_VOLUME}, {2, 3, 4, 8, 10}},
        {3, kPlain, {FLAG_MASS}, {1, 3, 4, 7, 8, 11}},
        {5, kLight, {FLAG_MASS}, {3, 11}},
        {5, kLight, {}, {3, 9}},
        // Flags only models 2 and 4 read change nothing here.
        {1, kPlain, {FLAG_HEAT, FLAG_LIQUID_DELTA_HEAT, FLAG_PEAK_DEMAND, FLAG_COMP2_PRESSURE}, {3, 4, 8, 9}},
        {2, kPlain, {}, {3}},
        {2, kPlain, {FLAG_MASS, FLAG_COMP2_PRESSURE}, {1, 3, 7, 8}},
        {4, kPlain, {FLAG_HEAT, FLAG_LIQUID_DELTA_HEAT, FLAG_COMP1_TEMPERATURE, FLAG_PEAK_DEMAND, FLAG_CORR_VOLUME},
         {0, 2, 3, 4, 5, 6, 14, 15}},
        {4, kPlain, {FLAG_COMP1_SPECIAL, FLAG_COMP2_UNASSIGNED, FLAG_SQRLAW_METER}, {3, 4, 7, 8}},
        {2, kPlain, {FLAG_UVC_METER}, {3, 8}},
        {2, kPlain, {FLAG_DENSITY_INPUT, FLAG_STEAM_DELTA_HEAT}, {0, 3, 8}},
    };
    // start() runs again for every case, so the rows shown reflect only that case's model, variant
    // and flags.
    for (const auto& c : cases) {
        start(c.model, c.variant, c.flags);
        EXPECT_EQ(CurrentOutputRowsShown(), c.rows) << "model " << c.model << " flags " << c.flags.size();
    }
}

TEST_F(OutputRules, CurrentScaleOfModels135FollowsTheIndicatorLabels) {
    // Rate, volume, mass and pressure assignments all expect this one tag; only temperature (4)
    // and density (8) have their own.
    const std::string wide = "9.3+-[-999999999.999][9999999.999]";
    // An empty tag means the assignment has no row of its own, so the scale's range stays as it
    // was.
    struct Case {
        int assignment;
        std::vector<int> flags;
        std::string caption;
        std::optional<std::string> tag;
    } cases[] = {
        {1, {}, "lb/min", wide},
        {2, {}, "gal/min", wide},
        {3, {}, "gal/min", wide},
        {4, {}, "degF", "4.0+-[-460][3000]"},
        {7, {}, "psig", wide},
        {7, {FLAG_COMP2_ABS_PRESSURE}, "psia", wide},
        {8, {}, "lb/gal", "3.0+[0][999]"},
        {9, {}, "gal", wide},
        {10, {}, "gal", wide},
        {11, {}, "lb", wide},
        // No row of their own: the caption says so and the scales keep their range.
        {0, {}, "*ERR*", std::nullopt},
        {5, {}, "*ERR*", std::nullopt},
        {15, {}, "*ERR*", std::nullopt},
        {99, {}, "*ERR*", std::nullopt},
        {-1, {}, "*ERR*", std::nullopt},
    };
    // Every case runs on models 1, 3 and 5 with the same expectations, which shows the three
    // models share these captions.
    for (int model : {1, 3, 5}) {
        for (const auto& c : cases) {
            // FLAG_COMP2_ABS_PRESSURE is the only flag the cases vary; it changes the caption of
            // assignment 7 from "psig" to "psia".
            start(model, kPlain, c.flags);
            const CurrentScale s = CurrentScaleForAssignment(c.assignment);
            EXPECT_EQ(s.caption, c.caption) << "model " << model << " assignment " << c.assignment;
            EXPECT_EQ(s.tag, c.tag) << "model " << model << " assignment " << c.assignment;
        }
    }
    // The indicator option alone can also make the pressure absolute: with gIndicatorPresUnits set
    // to 0 and no flag, assignment 7 reads "psia".
    start(1);
    gSetup.Indicators.gIndicatorPresUnits = 0;  // absolute by the indicator option
    EXPECT_EQ(CurrentScaleForAssignment(7).caption, "psia");
}

TEST_F(OutputRules, CurrentCaptionOfModels24FollowsTheSystemUnits) {
    // heatFlowSetting only matters for heat captions: assignment 0, and 14 with FLAG_HEAT.
    // Assignments 14 and 15 otherwise follow the flow flags like 1 to 3, so FLAG_CORR_VOLUME gives
    // "m3/hr" and no flag gives "l/hr".
    struct Case {
        int assignment;
        std::string heatFlowSetting;
        std::vector<int> flags;
        std::string caption;
    } cases[] = {
        {0, "0", {}, "kBtu/hr"},
        {0, "1", {}, "kW"},
        {0, "4", {}, "MW"},
        {0, "5", {}, "tons"},
        {0, "2", {}, "MJ/hr"},
        {1, "0", {}, "kg/hr"},
        {2, "0", {}, "m3/hr"},
        {3, "0", {}, "l/hr"},
        {4, "0", {}, "\xB0" "F"},
        {5, "0", {}, "\xB0" "F"},
        {6, "0", {}, "\xB0" "F"},
        {7, "0", {}, "psig"},
        {8, "0", {}, "# /gal"},
        {14, "1", {FLAG_HEAT, FLAG_MASS}, "kW"},
        {15, "0", {FLAG_MASS, FLAG_CORR_VOLUME}, "kg/hr"},
        {14, "0", {FLAG_CORR_VOLUME}, "m3/hr"},
        {15, "0", {}, "l/hr"},
        {9, "0", {}, "*ERR*"},
        {12, "0", {}, "*ERR*"},
        {16, "0", {}, "*ERR*"},
    };
    // Models 2 and 4 take their captions from the system unit settings, not from the indicator
    // labels, so one table serves both and no range tag is expected.
    for (int model : {2, 4}) {
        for (const auto& c : cases) {
            start(model, kPlain, c.flags);
            // These settings are the same for every case; with them, assignment 1 expects "kg/hr",
            // 2 expects "m3/hr", 3 expects "l/hr" and 7 expects "psig".
            gSetup.gUnitsTimeBase = "2";
            gSetup.gUnitsHeatFlow = c.heatFlowSetting;
            gSetup.gUnitsMassFlow = "1";
            gSetup.gUnitsStdVolFlow = "6";
            gSetup.gUnitsVolumeFlow = "2";
            gSetup.gUnitsTemperature = "1";
            gSetup.gUnitsPressure = "5";
            gSetup.gUnitsDensity = "2";
            const CurrentScale s = CurrentScaleForAssignment(c.assignment);
            EXPECT_EQ(s.caption, c.caption) << "model " << model << " assignment " << c.assignment;
            // No assignment on these models carries a range tag, and that includes the ones whose
            // caption is "*ERR*".
            EXPECT_FALSE(s.tag) << "model " << model << " assignment " << c.assignment;
        }
    }
    // A unit setting outside its list reads as no unit, never past the list.
    start(2);
    // A time base of "9" and a volume flow of "-3" are outside their lists, so assignment 3 gets
    // an empty caption instead of a unit.
    gSetup.gUnitsTimeBase = "9";
    gSetup.gUnitsVolumeFlow = "-3";
    EXPECT_EQ(CurrentScaleForAssignment(3).caption, "");
}

// ------------------------------------------------------------ relay functions

TEST_F(OutputRules, RelayFunctionsOfModels135ByRelayKindAndVariant) {
    // Each case gives the model, variant, instrument kind, flow flags, both compensation signals,
    // the zero-based relay and the expected function rows in ascending order.
    struct Case {
        int model;
        Variant variant;
        bool batcher;
        Flow flow;
        const char* aux1;  // compensation input signals
        const char* aux2;
        int relay;
        std::vector<int> rows;
    } cases[] = {
        {1, kPlain, true, kVolume, "1", "1", 0, {16}},
        {1, kPlain, true, kMass, "1", "1", 1, {17, 20}},
        {5, kPlain, true, kMass, "1", "1", 1, {17, 20}},
        {3, kPlain, true, kMass, "1", "1", 1, {17}},
        {1, kPlain, false, kVolume, "1", "1", 0, {3, 7, 20}},
        {1, kPlain, false, kMass, "1", "1", 1, {1, 5, 20}},
        {3, kPlain, false, kCorr, "1", "1", 1, {2, 6, 20}},
        // relay 3, batcher
        {1, kPlain, true, kCorr, "0", "6", 2, {2, 6, 18, 20}},
        {1, kPlain, true, kCorr, "1", "6", 2, {2, 6, 18, 20, 23}},
        {3, kPlain, true, kVolume, "0", "6", 2, {3, 7, 18, 20, 27}},
        {3, kPlain, true, kVolume, "0", "0", 2, {3, 7, 18, 20}},
        {5, kLight, true, kVolume, "1", "6", 2, {3, 7, 18, 19, 20, 23}},
        {1, kGA318, true, kVolume, "0", "0", 2, {3, 7, 18, 20, 23, 27}},
        // relay 3, rate / totalizer
        {1, kPlain, false, kVolume, "1", "6", 2, {3, 7, 20, 23}},
        {5, kLight, false, kVolume, "1", "6", 2, {3, 7, 19, 20}},
        {3, kPlain, false, kMass, "0", "6", 2, {1, 5, 20, 27}},
        {1, kGA318, false, kVolume, "0", "0", 2, {3, 7, 20, 23, 27}},
        // relay 4, batcher
        {1, kPlain, true, kVolume, "0", "6", 3, {3, 7, 19, 20}},
        {5, kLight, true, kVolume, "1", "6", 3, {3, 7, 18, 19, 20, 23}},
        {3, kPlain, true, kVolume, "0", "6", 3, {3, 7, 19, 20, 27}},
        {1, kGA318, true, kMass, "0", "0", 3, {1, 5, 19, 20, 23, 27}},
        // relay 4, rate / totalizer
        {1, kPlain, false, kVolume, "1", "6", 3, {3, 7, 19, 20, 23}},
        {5, kLight, false, kVolume, "1", "6", 3, {3, 7, 19, 20}},
        {3, kPlain, false, kVolume, "0", "6", 3, {3, 7, 19, 20, 27}},
    };
    // Relays 1 and 2 depend only on kind and flow. Relays 3 and 4 also follow the aux signals and
    // the variant: on plain model 1, aux1 "1" adds row 23, and on model 3, aux2 "6" adds row 27
    // while "0" drops it.
    for (const auto& c : cases) {
        // FLAG_FAMILY_ZR1 is set for every model in this table, including 3 and 5.
        start(c.model, c.variant, {FLAG_FAMILY_ZR1});
        flowFlags(c.flow);
        // The kind is set after start() and flowFlags, so it holds no matter which flags the start
        // left.
        SetFlagTo(FLAG_BATCHER, c.batcher ? 1 : 0);
        gSetup.gCompInput[0].InputSignal = c.aux1;
        gSetup.gCompInput[1].InputSignal = c.aux2;
        // The failure message adds one to the relay number so it matches the relay labels in the
        // table comments.
        EXPECT_EQ(RelayFunctionRowsShown(c.relay), c.rows)
            << "model " << c.model << " variant " << c.variant << " batcher " << c.batcher << " relay "
            << c.relay + 1;
    }
}

TEST_F(OutputRules, RelayFunctionsOfModels24ByFlagsOnEveryRelay) {
    // Relays 1 and 2 offer nothing the setup check replaces; the check leaves
    // relay 3 and 4 alone. No relay offers an entry without a name.
    struct Case {
        int model;
        std::vector<int> flags;
        // rows12 is expected on relays 1 and 2 and rows34 on relays 3 and 4. In every case rows34
        // is rows12 plus 26 and 27, and in two cases it also adds 13 or 8.
        std::vector<int> rows12, rows34;
    } cases[] = {
        {2, {}, {3, 7, 14}, {3, 7, 14, 26, 27}},
        {2, {FLAG_MASS, FLAG_COMP2_PRESSURE, FLAG_STEAM}, {1, 3, 5, 7, 11, 12, 14}, {1, 3, 5, 7, 11, 12, 14, 26, 27}},
        {4, {FLAG_STEAM, FLAG_FLUID_C, FLAG_PEAK_DEMAND, FLAG_CORR_VOLUME},
         {2, 3, 6, 7, 14, 15},
         {2, 3, 6, 7, 13, 14, 15, 26, 27}},
        {2, {FLAG_HEAT, FLAG_LIQUID_DELTA_HEAT, FLAG_COMP1_SPECIAL, FLAG_COMP2_UNASSIGNED},
         {0, 3, 4, 7, 8, 9, 10, 11, 14},
         {0, 3, 4, 7, 8, 9, 10, 11, 14, 26, 27}},
        // A temperature alarm the check keeps only with a heat equation.
        {4, {FLAG_COMP1_TEMPERATURE, FLAG_DENSITY_INPUT}, {3, 7, 12, 14}, {3, 7, 8, 12, 14, 26, 27}},
        {2, {FLAG_SQRLAW_METER}, {3, 7, 12, 14}, {3, 7, 12, 14, 26, 27}},
        {4, {FLAG_UVC_METER, FLAG_NET_HEAT}, {3, 7, 12, 14}, {3, 7, 12, 14, 26, 27}},
    };
    for (const auto& c : cases) {
        // start() runs again for each relay, so the kind set for one relay does not carry into the
        // next.
        for (int relay = 0; relay < 4; ++relay) {
            start(c.model, kPlain, c.flags);
            // The kind alternates from relay to relay while each pair expects the same rows, which
            // shows the kind has no effect.
            SetFlagTo(FLAG_BATCHER, relay % 2);  // the kind plays no part here
            EXPECT_EQ(RelayFunctionRowsShown(relay), relay < 2 ? c.rows12 : c.rows34)
                << "model " << c.model << " relay " << relay + 1;
        }
    }
}

// ------------------------------------------------------------ relay modes

TEST_F(OutputRules, RelayModesPerFunction) {
    // pickHide and pickShow are the mode rows that change when a function is picked; loadShow and
    // loadEnabled are what loading a relay that already has that function gives.
    struct Case {
        int model;
        int function;
        std::vector<int> pickHide, pickShow;
        std::vector<int> loadShow;
        bool loadEnabled;
    } cases[] = {
        {1, 1, {1}, {0}, {0}, true},
        {1, 3, {1}, {0}, {0}, true},
        {3, 5, {}, {0, 1}, {0, 1}, true},
        {5, 23, {}, {0, 1}, {0, 1}, true},
        // "Aux. Input 2" takes both modes when picked, none at Load's preparation.
        {1, 27, {}, {0, 1}, {}, false},
        {1, 16, {0}, {1}, {1}, true},
        {1, 17, {0}, {1}, {1}, true},
        {1, 18, {0, 1}, {}, {}, false},
        {1, 20, {0, 1}, {}, {}, false},
        {1, 14, {0, 1}, {}, {}, false},
        {2, 0, {}, {4}, {0, 1, 2, 3, 4}, true},
        {4, 3, {}, {4}, {0, 1, 2, 3, 4}, true},
        {2, 7, {4}, {}, {0, 1, 2, 3, 4}, true},
        {4, 14, {4}, {}, {0, 1, 2, 3, 4}, true},
    };
    for (const auto& c : cases) {
        // The family flag follows the model: model 2 gets ZR2, model 4 gets RQV and every other
        // model gets ZR1.
        start(c.model, kPlain, {c.model == 2 ? FLAG_FAMILY_ZR2 : c.model == 4 ? FLAG_FAMILY_RQV : FLAG_FAMILY_ZR1});
        const GridRowChange pick = FillRelayModeRows(c.function);
        EXPECT_EQ(pick.hide, c.pickHide) << "model " << c.model << " function " << c.function;
        EXPECT_EQ(pick.show, c.pickShow) << "model " << c.model << " function " << c.function;
        // Picking a function never reports the mode list as enabled; only loading sets that state.
        EXPECT_FALSE(pick.enabled);
        const GridRowChange load = SelectRelayModeRows(c.function);
        // On the ZR1 family, loading always hides mode rows 2 to 4, so only modes 0 and 1 remain.
        // Models 2 and 4 hide nothing and show all five modes.
        const std::vector<int> loadHide = c.model == 2 || c.model == 4 ? std::vector<int>{} : std::vector<int>{2, 3, 4};
        EXPECT_EQ(load.hide, loadHide);
        EXPECT_EQ(load.show, c.loadShow) << "model " << c.model << " function " << c.function;
        // Loading always sets the enabled state, so it is compared as an optional that holds a
        // value.
        EXPECT_EQ(load.enabled, std::optional<bool>(c.loadEnabled)) << "model " << c.model << " function "
                                                                       << c.function;
    }
}

// ------------------------------------------------------------ relay fields

TEST_F(OutputRules, RelayFieldRulesAcrossFamiliesAndModes) {
    // Range tags shared across cases: the ZR1-family limit and hysteresis tags, and the limit and
    // pulse-width tags of models 2 and 4.
    const std::string zr1Limit = "9.3+-[-999999.999][999999999]";
    const std::string zr1Hyst = "7.2+[0][9999999]";
    const std::string followLimit = "9.3+-[-999999][999999999]";
    const std::string followWidth = "3.1+[0][999.9]";
    using OB = std::optional<bool>;
    using OS = std::optional<std::string>;
    // After the name, model, variant, kind, flow equation, valve type and relay input come the
    // expected units and enabled states, then optional results. An empty optional means
    // ConfigureRelayFields gives no value for that field.
    struct Case {
        const char* what;
        int model;
        Variant variant;
        bool batcher;
        const char* equation;
        const char* valve;
        RelayFieldInput in;
        std::string limitUnit, hystUnit;
        bool limit, hyst, width;
        OB delay, mode;
        OS label, limitTag, hystTag, widthTag, limitText, widthText;
    } cases[] = {
        {"volume alarm", 1, kPlain, false, "13", "0", {0, 7, 0, "5", "1"},
         "gal/min", "gal/min", true, true, false, true, true, {}, zr1Limit, zr1Hyst, {}, {}, {}},
        {"mass alarm", 3, kPlain, false, "0", "0", {2, 5, 1, "5", "1"},
         "lb/min", "lb/min", true, true, false, true, true, {}, zr1Limit, zr1Hyst, {}, {}, {}},
        {"batcher relay 1 keeps no delay", 1, kPlain, true, "0", "0", {0, 5, 0, "5", "1"},
         "lb", "lb/min", true, true, false, false, true, {}, zr1Limit, zr1Hyst, {}, {}, {}},
        {"preset, liquid volume batch", 1, kPlain, true, "13", "0", {0, 16, 1, "5", "1"},
         "gal", "", true, false, false, false, true, {}, zr1Limit, zr1Hyst, {}, {}, {}},
        {"prewarn, equation 7", 5, kPlain, true, "7", "0", {1, 17, 1, "5", "1"},
         "gal", "", true, false, false, false, true, {}, zr1Limit, zr1Hyst, {}, {}, {}},
        {"prewarn, mass batch", 1, kPlain, true, "0", "0", {1, 17, 1, "5", "1"},
         "lb", "", true, false, false, false, true, {}, zr1Limit, zr1Hyst, {}, {}, {}},
        {"overrun on relay 3", 1, kPlain, true, "0", "0", {2, 18, 0, "5", "1"},
         "lb", "", true, false, true, false, true, {}, zr1Limit, zr1Hyst, {}, {}, {}},
        {"volume total pulses", 3, kPlain, false, "13", "0", {2, 3, 0, "5", "1"},
         "gal", "gal", true, false, true, false, true, {}, zr1Limit, zr1Hyst, {}, {}, {}},
        {"not assigned", 1, kPlain, true, "0", "0", {2, 20, 0, "5", "1"},
         "", "", false, false, false, false, false, {}, zr1Limit, zr1Hyst, {}, {}, {}},
        {"general alarm keeps the mode list", 1, kPlain, false, "0", "0", {3, 19, 0, "5", "1"},
         "", "", false, false, true, false, {}, {}, zr1Limit, zr1Hyst, {}, {}, {}},
        {"aux 2", 3, kPlain, false, "0", "0", {3, 27, 0, "5", "1"},
         "", "", true, true, false, true, true, {}, zr1Limit, zr1Hyst, {}, {}, {}},
        {"V425 valve relay", 5, kV425, true, "0", "1", {0, 16, 1, "5", "1"},
         "lb", "lb", true, true, false, false, true, {}, zr1Limit, zr1Hyst, {}, {}, {}},
        {"V425 other valve", 5, kV425, true, "0", "0", {0, 16, 1, "5", "1"},
         "lb", "", true, false, false, false, true, {}, zr1Limit, zr1Hyst, {}, {}, {}},
        {"V425 relay 2", 5, kV425, true, "0", "1", {1, 17, 1, "5", "1"},
         "lb", "", true, false, false, false, true, {}, zr1Limit, zr1Hyst, {}, {}, {}},

        {"follow mode", 2, kPlain, false, "0", "0", {0, 3, 0, "5", "1"},
         "gal", "gal", true, true, true, {}, true, "Limit Setpoint", followLimit, {}, followWidth, {}, {}},
        {"latch mode", 4, kPlain, false, "0", "0", {1, 7, 2, "5", "1"},
         "gal/min", "gal/min", true, false, false, {}, true, "Limit Setpoint", followLimit, {}, followWidth, {}, {}},
        {"pulse mode puts defaults in", 2, kPlain, false, "0", "0", {0, 3, 4, "0", "0"},
         "gal/P", "gal/P", true, false, true, {}, true, "Pulse Value", "9.3+[0.001][999999999]", {},
         "3.1+[0.1][999.9]", "1", "0.1"},
        {"pulse mode keeps set values", 4, kPlain, false, "0", "0", {3, 1, 4, "25", "2.5"},
         "lb/P", "lb/P", true, false, true, {}, true, "Pulse Value", "9.3+[0.001][999999999]", {},
         "3.1+[0.1][999.9]", {}, {}},
        {"pulse mode, negative and empty", 2, kPlain, false, "0", "0", {0, 2, 4, "-5", ""},
         "gal/P", "gal/P", true, false, true, {}, true, "Pulse Value", "9.3+[0.001][999999999]", {},
         "3.1+[0.1][999.9]", "1", "0.1"},
        {"heat total pulses without a width", 2, kPlain, false, "0", "0", {0, 0, 4, "5", "1"},
         "*ERR*/P", "*ERR*/P", true, false, false, {}, true, "Pulse Value", "9.3+[0.001][999999999]", {},
         "3.1+[0.1][999.9]", {}, {}},
        {"malfunction", 4, kPlain, false, "0", "0", {0, 14, 0, "5", "1"},
         "*ERR*", "*ERR*", false, false, false, {}, {}, "Limit Setpoint", followLimit, {}, followWidth, {}, {}},
        {"wet steam", 2, kPlain, false, "0", "0", {0, 13, 1, "5", "1"},
         "*ERR*", "*ERR*", false, false, false, {}, false, "Limit Setpoint", followLimit, {}, followWidth, {}, {}},
    };
    for (const auto& c : cases) {
        // The family flag is chosen from the model the same way as in the mode test.
        start(c.model, c.variant,
              {c.model == 2 ? FLAG_FAMILY_ZR2 : c.model == 4 ? FLAG_FAMILY_RQV : FLAG_FAMILY_ZR1});
        SetFlagTo(FLAG_BATCHER, c.batcher ? 1 : 0);
        gSetup.gFlowEquation = c.equation;
        // Equation and valve are set after start() so they apply to this case. For the V425
        // variant, valve "1" gives hysteresis in "lb", and valve "0" leaves hysteresis empty and
        // disabled.
        gSetup.gValveTypeSelection = c.valve;
        const RelayFieldConfig r = ConfigureRelayFields(c.in);
        // Every failure below is labelled with the case name.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(r.limitUnit, c.limitUnit);
        EXPECT_EQ(r.hysteresisUnit, c.hystUnit);
        EXPECT_EQ(r.limitEnabled, c.limit);
        EXPECT_EQ(r.hysteresisEnabled, c.hyst);
        EXPECT_EQ(r.pulseWidthEnabled, c.width);
        // Delay and mode are optional: models 2 and 4 expect no delay value, and the general-alarm
        // and malfunction cases expect no mode value.
        EXPECT_EQ(r.delayEnabled, c.delay);
        EXPECT_EQ(r.modeEnabled, c.mode);
        EXPECT_EQ(r.limitLabel, c.label);
        EXPECT_EQ(r.limitTag, c.limitTag);
        EXPECT_EQ(r.hysteresisTag, c.hystTag);
        EXPECT_EQ(r.pulseWidthTag, c.widthTag);
        // Texts appear only in pulse mode when the entered values cannot be used: "0"/"0" and
        // "-5"/"" are replaced by "1" and "0.1", while "25"/"2.5" are kept and produce no text.
        EXPECT_EQ(r.limitText, c.limitText);
        EXPECT_EQ(r.pulseWidthText, c.widthText);
    }
}

} // namespace
