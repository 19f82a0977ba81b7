// The consistency check: what it corrects, how it records it, and what it
// leaves alone. Each case starts from a model's consistent default setup.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "setup/check_setup.h"
#include "setup/flags.h"
#include "setup/program_state.h"
#include "setup/template_file.h"
#include "support/fake_ui.h"
#include "template_test.h"

using namespace tpltest;

namespace {

// Loads the model's golden default file: a setup that passes every rule.
void consistentSetup(int model) {
    startProgram(model);
    VirtualClock clock;
    fnLoadTemplateFile(fixturePath("default_model" + std::to_string(model) + ".tpl"));
    // A failure here means the fixture itself breaks a rule, and the printed gCheckSummary names
    // which one. Passing means every later correction comes from the case's arrange step.
    ASSERT_FALSE(fnSetupChanged()) << gCheckSummary;
}

using Field = std::function<Text&()>;
// Each accessor captures only a member pointer or index and reads gSetup when called, so one
// expectation table stays valid across the setups that consistentSetup reloads for every case.
Field field(Text SetupRecord::*f) {
    return [f]() -> Text& { return gSetup.*f; };
}
Field relay(int i) {
    return [i]() -> Text& { return gSetup.gRelay[i].Function; };
}
Field relayMode(int i) {
    return [i]() -> Text& { return gSetup.gRelay[i].Mode; };
}
Field output(int i, Text CurrentOutputRecord::*f) {
    return [i, f]() -> Text& { return gSetup.gCurrentOut[i].*f; };
}
Field comp(int i) {
    return [i]() -> Text& { return gSetup.gCompInput[i].InputSignal; };
}
Field display(int i) {
    return [i]() -> Text& { return gSetup.gDisplayList[i]; };
}

// A setting and the exact text it must hold after the check, spacing included: " 8" and "8"
// differ.
struct Expect {
    Field field;
    std::string value;
};

// summary is compared whole. Each setting the check reports adds four spaces, its label and "\r",
// in check order; silent corrections add nothing.
struct Case {
    const char* name;
    int model;
    std::function<void()> arrange;
    std::vector<Expect> expect;
    std::string summary;
};

TEST(CheckSetup, CorrectsWhatTheModelAndSelectionsDoNotAllow) {
    // set and both build deferred steps, so arrange runs only after consistentSetup has reloaded
    // the fixture; both runs its two steps in order.
    auto set = [](Field f, std::string v) { return [f, v] { f() = v; }; };
    auto both = [](std::function<void()> a, std::function<void()> b) { return [a, b] { a(); b(); }; };
    // A replaced relay function keeps a mode it offers (" 1") but resets one it does not ("3"
    // becomes "0"). Two Display List changes share one summary line. The scale clamp, the serial
    // use and the z-factor are corrected without a summary line.
    const Case cases[] = {
        {"family ZR1 equation", 1, set(field(&SetupRecord::gFlowEquation), "0"),
         {{field(&SetupRecord::gFlowEquation), "13"}}, "    Flow equation\r"},
        {"family ZR2 equation", 2, set(field(&SetupRecord::gFlowEquation), "12"),
         {{field(&SetupRecord::gFlowEquation), "0"}}, "    Flow equation\r"},
        {"two relays, two entries", 1, both(set(relay(0), "99"), set(relay(1), "0")),
         {{relay(0), "7"}, {relay(1), "7"}}, "    Relay 1 assignment\r    Relay 2 assignment\r"},
        {"a replaced relay function takes a mode it offers", 1, both(set(relay(0), "99"), set(relayMode(0), "3")),
         {{relay(0), "7"}, {relayMode(0), "0"}}, "    Relay 1 assignment\r    Relay 1 mode\r"},
        {"a flow alarm takes no pulse mode", 2, both(set(relay(1), "9"), set(relayMode(1), "4")),
         {{relay(1), "5"}, {relayMode(1), "0"}}, "    Relay 2 assignment\r    Relay 2 mode\r"},
        {"a replaced function's mode stays where it is offered", 1, both(set(relay(2), "99"), set(relayMode(2), " 1")),
         {{relay(2), "7"}, {relayMode(2), " 1"}}, "    Relay 3 assignment\r"},
        {"a kept function keeps its mode", 3, both(set(relay(3), "20"), set(relayMode(3), "3")),
         {{relay(3), "20"}, {relayMode(3), "3"}}, ""},
        {"square-law meter on PFM", 4,
         both(set(field(&SetupRecord::gFlowmeterType), "4"), set(field(&SetupRecord::gFlowInputSignal), "0")),
         {{field(&SetupRecord::gFlowInputSignal), "4"}}, "    Flowmeter input signal type\r"},
        {"stacked signal without the option", 2, set(field(&SetupRecord::gFlowInputSignal), "9"),
         {{field(&SetupRecord::gFlowInputSignal), "4"}}, "    Flowmeter input signal type\r"},
        {"stacked signal with the option", 2,
         both(set(field(&SetupRecord::gFlowInputSignal), "9"), [] { SetFlag(FLAG_STACKING); }),
         {{field(&SetupRecord::gFlowInputSignal), "9"}}, ""},
        {"meter code beyond 16 bits", 2, set(field(&SetupRecord::gFlowmeterType), "-99999"),
         {{field(&SetupRecord::gFlowmeterType), "3"}}, "    Flowmeter input signal type\r"},
        {"family ZR1 has one analog output", 3, set(output(1, &CurrentOutputRecord::AssignCurrentOut), "5"),
         {{output(1, &CurrentOutputRecord::AssignCurrentOut), "-1"}}, "    Analog output 2\r"},
        {"scale clamped silently", 1,
         both(set(comp(0), "1"),
              both(set(output(0, &CurrentOutputRecord::AssignCurrentOut), "4"),
                   set(output(0, &CurrentOutputRecord::LowScale), "-500"))),
         {{output(0, &CurrentOutputRecord::LowScale), "-460"}, {output(0, &CurrentOutputRecord::FullScale), "3000"}},
         ""},
        {"serial use silently", 2, set(field(&SetupRecord::gCommRS232Usage), "1"),
         {{field(&SetupRecord::gCommRS232Usage), "2"}}, ""},
        {"corrected volume unit for gas, metric", 2,
         both(set(field(&SetupRecord::gUnitsSystem), "2"), set(field(&SetupRecord::gUnitsStdVolFlow), "0")),
         {{field(&SetupRecord::gUnitsStdVolFlow), " 8"}}, "    Corrected volume flow unit\r"},
        {"volume units for gas", 4,
         both(set(field(&SetupRecord::gUnitsVolumeFlow), "8"), set(field(&SetupRecord::gUnitsVolTotal), "1")),
         {{field(&SetupRecord::gUnitsVolumeFlow), " 5"}, {field(&SetupRecord::gUnitsVolTotal), " 5"}},
         "    Volume flow unit\r    Volume total unit\r"},
        {"liquid delta heat needs a second temperature", 2,
         both(set(field(&SetupRecord::gFlowEquation), "11"), set(comp(0), "0")),
         {{comp(0), "2"}, {comp(1), "12"}, {field(&SetupRecord::gUnitsStdVolFlow), " 1"}},
         "    Compensation input assignment (Comp 1, 2)\r    Corrected volume flow unit\r"
         "    Corrected volume total unit\r"},
        {"density on input 2 of a gas", 4, both(set(field(&SetupRecord::gFlowEquation), "4"), set(comp(1), "16")),
         {{comp(1), " 6"}}, "    Compensation input assignment (Comp 1, 2)\r"},
        {"two display resets, one entry", 2, both(set(display(24), "1"), set(display(26), "1")),
         {{display(24), "0"}, {display(26), "0"}}, "    Display List\r"},
        {"display row goes to the second line", 2,
         both(set(display(13), "1"), [] { gSetup.gDisplayRow[13] = "1st"; }),
         {{display(13), "0"}, {[]() -> Text& { return gSetup.gDisplayRow[13]; }, "2nd"}}, "    Display List\r"},
        {"print list", 1, set([]() -> Text& { return gSetup.gPrintList[15]; }, "1"),
         {{[]() -> Text& { return gSetup.gPrintList[15]; }, "0"}}, "    Print List\r"},
        {"function key", 4, set(field(&SetupRecord::gF2Key), "12"),
         {{field(&SetupRecord::gF2Key), "1"}}, "    Function key F2\r"},
        {"pulse output outside family ZR1", 2, set(field(&SetupRecord::gAssignPulseOut), "4"),
         {{field(&SetupRecord::gAssignPulseOut), "3"}}, "    Pulse output assignment\r"},
        {"pulse output in family ZR1", 5, set(field(&SetupRecord::gAssignPulseOut), "0"),
         {{field(&SetupRecord::gAssignPulseOut), "4"}}, "    Pulse output assignment\r"},
        {"sample window", 3, set(field(&SetupRecord::gMaxSampleWndTime), ""),
         {{field(&SetupRecord::gMaxSampleWndTime), "1"}}, "    Max sample window\r"},
        {"quick change", 1, [] { gSetup.Indicators.gQuickPctChg = "10"; },
         {{[]() -> Text& { return gSetup.Indicators.gQuickPctChg; }, "1"}}, "    % Quick change\r"},
        {"gas z-factor silently", 2,
         both(set(field(&SetupRecord::gFlowEquation), "5"),
              both(set(comp(0), "2"), [] { gSetup.gFlowZFactor[4] = "0.0"; })),
         {{[]() -> Text& { return gSetup.gFlowZFactor[4]; }, "1"}}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case reloads the default setup for its model, so earlier cases' edits to gSetup
        // are replaced.
        consistentSetup(c.model);
        c.arrange();
        CheckSetup();
        // Only the listed fields are compared; this does not show that other fields are left
        // alone.
        for (const auto& e : c.expect) EXPECT_EQ(e.field(), e.value);
        EXPECT_EQ(gCheckSummary, c.summary);
        // Ties the changed state to the summary: silent corrections alter values yet leave the
        // setup marked unchanged.
        EXPECT_EQ(fnSetupChanged(), !gCheckSummary.empty());
    }
}

// Each case sets three control inputs and the instrument kind. For model 1, kind "0" changes only
// the first input (5 becomes 1), while kind "1" rewrites all three (0, 11, 300 become 5, 7, 3).
TEST(CheckSetup, ControlInputsFollowTheModelAndTheInstrumentKind) {
    struct Ctrl {
        int model;
        const char* instrument;
        int16_t in[3];
        int16_t out[3];
    };
    const Ctrl cases[] = {
        {1, "0", {5, 100, 300}, {1, 100, 300}},
        {1, "1", {0, 11, 300}, {5, 7, 3}},
        {3, "0", {1, 11, 10}, {1, 2, 10}},
        {5, "1", {6, 100, 0}, {6, 100, 9}},
        {5, "0", {0, 2, 9}, {0, 2, 300}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.model) + " instrument " + c.instrument);
        consistentSetup(c.model);
        gSetup.gInstrument = c.instrument;
        for (int i = 0; i < 3; ++i) gSetup.gCtrlInput[i] = c.in[i];
        CheckSetup();
        for (int i = 0; i < 3; ++i) EXPECT_EQ(gSetup.gCtrlInput[i], c.out[i]) << "input " << i + 1;
    }
}

// relay is numbered from 1, as in the summary labels, and used as index relay - 1. Function 18
// survives only with instrument kind "1", functions 19 and 23 only under the variant flags set in
// arrange, and relays 3 and 4 go unchecked outside family ZR1.
TEST(CheckSetup, RelayFunctionsFollowTheFamilyRelayAndOptions) {
    struct RelayCase {
        const char* name;
        int model;
        std::function<void()> arrange;
        int relay;  // 1..4
        const char* function;
        const char* result;
    };
    // Instrument kind "1", which the case names call the batcher.
    auto batcher = [] { gSetup.gInstrument = std::string("1"); };
    // No extra arrangement: the fixture alone.
    auto none = [] {};
    const RelayCase cases[] = {
        {"batcher relay 1", 1, batcher, 1, "7", "16"},
        {"batcher relay 2", 3, batcher, 2, "7", "17"},
        {"batcher relay 3 overrun", 1, batcher, 3, "18", "18"},
        {"rate relay 3 overrun", 1, none, 3, "18", "7"},
        {"general alarm on relay 3", 1, none, 3, "19", "7"},
        {"general alarm on relay 3, light variant", 5, [] { gTemplateZR1LE = -1; }, 3, "19", "19"},
        {"aux input without compensation 1", 1, none, 4, "23", "7"},
        {"aux input, GA318 variant", 1, [] { gTemplateGA318 = -1; }, 4, "23", "23"},
        {"demand without the option", 1, none, 1, "15", "7"},
        {"demand with the option", 1, [] { SetFlag(FLAG_PEAK_DEMAND); }, 1, "15", "15"},
        {"malfunction always", 2, none, 1, "14", "14"},
        {"wet steam alarm", 2, none, 2, "13", "5"},
        {"heat flow alarm on steam mass", 2, none, 1, "4", "5"},
        {"not assigned on steam heat", 4, [] { gSetup.gFlowEquation = std::string("1"); }, 2, "20", "4"},
        {"relays 3 and 4 outside family ZR1 are not checked", 4, none, 3, "99", "99"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        consistentSetup(c.model);
        c.arrange();
        gSetup.gRelay[c.relay - 1].Function = c.function;
        CheckSetup();
        EXPECT_EQ(gSetup.gRelay[c.relay - 1].Function, c.result);
    }
}

// A check after an edit says which settings it changed and to what; one that
// changes nothing says nothing, nor does one a load defers.
TEST(CheckSetup, AfterAnEditTellsEachSettingChangedAndToWhat) {
    consistentSetup(2);
    gSetup.gFlowEquation = "0";  // steam mass
    gSetup.gRelay[0].Function = " 5";
    // Under equation "0", relay function " 5" passes, so the plain check leaves it as written.
    CheckSetup();
    ASSERT_EQ(gSetup.gRelay[0].Function, " 5");

    FakeUi ui;
    // Nothing needs changing, so no box is shown.
    CheckSetupAfterEdit();
    EXPECT_TRUE(ui.boxes.empty());

    gSetup.gFlowEquation = "4";  // gas corrected volume: no mass flow to watch
    {
        // While a CheckSetupDeferral is alive, CheckSetupAfterEdit neither corrects nor reports;
        // relay 1 still reads " 5" after the scope closes.
        CheckSetupDeferral loading;
        CheckSetupAfterEdit();
    }
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(gSetup.gRelay[0].Function, " 5");

    // Once the deferral has ended, the same call corrects relay 1 to "6". It shows one box titled
    // "Check Setup" whose line adds the new choice's name after the label, while gCheckSummary
    // keeps the bare label line.
    CheckSetupAfterEdit();
    EXPECT_EQ(gSetup.gRelay[0].Function, "6");
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].text.find("    Relay 1 assignment: Corr Vol Flow Alarm"), std::string::npos)
        << ui.boxes[0].text;
    EXPECT_EQ(ui.boxes[0].title, "Check Setup");
    EXPECT_NE(gCheckSummary.find("    Relay 1 assignment\r"), std::string::npos);
}

