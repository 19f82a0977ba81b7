// The flow input dialog offscreen: every model's default setup opened and
// accepted, picks and their flags, Cancel, the list hook, the pulse type
// separator, and the DP factor panel with its calculator.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "kit/NumericBox.h"
#include "kit/UpDown.h"
#include "kit/listfill.h"
#include "editors/inputs/frmSetup_InputFlow.h"
#include "platform/text.h"
#include "setup/check_setup.h"
#include "setup/flag_groups.h"
#include "setup/flags.h"
#include "setup/program_state.h"
#include "setup/state.h"
#include "setup/template_service.h"
#include "editors/dialog_screens.h"
#include "support/editor_window.h"

namespace {

// A model number and the template folder that startModel opens it with.
struct Variant {
    int model;
    const char* folder;
};
// Seven setups: each of the five models with its default template, plus two named template
// folders.
const Variant kVariants[] = {{1, ""}, {2, ""}, {3, ""}, {4, ""}, {5, ""}, {1, "TP-ZR1v425"}, {5, "TP-ZR1LE"}};

// The flow dialog's helpers over a window test, or over the screenshot test.
template <class Base>
class FlowDialogFixture : public Base {
protected:
    // Opens the dialog and runs the timer's handler at once, so tests see the state that follows
    // the 100 ms timer without waiting; returns null when the dialog did not open.
    std::unique_ptr<frmSetup_InputFlow> open() {
        auto d = this->template openDialog<frmSetup_InputFlow>();
        if (d) d->Timer_FlowMeterType_Timer();  // what the timer does 100 ms after opening
        return d;
    }
    // A square-law meter on the analog input with the given flow equation.
    void squareLawAnalog(long equation, const char* meter = "4") {
        // Writes the meter, signal, square-law type and equation as text, then updates the flags
        // from the same numbers, so the flags agree with the fields as if these had been picked in
        // the dialog.
        gSetup.gFlowmeterType = meter;
        gSetup.gFlowInputSignal = "4";
        gSetup.gSquareLawType = "0";
        gSetup.gFlowEquation = fnStr(equation);
        UpdateFlowEqnFlags(equation);
        UpdateMeterFlags(fnVal(meter));
        UpdateSignalFlags(4);
    }
    static bool visibleIn(const QWidget* w, const QWidget* top) { return w->isVisibleTo(top); }
};
using FlowDialogTest = FlowDialogFixture<EditorWindowTest>;
using FlowDialogScreens = FlowDialogFixture<DialogScreensTest>;

TEST_F(FlowDialogTest, EveryDefaultSetupOpenedAndAcceptedKeepsItsValues) {
    for (const Variant& v : kVariants) {
        SCOPED_TRACE(std::string("model ") + std::to_string(v.model) + " " + v.folder);
        startModel(v.model, v.folder);
        // Read from the flags after startModel, so the same loop covers both families.
        const bool zr1 = IsFlagSet(FLAG_FAMILY_ZR1) != 0;
        if (!zr1) {
            // Fields only family ZR1 edits stay as they are on the other models.
            gSetup.gLowPassFilter = "2";
            gSetup.gLowPassFilterSel = "2";
            gSetup.gExcitVolt = "1";
            gSetup.gPulseInputType = "3";
            gSetup.gInpTermination = "2";
            gSetup.gLowFlowAlarm = "12.5";
            // A value that is not a number, to show that models outside ZR1 leave even unparsable
            // text untouched.
            gSetup.gHighFlowAlarm = "abc";
            gSetup.gMaxSampleWndTime = "7";
        }
        // Forms that normalize: the DP factor label shows "1.0" as stored but OK writes "1", and
        // full scale shows and writes "250.5".
        gSetup.gDPFactor = "1.0";
        gSetup.gFlowFullScale = "250.50";
        // Run the check first so the comparison sees only what the dialog does.
        CheckSetup();
        // Cleared so fnSetupChanged below reflects only what the dialog's OK did.
        ClearSetupChanged();
        // A copy of the whole record, taken after the check, to compare against after OK.
        const SetupRecord before = gSetup;
        ui.boxes.clear();

        auto d = open();
        ASSERT_TRUE(d);
        EXPECT_EQ(d->FullScale->text(), "250.5");
        EXPECT_EQ(d->DPFactorLabel->text(), "1.0");
        d->SystemInputOK_Click();
        // gtest streams the message only when the check fails, so front() is read only when there
        // is a box.
        EXPECT_TRUE(ui.boxes.empty()) << ui.boxes.front().text;
        // OK marks the setup changed even when every compared value comes back the same.
        EXPECT_TRUE(fnSetupChanged());
        EXPECT_EQ(gSetup.gFlowInputSignal, before.gFlowInputSignal);
        EXPECT_EQ(gSetup.gFlowmeterType, before.gFlowmeterType);
        EXPECT_EQ(gSetup.gSquareLawType, before.gSquareLawType);
        EXPECT_EQ(gSetup.gDPFactor, "1");
        EXPECT_EQ(gSetup.gFlowFullScale, "250.5");
        // Compared by value, since only the number has to survive the round trip.
        EXPECT_EQ(fnVal(gSetup.gFlowLowScale), fnVal(before.gFlowLowScale));
        EXPECT_EQ(gSetup.gLowPassFilter, before.gLowPassFilter);
        EXPECT_EQ(gSetup.gLowPassFilterSel, before.gLowPassFilterSel);
        EXPECT_EQ(gSetup.gExcitVolt, before.gExcitVolt);
        EXPECT_EQ(gSetup.gPulseInputType, before.gPulseInputType);
        EXPECT_EQ(gSetup.gInpTermination, before.gInpTermination);
        EXPECT_EQ(gSetup.gLowFlowAlarm, before.gLowFlowAlarm);
        EXPECT_EQ(gSetup.gHighFlowAlarm, before.gHighFlowAlarm);
        EXPECT_EQ(gSetup.gMaxSampleWndTime, before.gMaxSampleWndTime);
        EXPECT_EQ(fnVal(gSetup.DPCalc.gDeltaPressure), fnVal(before.DPCalc.gDeltaPressure));
        EXPECT_EQ(fnVal(gSetup.DPCalc.gInletPressure), fnVal(before.DPCalc.gInletPressure));
        // The list hook is gone once OK has closed the dialog.
        EXPECT_FALSE(templateService().hasFlowInputListSel());
    }
}

// Each field shows in its own control and OK writes that control's edit back
// to it: a control tied to a neighbour's field shows here.
TEST_F(FlowDialogTest, EveryFieldShowsInItsControlAndOkWritesItsEdit) {
    // One field, the object name of its control, the stored text, what the control shows, the edit
    // to make, and whether only family ZR1 edits it.
    struct Case {
        Text* field;
        const char* control;
        const char* stored;
        const char* shown;  // a list: its entry index
        const char* edit;
        bool zr1Only;
    };
    // For a list the shown and edit texts are entry indexes: cmbExcitation stored as "1" shows
    // index 1, and the edit "2" selects index 2, so OK writes "2". LowScale stored as "1.50" shows
    // and keeps "1.5" unless edited.
    const Case cases[] = {
        {&gSetup.gDiagSetPt, "DiagSetPt", "12", "12", "13", false},
        {&gSetup.gDiagErrDelay, "DiagErrDelay", "120", "120", "121", false},
        {&gSetup.gFlowLowScale, "LowScale", "1.50", "1.5", "2.5", false},
        {&gSetup.gFlowFullScale, "FullScale", "250", "250", "300", false},
        {&gSetup.gLowFlowCutoff, "LowFlowCutoff", "3", "3", "4", false},
        {&gSetup.gKFactor, "KFactor", "10.5", "10.5", "11", false},
        {&gSetup.gKFactorB, "KFactorB", "20.25", "20.25", "21", false},
        {&gSetup.gMeterExpCoeff, "MeterExpCoeff", "5.5", "5.5", "6", false},
        {&gSetup.gMeterFactor, "MeterFactor", "1.5", "1.5", "2", false},
        {&gSetup.gBetaFactor, "BetaFactor", "1", "1", ".6", false},
        {&gSetup.gSwitchUp, "SwitchUp", "7", "7", "70", false},
        {&gSetup.gSwitchDown, "SwitchDown", "8", "8", "80", false},
        {&gSetup.gHighFull, "HighFull", "9", "9", "90", false},
        {&gSetup.gHighLow, "HighLow", "10", "10", "100", false},
        {&gSetup.gCompInput[0].Calibration, "CalibTemp", "60", "60", "61", false},
        {&gSetup.DPCalc.gDeltaPressure, "DeltaP", "11", "11", "110", false},
        {&gSetup.DPCalc.gDPFlowRate, "FlowRate", "12", "12", "120", false},
        {&gSetup.DPCalc.gDPDensity, "Density", "13", "13", "130", false},
        {&gSetup.DPCalc.gDPTemperature, "DPTemperature", "-14", "-14", "-140", false},
        {&gSetup.DPCalc.gInletPressure, "InletPressure", "15", "15", "150", false},
        {&gSetup.gLowFlowAlarm, "LowFlowAlarm", "16", "16", "160", true},
        {&gSetup.gHighFlowAlarm, "HighFlowAlarm", "17", "17", "170", true},
        {&gSetup.gMaxSampleWndTime, "MaxSampleWin", "18", "18", "19", true},
        {&gSetup.gExcitVolt, "cmbExcitation", "1", "1", "2", true},
        {&gSetup.gPulseInputType, "cmbPulseInputType", "3", "3", "1", true},
        {&gSetup.gLowPassFilterSel, "LowPassFilter", "2", "2", "1", true},
        {&gSetup.gInpTermination, "cmbInputTermination", "2", "2", "0", true},
    };
    // Both models run the same cases; zr1, read per model, decides whether the ZR1-only rows are
    // edited or expected to stay as stored.
    for (int model : {1, 2}) {
        SCOPED_TRACE(model);
        startModel(model);
        const bool zr1 = IsFlagSet(FLAG_FAMILY_ZR1) != 0;
        // All fields are written before opening, including the ZR1-only ones, which models outside
        // ZR1 must leave as they are.
        for (const Case& c : cases) *c.field = c.stored;
        ui.boxes.clear();
        auto d = open();
        ASSERT_TRUE(d);
        EXPECT_TRUE(ui.boxes.empty());
        for (const Case& c : cases) {
            if (c.zr1Only && !zr1) continue;
            // Lists are found as QComboBox by name; every other control is taken to be a
            // NumericBox.
            if (auto* list = d->findChild<QComboBox*>(c.control)) {
                EXPECT_EQ(fnStr(list->currentIndex()), c.shown) << c.control;
                // The edit text becomes an index through fnVal and fnCInt.
                list->setCurrentIndex(fnCInt(fnVal(c.edit)));
            } else {
                auto* box = control<NumericBox>(d.get(), c.control);
                EXPECT_EQ(fromQ(box->text()), c.shown) << c.control;
                box->setText(c.edit);
            }
        }
        d->SystemInputOK_Click();
        // A ZR1-only field on another family must still hold its stored text after OK.
        for (const Case& c : cases) EXPECT_EQ(*c.field, c.zr1Only && !zr1 ? c.stored : c.edit) << c.control;
        if (zr1) {
            // On ZR1, OK writes the filter value to match the selection.
            EXPECT_EQ(gSetup.gLowPassFilter, gSetup.gLowPassFilterSel);
        }
    }
}

TEST_F(FlowDialogTest, PulseTypeListAndLowPassFilterOnFamilyZR1) {
    for (const Variant& v : kVariants) {
        startModel(v.model, v.folder);
        gSetup.gLowPassFilterSel = "3";
        gSetup.gLowPassFilter = "3";
        auto d = open();
        ASSERT_TRUE(d);
        const bool zr1 = IsFlagSet(FLAG_FAMILY_ZR1) != 0;
        // Either of these template flags gives five pulse types; other ZR1 setups have six, and
        // other families none.
        const bool fiveTypes = gTemplateV425 || gTemplateZR1LE;
        EXPECT_EQ(d->cmbPulseInputType->count(), zr1 ? (fiveTypes ? 5 : 6) : 0) << v.model << v.folder;
        EXPECT_EQ(d->cmbPulseInputType->isVisibleTo(d.get()), zr1);
        EXPECT_EQ(d->LowPassFilter->isVisibleTo(d.get()), zr1);
        EXPECT_EQ(d->MeterExpCoeff->isVisibleTo(d.get()), false) << "only the Strouhal/Roshko meter";
        if (!zr1) continue;
        // With both filter fields stored as "3", the list shows "40", and OK stores "0" in both.
        EXPECT_EQ(d->LowPassFilter->currentText(), "40");
        d->SystemInputOK_Click();
        EXPECT_EQ(gSetup.gLowPassFilter, "0");
        EXPECT_EQ(gSetup.gLowPassFilterSel, "0");
    }
}

TEST_F(FlowDialogTest, CancelRestoresEveryFlagThePicksChanged) {
    startModel(2);
    // Set before the snapshot, so the flags Cancel must restore include stacking, which the
    // stacked signal row needs.
    SetFlag(FLAG_STACKING);
    const auto flagsBefore = gFeatureFlags;
    const SetupRecord before = gSetup;
    auto d = open();
    ASSERT_TRUE(d);
    clickGridRow(d->FlowmeterType, 9);  // UVC: flag 22
    EXPECT_TRUE(IsFlagSet(FLAG_UVC_METER));
    clickGridRow(d->FlowmeterType, 5);  // square law with root
    clickGridRow(d->InputSignal, 10);   // stacked: flag 8
    EXPECT_TRUE(IsFlagSet(FLAG_STACKED_INPUT));
    EXPECT_TRUE(d->SwitchUp->isVisibleTo(d.get()));
    d->SystemInputCancel_Click();
    // The UVC meter flag and the stacked-input flag set by the picks above are both undone.
    EXPECT_EQ(gFeatureFlags, flagsBefore);
    EXPECT_EQ(gSetup.gFlowmeterType, before.gFlowmeterType);
    EXPECT_EQ(gSetup.gFlowInputSignal, before.gFlowInputSignal);
    EXPECT_FALSE(fnSetupChanged());
    // The timer finding the dialog closed does nothing.
    d->Timer_FlowMeterType_Timer();
    EXPECT_EQ(gFeatureFlags, flagsBefore);
}

// The hook exists only while the dialog is open and reports the rows most recently clicked in the
// flowmeter and square-law lists.
TEST_F(FlowDialogTest, TheListHookFollowsTheListsWhileOpen) {
    startModel(4);
    EXPECT_FALSE(templateService().hasFlowInputListSel());
    auto d = open();
    ASSERT_TRUE(d);
    ASSERT_TRUE(templateService().hasFlowInputListSel());
    clickGridRow(d->FlowmeterType, 4);
    clickGridRow(d->SquareLawType, 6);
    const FlowInputListSel sel = templateService().flowInputListSel();
    EXPECT_EQ(sel.FlowmeterType, 4);
    EXPECT_EQ(sel.SquareLawType, 6);
    d->SystemInputCancel_Click();
    EXPECT_FALSE(templateService().hasFlowInputListSel());
}

// Arrow keys move the row (FlowmeterRow becomes 1) without setting ValuesChanged; PageDown is
// swallowed in both grids; only a mouse click on a row sets ValuesChanged.
TEST_F(FlowDialogTest, ClickMarksChangedKeysDoNot) {
    startModel(4);
    auto d = openDialog<frmSetup_InputFlow>();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->ValuesChanged, 0);
    d->FlowmeterType->setFocus();
    QTest::keyClick(d->FlowmeterType, Qt::Key_Down);
    EXPECT_EQ(d->FlowmeterRow, 1);
    EXPECT_EQ(d->ValuesChanged, 0);
    QTest::keyClick(d->FlowmeterType, Qt::Key_PageDown);  // swallowed
    EXPECT_EQ(d->FlowmeterType->row(), 1);
    const int signal = d->InputSignal->row();
    d->InputSignal->setFocus();
    QTest::keyClick(d->InputSignal, Qt::Key_PageDown);
    EXPECT_EQ(d->InputSignal->row(), signal);
    d->LowScale->setFocus();
    QTest::keyClick(d->LowScale, Qt::Key_PageUp);
    // PageUp in the low-scale box leaves "0" in it.
    EXPECT_EQ(d->LowScale->text(), "0");
    clickGridRow(d->FlowmeterType, 4);
    EXPECT_EQ(d->FlowmeterRow, 4);
    EXPECT_NE(d->ValuesChanged, 0);
    // Square law: the analog rows only; PFM back after a linear meter.
    EXPECT_FALSE(d->InputSignal->isRowVisible(0));
    EXPECT_TRUE(d->InputSignal->isRowVisible(4));
    clickGridRow(d->FlowmeterType, 0);
    EXPECT_TRUE(d->InputSignal->isRowVisible(0));
}

