// The system parameters dialog, offscreen: both layouts, every model, the
// V425, LH4092 and ZR1LE variants.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "kit/NumericBox.h"
#include "kit/UpDown.h"
#include "kit/listfill.h"
#include "editors/system/frmSetup_SystemParams.h"
#include "editors/system/system_rules.h"
#include "main/frmMain.h"
#include "platform/text.h"
#include "setup/flag_groups.h"
#include "setup/flags.h"
#include "setup/program_state.h"
#include "setup/state.h"
#include "support/editor_window.h"
#include "support/modal_probe.h"

namespace {

using D = frmSetup_SystemParams;

class SystemParams : public EditorWindowTest {
protected:
    // Starts the model, fixes the volume label at "gal", the mass label at "lb" and the timebase
    // at 1, then applies the pairs in stored. Because the pairs are applied after startModel, they
    // override the model's own values. EXPECT_TRUE is used rather than ASSERT_TRUE because gtest's
    // ASSERT macros only work in functions that return void.
    std::unique_ptr<D> open(int model, const std::string& variant = "") {
        startModel(model, variant);
        gSetup.Indicators.gUnitLabelVol = "gal";
        gSetup.Indicators.gUnitLabelMass = "lb";
        gSetup.Indicators.gIndicatorTimebase = 1;
        for (auto& [field, value] : stored) gSetup.*field = value;
        // The flags come from the setup, so they are recomputed after the overrides and before the
        // dialog reads them.
        RecomputeAllFlags();
        // Snapshot taken before the dialog can touch the flags. The cancel test compares the live
        // flags against it.
        flagsAtOpen = gFeatureFlags;
        auto d = openDialog<D>();
        EXPECT_TRUE(d);
        return d;
    }
    // Controls that are enabled and whose frames are too (what the user can reach).
    static bool reachable(const QWidget* w) { return w->isEnabled(); }
    // Returns a copy of the global flag array, so it can be compared whole with flagsAtOpen.
    static std::array<int16_t, kFlagCount> flags() { return gFeatureFlags; }

    // Setup fields and the texts open writes into them. When it is empty, the dialog opens on the
    // model's defaults.
    std::vector<std::pair<Text SetupRecord::*, std::string>> stored;
    std::array<int16_t, kFlagCount> flagsAtOpen{};
};

// A click on the box or circle of an option or check box (its caption may be
// shorter than the widget).
void press(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2)); }

// The dialog with its OK writes open to the test (CheckSetup corrects some of
// what they write afterwards).
struct Exposed : D {
    using D::storeValues;
};

// Gathers the count-mode panel, both count options, three check boxes, and the label, field, spin
// and units of four batch fields, 22 widgets in all. The time delay is kept out because its state
// also depends on auto restart.
std::vector<QWidget*> batchWidgets(D& d) {
    std::vector<QWidget*> w = {d.pnlBatchCountMode, d.optCountMode[0], d.optCountMode[1], d.chkOverrun,
                               d.chkAutoBatchRestart, d.chkNoTotalForBatchDelay};
    // Iterates over pointers so the BatchField members are not copied.
    for (const D::BatchField* f : {&d.MaxBatchPreset, &d.TimeOut, &d.MaxDrainTime, &d.SlowStart})
        w.insert(w.end(), {f->label, f->field, f->spin, f->units});
    return w;
}
std::vector<QWidget*> fieldWidgets(const D::BatchField& f) { return {f.label, f.field, f.spin, f.units}; }

// ------------------------------------------------------------ option layout

class OptionLayout : public SystemParams, public ::testing::WithParamInterface<int> {};

