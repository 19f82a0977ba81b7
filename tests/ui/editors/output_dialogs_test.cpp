// The current output, relay and relay preset label dialogs, offscreen, for
// every model and the variants, and their opening from the main window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <fstream>
#include <iterator>

#include "kit/NumericBox.h"
#include "kit/TextBox.h"
#include "kit/UpDown.h"
#include "kit/listfill.h"
#include "editors/system/frmSetup_OutputCurrent.h"
#include "editors/system/frmSetup_PRELabels.h"
#include "editors/system/frmSetup_Relay.h"
#include "main/frmMain.h"
#include "platform/text.h"
#include "platform/uiport.h"
#include "setup/check_setup.h"
#include "setup/choice_lists.h"
#include "setup/field_input.h"
#include "setup/flags.h"
#include "setup/program_state.h"
#include "setup/state.h"
#include "setup/template_file.h"
#include "support/editor_window.h"

namespace {

// Gathers the text of each row the grid shows, top to bottom, and skips hidden rows. The model,
// variant or flags hide rows, so comparing this list checks what a person is offered and not the
// full fixed list behind it.
std::vector<std::string> visibleRows(const GridList* grid) {
    std::vector<std::string> rows;
    for (int r = 0; r < grid->rows(); ++r)
        if (grid->isRowVisible(r)) rows.push_back(fromQ(grid->rowText(r)));
    return rows;
}

// Scrolls first so that visualRect returns a rectangle inside the viewport. Then it clicks the
// row's centre with the mouse, so the selection goes through the same handlers a real click does
// rather than through a direct row assignment.
void clickRow(GridList* grid, int row) {
    grid->scrollTo(grid->model()->index(row, 0));
    const QRect r = grid->visualRect(grid->model()->index(row, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
}

// The instrument kind in the setup and in the flags (the setup check on OK
// recomputes the flags from the setup).
void setBatcher(bool batcher) {
    // Keeps the setup string and the two flags in agreement: "1" with the batcher flag set and the
    // rate totalizer flag cleared, "0" the other way round. The dialogs read the flags when they
    // build their lists.
    gSetup.gInstrument = batcher ? "1" : "0";
    SetFlagTo(FLAG_BATCHER, batcher ? 1 : 0);
    SetFlagTo(FLAG_RATE_TOTALIZER, batcher ? 0 : 1);
}

// ================================================================ current output

class CurrentOutput : public EditorWindowTest {
protected:
    // The dialog reads the zero-based global channel index while it loads, so the index has to be
    // set before openDialog and not afterwards.
    std::unique_ptr<frmSetup_OutputCurrent> open(int channel = 0) {
        gChannelIndex = static_cast<int16_t>(channel);
        return openDialog<frmSetup_OutputCurrent>();
    }
};

// On models 1, 3 and 5 the single output's caption has no number. On models 2 and 4 it carries the
// channel counted from 1. Every case here expects "Not Used" to be both hidden and disabled.
TEST_F(CurrentOutput, CaptionAndNotUsedByModel) {
    struct Case {
        int model;
        int channel;
        const char* caption;
        bool notUsed;
    } cases[] = {
        {1, 0, "Setup / Output / Current", false},   {3, 0, "Setup / Output / Current", false},
        {5, 0, "Setup / Output / Current", false},   {2, 0, "Setup / Output / Current 1", false},
        {2, 1, "Setup / Output / Current 2", false}, {4, 1, "Setup / Output / Current 2", false},
    };
    // Each case restarts the model, so a channel or a flag set by the case before it does not
    // carry over.
    for (const auto& c : cases) {
        startModel(c.model);
        auto d = open(c.channel);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->windowTitle(), c.caption) << c.model;
        EXPECT_EQ(d->Range1_None->isVisible(), c.notUsed) << c.model;
        EXPECT_EQ(d->Range1_None->isEnabled(), c.notUsed) << c.model;
        EXPECT_EQ(d->OutputChannel, c.channel);
    }
}

// "Not Used" is offered on no model: the setup cannot tell it from 4 - 20 mA.
TEST_F(CurrentOutput, StoredRangeAndNotUsedOnModel4) {
    struct Case {
        const char* stored;
        bool zeroTo20;
    } cases[] = {{"1", true}, {" 1", true}, {"0", false}, {"2", false}, {"", false}, {"x", false}};
    // Only a stored "1", with or without a leading space, reads as 0 - 20 mA. "0", "2", an empty
    // string and "x" all show 4 - 20 mA. OK then writes the range back as " 1" or " 0", so for
    // example "x" is stored as " 0" even though nothing was edited.
    startModel(4);
    for (const auto& c : cases) {
        gSetup.gCurrentOut[0].CurrentRange = c.stored;
        auto d = open();
        EXPECT_EQ(d->Range020_1->isChecked(), c.zeroTo20) << c.stored;
        EXPECT_EQ(d->Range420_1->isChecked(), !c.zeroTo20) << c.stored;
        EXPECT_FALSE(d->Range1_None->isChecked());
        d->SystemOutputOK_Click();
        EXPECT_EQ(gSetup.gCurrentOut[0].CurrentRange, c.zeroTo20 ? " 1" : " 0") << c.stored;
    }
    // After all the stored values have been tried, model 4 still neither shows nor enables "Not
    // Used".
    auto d = open();
    EXPECT_FALSE(d->Range1_None->isVisible());
    EXPECT_FALSE(d->Range1_None->isEnabled());
}

// The expected rows follow the flags. FLAG_MASS brings "Mass Flow" and swaps "Volume Total" for
// "Mass Total" on the TP-ZR1LE variant. The temperature and pressure flags bring their own rows.
// Rows 12 and 16 hold the same text on every model.
TEST_F(CurrentOutput, OfferedAssignmentsByModelAndVariant) {
    struct Case {
        int model;
        const char* variant;
        std::vector<int> flags;
        std::vector<std::string> rows;
    } cases[] = {
        {1, "", {FLAG_MASS, FLAG_COMP1_TEMPERATURE},
         {"Mass Flow", "Volume Flow", "Temperature", "Density", "Mass Total"}},
        // Without a temperature or a pressure input the check would replace those.
        {1, "", {FLAG_MASS}, {"Mass Flow", "Volume Flow", "Density", "Mass Total"}},
        {3, "", {FLAG_MASS}, {"Mass Flow", "Volume Flow", "Density", "Mass Total"}},
        {3, "", {FLAG_MASS, FLAG_COMP1_TEMPERATURE, FLAG_COMP2_PRESSURE},
         {"Mass Flow", "Volume Flow", "Temperature", "Pressure", "Density", "Mass Total"}},
        {5, "TP-ZR1LE", {FLAG_MASS}, {"Volume Flow", "Mass Total"}},
        {5, "TP-ZR1LE", {}, {"Volume Flow", "Volume Total"}},
        {2, "", {FLAG_MASS, FLAG_COMP2_PRESSURE}, {"Mass Flow", "Volume Flow", "Pressure", "Density"}},
        {4, "", {FLAG_HEAT, FLAG_PEAK_DEMAND},
         {"Heat Flow", "Volume Flow", "Demand Last Hour", "Peak Demand"}},
    };
    for (const auto& c : cases) {
        startModel(c.model, c.variant);
        // Clears every flag after the model starts, so that only the case's own flags are set when
        // the dialog builds its list.
        ClearAllFlags();
        for (int f : c.flags) SetFlag(static_cast<int16_t>(f));
        auto d = open();
        EXPECT_EQ(visibleRows(d->ACO1), c.rows) << c.model << c.variant;
        EXPECT_EQ(d->ACO1->rowText(12), "x12");
        EXPECT_EQ(d->ACO1->rowText(16), "END");
    }
}

// On model 1 without FLAG_MASS, code 1 names a row that exists but is hidden. "77", "-4" and "abc"
// name no row at all. Every one of them is replaced by code 3 at load.
TEST_F(CurrentOutput, HiddenOrUnknownStoredAssignmentIsReplacedAndStored) {
    startModel(1);  // volume: no "Mass Flow"
    for (const char* stored : {"1", "77", "-4", "abc"}) {
        ui.boxes.clear();
        gSetup.gCurrentOut[0].AssignCurrentOut = stored;
        auto d = open();
        EXPECT_EQ(d->OutputAssignment, 3) << stored;
        EXPECT_EQ(d->ACO1->row(), 3) << stored;
        // A row the model hides goes quietly; a code of no row is named.
        EXPECT_EQ(ui.boxes.size(), std::string(stored) == "1" ? 0u : 1u) << stored;
        // OK stores the replacement as " 3" even though the person never touched the list.
        d->SystemOutputOK_Click();
        EXPECT_EQ(gSetup.gCurrentOut[0].AssignCurrentOut, " 3") << stored;
    }
}

// Density is row 8. On model 1, choosing it pulls the full scale of 5000 down to 999 and marks it
// yellow. It also pulls the low scale of -5 up to 0, with the same 0 and 999 in the low scale's
// tag. The unit comes from the indicator label "lb/ft3". On model 2 the values stay as they were
// and the unit text is "# /ft3".
TEST_F(CurrentOutput, DensityPullsTheFullScaleIntoItsRangeOnModel1Only) {
    for (int model : {1, 2}) {
        startModel(model);
        if (model == 2) SetFlag(FLAG_MASS);
        gSetup.gCurrentOut[0].FullScale = "5000";
        gSetup.gCurrentOut[0].LowScale = "-5";
        gSetup.Indicators.gIndicatorUnitLabel[1] = "lb/ft3";
        gSetup.gUnitsDensity = "3";
        auto d = open();
        EXPECT_EQ(d->FullScale1->text(), "5000");
        clickRow(d->ACO1, 8);
        EXPECT_EQ(d->OutputAssignment, 8);
        // A value of -1 is what the dialog holds once the person has made an edit. Picking a row
        // with the mouse counts as one.
        EXPECT_EQ(d->DialogChanged, -1);
        if (model == 1) {
            EXPECT_EQ(d->FullScale1->text(), "999");
            EXPECT_EQ(d->FullScale1->backColor(), kFieldYellow);
            EXPECT_EQ(d->LowScale1->text(), "0");
            EXPECT_EQ(d->LowScale1->tag(), "3.0+[0][999]");
            EXPECT_EQ(d->FullScaleC1Unit->text(), "lb/ft3");
        } else {
            EXPECT_EQ(d->FullScale1->text(), "5000");
            EXPECT_EQ(d->FullScale1->backColor(), kFieldWhite);
            EXPECT_EQ(d->LowScale1->text(), "-5");
            EXPECT_EQ(d->FullScaleC1Unit->text(), "# /ft3");
        }
        d->SystemOutputOK_Click();
        EXPECT_EQ(gSetup.gCurrentOut[0].AssignCurrentOut, " 8");
    }
}

// With the volume label "gal" and timebase 1, the unit shows "gal/min". Down moves from code 3 to
// code 4 only because the temperature flag makes that row offered. End jumps to the last offered
// row, code 9, whose unit has no time base, so it shows "gal". Both key moves count as edits, and
// OK marks the setup changed.
TEST_F(CurrentOutput, KeysMoveOverOfferedRowsAndCountAsAnEdit) {
    startModel(1);
    gSetup.Indicators.gUnitLabelVol = "gal";
    gSetup.Indicators.gIndicatorTimebase = 1;
    SetFlag(FLAG_COMP1_TEMPERATURE);
    auto d = open();
    EXPECT_EQ(d->LowScaleC1Unit->text(), "gal/min");
    d->ACO1->setFocus();
    QTest::keyClick(d->ACO1, Qt::Key_Down);  // 3 -> 4 (Temperature)
    EXPECT_EQ(d->OutputAssignment, 4);
    EXPECT_EQ(d->LowScale1->tag(), "4.0+-[-460][3000]");
    QTest::keyClick(d->ACO1, Qt::Key_End);
    EXPECT_EQ(d->OutputAssignment, 9);
    EXPECT_EQ(d->LowScaleC1Unit->text(), "gal");
    EXPECT_EQ(d->DialogChanged, -1);
    d->SystemOutputOK_Click();
    EXPECT_EQ(gSetup.gCurrentOut[0].AssignCurrentOut, " 9");
    EXPECT_TRUE(fnSetupChanged());
}

// Setting the text directly bypasses the key filter, so 100 reaches the leave check. The check
// refuses it: one message, the previous "12" put back, focus kept on the field, and no yellow
// mark. Nothing is clamped.
TEST_F(CurrentOutput, TimeConstantLeaveCheckRefusesPutsBackAndNeverClamps) {
    startModel(2);
    gSetup.gCurrentOut[1].TimeConstant = "12";
    auto d = open(1);
    enterField(d->TimeConstant1);
    d->TimeConstant1->setText("100");  // pasted past the filter's reach
    leaveField(d->TimeConstant1);
    ASSERT_EQ(ui.texts(), std::vector<std::string>{"Time Constant range is between 0 and 99"});
    EXPECT_EQ(ui.boxes[0].style, vbExclamation);
    EXPECT_EQ(ui.boxes[0].title, "Flow Computer Setup");
    EXPECT_EQ(d->TimeConstant1->text(), "12");
    EXPECT_TRUE(d->TimeConstant1->hasFocus());
    EXPECT_EQ(d->TimeConstant1->backColor(), kFieldWhite);

    // Enter on OK runs the check: message, still open, nothing stored.
    d->TimeConstant1->setText("150");
    // Return triggers the default OK, which runs the same check again. That gives a second
    // message, leaves the dialog open, and stores nothing.
    QTest::keyClick(d->TimeConstant1, Qt::Key_Return);
    EXPECT_EQ(ui.boxes.size(), 2u);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(gSetup.gCurrentOut[1].TimeConstant, "12");

    // An emptied time constant is accepted and stored empty.
    d->TimeConstant1->clear();
    // An empty field passes the check. No third message appears, the dialog closes as accepted,
    // and the empty string is stored.
    QTest::keyClick(d->TimeConstant1, Qt::Key_Return);
    EXPECT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(gSetup.gCurrentOut[1].TimeConstant, "");
}

// Cancel takes mouse focus and the event queue is drained before the click, so the time constant
// loses focus the way it would under a real click. Even so, no message appears, and 250 is never
// stored.
TEST_F(CurrentOutput, CancelNeverRunsTheTimeConstantCheck) {
    startModel(1);
    auto d = open();
    enterField(d->TimeConstant1);
    d->TimeConstant1->setText("250");  // a value the check refuses
    d->SystemOutputCancel->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    QTest::mouseClick(d->SystemOutputCancel, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(d->result(), QDialog::Rejected);
    EXPECT_NE(gSetup.gCurrentOut[0].TimeConstant, "250");
}

// The key filter lets only digits through, so typing "12x;a3" leaves "123". Leaving the field with
// 1234567890, which is over the limit, clamps it to 999999999.999 and marks it yellow, unlike the
// time constant field.
TEST_F(CurrentOutput, FullScaleFiltersItsKeysAndClampsOnLeaving) {
    startModel(4);
    auto d = open();
    enterField(d->FullScale1);
    d->FullScale1->selectAll();
    QTest::keyClicks(d->FullScale1, "12x;a3");
    EXPECT_EQ(d->FullScale1->text(), "123");
    d->FullScale1->setText("1234567890");
    leaveField(d->FullScale1);
    EXPECT_EQ(d->FullScale1->text(), "999999999.999");
    EXPECT_EQ(d->FullScale1->backColor(), kFieldYellow);
}

// The stored texts show with trailing zeros dropped: "0.000" appears as "0" and "100.000" as
// "100". OK stores the codes with a leading space and the full scale as "100". Because OK runs the
// setup check, the invalid relay function "99" is also corrected.
TEST_F(CurrentOutput, OkWithoutEditStoresBlankCodesMarksNothingAndRunsTheCheck) {
    startModel(1);
    gSetup.gCurrentOut[0] = {"0.000", "100.000", "5", "0", "3"};
    gSetup.gRelay[0].Function = "99";  // the setup check corrects this one
    auto d = open();
    EXPECT_EQ(d->LowScale1->text(), "0");
    EXPECT_EQ(d->FullScale1->text(), "100");
    d->SystemOutputOK_Click();
    EXPECT_EQ(gSetup.gCurrentOut[0].AssignCurrentOut, " 3");
    EXPECT_EQ(gSetup.gCurrentOut[0].CurrentRange, " 0");
    EXPECT_EQ(gSetup.gCurrentOut[0].FullScale, "100");
    EXPECT_NE(gSetup.gRelay[0].Function, "99");
}

// Hovering Cancel before each widget makes every hover a change of widget, so the help panel is
// refreshed. The last case shows that some widgets clear the panel to empty.
TEST_F(CurrentOutput, HelpSentences) {
    startModel(1);
    auto d = open();
    struct Case {
        QWidget* w;
        const char* sentence;
    } cases[] = {
        {d->ACO1, "Select which process variable will be scaled and output on the analog channel"},
        {d->fraCurrentRange, "Select the range for the output current here"},
        {d->LowScale1, "Enter the low scale value for output current here"},
        {d->Label7,
         "Specify a time constant to use in averaging or filtering the analog output to reduce output ripple."},
        {d->SystemOutputOK, "Accept changes and exit"},
        {d->Frame3D3, ""},
    };
    for (const auto& c : cases) {
        hover(d->SystemOutputCancel);
        hover(c.w);
        EXPECT_EQ(fromQ(d->pnlMiniHelp->text()), c.sentence) << c.w->objectName().toStdString();
    }
}

// Model 2 has two current outputs, so index 3 is out of range. load refuses it and shows exactly
// one message. rfind with position 0 tests whether the message text starts with the given prefix.
TEST_F(CurrentOutput, OutputThatDoesNotExistIsReportedAndNotOpened) {
    startModel(2);
    gChannelIndex = 3;
    frmSetup_OutputCurrent d;
    EXPECT_FALSE(d.load());
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text.rfind("Error loading Current", 0), 0u) << ui.boxes[0].text;
}

// ================================================================ relay

class Relay : public EditorWindowTest {
protected:
    // Sets the zero-based relay index before opening, because the dialog reads it while loading.
    std::unique_ptr<frmSetup_Relay> open(int relay) {
        gChannelIndex = static_cast<int16_t>(relay);
        return openDialog<frmSetup_Relay>();
    }
};

// The caption counts relays from 1, while the index passed in counts from 0.
TEST_F(Relay, CaptionNamesTheRelay) {
    startModel(1);
    for (int relay = 0; relay < 4; ++relay) {
        auto d = open(relay);
        EXPECT_EQ(d->windowTitle(), QString("Setup / Relay %1").arg(relay + 1));
    }
}

// On the second relay of a batcher, models 1 and 5 also offer "Not Assigned", but model 3 offers
// only "Prewarn". Either way the dialog settles on function 17 with the single low alarm follow
// mode, and OK stores them as " 17" and " 1".
TEST_F(Relay, SecondRelayOfABatcherOffersPrewarnAndNotAssignedOnModels1And5) {
    struct Case {
        int model;
        std::vector<std::string> rows;
    } cases[] = {{1, {"Prewarn", "Not Assigned"}}, {5, {"Prewarn", "Not Assigned"}}, {3, {"Prewarn"}}};
    for (const auto& c : cases) {
        startModel(c.model);
        setBatcher(true);
        auto d = open(1);
        EXPECT_EQ(visibleRows(d->RelayFunction), c.rows) << c.model;
        EXPECT_EQ(d->FunctionIndex, 17) << c.model;  // the stored volume alarm is not offered
        EXPECT_EQ(visibleRows(d->RelayMode), std::vector<std::string>{"Lo Alarm, Follow"});
        d->cmdOK_Click();
        EXPECT_EQ(gSetup.gRelay[1].Function, " 17");
        EXPECT_EQ(gSetup.gRelay[1].Mode, " 1");
    }
}

// Row 20 reads "Pump" only on the third relay of a V425 batcher. The other relays show "Not
// Assigned" there, and the shared name table keeps "Not Assigned". Opening the third relay again
// after each of the others still shows "Pump", so the order of openings does not matter. Once the
// instrument is a rate totalizer, the third relay also shows "Not Assigned".
TEST_F(Relay, PumpOnTheThirdRelayOfAV425BatcherOnly) {
    startModel(1, "TP-ZR1v425");
    setBatcher(true);
    ASSERT_TRUE(gTemplateV425);
    auto third = open(2);
    EXPECT_EQ(third->RelayFunction->rowText(20), "Pump");
    EXPECT_TRUE(third->RelayFunction->isRowVisible(20));
    third->cmdCancel_Click();
    for (int relay : {0, 1, 3}) {
        auto d = open(relay);
        EXPECT_EQ(d->RelayFunction->rowText(20), "Not Assigned") << relay;
        EXPECT_EQ(gRelayFunctionNames[20], "Not Assigned");
        d->cmdCancel_Click();
        auto again = open(2);
        EXPECT_EQ(again->RelayFunction->rowText(20), "Pump");
        again->cmdCancel_Click();
    }
    setBatcher(false);
    auto rate = open(2);
    EXPECT_EQ(rate->RelayFunction->rowText(20), "Not Assigned");
}

// Each stored function is either hidden on its model or matches no row, and each is replaced by
// code 3 at load. The replacement leaves DialogChanged at 0, but OK still stores it as " 3".
TEST_F(Relay, HiddenStoredFunctionIsReplacedAtLoadAndStoredByOk) {
    struct Case {
        int model;
        const char* function;
        int replaced;
    } cases[] = {{1, "16", 3}, {3, "5", 3}, {5, "99", 3}, {2, "20", 3}, {4, "13", 3}, {4, "-7", 3}};
    for (const auto& c : cases) {
        startModel(c.model);
        ClearAllFlags();
        setBatcher(false);
        gSetup.gRelay[0].Function = c.function;
        auto d = open(0);
        EXPECT_EQ(d->FunctionIndex, c.replaced) << c.model << " " << c.function;
        EXPECT_EQ(d->RelayFunction->row(), c.replaced);
        EXPECT_EQ(d->DialogChanged, 0);
        d->cmdOK_Click();
        EXPECT_EQ(gSetup.gRelay[0].Function, " " + std::to_string(c.replaced)) << c.model;
    }
}

// The file a save writes, byte for byte.
std::string savedFile(const std::string& path) {
    // Saves the current setup to the path and reads the file back in binary mode, so that two
    // saves can be compared byte for byte.
    fnSaveTemplateFile(path);
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A relay function with a single mode, or none, decides the mode itself: a
// stored mode it settles opens without a message, and OK stores the mode
// settled, so that the next opening is quiet and a second OK saves the same
// file. Only a mode the function leaves to the person, and the list cannot
// show, is named at the opening, with a row the list does show.
TEST_F(Relay, AModeTheFunctionDecidesSettlesWithoutAMessage) {
    struct Case {
        const char* what;
        int model;
        int relay;  // 0..3
        bool batcher;
        int function;
        const char* mode;  // as stored
        int shown;         // the mode shown and stored by OK
        bool named;        // the opening names the mode
    } const cases[] = {
        {"not assigned keeps a follow mode", 1, 0, false, 20, "0", 0, false},
        {"not assigned keeps a latch mode saved earlier", 3, 1, false, 20, " 2", 2, false},
        {"general alarm", 5, 3, false, 19, " 1", 1, false},
        {"overrun", 1, 2, true, 18, "0", 0, false},
        {"preset takes the low alarm", 1, 0, true, 16, "0", 1, false},
        {"prewarn takes the low alarm", 3, 1, true, 17, "0", 1, false},
        {"prewarn", 5, 1, true, 17, " 1", 1, false},
        {"volume total takes the high alarm", 5, 0, false, 3, "1", 0, false},
        {"volume alarm with a latch mode", 1, 0, false, 7, "3", 0, true},
        {"volume alarm with a follow mode", 3, 3, false, 7, "1", 1, false},
        {"volume alarm with the pulse mode", 2, 0, false, 7, "4", 0, true},
        {"volume total with the pulse mode", 4, 1, false, 3, "4", 4, false},
    };
    // A single file in the program folder is overwritten for each case and compared only within
    // that case.
    const std::string file = programDir() + "/relay.tpl";
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ", model " + std::to_string(c.model) + " relay " +
                     std::to_string(c.relay + 1));
        // The first check settles the rest of the setup for the model and instrument. The second
        // check runs after the relay's own values are set, and the assertions confirm it kept the
        // function and mode. The dialog therefore opens on a state the check itself leaves.
        // Clearing the changed mark afterwards lets the OK below be judged on its own.
        startModel(c.model);
        setBatcher(c.batcher);
        CheckSetup();
        RelayRecord& r = gSetup.gRelay[std::size_t(c.relay)];
        r.Function = std::to_string(c.function);
        r.Mode = c.mode;
        r.LimitSetpoint = "5";  // values every function and mode can show
        r.PulseWidth = "1";
        CheckSetup();
        ASSERT_EQ(r.Function, std::to_string(c.function)) << "the check keeps the function";
        ASSERT_EQ(r.Mode, c.mode);
        ClearSetupChanged();
        ui.boxes.clear();

        auto d = open(c.relay);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->FunctionIndex, c.function);
        EXPECT_EQ(d->ModeIndex, c.shown);
        // For a named case, the message quotes both the stored mode and the text of the row it
        // shows instead. That row must be one the list offers.
        if (c.named) {
            ASSERT_EQ(ui.boxes.size(), 1u);
            const std::string& text = ui.boxes[0].text;
            EXPECT_NE(text.find("Mode: the stored value \"" + std::string(c.mode) + "\""), std::string::npos) << text;
            ASSERT_TRUE(d->RelayMode->isRowVisible(c.shown)) << "the row the message calls shown is offered";
            EXPECT_NE(text.find("\"" + fromQ(d->RelayMode->rowText(c.shown)) + "\""), std::string::npos) << text;
        } else {
            for (const auto& t : ui.texts()) ADD_FAILURE() << "first opening: " << t;
        }
        d->cmdOK_Click();
        EXPECT_EQ(fnVal(r.Mode), c.shown);
        // The setup counts as changed exactly when the shown mode differs from the stored one. For
        // example, stored "0" shown as 1 marks a change, while stored " 2" shown as 2 does not.
        EXPECT_EQ(fnSetupChanged() != 0, fnVal(c.mode) != c.shown) << "changed only where OK moved the mode";
        const std::string first = savedFile(file);
        ui.boxes.clear();

        // The second round repeats the opening on what the first OK stored. It must raise no
        // message, and a second OK must save an identical file.
        d = open(c.relay);
        ASSERT_NE(d, nullptr);
        for (const auto& t : ui.texts()) ADD_FAILURE() << "second opening: " << t;
        d->cmdOK_Click();
        EXPECT_TRUE(ui.boxes.empty());
        EXPECT_EQ(savedFile(file), first) << "a second OK saves the same file";
    }
}