// Entry 5 is a separator. Picking it puts back the entry picked before (2, the quad pulse entry)
// and keeps PulseTypeIndex at 2, and OK stores "2".
TEST_F(FlowDialogTest, PulseTypeSeparatorPutsThePreviousEntryBack) {
    startModel(1);
    auto d = open();
    ASSERT_TRUE(d);
    d->cmbPulseInputType->setCurrentIndex(2);
    d->cmbPulseInputType_Click(2);
    EXPECT_TRUE(IsFlagSet(FLAG_QUAD_PULSE));
    // Cleared so the check below depends on the separator pick alone.
    d->DialogChanged = 0;
    d->cmbPulseInputType->setCurrentIndex(5);
    d->cmbPulseInputType_Click(5);
    EXPECT_EQ(d->cmbPulseInputType->currentIndex(), 2);
    EXPECT_EQ(d->PulseTypeIndex, 2);
    EXPECT_NE(d->ValuesChanged, 0);
    d->SystemInputOK_Click();
    EXPECT_EQ(gSetup.gPulseInputType, "2");
}

TEST_F(FlowDialogTest, DPFactorPanelStates) {
    startModel(2);
    squareLawAnalog(5);  // gas mass
    auto d = open();
    ASSERT_TRUE(d);
    const QWidget* top = d.get();
    ASSERT_TRUE(d->ComputeDPFactor->isVisibleTo(top));
    EXPECT_TRUE(d->BetaFactor->isVisibleTo(top));
    // Opening the panel hides the flow edit frame, shows the user-entry frame with option 0
    // checked, and disables OK, Cancel and the flow parameters, so the panel can only be left
    // through its own buttons.
    d->ComputeDPFactor_Click();
    EXPECT_FALSE(d->FlowEditFrame->isVisibleTo(top));
    EXPECT_TRUE(d->DPFactorFrame->isVisibleTo(top));
    EXPECT_TRUE(d->DPFactorUserFrame->isVisibleTo(top));
    EXPECT_FALSE(d->DPFactorComputeFrame->isVisibleTo(top));
    EXPECT_TRUE(d->DPFactorCheck[0]->isChecked());
    EXPECT_FALSE(d->SystemInputOK->isEnabled());
    EXPECT_FALSE(d->SystemInputCancel->isEnabled());
    EXPECT_FALSE(d->frmFlowParams->isEnabled());
    EXPECT_EQ(d->DPFactorUserValue->text(), d->DPFactorLabel->text());
    QTest::keyClick(d.get(), Qt::Key_Escape);  // Escape does not leave the panel
    EXPECT_TRUE(d->isVisible());

    // Option 1 swaps to the compute frame; for this gas-mass setup the delta pressure unit is
    // mbar, and the isentropic exponent is enabled and starts at "0".
    d->DPFactorCheck_Click(1);
    EXPECT_FALSE(d->DPFactorUserFrame->isVisibleTo(top));
    EXPECT_TRUE(d->DPFactorComputeFrame->isVisibleTo(top));
    EXPECT_EQ(d->DPDeltaPressureUnit->text(), "mbar");
    EXPECT_TRUE(d->IsenExp->isEnabled());
    EXPECT_EQ(d->IsenExp->text(), "0");
    // Cancelling the computation returns to the entry frame with option 0 checked again.
    d->CancelComputeDP_Click();
    EXPECT_TRUE(d->DPFactorUserFrame->isVisibleTo(top));
    EXPECT_TRUE(d->DPFactorCheck[0]->isChecked());

    d->DPFactorUserValue->setText("0.5");
    // Closing the entry copies the typed value to the label, clears both options, and enables the
    // main screen again.
    d->CloseEnterDPFactor_Click();
    EXPECT_EQ(d->DPFactorLabel->text(), "0.5");
    EXPECT_TRUE(d->FlowEditFrame->isVisibleTo(top));
    EXPECT_FALSE(d->DPFactorFrame->isVisibleTo(top));
    EXPECT_FALSE(d->DPFactorCheck[0]->isChecked());
    EXPECT_FALSE(d->DPFactorCheck[1]->isChecked());
    EXPECT_TRUE(d->SystemInputOK->isEnabled());
    EXPECT_TRUE(d->frmFlowParams->isEnabled());

    // An empty "Enter" empties the display; OK keeps the stored factor then.
    d->ComputeDPFactor_Click();
    d->DPFactorUserValue->setText("");
    d->CloseEnterDPFactor_Click();
    EXPECT_EQ(d->DPFactorLabel->text(), "");
    d->SystemInputOK_Click();
    EXPECT_EQ(fnVal(gSetup.gDPFactor), 1.0);
}