// Starting from rate/totalizer with auto restart stored as set, no batch control is reachable.
// Choosing the batcher opens them at once and swaps the two kind flags before any OK.
TEST_P(OptionLayout, BatchControlsFollowKindAndAutoRestart) {
    const int model = GetParam();
    // Instrument "0" shows that a stored auto restart alone does not enable the time delay.
    stored = {{&SetupRecord::gInstrument, "0"}, {&SetupRecord::gAutoBatchRestart, "1"}};
    auto d = open(model);
    EXPECT_TRUE(d->optInstrument[0]->isChecked());
    for (QWidget* w : batchWidgets(*d)) EXPECT_FALSE(reachable(w)) << fromQ(w->objectName());
    for (QWidget* w : fieldWidgets(d->TimeDelay)) EXPECT_FALSE(reachable(w)) << fromQ(w->objectName());
    if (model == 1) { EXPECT_TRUE(d->pnlPresetType->isEnabled() == false); }

    press(d->optInstrument[1]);
    EXPECT_TRUE(IsFlagSet(FLAG_BATCHER));
    EXPECT_FALSE(IsFlagSet(FLAG_RATE_TOTALIZER));
    for (QWidget* w : batchWidgets(*d)) EXPECT_TRUE(reachable(w)) << fromQ(w->objectName());
    // Model 3 hides the preset panel (see Models1And5OfferNoGasNoDelayAndStackTheKind), so its
    // enabled state is not checked there.
    if (model != 3) { EXPECT_TRUE(d->pnlPresetType->isEnabled()); }
    if (model == 3) {  // the only one of the three with a time delay
        for (QWidget* w : fieldWidgets(d->TimeDelay)) EXPECT_TRUE(reachable(w)) << fromQ(w->objectName());
        // The stored value was "1", so this first press clears the box.
        press(d->chkAutoBatchRestart);  // cleared
        for (QWidget* w : fieldWidgets(d->TimeDelay)) EXPECT_FALSE(reachable(w)) << fromQ(w->objectName());
        press(d->chkAutoBatchRestart);
        EXPECT_TRUE(d->TimeDelay.field->isEnabled());
    }
    // Auto restart was pressed twice, so it is back at its stored "1" when OK writes it.
    d->cmdOK_Click();
    EXPECT_EQ(gSetup.gInstrument, "1");
    EXPECT_EQ(gSetup.gAutoBatchRestart, "1");
}

// A batcher loaded from the setup has its batch controls reachable from the start. The time delay
// stays disabled because auto restart is "0".
TEST_P(OptionLayout, LoadedBatcherStartsEnabledAndOkWithoutEditStillMarks) {
    stored = {{&SetupRecord::gInstrument, "1"}, {&SetupRecord::gAutoBatchRestart, "0"},
              {&SetupRecord::gMaxBatchPreset, "1234.5"}, {&SetupRecord::gBatchCountMode, "1"}};
    auto d = open(GetParam());
    EXPECT_TRUE(d->optInstrument[1]->isChecked());
    for (QWidget* w : batchWidgets(*d)) EXPECT_TRUE(reachable(w)) << fromQ(w->objectName());
    EXPECT_FALSE(d->TimeDelay.field->isEnabled());
    EXPECT_TRUE(d->optCountMode[1]->isChecked());
    EXPECT_EQ(d->MaxBatchPreset.field->text(), "1234.5");
    // Filling the controls from the setup does not count as an edit.
    EXPECT_EQ(d->DialogChanged, 0);
    d->cmdOK_Click();
    // OK marks the setup changed even though DialogChanged stayed 0.
    EXPECT_TRUE(fnSetupChanged());
    EXPECT_EQ(gSetup.gMaxBatchPreset, "1234.5");
    EXPECT_EQ(gSetup.gBatchCountMode, "1");
}

// Skips open, so the unit labels and overrides are not set. Code "0" is not one of the option
// codes (flowEqnOption(0) is -1 in the rules test), so no option is checked.
TEST_P(OptionLayout, EquationWithoutOptionSelectsNoneAndIsWrittenBack) {
    startModel(GetParam());
    gSetup.gFlowEquation = "0";
    auto d = openDialog<Exposed>();
    for (QRadioButton* o : d->optFlowEqn) EXPECT_FALSE(o->isChecked());
    // Empty because batchQuantity(0) is None.
    EXPECT_EQ(d->MaxBatchPreset.units->text(), "");
    // Writing alone keeps the "0"; only the full OK handler replaces it.
    d->storeValues();
    EXPECT_EQ(gSetup.gFlowEquation, "0");
    d->cmdOK_Click();
    EXPECT_EQ(gSetup.gFlowEquation, "13");  // the consistency check's choice for these models
}

