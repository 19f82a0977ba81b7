/*
 * Tests program-state helpers: the setup changed flag, the main window caption, the
 * save-before-discard prompt, the device ID check, error message formats, two code classifiers,
 * the pump relay text and linearization headings. FakeUi records message boxes and supplies
 * scripted answers. The caption signal, the Save As action and the flow input selection are hooked
 * through templateService with a QObject as context.
 */
#include <gtest/gtest.h>

#include "platform/reset.h"
#include "setup/choice_lists.h"
#include "setup/flags.h"
#include "setup/program_state.h"
#include "setup/state.h"
#include "setup/template_service.h"
#include "support/fake_ui.h"

namespace {

class ProgramState : public ::testing::Test {
protected:
    void SetUp() override { plat::resetAllState(); }
    FakeUi ui;
};

// The changed flag uses -1 for set and 0 for clear inside gSetup itself.
TEST_F(ProgramState, ChangedFlagLivesInTheSetupRecord) {
    EXPECT_FALSE(fnSetupChanged());
    SetSetupChanged();
    EXPECT_EQ(gSetup.gSetupChanged, -1);
    EXPECT_TRUE(fnSetupChanged());
    ClearSetupChanged();
    EXPECT_EQ(gSetup.gSetupChanged, 0);
}

TEST_F(ProgramState, CaptionNamesTheTemplateOrTheFile) {
    std::string shown;
    UpdateMainCaption();  // no main window yet: nothing happens
    QObject heard;
    QObject::connect(&templateService(), &TemplateService::mainCaptionChanged, &heard,
                     [&](const std::string& c) { shown = c; });

    // A value of -1 shows the template description in angle brackets, while 0 shows the file path
    // in square brackets.
    gBuiltInTemplate = -1;
    gTemplateDescription = "Default";
    gTemplateFile = "/data/Default.ZR1";
    UpdateMainCaption();
    EXPECT_EQ(shown, plat::appTitle() + " : Template < Default >");

    gBuiltInTemplate = 0;
    UpdateMainCaption();
    EXPECT_EQ(shown, plat::appTitle() + " : File [ /data/Default.ZR1 ]");
}

// With no changes fnAskSaveChanges returns true and shows nothing.
TEST_F(ProgramState, UnchangedSetupGoesOnWithoutAsking) {
    EXPECT_TRUE(fnAskSaveChanges());
    EXPECT_TRUE(ui.boxes.empty());
}

// Yes goes on only when Save As ran and cleared the changed flag. Cancel keeps the setup, and No
// discards it without saving.
TEST_F(ProgramState, AskSaveChangesFollowsTheAnswerAndTheSave) {
    struct Case {
        int answer;
        bool saveAsInstalled, saveSucceeds, result;
        int boxes;
    } cases[] = {
        {vbNo, true, true, true, 1},
        {vbCancel, true, true, false, 1},
        {vbYes, true, true, true, 1},
        {vbYes, true, false, false, 1},   // Save As dialog cancelled: keep the setup
        {vbYes, false, false, false, 2},  // no way to save: say so and keep the setup
    };
    for (const auto& c : cases) {
        // Reset and clear recorded boxes per case so earlier answers and changed flags don't leak
        // in.
        plat::resetAllState();
        ui.boxes.clear();
        SetSetupChanged();
        int presses = 0;
        QObject answers;
        if (c.saveAsInstalled)
            templateService().setSaveAs(&answers, [&] {
                ++presses;
                if (c.saveSucceeds) ClearSetupChanged();
            });
        ui.answers = {c.answer};
        EXPECT_EQ(fnAskSaveChanges(), c.result) << c.answer;
        // Save As runs only for Yes and only when a handler is installed.
        EXPECT_EQ(presses, c.answer == vbYes && c.saveAsInstalled ? 1 : 0);
        ASSERT_EQ(static_cast<int>(ui.boxes.size()), c.boxes);
        EXPECT_EQ(ui.boxes[0].style, vbYesNoCancel + vbQuestion);
        EXPECT_EQ(ui.boxes[0].text,
                  "This file has not been saved.\r\n\r\nDo you wish to save it now ?\r\n\r\n");
        // Without a Save As handler a second box begins with the overwrite error.
        if (c.boxes == 2) {
            EXPECT_EQ(ui.boxes[1].text.rfind("Error checking template overwrite.", 0), 0u);
        }
    }
}

// With a built-in template the prompt speaks of a template instead of a file.
TEST_F(ProgramState, AskSaveChangesNamesATemplate) {
    SetSetupChanged();
    gBuiltInTemplate = -1;
    ui.answers = {vbNo};
    fnAskSaveChanges();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text.rfind("This template has not been saved.", 0), 0u);
}