TEST_F(FlowDialogTest, DPFactorComputedAndItsErrors) {
    startModel(4);
    squareLawAnalog(4);  // gas corrected volume
    gSetup.gUnitsPressure = "5";  // psig
    gSetup.gCompInput[1].BarometricPressure = "14.7";
    gSetup.gCompInput[0].Calibration = "20";
    gSetup.gBetaFactor = "0.5";
    gSetup.gMeterExpCoeff = "10";
    auto d = open();
    ASSERT_TRUE(d);
    d->ComputeDPFactor_Click();
    d->DPFactorCheck_Click(1);
    // The units follow the setup: psig for the pressure unit set above, and in H2O for the delta
    // pressure on this model.
    EXPECT_EQ(d->DPDeltaPressureUnit->text(), "in H2O");
    EXPECT_EQ(d->DPInletPressureUnit->text(), "psig");
    d->DeltaP->setText("100");
    d->FlowRate->setText("1000");
    d->Density->setText("4");
    d->DPTemperature->setText("70");
    d->InletPressure->setText("85.3");
    // The isentropic exponent starts at 0: no factor, the display stays.
    const QString shown = d->DPFactorLabel->text();
    // With the exponent at 0 the computation fails: one message, the label unchanged, and the
    // panel closed.
    d->ComputeDP_Click();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].text.find("Error calculating the DP Factor."), std::string::npos);
    EXPECT_EQ(d->DPFactorLabel->text(), shown);
    EXPECT_FALSE(d->DPFactorFrame->isVisibleTo(d.get()));

    // The failure closed the panel, so it is opened again and option 1 picked before retrying.
    d->ComputeDPFactor_Click();
    d->DPFactorCheck_Click(1);
    d->IsenExp->setText("1.3");
    d->ComputeDP_Click();
    EXPECT_EQ(d->DPFactorLabel->text(), "202.5283");  // P = 85.3 + 14.7 psia
    d->SystemInputOK_Click();
    // OK stores the computed text exactly, while the inlet pressure stays as the gauge value
    // typed, "85.3".
    EXPECT_EQ(gSetup.gDPFactor, "202.5283");
    EXPECT_EQ(gSetup.DPCalc.gInletPressure, "85.3");
}