// An instrument of "5" has no option, so it is shown as option 0 and written as "0". An overrun of
// "-3" shows as checked and comes back as "1".
TEST_P(OptionLayout, OutOfRangeKindAndOverrunAreShownAndWrittenInRange) {
    stored = {{&SetupRecord::gInstrument, "5"}, {&SetupRecord::gBatchOverrun, "-3"}};
    auto d = open(GetParam());
    EXPECT_TRUE(d->optInstrument[0]->isChecked());
    EXPECT_TRUE(d->chkOverrun->isChecked());
    d->cmdOK_Click();
    EXPECT_EQ(gSetup.gInstrument, "0");
    EXPECT_EQ(gSetup.gBatchOverrun, "1");
}

// Models 2 and 4 are not included here because they use the list layout (listLayout in the rules
// test).
INSTANTIATE_TEST_SUITE_P(Models, OptionLayout, ::testing::Values(1, 3, 5));

// Each option sets FlowEqnSel to its code from kFlowEqnOptionCodes. Its units then follow that
// code's batch quantity: volume takes gUnitLabelVol and mass takes gUnitLabelMass.
TEST_F(SystemParams, UnitCaptionsFollowTheEquation) {
    stored = {{&SetupRecord::gFlowEquation, "13"}};
    auto d = open(3);
    const struct {
        int option;
        const char* unit;
    } cases[] = {{0, "gal"}, {1, "lb"}, {2, "gal"}, {3, "lb"}, {4, "gal"}, {5, "gal"}};
    for (const auto& c : cases) {
        press(d->optFlowEqn[c.option]);
        EXPECT_EQ(d->FlowEqnSel, kFlowEqnOptionCodes[static_cast<std::size_t>(c.option)]);
        EXPECT_EQ(fromQ(d->MaxBatchPreset.units->text()), c.unit);
        EXPECT_EQ(fromQ(d->SlowStart.units->text()), c.unit);
        EXPECT_EQ(fromQ(d->AverageOverrunValue.units->text()), c.unit);
        // Rate captions are the quantity label followed by " /min", for example "lb /min" for
        // option 1.
        EXPECT_EQ(fromQ(d->SlowFillRate.units->text()), std::string(c.unit) + " /min");
        EXPECT_EQ(fromQ(d->FullFillRate.units->text()), std::string(c.unit) + " /min");
    }
}

// Model 3 starts on equation 4 as rate/totalizer, then picks liquid mass and the batcher. Model 4
// starts on "0" and picks list row 11. In both cases, Cancel must bring back every flag captured
// at open and leave the setup unmarked.
TEST_F(SystemParams, CancelAfterOtherChoicesRestoresEveryFlowEquationFlagAndKind) {
    for (int model : {3, 4}) {
        stored = {{&SetupRecord::gFlowEquation, model == 3 ? "4" : "0"}, {&SetupRecord::gInstrument, "0"}};
        auto d = open(model);
        const auto before = flagsAtOpen;
        if (model == 3) {
            press(d->optFlowEqn[1]);  // liquid mass
            press(d->optInstrument[1]);
            EXPECT_TRUE(IsFlagSet(FLAG_BATCHER));
        } else {
            // Model 4 has no equation options, so a click goes to the centre of row 11 in the
            // Values viewport. In this list the row equals the code.
            QTest::mouseClick(d->Values->viewport(), Qt::LeftButton, {},
                              d->Values->visualItemRect(d->Values->item(11)).center());
            EXPECT_EQ(d->FlowEqnSel, 11);
        }
        d->cmdCancel_Click();
        EXPECT_EQ(flags(), before) << model;
        // Repeats the comparison index by index so a failure names the flag that differs.
        for (int f : {42, 43, 25, 17, 11, 12, 35, 9, 4, 13, 5, 3})
            EXPECT_EQ(gFeatureFlags[f], before[f]) << "model " << model << " flag " << f;
        EXPECT_FALSE(fnSetupChanged());
    }
}