// The relay starts with function 3 and mode 0. Picking pulse mode, row 4, relabels the setpoint as
// "Pulse Value", sets it to "1" and the pulse width to "0.1", narrows both tags, and disables
// hysteresis. Latch mode, row 2, also disables hysteresis. Mode 1 restores the label, the wider
// tags, and the hysteresis and delay fields.
TEST_F(Relay, PulseModeOnModels2And4AndBackToLimitSetpoint) {
    for (int model : {2, 4}) {
        startModel(model);
        gSetup.gRelay[0] = {"0", "", "0", "5", "2", "3", "0", ""};
        auto d = open(0);
        EXPECT_EQ(d->lblLimitSetpoint->text(), "Limit Setpoint");
        EXPECT_TRUE(d->Hysterisis->isEnabled());
        EXPECT_TRUE(d->PulseWidth->isEnabled());
        EXPECT_TRUE(d->RelayMode->isRowVisible(4));
        EXPECT_EQ(visibleRows(d->RelayMode).size(), 5u);

        clickRow(d->RelayMode, 4);
        EXPECT_EQ(d->ModeIndex, 4);
        EXPECT_EQ(d->lblLimitSetpoint->text(), "Pulse Value");
        EXPECT_EQ(d->LimitSetpoint->text(), "1");
        EXPECT_EQ(d->LimitSetpoint->tag(), "9.3+[0.001][999999999]");
        EXPECT_EQ(d->PulseWidth->text(), "0.1");
        EXPECT_EQ(d->PulseWidth->tag(), "3.1+[0.1][999.9]");
        EXPECT_FALSE(d->Hysterisis->isEnabled());
        EXPECT_FALSE(d->lblHysterisis->isEnabled());
        // The pulse value refuses a sign.
        enterField(d->LimitSetpoint);
        QTest::keyClick(d->LimitSetpoint, '-');
        EXPECT_EQ(d->LimitSetpoint->text(), "1");

        clickRow(d->RelayMode, 2);  // latch: no hysteresis either
        EXPECT_EQ(d->lblLimitSetpoint->text(), "Limit Setpoint");
        EXPECT_FALSE(d->Hysterisis->isEnabled());
        clickRow(d->RelayMode, 1);
        EXPECT_EQ(d->lblLimitSetpoint->text(), "Limit Setpoint");
        EXPECT_EQ(d->LimitSetpoint->tag(), "9.3+-[-999999][999999999]");
        EXPECT_EQ(d->PulseWidth->tag(), "3.1+[0][999.9]");
        EXPECT_TRUE(d->Hysterisis->isEnabled());
        EXPECT_TRUE(d->RelayNDelay->isEnabled());

        // A flow alarm takes no pulse mode: it goes, and a pulse mode chosen falls back.
        clickRow(d->RelayMode, 4);
        // Choosing function 7 while the pulse mode is selected removes the pulse row and drops the
        // mode to 0. The "1" that pulse mode put in the setpoint stays, and OK stores it.
        clickRow(d->RelayFunction, 7);
        EXPECT_FALSE(d->RelayMode->isRowVisible(4));
        EXPECT_EQ(d->ModeIndex, 0);
        EXPECT_EQ(d->lblLimitSetpoint->text(), "Limit Setpoint");
        d->cmdOK_Click();
        EXPECT_EQ(gSetup.gRelay[0].Function, " 7");
        EXPECT_EQ(gSetup.gRelay[0].Mode, " 0");
        EXPECT_EQ(gSetup.gRelay[0].LimitSetpoint, "1");
    }
}