// For the liquid equation the beta factor is hidden, and the inlet pressure, the exponent, its
// label and its unit stay visible but disabled.
TEST_F(FlowDialogTest, LiquidGreysInletPressureAndExponent) {
    startModel(2);
    squareLawAnalog(13);  // liquid volume
    auto d = open();
    ASSERT_TRUE(d);
    EXPECT_FALSE(d->BetaFactor->isVisibleTo(d.get()));
    d->ComputeDPFactor_Click();
    d->DPFactorCheck_Click(1);
    for (QWidget* w : std::initializer_list<QWidget*>{d->InletPressure, d->IsenExp, d->lblIsenExp,
                                                      d->DPInletPressureUnit}) {
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_TRUE(w->isVisibleTo(d.get())) << w->objectName().toStdString();
    }
    // A temperature of 150 is inside its range.
    d->DPTemperature->setText("150");
    // Entering and leaving the box runs its range check, which keeps 150.
    enterField(d->DPTemperature);
    leaveField(d->DPTemperature);
    EXPECT_EQ(d->DPTemperature->text(), "150");
}

TEST_F(FlowDialogTest, TargetOnAStackedSignalMovesItToAnalog) {
    startModel(2);
    SetFlag(FLAG_STACKING);
    squareLawAnalog(0);
    // Stored as the stacked signal, with flags to match, so the dialog opens on row 10.
    gSetup.gFlowInputSignal = "10";
    UpdateSignalFlags(10);
    auto d = open();
    ASSERT_TRUE(d);
    // Clicking the stacked row first shows the switch-point fields that the later pick must hide.
    clickGridRow(d->InputSignal, 10);
    EXPECT_TRUE(d->SwitchUp->isVisibleTo(d.get()));
    EXPECT_TRUE(d->HighLow->isVisibleTo(d.get()));
    d->DialogChanged = 0;
    // Picking square-law row 6 moves the signal from stacked row 10 to analog row 4, hides row 10
    // and the switch fields, hides the DP factor button, and marks the values changed.
    clickGridRow(d->SquareLawType, 6);
    EXPECT_EQ(d->SignalRow, 4);
    EXPECT_EQ(d->InputSignal->row(), 4);
    EXPECT_FALSE(d->InputSignal->isRowVisible(10));
    EXPECT_FALSE(d->SwitchUp->isVisibleTo(d.get()));
    EXPECT_FALSE(d->ComputeDPFactor->isVisibleTo(d.get()));
    EXPECT_NE(d->ValuesChanged, 0);
}