// All flags except FLAG_FOUR_RELAYS are cleared first, so each flag expected afterwards is derived
// from the setup even though nothing is corrected. FOUR_RELAYS stays set.
TEST(CheckSetup, PassingSetupStillDerivesEveryFlag) {
    consistentSetup(1);
    gFeatureFlags.fill(0);
    SetFlag(FLAG_FOUR_RELAYS);
    CheckSetup();
    EXPECT_TRUE(gCheckSummary.empty());
    EXPECT_FALSE(fnSetupChanged());
    EXPECT_TRUE(IsFlagSet(FLAG_FAMILY_ZR1));
    EXPECT_TRUE(IsFlagSet(FLAG_FLUID_A));
    EXPECT_TRUE(IsFlagSet(FLAG_LIQUID));        // equation 13
    EXPECT_TRUE(IsFlagSet(FLAG_LINEAR_METER));  // meter 3
    EXPECT_TRUE(IsFlagSet(FLAG_ANALOG_INPUT));  // signal 4
    EXPECT_TRUE(IsFlagSet(FLAG_RS232_COMPUTER));
    EXPECT_TRUE(IsFlagSet(FLAG_FOUR_RELAYS));
}

TEST(CheckSetup, EnglishAndMetricSystemsPresetTheUnitSelections) {
    struct UnitCase {
        int model;
        const char* system;
        const char* equation;
        int16_t stdVol, volume, density, pressure, temperature;
    };
    // Each row lists the selections its system and equation preset; stdVol is expected in both the
    // corrected flow selection and the corrected total selection.
    const UnitCase cases[] = {
        {2, "1", "0", 5, 5, 3, 3, 1},  // English, steam
        {2, "1", "7", 1, 1, 2, 3, 1},  // English, liquid
        {4, "2", "4", 8, 6, 1, 0, 0},  // Metric, gas
        {1, "2", "13", 4, 4, 0, 0, 0}, // Metric, liquid
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.system) + "/" + c.equation);
        consistentSetup(c.model);
        gSetup.gUnitsSystem = c.system;
        gSetup.gFlowEquation = c.equation;
        // Cleared so that the expected 2 shows the check sets the time base itself.
        gTimeBaseSel = 0;
        CheckSetup();
        EXPECT_EQ(gUnitsSystemSel, std::stoi(c.system));
        EXPECT_EQ(gStdVolFlowSel, c.stdVol);
        EXPECT_EQ(gStdVolTotalSel, c.stdVol);
        EXPECT_EQ(gVolumeFlowSel, c.volume);
        EXPECT_EQ(gDensitySel, c.density);
        EXPECT_EQ(gPressureSel, c.pressure);
        EXPECT_EQ(gTemperatureSel, c.temperature);
        EXPECT_EQ(gTimeBaseSel, 2);
    }
    // System "0" presets nothing, so a density selection made beforehand survives.
    consistentSetup(1);
    gSetup.gUnitsSystem = "0";
    gDensitySel = 3;
    CheckSetup();
    EXPECT_EQ(gDensitySel, 3);  // a custom system keeps the editor's choices
}