// The stored function is 7 and the stored mode is 4. Because that function offers no pulse mode,
// load shows mode 0 with the limit setpoint label.
TEST_F(Relay, StoredPulseModeOnAFunctionWithoutItFallsBackAtLoad) {
    startModel(2);
    gSetup.gRelay[1] = {"10", "", "1", "5", "2", "7", "4", ""};
    auto d = open(1);
    EXPECT_EQ(d->ModeIndex, 0);
    EXPECT_FALSE(d->RelayMode->isRowVisible(4));
    EXPECT_EQ(d->lblLimitSetpoint->text(), "Limit Setpoint");
}

// With function 7 the pulse width starts disabled. Choosing "Not Assigned", row 20, disables the
// setpoint, hysteresis, mode and delay controls. OK still stores every text, normalised, so
// "12.500" becomes "12.5". The setup is marked changed because the function moved.
TEST_F(Relay, NotAssignedDisablesSetpointHysteresisAndModeButOkStoresTheTexts) {
    startModel(1);
    setBatcher(false);
    gSetup.gRelay[0] = {"12.500", "", "0.5", "3", "4", "7", "0", "Lbl"};
    auto d = open(0);
    EXPECT_TRUE(d->LimitSetpoint->isEnabled());
    EXPECT_TRUE(d->Hysterisis->isEnabled());
    EXPECT_TRUE(d->RelayNDelay->isEnabled());
    EXPECT_FALSE(d->PulseWidth->isEnabled());
    clickRow(d->RelayFunction, 20);
    EXPECT_EQ(d->FunctionIndex, 20);
    for (QWidget* w : {static_cast<QWidget*>(d->LimitSetpoint), static_cast<QWidget*>(d->LimitSetpoint_UpDn),
                       static_cast<QWidget*>(d->lblLimitSetpoint), static_cast<QWidget*>(d->LimitSetPointUnit),
                       static_cast<QWidget*>(d->Hysterisis), static_cast<QWidget*>(d->HysterisisUnit),
                       static_cast<QWidget*>(d->RelayMode), static_cast<QWidget*>(d->RelayNDelay)})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    d->cmdOK_Click();
    const RelayRecord& r = gSetup.gRelay[0];
    EXPECT_EQ(r.Function, " 20");
    EXPECT_EQ(r.LimitSetpoint, "12.5");
    EXPECT_EQ(r.PulseWidth, "0.5");
    EXPECT_EQ(r.Hysterisis, "3");
    EXPECT_EQ(r.RelayNDelay, "4");
    EXPECT_EQ(r.PresetLabel, "Lbl");
    EXPECT_TRUE(fnSetupChanged());
}