TEST_F(FlowDialogTest, StoredRowsTheListsDoNotOffer) {
    // A flowmeter type the model hides becomes the first offered one.
    startModel(1);
    // Type 20 is not offered on model 1, so the grid selects row 3 and OK stores "3".
    gSetup.gFlowmeterType = "20";
    auto d = open();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->FlowmeterType->row(), 3);
    d->SystemInputOK_Click();
    EXPECT_EQ(gSetup.gFlowmeterType, "3");

    // A square-law type is shown at the top of its list, as far as the
    // list scrolls.
    startModel(2);
    gSetup.gFlowmeterType = "5";
    d = open();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->FlowmeterType->row(), 5);
    // Row 5 cannot scroll to the top, so the list stops with row 3 at the top.
    EXPECT_EQ(d->FlowmeterType->rowAt(0), 3);  // the last rows fit below
    d->SystemInputOK_Click();
    EXPECT_EQ(gSetup.gFlowmeterType, "5");

    // Model 3 keeps an analog signal its list does not offer until the
    // person picks one.
    startModel(3);
    gSetup.gFlowInputSignal = "4";
    d = open();
    ASSERT_TRUE(d);
    // The stored analog signal "4", which this model's list does not offer, shows as SignalRow 1,
    // yet OK writes "4" back unchanged.
    EXPECT_EQ(d->SignalRow, 1);
    d->SystemInputOK_Click();
    EXPECT_EQ(gSetup.gFlowInputSignal, "4");
    d = open();
    clickGridRow(d->InputSignal, 2);
    d->SystemInputOK_Click();
    // Once a row is clicked, its number replaces the kept signal.
    EXPECT_EQ(gSetup.gFlowInputSignal, "2");
}