// Values are rounded half to even: 98.5 becomes 98 and 99.5 becomes 100, which is out of range.
// Out-of-range input resets the box to "0" and shows the range message. Unparsable text is left in
// the box but stores "00", and " 12x" reads as 12. The stored value is always two digits.
TEST_F(ProgramState, DeviceIdIsAWholeNumberUpTo99) {
    const std::string range = "Device ID range must be between  0 and  99";
    struct Case {
        const char* typed;
        const char* box;
        const char* stored;
        bool message;
    } cases[] = {
        {"7", "7", "07", false},      {"99", "99", "99", false},  {"0", "0", "00", false},
        {"150", "0", "00", true},     {"-1", "0", "00", true},    {"abc", "abc", "00", false},
        {" 12x", " 12x", "12", false}, {"98.5", "98.5", "98", false}, {"99.5", "0", "00", true},
        {"-0.4", "-0.4", "00", false}, {"1e10", "0", "00", true},
    };
    for (const auto& c : cases) {
        ui.boxes.clear();
        std::string box = c.typed;
        fnCheckDeviceID(box);
        EXPECT_EQ(box, c.box) << c.typed;
        EXPECT_EQ(gSetup.gCommDeviceID, c.stored) << c.typed;
        ASSERT_EQ(ui.boxes.size(), c.message ? 1u : 0u) << c.typed;
        if (c.message) {
            EXPECT_EQ(ui.boxes[0].text, range);
            EXPECT_EQ(ui.boxes[0].style, vbExclamation);
        }
    }
}

// With a reason, text and reason are joined by a blank line in an Exclamation box; the save error
// without a reason uses plain OK style.
TEST_F(ProgramState, ErrorMessagesSayWhatAndWhy) {
    ShowErrorMessage("Error loading template.", "disk full");
    ReportTemplateSaveError("SystemComm");
    ReportTemplateSaveError("SystemRelay2", "read-only file");
    fnRangeMessage("4", "20");
    ASSERT_EQ(ui.boxes.size(), 4u);
    EXPECT_EQ(ui.boxes[0].text, "Error loading template.\r\n\r\ndisk full");
    EXPECT_EQ(ui.boxes[0].style, vbExclamation);
    EXPECT_EQ(ui.boxes[0].title, plat::appTitle());
    EXPECT_EQ(ui.boxes[1].text, "Error saving template section SystemComm");
    EXPECT_EQ(ui.boxes[1].style, vbOKOnly);
    EXPECT_EQ(ui.boxes[2].text, "Error saving template section SystemRelay2\r\n\r\nread-only file");
    EXPECT_EQ(ui.boxes[2].style, vbExclamation);
    EXPECT_EQ(ui.boxes[3].text, "Please enter a value between 4, 20");
    EXPECT_EQ(ui.boxes[3].style, vbExclamation);
}

// Both classifiers are checked for every code from -1 to 32 against the sets written out here.
TEST_F(ProgramState, Classifiers) {
    for (int code = -1; code <= 32; ++code) {
        const bool scale = (code >= 2 && code <= 4) || code == 6 || code == 7 || code == 9 ||
                           code == 10 || code == 12 || code == 13 || code == 15 || code == 16 ||
                           (code >= 18 && code <= 30);
        EXPECT_EQ(CompInputHasScale(code), scale) << code;
        const bool table = (code >= 6 && code <= 9) || code == 20;
        EXPECT_EQ(FlowmeterUsesTable(code), table) << code;
    }
}