// On models 1 and 5, options 3 to 5 (codes 5, 4 and 14) and the delay-related check boxes are
// hidden. The kind options are stacked vertically in a frame as wide as the preset panel. Model 3
// is the contrast: "Flow Control", no preset panel, and all six options shown.
TEST_F(SystemParams, Models1And5OfferNoGasNoDelayAndStackTheKind) {
    for (int model : {1, 5}) {
        auto d = open(model);
        for (int i = 3; i < 6; ++i) EXPECT_TRUE(d->optFlowEqn[i]->isHidden()) << model;
        for (QWidget* w : fieldWidgets(d->TimeDelay)) EXPECT_TRUE(w->isHidden()) << model;
        EXPECT_TRUE(d->chkAutoBatchRestart->isHidden());
        EXPECT_TRUE(d->chkNoTotalForBatchDelay->isHidden());
        EXPECT_TRUE(d->chkInhibit_StartStopKey->isHidden());
        EXPECT_FALSE(d->pnlPresetType->isHidden());
        EXPECT_EQ(d->pnlInstrument->title(), "Instrument");
        EXPECT_EQ(d->pnlInstrument->width(), d->pnlPresetType->width());
        EXPECT_EQ(d->optInstrument[0]->x(), d->optInstrument[1]->x());
        EXPECT_LT(d->optInstrument[0]->y(), d->optInstrument[1]->y());
        // Panel3D3 is the equation frame (its help is "Select equation for your application"). The
        // rules test gives flowEquationFrame false only for model 5.
        EXPECT_EQ(d->Panel3D3->isHidden(), model == 5);
        EXPECT_TRUE(d->pnlRQVItems->isHidden());
    }
    auto d3 = open(3);
    EXPECT_EQ(d3->pnlInstrument->title(), "Flow Control");
    EXPECT_TRUE(d3->pnlPresetType->isHidden());
    EXPECT_FALSE(d3->optFlowEqn[5]->isHidden());
}

TEST_F(SystemParams, PresetTypeOnModels1And5) {
    stored = {{&SetupRecord::gPresetType, "1"}, {&SetupRecord::gInstrument, "1"}};
    // The stored "1" checks option 1, and pressing option 0 then makes OK write "0".
    auto d = open(5);
    EXPECT_TRUE(d->optPresetType[1]->isChecked());
    press(d->optPresetType[0]);
    d->cmdOK_Click();
    EXPECT_EQ(gSetup.gPresetType, "0");
}

// On V425, the overrun check box gives way to a three-way compensation panel. Stored overrun "2"
// checks option 2, the only choice that enables the average overrun. Valve "1" enables the fill
// rates.
TEST_F(SystemParams, V425OverrunAndValveRules) {
    stored = {{&SetupRecord::gInstrument, "1"}, {&SetupRecord::gBatchOverrun, "2"},
              {&SetupRecord::gValveTypeSelection, "1"}};
    auto d = open(3, "TP-ZR1v425");
    EXPECT_TRUE(d->chkOverrun->isHidden());
    EXPECT_FALSE(d->pnlBatchOverRunComp->isHidden());
    EXPECT_TRUE(d->optBatchRunCompensation[2]->isChecked());
    for (QWidget* w : fieldWidgets(d->AverageOverrunValue)) EXPECT_TRUE(w->isEnabled());
    EXPECT_TRUE(d->optValveTypeSelection[1]->isChecked());
    for (QWidget* w : fieldWidgets(d->SlowFillRate)) EXPECT_TRUE(w->isEnabled());

    // Options 0 and 1 both disable the average overrun, as in the batchEnables row with overrun 1.
    for (int off : {0, 1}) {
        press(d->optBatchRunCompensation[off]);
        for (QWidget* w : fieldWidgets(d->AverageOverrunValue)) EXPECT_FALSE(w->isEnabled()) << off;
    }
    press(d->optValveTypeSelection[0]);
    for (QWidget* w : fieldWidgets(d->FullFillRate)) EXPECT_FALSE(w->isEnabled());
    press(d->optValveTypeSelection[1]);
    EXPECT_TRUE(d->pnlValveTypeDigitalSettings->isEnabled());

    // Rate / totalizer closes both panels and forces the standard valve.
    press(d->optInstrument[0]);
    // Rate/totalizer closes both V425 panels and moves the valve choice back to option 0.
    EXPECT_FALSE(d->pnlBatchOverRunComp->isEnabled());
    EXPECT_FALSE(d->pnlValveTypeSelection->isEnabled());
    EXPECT_TRUE(d->optValveTypeSelection[0]->isChecked());
    EXPECT_FALSE(d->pnlValveTypeDigitalSettings->isEnabled());
    d->cmdOK_Click();
    // "1" is the last compensation option pressed in the loop; closing the panel keeps it. The
    // valve is "0" because rate/totalizer forced the standard valve.
    EXPECT_EQ(gSetup.gBatchOverrun, "1");
    EXPECT_EQ(gSetup.gValveTypeSelection, "0");
}