TEST_F(FlowDialogTest, MainWindowButtonOpensTheDialog) {
    startModel(2);
    bool seen = false;
    // Queued with a zero delay so it runs inside the modal loop that showSetupDialog starts; it
    // finds the active modal dialog and cancels it so the call returns.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<frmSetup_InputFlow*>(QApplication::activeModalWidget());
        seen = d != nullptr;
        if (d) d->SystemInputCancel_Click();
    });
    showSetupDialog<frmSetup_InputFlow>();
    EXPECT_TRUE(seen);
    // The hook is removed on the Cancel path too.
    EXPECT_FALSE(templateService().hasFlowInputListSel());
}

// Screens for a person to look at: FLOWSETUP_SHOTS=folder, run with a display.
TEST_F(FlowDialogScreens, ScreenshotsOnRequest) {
    // Model 1 saves only the main screen; the others set stacking and a gas square-law meter, so
    // the DP entry panel, the compute panel and the stacked signal screen can be saved as well.
    for (int model : {1, 2, 4}) {
        startModel(model);
        if (model != 1) {
            SetFlag(FLAG_STACKING);
            squareLawAnalog(4);
        }
        auto d = open();
        QApplication::processEvents();
        save(d.get(), QString("flow_model%1").arg(model));
        if (model == 1) continue;
        d->ComputeDPFactor_Click();
        QApplication::processEvents();
        save(d.get(), QString("flow_model%1_dp_entry").arg(model));
        d->DPFactorCheck_Click(1);
        QApplication::processEvents();
        save(d.get(), QString("flow_model%1_dp_compute").arg(model));
        // Both panels are closed so that the grid click lands on the main screen before the last
        // save.
        d->CancelComputeDP_Click();
        d->CancelEnterDPFactor_Click();
        clickGridRow(d->InputSignal, 10);
        QApplication::processEvents();
        save(d.get(), QString("flow_model%1_stacked").arg(model));
    }
}

} // namespace
