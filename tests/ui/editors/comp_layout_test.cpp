// The compensation input rules: the rows each model, variant and input shows,
// where they sit, the signals each list offers, and what a signal does to the
// rows.
#include <gtest/gtest.h>

#include "editors/inputs/comp_layout.h"
#include "platform/text.h"
#include "setup/flag_groups.h"
#include "setup/flags.h"
#include "setup/setup_record.h"
#include "setup/state.h"
#include "support/editor_window.h"

namespace {

// Flow equation codes given to useEquation; each table case names the one its expectation depends
// on.
constexpr long kSteamMass = 0, kSteamDeltaHeat = 3, kGasCorrected = 4, kLiquidVolume = 13, kLiquidDeltaHeat = 11;

// Writes the equation text and recomputes the equation flags from the same code, so that both
// describe one equation.
void useEquation(long code) {
    gSetup.gFlowEquation = fnStr(code);
    UpdateFlowEqnFlags(code);
}

// Inclusive of both ends: range(18, 23) gives six values, 18 to 23; if a > b the result is empty.
std::vector<int> range(int a, int b) {
    std::vector<int> v;
    for (int i = a; i <= b; ++i) v.push_back(i);
    return v;
}
// Concatenates the parts in order: join({range(0, 3), {15, 16}}) gives 0, 1, 2, 3, 15, 16.
std::vector<int> join(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> v;
    for (const auto& p : parts) v.insert(v.end(), p.begin(), p.end());
    return v;
}

// Load of one input up to the stored row's layout, as the dialog runs it.
CompLayout loadLayout(int channel, int signal) {
    CompLayout l = designCompLayout();
    ArrangeRows(l, channel);
    ShowRowsByFamily(l, channel);
    if (channel == 0) FillComp1Rows(l);
    else FillComp2Rows(l);
    // The flags are updated before the layout by signal, matching the order used in the Load
    // above.
    UpdateCompFlags(channel, signal);
    if (channel == 0) {
        LayoutComp1BySignal(l, signal);
        FinishComp1Load(l);
    } else {
        LayoutComp2BySignal(l, signal);
    }
    return l;
}

class CompTables : public EditorWindowTest {};

// Each case lists the rows shownRows returns, in screen order, under liquid volume with signal 2
// loaded.
TEST_F(CompTables, ResultingRowsPerFamilyVariantAndInput) {
    struct Case {
        int model;
        const char* variant;
        int channel;
        std::vector<CompRow> rows;  // in their order on screen
    } cases[] = {
        {1, "", 0, {kRowLowScale, kRowFullScale, kRowDefault, kRowLowAlarm, kRowHighAlarm}},
        {5, "", 0, {kRowLowScale, kRowFullScale, kRowDefault, kRowLowAlarm, kRowHighAlarm}},
        {3, "", 0, {kRowLowScale, kRowFullScale, kRowLowAlarm, kRowHighAlarm, kRowOffset}},
        {3, "TP-LH4092", 0, {kRowLowScale, kRowFullScale, kRowLowTempTotal, kRowHighTempTotal, kRowOffset}},
        {1, "TP-LH4092", 0, {kRowLowScale, kRowFullScale, kRowDefault, kRowLowTempTotal, kRowHighTempTotal}},
        {2, "", 0, {kRowSTPRef, kRowLowScale, kRowFullScale, kRowCalibration}},
        {4, "", 0, {kRowSTPRef, kRowLowScale, kRowFullScale, kRowCalibration}},
        {3, "", 1, {kRowLowScale, kRowFullScale, kRowLowAlarm, kRowHighAlarm}},
        {3, "TP-LH4092", 1, {kRowLowScale, kRowFullScale, kRowLowAlarm, kRowHighAlarm}},
        {2, "", 1, {kRowSTPRef, kRowLowScale, kRowFullScale}},
        {4, "", 1, {kRowSTPRef, kRowLowScale, kRowFullScale}},
    };
    for (const auto& c : cases) {
        startModel(c.model, c.variant);
        useEquation(kLiquidVolume);
        // On failure, the message names the model, the variant and the input.
        EXPECT_EQ(loadLayout(c.channel, 2).shownRows(), c.rows) << c.model << c.variant << " comp " << c.channel + 1;
    }
}

// ArrangeRows closes up the rows of model 3's family into consecutive slots. Rows the model or
// variant does not use keep their designed slot, which equals their row index.
TEST_F(CompTables, FamilyRowsCloseUpInTheirOrder) {
    startModel(3);
    CompLayout l = designCompLayout();
    ArrangeRows(l, 0);
    EXPECT_EQ(l[kRowLowScale].slot, 1);
    EXPECT_EQ(l[kRowFullScale].slot, 2);
    EXPECT_EQ(l[kRowDefault].slot, 3);
    EXPECT_EQ(l[kRowLowAlarm].slot, 4);
    EXPECT_EQ(l[kRowCalibration].slot, 5);
    // Slot 5 is taken by calibration, which pushes the high alarm to slot 6.
    EXPECT_EQ(l[kRowHighAlarm].slot, 6) << "below the calibration slot";
    EXPECT_EQ(l[kRowLowTempTotal].slot, kRowLowTempTotal) << "stays where designed";

    startModel(3, "TP-LH4092");
    l = designCompLayout();
    ArrangeRows(l, 0);
    // On TP-LH4092 the temperature-total limits take the alarm slots 4 and 6, and the low alarm
    // falls back to its designed slot.
    EXPECT_EQ(l[kRowLowTempTotal].slot, 4);
    EXPECT_EQ(l[kRowHighTempTotal].slot, 6);
    EXPECT_EQ(l[kRowLowAlarm].slot, kRowLowAlarm);

    startModel(2);
    l = designCompLayout();
    ArrangeRows(l, 0);
    EXPECT_EQ(l[kRowLowScale].slot, kRowLowScale) << "other families keep the design slots";
    // On model 2, ArrangeRows already shows the STP row and enables it.
    EXPECT_TRUE(l[kRowSTPRef].shown && l[kRowSTPRef].enabled);
}

// Each case lists the rows offered to one input under one model and equation, with Not Assigned
// loaded.
TEST_F(CompTables, SignalsEachListOffers) {
    struct Case {
        int model;
        int channel;
        long equation;
        std::vector<int> offered;
    } cases[] = {
        {1, 0, kLiquidVolume, join({range(0, 3), {15, 16}, range(18, 23)})},
        {5, 0, kGasCorrected, join({range(0, 3), {15, 16}, range(18, 23)})},
        {3, 0, kLiquidVolume, join({range(0, 3), {30}})},
        {2, 0, kLiquidVolume, range(0, 4)},
        {4, 0, kSteamMass, range(0, 4)},
        // Comp 2: always 0, 18..20, 24..26; 6, 7 without liquid delta heat,
        // 11..14 with it; 15, 16 for plain liquid and gas equations.
        {3, 1, kLiquidVolume, join({{0, 6, 7, 15, 16}, range(18, 20), range(24, 26)})},
        {2, 1, kGasCorrected, join({{0, 6, 7, 15, 16}, range(18, 20), range(24, 26)})},
        {4, 1, kSteamMass, join({{0, 6, 7}, range(18, 20), range(24, 26)})},
        {2, 1, kSteamDeltaHeat, join({{0, 6, 7}, range(18, 20), range(24, 26)})},
        {3, 1, kLiquidDeltaHeat, join({{0}, range(11, 14), range(18, 20), range(24, 26)})},
    };
    for (const auto& c : cases) {
        startModel(c.model);
        useEquation(c.equation);
        EXPECT_EQ(loadLayout(c.channel, 0).offeredSignals(), c.offered)
            << "model " << c.model << " comp " << c.channel + 1 << " equation " << c.equation;
    }
}

TEST_F(CompTables, HideComp2SignalRowsOnAShortOrFullList) {
    startModel(3);
    useEquation(kLiquidVolume);
    CompLayout l;
    // Only listShown is filled, with five rows, so the hide runs on a list shorter than the
    // signals it names.
    l.listShown.assign(5, true);
    HideComp2SignalRows(l);  // rows the list does not have are passed over
    EXPECT_EQ(l.offeredSignals(), range(0, 4));
    // 31 entries cover rows 0 to 30; only 21, 22 and 23 are hidden, while their neighbours 20 and
    // 24 stay shown.
    l.listShown.assign(31, true);
    HideVoltageTempRows(l);
    EXPECT_FALSE(l.listShown[21] || l.listShown[22] || l.listShown[23]);
    EXPECT_TRUE(l.listShown[20] && l.listShown[24]);
}

// Per model and signal: whether the scale, alarm and offset rows are enabled, and which unit they
// show. On models 1, 3 and 5 the units come from the indicator labels ("lb/ft3" at index 1, "F" at
// index 3); on other families the scale takes the system temperature unit, as the last case shows.
TEST_F(CompTables, Comp1LayoutBySignal) {
    struct Case {
        int model;
        int signal;
        bool scale;        // scale rows enabled
        bool alarms;       // alarm rows enabled
        bool offset;
        const char* unit;  // scale unit
        const char* alarmUnit;
    } cases[] = {
        {3, 0, false, false, false, "", ""},
        {3, 2, true, true, true, "F", "F"},
        {3, 30, false, true, true, "", "F"},          // thermistor: no scale
        {1, 1, false, true, true, "", "F"},           // RTD: no scale, default row on
        {1, 15, true, true, true, "lb/ft3", "lb/ft3"},
        {1, 21, true, true, true, "F", "F"},
        {2, 4, false, false, true, "", ""},           // manual temperature: no scale
        {2, 2, true, false, true, "\xB0" "C", ""},    // other families: the system unit
    };
    for (const auto& c : cases) {
        startModel(c.model);
        useEquation(kLiquidVolume);
        gSetup.Indicators.gIndicatorUnitLabel = {"gal", "lb/ft3", "gal/m", "F", "psi"};
        gSetup.gUnitsTemperature = "0";
        const CompLayout l = loadLayout(0, c.signal);
        const std::string at = std::to_string(c.model) + "/" + std::to_string(c.signal);
        EXPECT_EQ(l[kRowLowScale].enabled, c.scale) << at;
        EXPECT_EQ(l[kRowFullScale].enabled, c.scale) << at;
        EXPECT_EQ(l[kRowLowScale].unit, c.unit) << at;
        EXPECT_EQ(l[kRowLowAlarm].enabled, c.alarms) << at;
        EXPECT_EQ(l[kRowHighAlarm].unit, c.alarmUnit) << at;
        EXPECT_EQ(l[kRowOffset].enabled, c.offset) << at;
        EXPECT_EQ(l[kRowOffset].unit, c.alarmUnit) << at;
    }
}

TEST_F(CompTables, Comp1DefaultStpAndFormats) {
    startModel(1);
    useEquation(kLiquidVolume);
    // Comp 2 is set to Not Assigned before the Comp 1 loads, so there is no pressure for the STP
    // row to show.
    UpdateCompFlags(1, 0);  // no pressure on Comp 2
    gSetup.Indicators.gIndicatorUnitLabel = {"gal", "lb/ft3", "gal/m", "F", "psi"};
    CompLayout l = loadLayout(0, kSignalRtd);
    EXPECT_TRUE(l[kRowDefault].shown && l[kRowDefault].enabled) << "RTD on model 1: default row on";
    EXPECT_EQ(l[kRowDefault].unit, "F");
    EXPECT_TRUE(l[kRowSTPRef].enabled);
    EXPECT_EQ(l[kRowSTPRef].unit, "F");
    // The tag is compared as a whole string; it changes with the signal, as signal 15 below shows.
    EXPECT_EQ(l[kRowFullScale].tag, "4.3+-[-9999.99][9999.99]");
    l = loadLayout(0, 0);
    EXPECT_FALSE(l[kRowDefault].enabled) << "Not Assigned has no scale and is no RTD";
    EXPECT_FALSE(l[kRowSTPRef].enabled);
    EXPECT_EQ(l[kRowSTPRef].unit, "");
    // Signal 15 gives the density unit and a different tag.
    l = loadLayout(0, 15);
    EXPECT_EQ(l[kRowFullScale].tag, "4.6+-[-9999.99][9999.99]");
    EXPECT_EQ(l[kRowLowAlarm].tag, "4.6+-[-9999.99][9999.99]");
    EXPECT_EQ(l[kRowDefault].tag, "4.6+-[-9999.999][9999.999]");
    EXPECT_FALSE(l[kRowSTPRef].enabled) << "density: neither temperature nor pressure";

    // Model 3 with a pressure on Comp 2: the STP row shows the absolute unit.
    startModel(3);
    useEquation(kGasCorrected);
    gSetup.Indicators.gIndicatorUnitLabel = {"scf", "lb/ft3", "scf/m", "F", "psi"};
    gSetup.gUnitsPressure = "5";  // psig
    // Comp 2 gets signal 6, a pressure, so the STP row is enabled and shows the absolute unit even
    // though the system unit is gauge.
    UpdateCompFlags(1, 6);
    l = loadLayout(0, 0);
    EXPECT_TRUE(l[kRowSTPRef].enabled);
    EXPECT_EQ(l[kRowSTPRef].unit, "psia");
    EXPECT_FALSE(l[kRowDefault].shown) << "model 3 never shows the default row";

    // Steam: no STP reference.
    useEquation(kSteamMass);
    l = loadLayout(0, 2);
    EXPECT_FALSE(l[kRowSTPRef].enabled);

    // LH4092: the alarm rows are off, the temperature-total limits follow the signal.
    startModel(3, "TP-LH4092");
    useEquation(kLiquidVolume);
    gSetup.Indicators.gIndicatorUnitLabel = {"gal", "lb/ft3", "gal/m", "F", "psi"};
    l = loadLayout(0, 2);
    EXPECT_FALSE(l[kRowLowAlarm].enabled);
    EXPECT_TRUE(l[kRowLowTempTotal].enabled && l[kRowHighTempTotal].enabled);
    EXPECT_EQ(l[kRowHighTempTotal].unit, "F");
    l = loadLayout(0, 0);
    EXPECT_FALSE(l[kRowLowTempTotal].enabled);
    EXPECT_EQ(l[kRowLowTempTotal].unit, "");
}

// Comp 2: the scale and alarm rows are enabled together, while the STP, barometric and default
// rows may be enabled by signal but are never shown.
TEST_F(CompTables, Comp2LayoutBySignal) {
    struct Case {
        int model;
        long equation;
        int presUnits;
        int signal;
        bool scale;
        const char* unit;
        const char* tag;
        bool stp, barometric, defaultRow;
    } cases[] = {
        {3, kGasCorrected, 0, 6, true, "psia", "4.3+[0][9999.999]", true, true, true},
        {3, kGasCorrected, 1, 9, true, "psig", "4.3+[0][9999.999]", true, true, true},  // g whatever the signal
        {2, kLiquidVolume, 0, 24, true, "psia", "4.3+[0][9999.999]", false, true, true},
        {3, kLiquidDeltaHeat, 0, 12, true, "F", "4.2+-[-9999.99][9999.99]", false, false, true},
        {3, kLiquidDeltaHeat, 0, 14, false, "", "4.3+-[-9999.99][9999.99]", false, false, true},
        {4, kLiquidVolume, 0, 16, true, "lb/ft3", "4.4+[.0001][9999.9999]", false, false, true},
        {3, kLiquidVolume, 0, 0, false, "", "4.3+-[-9999.99][9999.99]", false, false, false},
    };
    for (const auto& c : cases) {
        startModel(c.model);
        useEquation(c.equation);
        gSetup.Indicators.gIndicatorUnitLabel = {"gal", "lb/ft3", "gal/m", "F", "psi"};
        // In these cases 0 gives "psia" and 1 gives "psig" for a pressure signal.
        gSetup.Indicators.gIndicatorPresUnits = static_cast<int16_t>(c.presUnits);
        const CompLayout l = loadLayout(1, c.signal);
        const std::string at = std::to_string(c.model) + "/" + std::to_string(c.signal);
        EXPECT_EQ(l[kRowLowScale].enabled, c.scale) << at;
        EXPECT_EQ(l[kRowFullScale].unit, c.unit) << at;
        EXPECT_EQ(l[kRowLowScale].tag, c.tag) << at;
        EXPECT_EQ(l[kRowLowAlarm].enabled, c.scale) << at;
        EXPECT_EQ(l[kRowSTPRef].enabled, c.stp) << at;
        // The STP row on Comp 2 never carries a unit.
        EXPECT_EQ(l[kRowSTPRef].unit, "") << at;
        EXPECT_EQ(l[kRowBarometric].enabled, c.barometric) << at;
        EXPECT_FALSE(l[kRowBarometric].shown) << at;
        EXPECT_EQ(l[kRowDefault].enabled, c.defaultRow) << at;
        EXPECT_FALSE(l[kRowDefault].shown) << at;
        EXPECT_EQ(l[kRowLowAlarm].unit, "C") << "the low alarm keeps its design unit";
        // The high alarm shows the input's unit whether or not it has a scale.
        EXPECT_EQ(l[kRowHighAlarm].unit, c.signal == 14 ? "F" : c.unit) << at;
    }
}

}  // namespace