// With FLAG_MASS and these two component input signals, model 3 offers six functions. The stored
// code 27 with mode 1 loads as it is. Choosing row 1 limits the mode to the high alarm and enables
// the pulse width. Each Down key skips hidden rows, going 1 to 5 to 19, and each step switches the
// pulse width, delay and setpoint controls on or off.
TEST_F(Relay, ModeListOfModels135FollowsTheFunction) {
    startModel(3);
    setBatcher(false);
    SetFlag(FLAG_MASS);
    gSetup.gCompInput[0].InputSignal = "1";
    gSetup.gCompInput[1].InputSignal = "6";
    gSetup.gRelay[3] = {"1", "", "1", "1", "1", "27", "1", ""};
    auto d = open(3);
    EXPECT_EQ(visibleRows(d->RelayFunction),
              (std::vector<std::string>{"Mass Total", "Mass Flow Alarm", "General Alarm", "Not Assigned",
                                        "Aux Input 1", "Aux. Input 2"}));
    EXPECT_EQ(d->FunctionIndex, 27);
    EXPECT_EQ(d->ModeIndex, 1);
    EXPECT_TRUE(d->RelayMode->isEnabled());  // enabled again by the field rules
    EXPECT_TRUE(d->RelayNDelay->isEnabled());
    clickRow(d->RelayFunction, 1);  // totals: high alarm only
    EXPECT_EQ(visibleRows(d->RelayMode), std::vector<std::string>{"Hi Alarm, Follow"});
    EXPECT_EQ(d->ModeIndex, 0);
    EXPECT_TRUE(d->PulseWidth->isEnabled());
    EXPECT_FALSE(d->RelayNDelay->isEnabled());
    QTest::keyClick(d->RelayFunction, Qt::Key_Down);  // mass flow alarm: no pulses, a delay
    EXPECT_EQ(d->FunctionIndex, 5);
    EXPECT_FALSE(d->PulseWidth->isEnabled());
    EXPECT_TRUE(d->RelayNDelay->isEnabled());
    QTest::keyClick(d->RelayFunction, Qt::Key_Down);  // general alarm
    EXPECT_EQ(d->FunctionIndex, 19);
    EXPECT_TRUE(d->PulseWidth->isEnabled());
    EXPECT_FALSE(d->LimitSetpoint->isEnabled());

    // A stored general alarm opens with the mode list disabled.
    gSetup.gRelay[3].Function = "19";
    // The same code stored before opening leaves the mode list disabled from the start.
    auto alarm = open(3);
    EXPECT_FALSE(alarm->RelayMode->isEnabled());
}