// Entry 20 of the relay names reads "Pump" only for relay argument 2 with the batcher flag set.
TEST_F(ProgramState, PumpIsRelay3OfABatcherOnly) {
    struct Case {
        int relay;
        bool batcher;
        const char* text;
    } cases[] = {{2, true, "Pump"}, {2, false, "Not Assigned"}, {1, true, "Not Assigned"},
                 {3, true, "Not Assigned"}};
    for (const auto& c : cases) {
        SetFlagTo(FLAG_BATCHER, c.batcher);
        SetPumpFunctionText(c.relay);
        EXPECT_EQ(gRelayFunctionNames[20], c.text) << c.relay << c.batcher;
    }
}

// Placeholders u0..l2 show which heading entries each case leaves unchanged. Timebase 1 selects
// "/min", which gives "(gal /min)".
TEST_F(ProgramState, LinearizationHeadingsFollowInputAndMeter) {
    gTimeBaseUnits = {"/sec", "/min", "/hr", "/day", ""};
    gSetup.Indicators.gUnitLabelVol = "gal";
    gSetup.Indicators.gIndicatorTimebase = 1;
    struct Case {
        const char* what;
        std::vector<int16_t> flags;
        int16_t squareLaw, meterType, table;
        HeadingPair upper, lower;
    } cases[] = {
        {"analog square law, orifice", {FLAG_ANALOG_INPUT, FLAG_SQRLAW_METER}, 0, 7, 0,
         {"Rn ", "DP Factor", "u2"}, {"l0", "", "l2"}},
        {"analog square law, target, family 1", {FLAG_ANALOG_INPUT, FLAG_SQRLAW_METER, FLAG_FAMILY_ZR1}, 6, 7, 0,
         {"Flow ", "Cor. Factor", "u2"}, {"(gal /min)", "", "l2"}},
        {"analog linear, family 2", {FLAG_ANALOG_INPUT, FLAG_LINEAR_METER, FLAG_FAMILY_ZR2}, 0, 6, 0,
         {"Rn ", "Cor. Factor", "u2"}, {"l0", "", "l2"}},
        {"analog other meter", {FLAG_ANALOG_INPUT}, 0, 0, 0,
         {"u0", "u1", "u2"}, {"l0", "l1", "l2"}},
        {"pulse linear", {FLAG_PULSE_INPUT, FLAG_LINEAR_METER, FLAG_FAMILY_ZR1}, 0, 6, 0,
         {"Freq. ", "K ", "u2"}, {"(hz)", "(pulses/gal)", "l2"}},
        {"pulse UVC, OEM family", {FLAG_PULSE_INPUT, FLAG_LINEAR_METER, FLAG_UVC_METER, FLAG_FAMILY_RQV}, 0, 9, 0,
         {"", "K ", "u2"}, {"(Hz/cstks)", "(P/dm3)", "l2"}},
        {"pulse square law", {FLAG_PULSE_INPUT, FLAG_SQRLAW_METER}, 0, 7, 0,
         {"u0", "u1", "u2"}, {"l0", "l1", "l2"}},
        {"Strouhal table A", {FLAG_PULSE_INPUT}, 0, 20, 1,
         {"u0", "u1", "u2"}, {"Ro", "St", "l2"}},
        {"Strouhal diagnostic table", {FLAG_ANALOG_INPUT, FLAG_SQRLAW_METER}, 0, 20, 2,
         {"Rn ", "DP Factor", "u2"}, {"RoB", "StB/StA", "l2"}},
    };
    for (const auto& c : cases) {
        // All flags cleared per case so only the listed ones apply.
        gFeatureFlags.fill(0);
        for (int16_t f : c.flags) SetFlag(f);
        gLinTableSel = c.table;
        QObject editor;
        // Supplies the square-law and meter-type selections the headings read; the editor context
        // lives for one iteration.
        templateService().setFlowInputListSel(&editor, [&] { return FlowInputListSel{c.squareLaw, c.meterType}; });
        HeadingPair upper{"u0", "u1", "u2"}, lower{"l0", "l1", "l2"};
        BuildLinearizationHeadings(upper, lower);
        EXPECT_EQ(upper, c.upper) << c.what;
        EXPECT_EQ(lower, c.lower) << c.what;
    }
}

} // namespace