// Timebase 9 and pressure scale -1 fall outside their lists and become 0. The rate label is then
// rebuilt from "m3" with time base 0 as "m3 /sec", and these corrections share one "Indicators"
// line.
TEST(CheckSetup, IndicatorListIndicesOutsideTheirListsBecomeZero) {
    consistentSetup(3);
    auto& ind = gSetup.Indicators;
    ind.gIndicatorTimebase = 9;
    ind.gIndicatorPresScale = -1;
    ind.gUnitLabelVol = "m3";
    CheckSetup();
    EXPECT_EQ(ind.gIndicatorTimebase, 0);
    EXPECT_EQ(ind.gIndicatorPresScale, 0);
    EXPECT_EQ(ind.gIndicatorUnitLabel[2], "m3 /sec");
    EXPECT_EQ(gCheckSummary, "    Indicators\r");
}

// With gModelNumber forced to 0, the check emits unknownModelMet once and shows one error text. It
// leaves equation "0" as it was, which model 1 would otherwise correct to "13".
TEST(CheckSetup, UnknownModelIsTheGuardsBusiness) {
    FakeUi ui;
    startProgram(1);
    gModelNumber = 0;
    int ended = 0;
    QObject heard;
    QObject::connect(&templateService(), &TemplateService::unknownModelMet, &heard, [&] { ++ended; });
    gSetup.gFlowEquation = "0";
    CheckSetup();
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(ui.texts(), std::vector<std::string>{"Internal error, unknown instrument model, cannot proceed."});
    EXPECT_EQ(gSetup.gFlowEquation, "0");
}

} // namespace