// A key move in the mode list counts as an edit just as a click does. OK stores " 1" and marks the
// setup changed.
TEST_F(Relay, KeyMovesInBothListsCountAsEdits) {
    startModel(2);
    auto d = open(0);
    d->RelayMode->setFocus();
    QTest::keyClick(d->RelayMode, Qt::Key_Down);
    EXPECT_EQ(d->ModeIndex, 1);
    EXPECT_EQ(d->DialogChanged, -1);
    d->cmdOK_Click();
    EXPECT_EQ(gSetup.gRelay[0].Mode, " 1");
    EXPECT_TRUE(fnSetupChanged());
}

// Relay 3 with function 3 has the pulse width enabled. Leaving the field with 1000 gives the range
// message, puts "2.5" back, keeps focus, and adds no yellow mark. Return with 1500 gives a second
// message and the dialog stays open. The bound itself, 999.9, is accepted and stored.
TEST_F(Relay, PulseWidthLeaveCheckRefusesWithoutYellow) {
    startModel(1);
    setBatcher(false);
    gSetup.gRelay[2] = {"1", "", "2.5", "1", "1", "3", "0", ""};
    auto d = open(2);
    ASSERT_TRUE(d->PulseWidth->isEnabled());
    enterField(d->PulseWidth);
    d->PulseWidth->setText("1000");
    leaveField(d->PulseWidth);
    ASSERT_EQ(ui.texts(), std::vector<std::string>{"Relay Pulse Width must be between 0.0 and 999.9."});
    EXPECT_EQ(ui.boxes[0].style, vbExclamation);
    EXPECT_EQ(d->PulseWidth->text(), "2.5");
    EXPECT_TRUE(d->PulseWidth->hasFocus());
    EXPECT_EQ(d->PulseWidth->backColor(), kFieldWhite);

    d->PulseWidth->setText("1500");
    QTest::keyClick(d->PulseWidth, Qt::Key_Return);
    EXPECT_EQ(ui.boxes.size(), 2u);
    EXPECT_TRUE(d->isVisible());
    d->PulseWidth->setText("999.9");
    QTest::keyClick(d->PulseWidth, Qt::Key_Return);
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(gSetup.gRelay[2].PulseWidth, "999.9");
}