// Overrun "4" has no option on V425. Option 0 is shown, a single message names the compensation
// panel, and OK writes "0".
TEST_F(SystemParams, V425OverrunWithoutOptionShowsOffAndOkStoresIt) {
    stored = {{&SetupRecord::gBatchOverrun, "4"}};
    auto d = open(1, "TP-ZR1v425");
    EXPECT_TRUE(d->optBatchRunCompensation[0]->isChecked());
    EXPECT_FALSE(d->AverageOverrunValue.field->isEnabled());
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].text.find("Batch Over Run Compensation"), std::string::npos);
    d->cmdOK_Click();
    EXPECT_EQ(gSetup.gBatchOverrun, "0");
}

TEST_F(SystemParams, Lh4092OffersTheStartStopKey) {
    stored = {{&SetupRecord::gInhibitStartStopKey, "1"}, {&SetupRecord::gNoTotalForBatchDelay, "1"}};
    // LH4092 makes the start/stop key box visible on model 3, and it opens showing the stored "1".
    auto d = open(3, "TP-LH4092");
    EXPECT_FALSE(d->chkInhibit_StartStopKey->isHidden());
    EXPECT_TRUE(d->chkInhibit_StartStopKey->isChecked());
    EXPECT_TRUE(d->chkNoTotalForBatchDelay->isChecked());
    press(d->optInstrument[1]);
    press(d->chkInhibit_StartStopKey);
    d->cmdOK_Click();
    // The press cleared the inhibit box, while the untouched no-total box keeps its stored "1".
    EXPECT_EQ(gSetup.gInhibitStartStopKey, "0");
    EXPECT_EQ(gSetup.gNoTotalForBatchDelay, "1");
}

// Model 5 neither keeps nor sends the auto restart and the time delay, so a
// ZR1LE template offers them no more than the standard one.
TEST_F(SystemParams, Zr1leWorksWithTheFixedEquationAndHidesWhatModel5NeverKeeps) {
    stored = {{&SetupRecord::gFlowEquation, "13"}};
    auto d = open(5, "TP-ZR1LE");
    // The equation frame is hidden on model 5, yet the stored code is still read, sets the liquid
    // flag and picks the "gal" units.
    EXPECT_EQ(d->FlowEqnSel, 13);
    EXPECT_TRUE(IsFlagSet(FLAG_LIQUID));
    EXPECT_EQ(d->MaxBatchPreset.units->text(), "gal");
    EXPECT_TRUE(d->chkAutoBatchRestart->isHidden());
    EXPECT_TRUE(d->TimeDelay.field->isHidden());
    EXPECT_TRUE(d->TimeDelay.label->isHidden());
    press(d->optInstrument[1]);
    d->cmdOK_Click();
    // OK keeps code 13 even after the kind changes to batcher.
    EXPECT_EQ(gSetup.gFlowEquation, "13");
}

// ------------------------------------------------------------ list layout

