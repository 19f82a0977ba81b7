/*
 * Tests the choice lists that the setup screens and reports draw from. Each test starts from a
 * full state reset, then the unit lists are filled, then list set 2, then list set 1. The tests
 * check entries by position, reading a stored text as a position, refilling after edits and under
 * variant flags, building the indicator unit labels, and mapping pressure codes. choiceText gives
 * "" for holes and for positions outside a list rather than failing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/reset.h"
#include "setup/choice_lists.h"
#include "setup/flags.h"
#include "setup/state.h"

namespace {
class ChoiceLists : public ::testing::Test {
protected:
    // resetAllState runs first, so entries and variant flags that other tests edit (a relay
    // function name, gTemplateZR1LE) start from their defaults.
    void SetUp() override {
        plat::resetAllState();
        FillUnitLists();
        FillChoiceLists2();
        FillChoiceLists1();
    }
};
} // namespace

// Holes read as "", and so do positions past either end. Equation 6 and 9 are holes, 15 and -1 are
// outside, and gDPUnits 3 and 5 share "in H2O".
TEST_F(ChoiceLists, EntriesByIndexWithEmptyHolesAndNothingOutside) {
    struct Case {
        ChoiceList list;
        long index;
        std::string text;
    };
    const std::vector<Case> cases{
        {gEquationNames, 6, ""},
        {gEquationNames, 9, ""},
        {gEquationNames, 13, "Liquid Volume"},
        {gEquationNames, 14, "Gas Volume"},
        {gEquationNames, 15, ""},
        {gEquationNames, -1, ""},
        {gFlowmeterTypeNames, 20, "STROUHOL/ROSHKO"},
        {gFlowmeterTypeNames, 10, ""},
        {gFlowmeterTypeNames, 19, ""},
        {gFlowmeterTypeNames, 21, ""},
        {gTemperatureUnits, 1, "\xB0" "F"},
        {gTimeBaseUnits, 4, ""},
        {gDPUnits, 3, "in H2O"},
        {gDPUnits, 5, "in H2O"},
        {gDPUnits, 7, "mbar"},
        {gDPUnits, 8, ""},
        {gCompInputSignalNames, 17, "Manual Density"},
        {gCompInputSignalNames, 18, "0-10 V Density"},
        {gCompInputSignalNames, 30, "10K Thermistor"},
        {gCurrentOutAssignNames, 11, "Mass Total"},
        {gCurrentOutAssignNames, 12, ""},
        {gCurrentOutAssignNames, 15, "Peak Demand"},
        {gRelayFunctionNames, 20, "Not Assigned"},
        {gRelayFunctionNames, 26, "Auto Zero Pulse"},
        {gRelayFunctionNames, 27, "Aux. Input 2"},
        {gRelayFunctionNames, 28, ""},
        {gPulseOutAssignNames, 4, "Off/Not Used"},
        {gF2KeyNames, 0, "Measuring System"},
        {gF3KeyNames, 13, "Enthalpy & Density"},
        {gPrintItemNames, 34, "Demand Last Hour"},
        {gPrintItemNames, 36, ""},
        {gDisplayItemNames, 27, "Peak Demand Date"},
        {gBatchItemNames, 5, "Temperature"},
        {gPulseWidthNames, 0, " 10"},
        {gUnitQuantityNames, 9, "Definition bbl"},
        {gUnitQuantityNames, 14, "Length"},
        {gRS232UsageNames, 2, "Computer"},
        {gNetBaudRateNames, 6, "19200"},
    };
    for (const auto& c : cases) EXPECT_EQ(choiceText(c.list, c.index), c.text) << c.index << " " << c.text;
    // 37 entries, so index 36 is the last one and it is empty.
    EXPECT_EQ(gPrintItemNames.size(), 37u);
    EXPECT_EQ(gNextCalibrationDate, "1/Jan/1995");
}

// Stored text selects by its leading number: " 1 " picks 1, text with no number picks 0, and 65537
// or -1 fall outside the list.
TEST_F(ChoiceLists, StoredValuesAreReadAsTheirLeadingNumber) {
    EXPECT_EQ(choiceText(gParityNames, std::string("2")), "Even");
    EXPECT_EQ(choiceText(gParityNames, std::string(" 1 ")), "Odd");
    EXPECT_EQ(choiceText(gParityNames, std::string("abc")), "None");
    EXPECT_EQ(choiceText(gParityNames, std::string("65537")), "");
    EXPECT_EQ(choiceText(gParityNames, std::string("-1")), "");
}

// A refill overwrites edited entries. With gTemplateZR1LE at -1, FillChoiceLists1 puts preset
// names at batch items 5 and 6.
TEST_F(ChoiceLists, RefillRestoresEntriesAndFollowsTheOemVariant) {
    gRelayFunctionNames[20] = "Pump";
    FillChoiceLists2();
    EXPECT_EQ(gRelayFunctionNames[20], "Not Assigned");
    gTemplateZR1LE = -1;
    FillChoiceLists1();
    EXPECT_EQ(gBatchItemNames[5], "Preset - 3");
    EXPECT_EQ(gBatchItemNames[6], "Preset - 4");
}

// The total is the trimmed mass or volume label, chosen by FLAG_MASS, and the rate adds " /" and
// the time-base name. With gTemplateLH4092 at -1 the pressure text is the trimmed gUnitLabelPres
// instead of the scale entry ("psi" at scale 0). Density reads the same in every case.
TEST_F(ChoiceLists, IndicatorTexts) {
    struct Case {
        bool mass;
        int16_t lh4092;
        int16_t timebase, tempUnits, presScale;
        std::vector<std::string> expected;  // total, density, rate, temperature, pressure
    };
    const std::vector<Case> cases{
        {true, 0, 2, 0, 1, {"kg", "kg /  m3 ", "kg /hr", "\xB0" "C", "bar"}},
        {false, 0, 0, 3, 0, {"m3", "kg /  m3 ", "m3 /sec", "\xB0" "R", "psi"}},
        {false, -1, 3, 1, 0, {"m3", "kg /  m3 ", "m3 /day", "\xB0" "F", "inH2O"}},
        // Positions outside the lists give empty texts instead of failing.
        {true, 0, 9, -2, 7, {"kg", "kg /  m3 ", "kg ", "", ""}},
    };
    for (const auto& c : cases) {
        SetFlagTo(FLAG_MASS, c.mass);
        gTemplateLH4092 = c.lh4092;
        IndicatorsRecord r;
        r.gUnitLabelMass = " kg ";
        r.gUnitLabelVol = " m3 ";
        r.gUnitLabelPres = " inH2O ";
        r.gIndicatorTimebase = c.timebase;
        r.gIndicatorTempUnits = c.tempUnits;
        r.gIndicatorPresScale = c.presScale;
        fnBuildIndicatorText(r);
        EXPECT_EQ(std::vector<std::string>(r.gIndicatorUnitLabel.begin(), r.gIndicatorUnitLabel.end()),
                  c.expected);
    }
}

// Nine codes fold onto four indices: 0 to 3 map to themselves, 4 and 8 go to 0, 5 to 3, 6 to 1, 7
// to 2, and -1 gives 0.
TEST_F(ChoiceLists, PressureUnitWithoutReference) {
    const int expected[] = {0, 1, 2, 3, 0, 3, 1, 2, 0};
    for (int16_t n = 0; n <= 8; ++n) EXPECT_EQ(fnPressureUnitIndex(n), expected[n]) << n;
    EXPECT_EQ(fnPressureUnitIndex(-1), 0);
}