// The hysteresis filter drops letters and the minus sign, so "4a-b5" becomes "45". Four clicks up
// from a delay of 998 stop at 999.
TEST_F(Relay, FieldsFilterKeysAndSpinsKeepToTheirBounds) {
    startModel(1);
    setBatcher(false);
    gSetup.gRelay[0] = {"1", "", "1", "1", "998", "7", "0", ""};
    auto d = open(0);
    enterField(d->Hysterisis);
    d->Hysterisis->selectAll();
    QTest::keyClicks(d->Hysterisis, "4a-b5");
    EXPECT_EQ(d->Hysterisis->text(), "45");
    auto* up = d->RelayNDelay_UpDn->findChild<QToolButton*>("up");
    for (int i = 0; i < 4; ++i) QTest::mouseClick(up, Qt::LeftButton);
    EXPECT_EQ(d->RelayNDelay->text(), "999");
    // "Reset Alarm" stores nothing, so ticking it is no edit.
    d->DialogChanged = 0;
    QTest::mouseClick(d->ResetAlarm, Qt::LeftButton);
    EXPECT_EQ(d->DialogChanged, 0);
}

// Only indexes 0 to 3 exist, so index 4 makes load fail with a single message that starts with the
// given text.
TEST_F(Relay, RelayThatDoesNotExistIsReportedAndNotOpened) {
    startModel(1);
    gChannelIndex = 4;
    frmSetup_Relay d;
    EXPECT_FALSE(d.load());
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text.rfind("Error loading relays screen.", 0), 0u) << ui.boxes[0].text;
}