TEST_F(SystemParams, Model4PicksInBothListsAreStored) {
    // In model 4's list layout, ParamList offers four parameters and Values lists the choices for
    // the selected one. Values starts at row 4, which is the stored equation code.
    stored = {{&SetupRecord::gFlowEquation, "4"}, {&SetupRecord::gF2Key, "3"}};
    auto d = open(4);
    EXPECT_TRUE(d->pnlZR1Items->isHidden());
    ASSERT_EQ(d->ParamList->count(), 4);
    EXPECT_EQ(d->ParamList->item(0)->text(), "Flow Equation");
    EXPECT_EQ(d->Values->count(), 15);
    EXPECT_EQ(d->Values->currentRow(), 4);
    EXPECT_EQ(d->Values->item(12)->text(), "Spread Sheet Program");

    // Row 8 is a mass equation, so both the liquid flag and the mass flag turn on.
    QTest::mouseClick(d->Values->viewport(), Qt::LeftButton, {},
                      d->Values->visualItemRect(d->Values->item(8)).center());
    EXPECT_EQ(d->FlowEqnSel, 8);
    EXPECT_TRUE(IsFlagSet(FLAG_LIQUID));
    EXPECT_TRUE(IsFlagSet(FLAG_MASS));

    // A programmatic row change fires the same handler as a click. It refills Values with the F2
    // list of 14 entries and selects the stored code 3.
    d->ParamList->setCurrentRow(2);  // F2: its list, its stored choice
    EXPECT_EQ(gParamListSel, 2);
    EXPECT_EQ(d->Values->count(), 14);
    EXPECT_EQ(d->Values->item(0)->text(), "Measuring System");
    EXPECT_EQ(d->Values->currentRow(), 3);
    // Values must have focus for the Down key to move its current row, from 3 to 4.
    d->Values->setFocus();
    QTest::keyClick(d->Values, Qt::Key_Down);
    EXPECT_EQ(d->F2Sel, 4);
    // Editing F2 leaves the earlier equation pick untouched.
    EXPECT_EQ(d->FlowEqnSel, 8);

    d->cmdOK_Click();
    EXPECT_EQ(gSetup.gFlowEquation, "8");
    EXPECT_EQ(gSetup.gF2Key, "4");
    // F1 was never visited and comes out as "0".
    EXPECT_EQ(gSetup.gF1Key, "0");
}

// Each key gets a distinct stored code (5, 6 and 7), so a write into the wrong key shows up.
// Member pointers tie each setup field to its dialog field.
TEST_F(SystemParams, EachKeyCodeIsWrittenBackToItsOwnKey) {
    const struct {
        Text SetupRecord::*field;
        int16_t D::*code;
        const char* stored;
    } keys[] = {{&SetupRecord::gF1Key, &D::F1Sel, "5"}, {&SetupRecord::gF2Key, &D::F2Sel, "6"},
                {&SetupRecord::gF3Key, &D::F3Sel, "7"}};
    // The pairs go into stored before open so they are applied before the dialog reads them.
    for (const auto& k : keys) stored.push_back({k.field, k.stored});
    auto d = open(4);
    // fnStr turns the int16_t code into text so it can be compared with the stored string.
    for (const auto& k : keys) EXPECT_EQ(fnStr((*d).*k.code), k.stored);
    d->cmdOK_Click();
    for (const auto& k : keys) EXPECT_EQ(gSetup.*k.field, k.stored);
}

TEST_F(SystemParams, Model2ShowsOnlyTheEquationList) {
    startModel(2);
    gSetup.gFlowEquation = "20";  // no such equation: the first one shows, and OK stores it
    auto d = openDialog<Exposed>();
    EXPECT_TRUE(d->ParamList->isHidden());
    EXPECT_TRUE(d->lblParamList->isHidden());
    // Values and its label move into the place of the hidden ParamList and its label.
    EXPECT_EQ(d->Values->x(), d->ParamList->x());
    EXPECT_EQ(d->lblValues->y(), d->lblParamList->y());
    EXPECT_EQ(d->Values->currentRow(), 0);
    EXPECT_EQ(d->FlowEqnSel, 0);
    ASSERT_EQ(ui.boxes.size(), 1u);
    // The message quotes the unknown value "20".
    EXPECT_NE(ui.boxes[0].text.find("\"20\""), std::string::npos);
    d->storeValues();
    EXPECT_EQ(gSetup.gFlowEquation, "0");
}

