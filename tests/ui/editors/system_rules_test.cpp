// The rule tables of the system-parameters and display dialogs.
#include <gtest/gtest.h>

#include <initializer_list>
#include <set>

#include "editors/system/system_rules.h"
#include "platform/reset.h"
#include "setup/flag_groups.h"
#include "setup/flags.h"
#include "setup/setup_record.h"

namespace {

// Each test changes global flags and gSetup, so TearDown resets all platform state.
class SystemRules : public ::testing::Test {
protected:
    void TearDown() override { plat::resetAllState(); }
    // Clears every flag and then sets only those given, so each row starts clean whatever the
    // previous row left behind.
    static void onlyFlags(std::initializer_list<int> flags) {
        for (int f = 0; f < kFlagCount; ++f) ClearFlag(static_cast<int16_t>(f));
        for (int f : flags) SetFlag(static_cast<int16_t>(f));
    }
};

// Preset type and batch controls follow the batcher alone. The time delay needs both batcher and
// auto restart, and the two panels need batcher and V425. The last row shows that average overrun
// and fill rates still follow overrun 2 and a digital valve while the batcher is off; there the
// panels are closed and the standard valve is forced.
TEST_F(SystemRules, BatchEnablesFollowKindRestartOverrunAndValve) {
    struct Row {
        BatchSelections in;
        BatchEnables out;
    } rows[] = {
        // batcher restart overrun digital v425 -> preset batch delay ovrPnl valvePnl forceStd avg fill
        {{false, false, 0, false, false}, {false, false, false, false, false, false, false, false}},
        {{false, true, 0, false, false}, {false, false, false, false, false, false, false, false}},
        {{true, false, 0, false, false}, {true, true, false, false, false, false, false, false}},
        {{true, true, 0, false, false}, {true, true, true, false, false, false, false, false}},
        {{true, true, 2, true, true}, {true, true, true, true, true, false, true, true}},
        {{true, false, 1, false, true}, {true, true, false, true, true, false, false, false}},
        {{false, false, 2, true, true}, {false, false, false, false, false, true, true, true}},
    };
    for (const auto& r : rows) {
        const BatchEnables e = batchEnables(r.in);
        // The message lists the inputs, so a failure names its row.
        const auto at = ::testing::Message() << "batcher " << r.in.batcher << " restart " << r.in.autoRestart
                                             << " overrun " << r.in.overrun << " digital " << r.in.digital
                                             << " v425 " << r.in.v425;
        EXPECT_EQ(e.presetType, r.out.presetType) << at;
        EXPECT_EQ(e.batchControls, r.out.batchControls) << at;
        EXPECT_EQ(e.timeDelay, r.out.timeDelay) << at;
        EXPECT_EQ(e.overrunPanel, r.out.overrunPanel) << at;
        EXPECT_EQ(e.valvePanel, r.out.valvePanel) << at;
        EXPECT_EQ(e.forceStandardValve, r.out.forceStandardValve) << at;
        EXPECT_EQ(e.averageOverrun, r.out.averageOverrun) << at;
        EXPECT_EQ(e.fillRates, r.out.fillRates) << at;
    }
}

TEST_F(SystemRules, OfferByModelAndVariant) {
    struct Row {
        int model;
        // Variant's braces are, in order, v425, lh4092 and zr1le, as the failure message prints
        // them.
        Variant v;
        // list paramList eqnFrame gas preset delay restart noTotal inhibit overrunChk v425 stacked
        ParamsOffer o;
    } rows[] = {
        {1, {}, {false, false, true, false, true, false, false, false, false, true, false, true}},
        {2, {}, {true, false, true, true, false, true, true, true, false, true, false, false}},
        {3, {}, {false, false, true, true, false, true, true, true, false, true, false, false}},
        {3, {false, true, false}, {false, false, true, true, false, true, true, true, true, true, false, false}},
        {4, {}, {true, true, true, true, false, true, true, true, false, true, false, false}},
        {5, {}, {false, false, false, false, true, false, false, false, false, true, false, true}},
        {5, {false, false, true}, {false, false, false, false, true, false, false, false, false, true, false, true}},
        {1, {true, false, false}, {false, false, true, false, true, false, false, false, false, false, true, true}},
        {1, {false, true, false}, {false, false, true, false, true, false, false, false, false, true, false, true}},
    };
    for (const auto& r : rows) {
        // The list layout is used only on models 2 and 4, and only model 4 adds a parameter list.
        // LH4092 turns on the inhibit box on model 3 but changes nothing on model 1. V425 on model
        // 1 swaps the overrun check for the V425 panels. ZR1LE leaves model 5 unchanged.
        const ParamsOffer o = paramsOffer(r.model, r.v);
        const auto at = ::testing::Message() << "model " << r.model << " v425 " << r.v.v425 << " lh4092 "
                                             << r.v.lh4092 << " zr1le " << r.v.zr1le;
        EXPECT_EQ(o.listLayout, r.o.listLayout) << at;
        EXPECT_EQ(o.paramList, r.o.paramList) << at;
        EXPECT_EQ(o.flowEquationFrame, r.o.flowEquationFrame) << at;
        EXPECT_EQ(o.gasEquations, r.o.gasEquations) << at;
        EXPECT_EQ(o.presetType, r.o.presetType) << at;
        EXPECT_EQ(o.timeDelay, r.o.timeDelay) << at;
        EXPECT_EQ(o.autoRestart, r.o.autoRestart) << at;
        EXPECT_EQ(o.noTotalForDelay, r.o.noTotalForDelay) << at;
        EXPECT_EQ(o.inhibitStartStop, r.o.inhibitStartStop) << at;
        EXPECT_EQ(o.overrunCheck, r.o.overrunCheck) << at;
        EXPECT_EQ(o.v425Panels, r.o.v425Panels) << at;
        EXPECT_EQ(o.stackedInstrument, r.o.stackedInstrument) << at;
    }
}

TEST_F(SystemRules, EquationQuantityAndOption) {
    // Codes 13, 7, 4 and 14 are volume and 8 and 5 are mass. Every other code from -1 to 15 has no
    // batch quantity.
    for (long code = -1; code <= 15; ++code) {
        const BatchQuantity want = (code == 13 || code == 7 || code == 4 || code == 14) ? BatchQuantity::Volume
                                   : (code == 8 || code == 5)                          ? BatchQuantity::Mass
                                                                                        : BatchQuantity::None;
        EXPECT_EQ(batchQuantity(code), want) << code;
    }
    const int want[] = {13, 8, 7, 5, 4, 14};
    // The six option positions map to codes 13, 8, 7, 5, 4 and 14 in that order. A code outside
    // them gives -1.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(flowEqnOption(want[i]), i);
    for (long other : {0L, 1L, 6L, 12L, 15L, -1L}) EXPECT_EQ(flowEqnOption(other), -1) << other;
}

// Collects the indexes of display items available under the current flags and setup.
std::set<int> availableEntries() {
    std::set<int> s;
    for (int i = 0; i < kDisplayItems; ++i)
        if (displayItemAvailable(i)) s.insert(i);
    return s;
}

// Each row sets only its flags and square-law type, then expects the always-available items plus
// its extras. For example, the square-law flag adds 8 and 9 with type "0" but only 9 with type
// "6". A table alone adds nothing, but a table with square law adds 13 and 14 as well.
TEST_F(SystemRules, Model2AvailabilityByFlags) {
    const std::set<int> always = {3, 11, 12, 22, 23};
    struct Row {
        const char* what;
        std::initializer_list<int> flags;
        const char* squareLaw;
        std::set<int> extra;
    } rows[] = {
        {"nothing", {}, "0", {}},
        {"steam heat", {FLAG_HEAT, FLAG_STEAM}, "0", {0, 16, 17, 10}},
        {"liquid delta heat", {FLAG_LIQUID_DELTA_HEAT}, "0", {0, 16, 17, 5, 6}},
        {"spare equation", {FLAG_EQN_SPARE}, "0", {0, 16, 17}},
        {"mass", {FLAG_MASS}, "0", {1, 18, 19, 9}},
        {"corrected volume", {FLAG_CORR_VOLUME}, "0", {2, 20, 21}},
        {"temperature input", {FLAG_COMP1_TEMPERATURE}, "0", {4}},
        {"special input", {FLAG_COMP1_SPECIAL}, "0", {4}},
        {"pressure input", {FLAG_COMP2_PRESSURE}, "0", {7}},
        {"unassigned input 2", {FLAG_COMP2_UNASSIGNED}, "0", {7}},
        {"square law", {FLAG_SQRLAW_METER}, "0", {8, 9}},
        {"target meter", {FLAG_SQRLAW_METER}, "6", {9}},
        {"density input", {FLAG_DENSITY_INPUT}, "0", {9}},
        {"uvc meter", {FLAG_UVC_METER}, "0", {9, 13, 14}},
        {"table and square law", {FLAG_LIN_TABLE, FLAG_SQRLAW_METER}, "0", {8, 9, 13, 14}},
        {"table alone", {FLAG_LIN_TABLE}, "0", {}},
        {"peak demand", {FLAG_PEAK_DEMAND}, "0", {24, 25, 26, 27}},
    };
    for (const auto& r : rows) {
        onlyFlags(r.flags);
        // Set on every row, because the square-law rows differ only in this value.
        gSetup.gSquareLawType = r.squareLaw;
        std::set<int> want = always;
        want.insert(r.extra.begin(), r.extra.end());
        EXPECT_EQ(availableEntries(), want) << r.what;
        EXPECT_FALSE(displayItemAvailable(15)) << r.what;  // the level is never offered
    }
}

// Boxes 0 and 4 are disabled in no row. Steam heat enables box 9, which heat without steam leaves
// disabled. A density input also disables box 7, and liquid delta heat enables 1, 5 and 6.
TEST_F(SystemRules, Model4DisabledBoxesByFlags) {
    struct Row {
        const char* what;
        std::initializer_list<int> flags;
        std::set<int> disabled;
    } rows[] = {
        {"nothing", {}, {1, 2, 3, 5, 6, 8, 9}},
        {"steam heat", {FLAG_HEAT, FLAG_STEAM}, {2, 3, 5, 6, 8}},
        {"heat without steam", {FLAG_HEAT}, {2, 3, 5, 6, 8, 9}},
        {"mass", {FLAG_MASS}, {1, 3, 5, 6, 9}},
        {"square law", {FLAG_SQRLAW_METER}, {1, 2, 3, 5, 6, 9}},
        {"density input", {FLAG_DENSITY_INPUT}, {1, 2, 3, 5, 6, 7, 9}},
        {"corrected volume", {FLAG_CORR_VOLUME}, {1, 2, 5, 6, 8, 9}},
        {"liquid delta heat", {FLAG_LIQUID_DELTA_HEAT}, {2, 3, 7, 8, 9}},
    };
    for (const auto& r : rows) {
        onlyFlags(r.flags);
        std::set<int> got;
        // Only boxes 0 to 9 are checked.
        for (int b = 0; b < 10; ++b)
            if (displayBoxDisabled(b)) got.insert(b);
        EXPECT_EQ(got, r.disabled) << r.what;
    }
}

} // namespace