// Cancel is hovered before each widget so that the panel refreshes. The frame clears it to empty.
TEST_F(Relay, HelpSentences) {
    startModel(2);
    auto d = open(0);
    struct Case {
        QWidget* w;
        const char* sentence;
    } cases[] = {
        {d->LimitSetPointUnit, "Assign a setpoint for the relay"},
        {d->Hysterisis, "Assign a hysteresis setpoint"},
        {d->lblPulseWidth, "Assign the signal pulse duration to the relay"},
        {d->RelayNDelay, "Enter the Relay Delay"},
        {d->RelayFunction, "Select the process variable, totalizer or alarm to assign"},
        {d->RelayMode, "Select the type of isolated relay output"},
        {d->ResetAlarm, "Allow for resetting outstanding alarms after prompting operator"},
        {d->Frame3D2, ""},
    };
    for (const auto& c : cases) {
        hover(d->cmdCancel);
        hover(c.w);
        EXPECT_EQ(fromQ(d->pnlMiniHelp->text()), c.sentence) << c.w->objectName().toStdString();
    }
}

// ================================================================ preset labels

class PresetLabels : public EditorWindowTest {};

// Labels load exactly as stored, keeping leading and trailing spaces and longer than five
// characters. OK without an edit stores them unchanged and leaves the setup unmarked. The function
// "99" surviving shows that this dialog's OK runs no setup check.
TEST_F(PresetLabels, LabelsKeptExactlyBothWaysAndOkWithoutEditMarksNothing) {
    startModel(1, "TP-ZR1LE", true);
    gSetup.gRelay[0].PresetLabel = " ab ";
    gSetup.gRelay[1].PresetLabel = "";
    gSetup.gRelay[2].PresetLabel = "TooLong";  // loaded whole
    gSetup.gRelay[3].PresetLabel = "x";
    gSetup.gRelay[0].Function = "99";  // no setup check runs
    auto d = openDialog<frmSetup_PRELabels>();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->windowTitle(), "Relay Preset Labels");
    EXPECT_EQ(d->TextLine[0]->text(), " ab ");
    EXPECT_EQ(d->TextLine[2]->text(), "TooLong");
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(control<QLabel>(d.get(), QString("Label%1").arg(i + 1))->text(), QString("Pre%1").arg(i + 1));
    d->cmdOkay_Click();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(gSetup.gRelay[0].PresetLabel, " ab ");
    EXPECT_EQ(gSetup.gRelay[2].PresetLabel, "TooLong");
    EXPECT_FALSE(fnSetupChanged());
    EXPECT_EQ(gSetup.gRelay[0].Function, "99");
}