// Hovering each control by object name must put exactly this sentence, with its spelling and CRLF,
// into pnlMiniHelp. chkInhibit_StartStopKey shows the compensation panel's text, pnlZR1Items shows
// none, and TimeDelayUnits shows the time-delay text.
TEST_F(SystemParams, HelpSentences) {
    auto d = open(3, "TP-ZR1v425");
    struct Case {
        const char* control;
        std::string sentence;
    } cases[] = {
        {"Panel3D3", "Select equation for your application"},
        {"pnlInstrument", "The unit can be set to control batches or as a ratemeter/totalizer"},
        {"pnlBatchCountMode",
         "The batch can start at the preset and count DOWN to zero or start at zero and count UP to preset"},
        {"pnlBatchOverRunComp", "Corrects batch total for slow valve closure at end of batch. Select Off, Auto or "
                                "Manual\r\nIf Manual selected then enter the average overrun value."},
        {"chkInhibit_StartStopKey", "Corrects batch total for slow valve closure at end of batch. Select Off, "
                                    "Auto or Manual\r\nIf Manual selected then enter the average overrun value."},
        {"chkNoTotalForBatchDelay", "Enable/Disable totalizing durning batch delay time"},
        {"pnlZR1Items", ""},
        {"chkAutoBatchRestart", "Enable/Disable Auto Batch Restart"},
        {"lblMaxBatchPreset", "Enter Value for Max Batch Preset"},
        {"TimeDelayUnits", "Enter Value for Time Delay"},
        {"TimeOut", "Enter maximum loss of signal before batch is stopped"},
        {"MaxDrainTime", "Enter maximum time for draining line after end of batch"},
        {"SlowStart", "Enter amount for initial slow fill"},
        {"SlowFillRate", "Enter Value for Slow Fill Rate"},
        {"FullFillRate", "Enter Value for Full Fill Rate"},
        {"AverageOverrunValue", "Enter Value for Average Overrun"},
        {"pnlValveTypeSelection", "Select valve type for your application"},
        {"chkOverrun", "Corrects batch total for slow valve closure at end of batch"},
        {"cmdOK", "Accept changes and exit"},
    };
    for (const auto& c : cases) {
        hover(findControl(d.get(), c.control));
        EXPECT_EQ(fromQ(d->pnlMiniHelp->text()), c.sentence) << c.control;
    }
    // In the list layout both lists share one sentence, and moving over the dialog itself clears
    // the help.
    auto l = open(4);
    hover(l->ParamList);
    EXPECT_EQ(fromQ(l->pnlMiniHelp->text()), "Select the system parameter to define");
    hover(l->Values);
    EXPECT_EQ(fromQ(l->pnlMiniHelp->text()), "Select the system parameter to define");
    mouseMoveOver(l.get());
    EXPECT_EQ(l->pnlMiniHelp->text(), "");
}

// ------------------------------------------------------------ opening

TEST_F(SystemParams, SetupPageButtonsOpenTheThreeDialogsModally) {
    // Each setup button on frmMain must open its dialog modally. pressAndCancel then presses the
    // named cancel button.
    startModel(2, "", true);
    frmMain w;
    struct Case {
        void (frmMain::*press)();
        const char* dialog;
        const char* cancel;
    } cases[] = {{&frmMain::cmdSetup_Sys_Parameters_Click, "frmSetup_SystemParams", "cmdCancel"},
                 {&frmMain::cmdSetup_Sys_Display_Click, "frmSetup_SystemDisplay", "cmdCancel"},
                 {&frmMain::cmdSetup_Admin_Click, "frmSetup_Admin", "AdmnCancel"}};
    for (const auto& c : cases) {
        const ModalSeen seen = pressAndCancel([&] { (w.*c.press)(); }, c.cancel);
        EXPECT_EQ(seen.name, c.dialog);
        EXPECT_TRUE(seen.modal);
        // No modal widget is left after cancel, so the dialog has closed.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

} // namespace
