// The printing dialog's rules without a window: print list layout and mapping
// by model and variant, box availability, output format codes; and the time
// text of the time boxes.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "kit/stored_forms.h"
#include "editors/system/print_rules.h"
#include "platform/reset.h"
#include "setup/choice_lists.h"
#include "setup/state.h"

namespace {

// Every test in this file runs on this fixture, and TearDown calls plat::resetAllState after each
// one, so globals a case sets, such as gBatchItemNames, are reset before the next test.
class PrintRules : public ::testing::Test {
protected:
    void TearDown() override { plat::resetAllState(); }
};

// Counts the boxes marked shown; each bool adds 0 or 1. For example, model 2 shows boxes 0..36,
// giving 37.
int shownCount(const PrintListLayout& l) {
    int n = 0;
    for (bool s : l.shown) n += s;
    return n;
}

// Each case checks four things: the visibility of every box, the caption of box 3 (the batch name
// "B3" from gBatchItemNames when batchCaptions is set, otherwise "Load Order #"), the fixed
// captions of boxes 8 and 36, and the ZR1 panel and ticked text. Only V425 and ZR1LE tick with
// "1".
TEST_F(PrintRules, LayoutByModelAndVariant) {
    gBatchItemNames = {"B0", "B1", "B2", "B3", "B4", "B5", "B6", "B7"};
    struct Case {
        const char* what;
        int model;
        bool ga318, v425, zr1le;
        int lastShown;       // boxes 0..lastShown shown (but see box0Shown)
        // GA318 hides box 0 on models 1 and 3 only. On model 2 it leaves every box shown.
        bool box0Shown;
        bool batchCaptions;
        bool zr1Panel;
        const char* ticked;
    } cases[] = {
        {"model 1", 1, false, false, false, 7, true, true, true, "-1"},
        {"model 2", 2, false, false, false, 36, true, false, false, "-1"},
        {"model 3", 3, false, false, false, 20, true, false, true, "-1"},
        {"model 4", 4, false, false, false, 36, true, false, false, "-1"},
        {"model 5", 5, false, false, false, 7, true, true, true, "-1"},
        {"GA318 on model 1", 1, true, false, false, 7, false, true, true, "-1"},
        {"GA318 on model 3", 3, true, false, false, 20, false, false, true, "-1"},
        {"GA318 on model 2 hides nothing", 2, true, false, false, 36, true, false, false, "-1"},
        {"V425", 1, false, true, false, 7, true, true, true, "1"},
        {"ZR1LE", 5, false, false, true, 7, true, true, true, "1"},
        {"V425 on model 2 offers only the mapped boxes", 2, false, true, false, 7, true, false, false, "1"},
    };
    for (const auto& c : cases) {
        const PrintListLayout l = printListLayout(c.model, c.ga318, c.v425, c.zr1le);
        for (int i = 0; i < kPrintListBoxes; ++i) {
            // Box 0 follows box0Shown alone. Every other box is shown exactly when its index is at
            // most lastShown. For example, model 3 shows boxes 1..20 and hides 21 upward.
            const bool expected = i == 0 ? c.box0Shown : i <= c.lastShown;
            EXPECT_EQ(l.shown[i], expected) << c.what << " box " << i;
        }
        EXPECT_EQ(l.caption[3], c.batchCaptions ? "B3" : "Load Order #") << c.what;
        EXPECT_EQ(l.caption[8], "Temperature") << c.what;
        EXPECT_EQ(l.caption[36], "Fp") << c.what;
        EXPECT_EQ(l.zr1Panel, c.zr1Panel) << c.what;
        EXPECT_EQ(l.tickedText, c.ticked) << c.what;
    }
    // Cross-checks the table by counting: model 2 shows boxes 0..36, which is 37, and model 3
    // shows boxes 0..20, which is 21.
    EXPECT_EQ(shownCount(printListLayout(2, false, false, false)), 37);
    EXPECT_EQ(shownCount(printListLayout(3, false, false, false)), 21);
}

// With no variant, box i edits print-list entry i, and no box reaches entry 37. A ticked box
// stores "-1" and an unticked one stores "0".
TEST_F(PrintRules, PlainMappingEditsEntryByBoxAndStoresMinusOne) {
    const PrintListLayout l = printListLayout(2, false, false, false);
    for (int i = 0; i < kPrintListBoxes; ++i) EXPECT_EQ(l.entry[i], i);
    for (int i = 0; i < kPrintListBoxes; ++i) EXPECT_NE(l.entry[i], 37) << "entry 37 is never touched";
    EXPECT_EQ(printBoxStored(l, true), "-1");
    EXPECT_EQ(printBoxStored(l, false), "0");
}

// V425 and ZR1LE share one remap: the first eight boxes edit entries 6, 7, 5, 10, 11, 8, 9, 2, and
// every later box has -1, meaning no entry. A ticked box here stores "1" rather than "-1".
TEST_F(PrintRules, VariantMappingWalksEntriesSixSevenFiveTenElevenEightNineTwo) {
    for (bool v425 : {true, false}) {
        // The true pass checks V425 on model 1, and the false pass checks ZR1LE on model 5. Each
        // variant therefore gets its own run.
        const PrintListLayout l = printListLayout(v425 ? 1 : 5, false, v425, !v425);
        const int expected[8] = {6, 7, 5, 10, 11, 8, 9, 2};
        for (int i = 0; i < 8; ++i) EXPECT_EQ(l.entry[i], expected[i]);
        for (int i = 8; i < kPrintListBoxes; ++i) EXPECT_EQ(l.entry[i], -1);
        EXPECT_EQ(printBoxStored(l, true), "1");
        EXPECT_EQ(printBoxStored(l, false), "0");
    }
}

TEST_F(PrintRules, Availability) {
    // Each case starts from a default PrintFacts on model 2 and applies only its own change, so
    // one fact at a time decides the answer.
    auto facts = [](auto change) {
        PrintFacts f;
        f.model = 2;
        change(f);
        return printBoxAvailability(f);
    };
    struct Case {
        const char* what;
        std::function<void(PrintFacts&)> change;
        int box;
        // The value std::nullopt means no rule touches the box, which is different from disabled.
        // Models 1 and 5 leave box 4 alone, while model 3 disables it.
        std::optional<bool> enabled;
    } cases[] = {
        {"Zl, comp 2 pressure", [](PrintFacts& f) { f.comp2Signal = 9; }, 35, true},
        {"Zl, comp 2 density 15", [](PrintFacts& f) { f.comp2Signal = 15; }, 35, false},
        {"Zl, comp 2 density 20", [](PrintFacts& f) { f.comp2Signal = 20; }, 35, false},
        {"Zl, comp 2 signal 21", [](PrintFacts& f) { f.comp2Signal = 21; }, 35, true},
        {"Fp, liquid unassigned 5", [](PrintFacts& f) { f.liquid = true; f.comp2Signal = 5; }, 36, true},
        {"Fp, liquid unassigned 0", [](PrintFacts& f) { f.liquid = true; f.comp2Signal = 0; }, 36, true},
        {"Fp, liquid pressure 29", [](PrintFacts& f) { f.liquid = true; f.comp2Signal = 29; }, 36, true},
        {"Fp, liquid density", [](PrintFacts& f) { f.liquid = true; f.comp2Signal = 16; }, 36, false},
        {"Fp, liquid signal 30", [](PrintFacts& f) { f.liquid = true; f.comp2Signal = 30; }, 36, false},
        {"Fp, gas", [](PrintFacts& f) { f.comp2Signal = 5; }, 36, false},
        {"Corrected rate, volume only", [](PrintFacts&) {}, 4, false},
        {"Corrected rate, corrected volume", [](PrintFacts& f) { f.corrVolume = true; }, 4, true},
        {"Corrected rate, mass", [](PrintFacts& f) { f.mass = true; }, 4, true},
        {"Corrected rate, model 1 untouched", [](PrintFacts& f) { f.model = 1; }, 4, std::nullopt},
        {"Corrected rate, model 5 untouched", [](PrintFacts& f) { f.model = 5; }, 4, std::nullopt},
        {"Corrected rate, model 3 ruled", [](PrintFacts& f) { f.model = 3; }, 4, false},
        {"Frequency 2, pulse type 1", [](PrintFacts& f) { f.pulseInputType = 1; }, 17, false},
        {"Frequency 2, pulse type 2", [](PrintFacts& f) { f.pulseInputType = 2; }, 17, true},
        {"KB-Factor, pulse type 4", [](PrintFacts& f) { f.pulseInputType = 4; }, 19, true},
        {"KB-Factor, pulse type 5", [](PrintFacts& f) { f.pulseInputType = 5; }, 19, false},
        {"Viscosity, meter 20", [](PrintFacts& f) { f.flowmeterType = 20; }, 15, true},
        {"Viscosity, UVC meter", [](PrintFacts& f) { f.uvcMeter = true; }, 15, true},
        {"Viscosity, other meter", [](PrintFacts& f) { f.flowmeterType = 6; }, 15, false},
        {"Signal quality, meter 20 pulse 4", [](PrintFacts& f) { f.flowmeterType = 20; f.pulseInputType = 4; }, 20, true},
        {"Signal quality, meter 20 pulse 3", [](PrintFacts& f) { f.flowmeterType = 20; f.pulseInputType = 3; }, 20, false},
        {"Tag number has no rule", [](PrintFacts&) {}, 0, std::nullopt},
    };
    // Zl (box 35) is off for comp 2 signals 15 and 20, but on for 9 and 21. Fp (box 36) is on only
    // for liquid with signal 0, 5 or 29, and off at 16, at 30, and for gas.
    for (const auto& c : cases) EXPECT_EQ(facts(c.change)[c.box], c.enabled) << c.what;
}

// Loading accepts only "2" (giving index 1) and "3" (giving index 2), and " 3" with a leading
// space also reads as 2. Anything else falls to 0, including "1", "4", "-2", empty and non-numeric
// text. Storing maps back 0→"0", 1→"2", 2→"3", so a stored "1" is rewritten as "0".
TEST_F(PrintRules, OutputFormatCodes) {
    struct Case {
        const char* stored;
        int index;
    } loads[] = {{"0", 0}, {"1", 0}, {"2", 1}, {"3", 2}, {"4", 0}, {"-2", 0}, {"", 0}, {"x", 0}, {" 3", 2}};
    for (const auto& c : loads) EXPECT_EQ(outputFormatIndex(c.stored), c.index) << c.stored;
    EXPECT_EQ(outputFormatStored(0), "0");
    EXPECT_EQ(outputFormatStored(1), "2");
    EXPECT_EQ(outputFormatStored(2), "3");
    EXPECT_STREQ(kOutputFormats[0].caption, "Printer");
    EXPECT_STREQ(kOutputFormats[1].caption, "Terminal");
    EXPECT_STREQ(kOutputFormats[2].caption, "Dbase");
}

// The stored digits are right-aligned into six places and then split into pairs. For example,
// "0130" becomes 000130, shown as 00:01:30, and "23000" becomes 023000, shown as 02:30:00. Colons
// and points are dropped, so "12:30" shows as 00:12:30. Text longer than six digits keeps the
// first six: "1234567" shows as 12:34:56.
TEST_F(PrintRules, TimeBoxTextPadsTheStoredNumberToSixDigits) {
    struct Case {
        const char* stored;
        const char* shown;
    } cases[] = {{"0130", "00:01:30"}, {"5", "00:00:05"}, {"123456", "12:34:56"}, {"23000", "02:30:00"},
                 {"", "00:00:00"},     {"00:00", "00:00:00"}, {"00.00", "00:00:00"}, {"12:30", "00:12:30"},
                 {"1234567", "12:34:56"}};
    for (const auto& c : cases) EXPECT_EQ(timeBoxText(c.stored), c.shown) << c.stored;
}

} // namespace