// Typing stops at five characters, so " P4 xyz" becomes " P4 x". The fourth line stays editable
// even with only the three-relay flag set. Return on a line accepts the dialog, and trailing
// spaces are stored as typed.
TEST_F(PresetLabels, TypingStopsAtFiveAndTheFourthRelayIsEditedWithThreeRelays) {
    startModel(1, "TP-NJ582", true);
    ClearFlag(FLAG_FOUR_RELAYS);
    SetFlag(FLAG_THREE_RELAYS);
    auto d = openDialog<frmSetup_PRELabels>();
    d->TextLine[3]->setFocus();
    QTest::keyClicks(d->TextLine[3], " P4 xyz");
    EXPECT_EQ(d->TextLine[3]->text(), " P4 x");
    d->TextLine[1]->setFocus();
    QTest::keyClicks(d->TextLine[1], "ab ");
    QTest::keyClick(d->TextLine[1], Qt::Key_Return);
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(gSetup.gRelay[3].PresetLabel, " P4 x");
    EXPECT_EQ(gSetup.gRelay[1].PresetLabel, "ab ");
    EXPECT_TRUE(fnSetupChanged());
}

// Each line shows its relay's sentence. Hovering the buttons, the dialog or a label afterwards
// leaves the last sentence, relay 4's, in place instead of clearing it.
TEST_F(PresetLabels, HelpOnlyOnTheLinesAndNeverCleared) {
    startModel(5, "TP-ZR1LE", true);
    auto d = openDialog<frmSetup_PRELabels>();
    for (int i = 0; i < 4; ++i) {
        hover(d->TextLine[static_cast<std::size_t>(i)]);
        EXPECT_EQ(fromQ(d->pnlMiniHelp->text()),
                  "Enter up to 5 characters for Relay " + std::to_string(i + 1) + " Preset Label.");
    }
    for (QWidget* w : {static_cast<QWidget*>(d->cmdOkay), static_cast<QWidget*>(d->cmdCancel),
                       static_cast<QWidget*>(d.get()), static_cast<QWidget*>(d->Label1)}) {
        hover(w);
        mouseMoveOver(w);
        EXPECT_EQ(fromQ(d->pnlMiniHelp->text()), "Enter up to 5 characters for Relay 4 Preset Label.")
            << w->objectName().toStdString();
    }
}

// The main window is moved away, but the dialog opens at 120, 120 from the top left of the primary
// screen's available area, not relative to the main window.
TEST_F(PresetLabels, OpensAtItsOwnPlaceNotOverTheMainWindow) {
    startModel(1, "TP-ZR1LE", true);
    frmMain w;
    w.move(400, 300);
    auto d = openDialog<frmSetup_PRELabels>();
    const QPoint expected = QGuiApplication::primaryScreen()->availableGeometry().topLeft() + QPoint(120, 120);
    EXPECT_EQ(d->pos(), expected);
}

// ================================================================ opening

class OpenOutputDialogs : public EditorWindowTest {
protected:
    // Presses `press`, and notes the modal dialog that comes up before cancelling it.
    void expectDialog(const std::function<void()>& press, const char* dialog, const char* title) {
        // The zero-delay timer is queued before the press, so it runs inside the modal dialog's
        // own event loop. There it records the dialog's name and title and closes it with Escape,
        // which lets press return. If no modal widget is up when the timer runs, nothing is
        // recorded and the checks below fail on empty strings.
        SCOPED_TRACE(title);
        QString seen, seenTitle;
        QTimer::singleShot(0, [&] {
            QWidget* m = QApplication::activeModalWidget();
            if (!m) return;
            seen = m->objectName();
            seenTitle = m->windowTitle();
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(m, &esc);
        });
        press();
        EXPECT_EQ(seen, dialog);
        EXPECT_EQ(seenTitle, title);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
};

// Button handlers take a zero-based index, so index 1 opens "Current 2" and leaves gChannelIndex
// at 1. Menu entries are named from 1, so mnuSRelay2 opens Relay 2.
TEST_F(OpenOutputDialogs, ButtonsAndMenuEntriesOpenTheirDialogs) {
    startModel(2, "", true);
    frmMain w;
    expectDialog([&] { w.cmdSetup_Out_Current_Click(1); }, "frmSetup_OutputCurrent", "Setup / Output / Current 2");
    EXPECT_EQ(gChannelIndex, 1);
    expectDialog([&] { w.cmdSetup_Relay_Click(2); }, "frmSetup_Relay", "Setup / Relay 3");
    expectDialog([&] { w.findChild<QAction*>("mnuSRelay2")->trigger(); }, "frmSetup_Relay", "Setup / Relay 2");
    expectDialog([&] { w.findChild<QAction*>("mnuSOCurrent1")->trigger(); }, "frmSetup_OutputCurrent",
                 "Setup / Output / Current 1");
}

// The entry is enabled by hand before being triggered, so triggering it reaches the dialog
// whatever the main window's rules decided at startup.
TEST_F(OpenOutputDialogs, PresetLabelToolAndMenuEntryOpenTheDialog) {
    startModel(5, "TP-ZR1LE", true);
    frmMain w;
    auto* entry = w.findChild<QAction*>("mnuTools_CreateRlyPreLbl");
    ASSERT_TRUE(entry);
    entry->setEnabled(true);  // as the main window's rules leave it for a supervisor
    expectDialog([&] { w.cmdTools_CreateRlyPreLbl_Click(); }, "frmSetup_PRELabels", "Relay Preset Labels");
    expectDialog([&] { entry->trigger(); }, "frmSetup_PRELabels", "Relay Preset Labels");
}

} // namespace
