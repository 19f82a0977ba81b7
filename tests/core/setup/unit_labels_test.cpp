/*
 * Checks how unit labels for indicator items are built from the setup's indicator record, the
 * feature flags and the pressure-units choice. Before each test the fixture resets all global
 * state, fills the unit lists, and sets the mass and volume units, the time base and the
 * per-indicator labels, so each case only changes flags or pressure units. Differential-pressure
 * unit naming is checked through a fake UI that records each message box instead of showing it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/reset.h"
#include "setup/choice_lists.h"
#include "setup/flags.h"
#include "setup/state.h"
#include "setup/unit_labels.h"
#include "support/fake_ui.h"

namespace {
class UnitLabels : public ::testing::Test {
protected:
    // The reset comes first so that the unit lists filled next and the values set below are not
    // cleared by it.
    void SetUp() override {
        plat::resetAllState();
        FillUnitLists();
        IndicatorsRecord& ind = gSetup.Indicators;
        ind.gUnitLabelMass = "kg";
        ind.gUnitLabelVol = "m3";
        ind.gIndicatorTimebase = 2;
        // Five indicator labels; code 12 in the cases below gives the second of them, "kg / m3".
        ind.gIndicatorUnitLabel = {"m3", "kg / m3", "m3 /hr", "\xB0" "C", "bar"};
    }
};
} // namespace

TEST_F(UnitLabels, ItemLabelByCodeAndMode) {
    struct Case {
        std::vector<int16_t> flags;
        int16_t presUnits;
        long code, mode;
        std::string label;
    };
    // Mode 4 appends "/P" to whatever label the code gives, even to "*ERR*" and to an empty label.
    // Codes 0, 4 and 28 have no label. Codes 23 and 27 depend on the flags and on the pressure
    // units: with a pressure flag, units 0 give "bara" and units 1 give "barg".
    const std::vector<Case> cases{
        {{}, 0, 0, 0, "*ERR*"},
        {{}, 0, 4, 0, "*ERR*"},
        {{}, 0, 28, 0, "*ERR*"},
        {{}, 0, -1, 4, "*ERR*/P"},
        {{}, 0, 1, 0, "kg"},
        {{}, 0, 3, 4, "m3/P"},
        {{}, 0, 5, 0, "kg/hr"},
        {{}, 0, 6, 4, "m3/hr/P"},
        {{}, 0, 8, 0, "\xB0" "C"},
        {{}, 0, 12, 0, "kg / m3"},
        {{}, 0, 18, 4, "/P"},
        {{}, 0, 23, 0, ""},
        {{FLAG_COMP2_PRESSURE}, 0, 23, 0, "bara"},
        {{FLAG_COMP2_PRESSURE}, 1, 23, 0, "barg"},
        {{FLAG_COMP2_PRESSURE, FLAG_COMP2_ABS_PRESSURE}, 1, 23, 0, "bara"},
        {{FLAG_COMP2_PRESSURE, FLAG_COMP1_TEMPERATURE}, 1, 23, 0, "\xB0" "C"},
        {{FLAG_DENSITY_INPUT, FLAG_COMP1_TEMPERATURE}, 1, 23, 0, "kg / m3"},
        {{FLAG_COMP2_PRESSURE, FLAG_COMP2_ABS_PRESSURE}, 1, 27, 0, "barg"},
        {{FLAG_COMP2_PRESSURE}, 0, 27, 4, "bara/P"},
        {{FLAG_COMP2_TEMPERATURE2, FLAG_COMP2_PRESSURE}, 0, 27, 0, "\xB0" "C"},
        {{FLAG_COMP1_TEMPERATURE}, 0, 27, 0, ""},
        {{FLAG_DENSITY_INPUT}, 0, 27, 0, "kg / m3"},
    };
    for (const auto& c : cases) {
        // Flags are cleared for every case so that flags set for one case do not reach the next
        // one.
        gFeatureFlags.fill(0);
        for (int16_t f : c.flags) SetFlag(f);
        gSetup.Indicators.gIndicatorPresUnits = c.presUnits;
        // The streamed code and mode name the failing case, since one loop runs them all.
        EXPECT_EQ(fnItemUnitLabel(c.code, c.mode), c.label) << "code " << c.code << " mode " << c.mode;
    }
}

TEST_F(UnitLabels, TimeBaseOutsideItsListGivesTheBareUnit) {
    // A time base of 12 falls outside the time-base list, so code 7 gets no rate suffix and yields
    // just the volume unit.
    gSetup.Indicators.gIndicatorTimebase = 12;
    EXPECT_EQ(fnItemUnitLabel(7, 0), "m3");
}

TEST_F(UnitLabels, DifferentialPressureUnitOfThePressureUnit) {
    FakeUi ui;
    // "5" gives "in H2O"; "8" is a valid entry whose name is empty, and it raises no message box.
    gSetup.gUnitsPressure = "5";
    EXPECT_EQ(fnPressureUnitName(), "in H2O");
    gSetup.gUnitsPressure = "8";
    EXPECT_EQ(fnPressureUnitName(), "");
    EXPECT_TRUE(ui.boxes.empty());
    // Each of these out-of-range entries gives "*ERR*" and one box of its own, so three boxes in
    // all.
    for (const char* bad : {"9", "-1", "99999"}) {
        gSetup.gUnitsPressure = bad;
        EXPECT_EQ(fnPressureUnitName(), "*ERR*");
    }
    ASSERT_EQ(ui.boxes.size(), 3u);
    // rfind with position 0 only matches at the start, so the box text must begin with this
    // prefix; the style must also carry the exclamation bit.
    EXPECT_EQ(ui.boxes[0].text.rfind("Error getting current DP Units\r\n\r\n", 0), 0u);
    EXPECT_EQ(ui.boxes[0].style & vbExclamation, vbExclamation);
}
