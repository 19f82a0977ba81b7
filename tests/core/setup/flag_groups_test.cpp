/*
 * Checks that each flag-group update sets exactly the flags its code selects, clears the rest of
 * its group and leaves family and option flags alone. setFlags snapshots the whole flag state as a
 * set, so every check compares complete states. Further tests cover the full recompute from the
 * setup record, the save and restore pairs a dialog uses on cancel, and ClearAllFlags. Flags are
 * global: the fixture resets everything before each test, and the table test also resets before
 * every case.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/reset.h"
#include "setup/flag_groups.h"
#include "setup/state.h"

namespace {
// Scans every index from 0 to kFlagCount-1 and collects those IsFlagSet reports, so a stray flag
// anywhere shows up in the comparison.
std::set<int> setFlags() {
    std::set<int> s;
    for (int i = 0; i < kFlagCount; ++i)
        if (IsFlagSet(static_cast<int16_t>(i))) s.insert(i);
    return s;
}

// Flags that belong to no selection group; an update must never touch them.
const std::vector<int16_t> kFamilyAndOptions{FLAG_FAMILY_RQV, FLAG_FAMILY_ZR2, FLAG_FAMILY_ZR1,
                                              FLAG_FOUR_RELAYS, FLAG_PEAK_DEMAND, FLAG_NETWORK_CARD};

// One table row: the group name for failure messages, the update call reduced to one code
// argument, the group's member flags (all set before the call so clearing is observable), the
// code, and the flags expected afterwards.
struct GroupCase {
    const char* group;
    std::function<void(long)> update;
    std::vector<int> groupFlags;
    long code;
    std::set<int> expected;  // the flags of the group set afterwards
};

// Resetting all global state before each test keeps flags and setup fields from an earlier test
// out of this one.
class FlagGroups : public ::testing::Test {
protected:
    void SetUp() override { plat::resetAllState(); }
};
} // namespace

TEST_F(FlagGroups, EachCodeSetsExactlyItsFlagsAndClearsTheRestOfTheGroup) {
    // Each lambda gives one update function the same void(long) shape; the compensation update
    // takes the input index first, so c1 and c2 fix it at 0 and 1.
    auto eqn = [](long c) { UpdateFlowEqnFlags(c); };
    auto sig = [](long c) { UpdateSignalFlags(c); };
    auto met = [](long c) { UpdateMeterFlags(c); };
    auto c1 = [](long c) { UpdateCompFlags(0, c); };
    auto c2 = [](long c) { UpdateCompFlags(1, c); };
    auto com = [](long c) { UpdateCommFlags(c); };
    auto prn = [](long c) { UpdatePrintFlags(c); };
    auto ins = [](long c) { UpdateInstrumentFlags(c); };
    auto q41 = [](long c) { UpdateFlag41(c); };
    // Group members as flag numbers; flag 7 is in both C1 and C2, so either compensation input can
    // set or clear it.
    const std::vector<int> E{25, 17, 11, 12, 35, 9, 4, 13, 5, 3}, S{0, 6, 8}, M{14, 15, 22, 23, 24},
        C1{2, 27, 7}, C2{1, 37, 18, 36, 7}, CO{33, 34, 29}, P{30, 32, 31}, I{42, 43}, Q{41};
    // Codes with no meaning give an empty set. 65536 + 4 is not cut to 16 bits, since code 4 would
    // give {9, 4}. Likewise instrument 65537 gives {43} like 0 and 2, not {42} like 1.
    const std::vector<GroupCase> cases{
        {"eqn", eqn, E, 0, {25, 17}},        {"eqn", eqn, E, 1, {25, 17, 11}},
        {"eqn", eqn, E, 2, {25, 17, 12, 11}}, {"eqn", eqn, E, 3, {25, 17, 35, 11}},
        {"eqn", eqn, E, 4, {9, 4}},          {"eqn", eqn, E, 5, {9, 17}},
        {"eqn", eqn, E, 6, {}},              {"eqn", eqn, E, 7, {13, 4}},
        {"eqn", eqn, E, 8, {13, 17}},        {"eqn", eqn, E, 9, {}},
        {"eqn", eqn, E, 10, {13, 17, 11}},   {"eqn", eqn, E, 11, {13, 17, 11, 5}},
        {"eqn", eqn, E, 12, {}},             {"eqn", eqn, E, 13, {13}},
        {"eqn", eqn, E, 14, {9}},            {"eqn", eqn, E, 15, {}},
        {"eqn", eqn, E, -1, {}},             {"eqn", eqn, E, 65536 + 4, {}},
        {"sig", sig, S, 0, {6}},             {"sig", sig, S, 3, {6}},
        {"sig", sig, S, 4, {0}},             {"sig", sig, S, 8, {0}},
        {"sig", sig, S, 9, {0, 8}},          {"sig", sig, S, 10, {0, 8}},
        {"sig", sig, S, 11, {}},
        {"met", met, M, 0, {14}},            {"met", met, M, 1, {14}},
        {"met", met, M, 2, {23}},            {"met", met, M, 3, {14}},
        {"met", met, M, 4, {23}},            {"met", met, M, 5, {23, 24}},
        {"met", met, M, 6, {14, 15}},        {"met", met, M, 7, {23, 15}},
        {"met", met, M, 8, {23, 24, 15}},    {"met", met, M, 9, {14, 22}},
        {"met", met, M, 20, {}},
        {"c1", c1, C1, 0, {}},               {"c1", c1, C1, 1, {27}},
        {"c1", c1, C1, 4, {27}},             {"c1", c1, C1, 5, {}},
        {"c1", c1, C1, 15, {7}},             {"c1", c1, C1, 17, {}},
        {"c1", c1, C1, 20, {7}},             {"c1", c1, C1, 23, {27}},
        {"c1", c1, C1, 30, {27}},            {"c1", c1, C1, 6, {}},
        {"c2", c2, C2, 0, {}},               {"c2", c2, C2, 5, {1}},
        {"c2", c2, C2, 6, {18}},             {"c2", c2, C2, 8, {18}},
        {"c2", c2, C2, 9, {18, 37}},         {"c2", c2, C2, 10, {18, 37}},
        {"c2", c2, C2, 11, {36}},            {"c2", c2, C2, 14, {36}},
        {"c2", c2, C2, 17, {7}},             {"c2", c2, C2, 21, {36}},
        {"c2", c2, C2, 26, {18}},            {"c2", c2, C2, 29, {18, 37}},
        {"c2", c2, C2, 30, {}},
        {"com", com, CO, 0, {33}},           {"com", com, CO, 1, {29, 34}},
        {"com", com, CO, 2, {34}},           {"com", com, CO, 3, {}},
        {"prn", prn, P, 0, {30}},            {"prn", prn, P, 1, {32}},
        {"prn", prn, P, 2, {31}},            {"prn", prn, P, 3, {}},
        {"ins", ins, I, 0, {43}},            {"ins", ins, I, 1, {42}},
        {"ins", ins, I, 2, {43}},            {"ins", ins, I, 65537, {43}},
        {"q41", q41, Q, 1, {}},              {"q41", q41, Q, 2, {41}},
        {"q41", q41, Q, 3, {41}},            {"q41", q41, Q, 4, {}},
    };
    // Three model families: the family flag and the options survive every update,
    // and flags the group held before are cleared.
    for (int16_t family : {FLAG_FAMILY_ZR1, FLAG_FAMILY_ZR2, FLAG_FAMILY_RQV}) {
        // Every case runs once for each of the three families.
        for (const auto& c : cases) {
            // Reset per case so nothing from the previous row survives.
            plat::resetAllState();
            // Flags outside the numeric span FLAG_FAMILY_RQV..FLAG_FAMILY_ZR1 count as options and
            // are always set; inside that span only the current family is set.
            for (int16_t f : kFamilyAndOptions)
                if (f < FLAG_FAMILY_RQV || f > FLAG_FAMILY_ZR1 || f == family) SetFlag(f);
            // Taken before the group flags are set, so it holds exactly the flags the update must
            // not touch.
            const std::set<int> others = setFlags();
            // Every group member is on before the update, so any member missing from the result
            // was cleared by it.
            for (int f : c.groupFlags) SetFlag(static_cast<int16_t>(f));
            c.update(c.code);
            // Expected state is the untouched flags plus the row's selection.
            std::set<int> expected = others;
            expected.insert(c.expected.begin(), c.expected.end());
            EXPECT_EQ(setFlags(), expected) << c.group << " code " << c.code << " family " << family;
        }
    }
}

// On input 0, code 0 sets FLAG_COMP1_SPECIAL only when FLAG_STEAM and FLAG_FLUID_B are both set;
// steam alone gives nothing, which matches the c1 row for code 0.
TEST_F(FlagGroups, CompensationInputOneSpecialCaseNeedsSteamAndFluidB) {
    SetFlag(FLAG_STEAM);
    UpdateCompFlags(0, 0);
    EXPECT_FALSE(IsFlagSet(FLAG_COMP1_SPECIAL));
    SetFlag(FLAG_FLUID_B);  // no operation of the program does this
    UpdateCompFlags(0, 0);
    EXPECT_TRUE(IsFlagSet(FLAG_COMP1_SPECIAL));
}

// Index 2 for the update and -1 for the clear change nothing, so the density flag (7) set
// beforehand is the only flag left.
TEST_F(FlagGroups, OtherInputIndexDoesNothing) {
    SetFlag(FLAG_DENSITY_INPUT);
    UpdateCompFlags(2, 5);
    ClearCompFlags(-1);
    EXPECT_EQ(setFlags(), (std::set<int>{7}));
}

// RecomputeAllFlags turns the setup strings into numbers and runs each group update. The expected
// set joins the table rows, for example equation 11 gives {13, 17, 11, 5}, meter 8 gives {23, 24,
// 15}, signal 10 gives {0, 8} and input 2 code 6 gives {18}.
TEST_F(FlagGroups, RecomputeDerivesEveryGroupFromTheSetup) {
    SetFlag(FLAG_FAMILY_ZR2);
    SetFlag(FLAG_FLUID_A);
    SetFlag(FLAG_QUAD_PULSE);
    gSetup.gInstrument = "1";
    // The leading blank still reads as 11.
    gSetup.gFlowEquation = " 11";
    gSetup.gFlowmeterType = "8";
    gSetup.gFlowInputSignal = "9.6";  // rounds to 10
    gSetup.gCompInput[0].InputSignal = "15";
    gSetup.gCompInput[1].InputSignal = "6";
    gSetup.gCommRS232Usage = "abc";  // not a number: 0
    gSetup.gPrintInitiate = "2";
    RecomputeAllFlags();
    // Input 2 runs last and clears the density flag input 1 set.
    EXPECT_EQ(setFlags(), (std::set<int>{42, 13, 17, 11, 5, 23, 24, 15, 0, 8, 18, 33, 31, 39, 10, 41}));
    // fnAnyHeatEquation returns -1 for true here and 0 once the equation matches no row.
    EXPECT_EQ(fnAnyHeatEquation(), -1);

    gSetup.gFlowEquation = "70000";  // outside 16 bits: no row
    gSetup.gInstrument = "2.5";      // rounds half to even: 2
    // The second recompute runs on the flags left by the first, so the checks show groups are
    // rederived rather than added to.
    RecomputeAllFlags();
    EXPECT_FALSE(IsFlagSet(FLAG_LIQUID));
    EXPECT_FALSE(IsFlagSet(FLAG_BATCHER));
    EXPECT_TRUE(IsFlagSet(FLAG_RATE_TOTALIZER));
    EXPECT_EQ(fnAnyHeatEquation(), 0);
}

// Each case loads from a stored value and saves the group, makes dialog changes, then cancels.
// Cancel must bring back the exact flag state seen right after load.
TEST_F(FlagGroups, CancelRestoresWhatTheDialogFoundAtLoad) {
    struct Case {
        const char* name;
        std::function<void()> load;    // update from the stored value, then save
        std::function<void()> change;  // the user's choices in the dialog
        std::function<void()> cancel;
    };
    const std::vector<Case> cases{
        {"instrument", [] { UpdateInstrumentFlags(0); SaveInstrumentFlag(); },
         [] { UpdateInstrumentFlags(1); UpdateInstrumentFlags(0); UpdateInstrumentFlags(1); },
         [] { RestoreInstrumentFlags(); }},
        {"equation", [] { UpdateFlowEqnFlags(3); SaveFlowEqnFlags(); }, [] { UpdateFlowEqnFlags(7); },
         [] { RestoreFlowEqnFlags(); }},
        {"signal", [] { UpdateSignalFlags(10); SaveSignalFlags(); }, [] { UpdateSignalFlags(4); },
         [] { RestoreSignalFlags(); }},
        {"meter", [] { UpdateMeterFlags(9); SaveMeterFlags(); }, [] { UpdateMeterFlags(8); },
         [] { RestoreMeterFlags(); }},
        {"pulse kind", [] { UpdateFlag41(2); SaveFlag41(); }, [] { UpdateFlag41(0); }, [] { RestoreFlag41(); }},
        {"comp 1", [] { UpdateCompFlags(0, 15); SaveCompFlags(0); }, [] { UpdateCompFlags(0, 1); },
         [] { RestoreCompFlags(0); }},
        {"comp 2", [] { UpdateCompFlags(1, 9); SaveCompFlags(1); }, [] { UpdateCompFlags(1, 17); },
         [] { RestoreCompFlags(1); }},
        {"print", [] { UpdatePrintFlags(1); SavePrintFlags(); }, [] { UpdatePrintFlags(2); },
         [] { RestorePrintFlags(); }},
        {"fluid", [] { SetFlag(FLAG_FLUID_A); SaveFluidFlags(); }, [] { ClearFlag(FLAG_FLUID_A); },
         [] { RestoreFluidFlags(); }},
    };
    for (const auto& c : cases) {
        plat::resetAllState();
        // A family flag outside every group is set in each case, so a restore that disturbed other
        // flags would fail the equality check.
        SetFlag(FLAG_FAMILY_ZR1);
        c.load();
        const std::set<int> atLoad = setFlags();
        c.change();
        // Guards against a change that does nothing, which would let the restore check pass
        // trivially.
        EXPECT_NE(setFlags(), atLoad) << c.name;
        c.cancel();
        EXPECT_EQ(setFlags(), atLoad) << c.name;
    }
}

// ClearAllFlags keeps family and option flags and FLAG_COMP2_ABS_PRESSURE, and clears group flags
// such as the {25, 17, 12, 11} that equation 2 sets.
TEST_F(FlagGroups, ClearAllKeepsFamilyKindAndOptions) {
    for (int16_t f : kFamilyAndOptions) SetFlag(f);
    SetFlag(FLAG_COMP2_ABS_PRESSURE);
    UpdateFlowEqnFlags(2);
    ClearAllFlags();
    std::set<int> expected{FLAG_COMP2_ABS_PRESSURE};
    for (int16_t f : kFamilyAndOptions) expected.insert(f);
    EXPECT_EQ(setFlags(), expected);
    // The two accessors encode true differently: IsFlagSet gives -1 and FlagValue gives 1; both
    // give 0 for a clear flag.
    EXPECT_EQ(IsFlagSet(FLAG_FAMILY_ZR1), -1);
    EXPECT_EQ(FlagValue(FLAG_FAMILY_ZR1), 1);
    EXPECT_EQ(IsFlagSet(FLAG_MASS), 0);
    EXPECT_EQ(FlagValue(FLAG_MASS), 0);
}
