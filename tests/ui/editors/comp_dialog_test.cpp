// The compensation input dialog offscreen: Load, picks, the leave checks, the
// RTD question, OK and Cancel on every model and the LH4092 variant.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "kit/NumericBox.h"
#include "kit/UpDown.h"
#include "kit/listfill.h"
#include "editors/inputs/frmSetup_InputComp.h"
#include "main/frmMain.h"
#include "platform/text.h"
#include "setup/check_setup.h"
#include "setup/flag_groups.h"
#include "setup/flags.h"
#include "setup/program_state.h"
#include "setup/state.h"
#include "support/editor_window.h"

namespace {

constexpr long kLiquidVolume = 8;  // liquid mass: every model offers it

// Fixture run once per model number, which GetParam returns. prepare gives both compensation
// records a known start: Comp 1 on signal 2 scaled -50.00 to 250, and Comp 2 on 0. open selects
// the input through the global gChannelIndex, so any test that opens a dialog depends on that
// write happening first.
class CompDialog : public EditorModelTest {
protected:
    void prepare() override {
        gSetup.gFlowEquation = fnStr(kLiquidVolume);
        // Both records are reset to default values first, so alarms, limits or barometric values
        // written by an earlier test cannot carry into the next one.
        gSetup.gCompInput[0] = {};
        gSetup.gCompInput[1] = {};
        // Stored signals keep a leading blank; the OK checks later compare against " 2" and " 0"
        // in that form.
        gSetup.gCompInput[0].InputSignal = " 2";
        // Kept unnormalised on purpose, so the Load test can see "-50.00" shown as "-50".
        gSetup.gCompInput[0].LowScale = "-50.00";
        gSetup.gCompInput[0].FullScale = "250";
        gSetup.gCompInput[1].InputSignal = " 0";
        // CheckSetup may rewrite the records for the current model. Clearing the changed mark
        // afterwards lets tests assert that an OK without edits leaves fnSetupChanged false, and
        // emptying ui.boxes keeps the check's own messages out of the dialog's count.
        CheckSetup();
        ClearSetupChanged();
        ui.boxes.clear();
    }
    // The dialog reads which input it edits from gChannelIndex when it opens, so the index is
    // written before openDialog; 0 is Comp 1 and 1 is Comp 2.
    std::unique_ptr<frmSetup_InputComp> open(int channel) {
        gChannelIndex = static_cast<int16_t>(channel);
        return openDialog<frmSetup_InputComp>();
    }
    static NumericBox* field(frmSetup_InputComp* d, CompRow r) { return d->rowField[r]; }
    // True for models 1, 3 and 5; alarm rows, the STP row and what the setup check does to Comp 1
    // all follow this split.
    bool zr1() const { return GetParam() != 2 && GetParam() != 4; }
    // The check gives Comp 1 a signal on models 2 and 4 unless the equation is
    // a steam one; these tests store "Not Assigned" and look at it afterwards.
    void allowUnassignedComp1() {
        // Models 1, 3 and 5 need nothing. On 2 and 4, equation "0" (the steam case the comment
        // above names) lets the check leave Comp 1 unassigned, and the check and mark clearing
        // repeat as in prepare.
        if (zr1()) return;
        gSetup.gFlowEquation = "0";
        CheckSetup();
        ClearSetupChanged();
    }
};

// Values written before open pass through Load and OK unedited, so the expectations show which
// fields the dialog writes back normalised, such as "5.0" becoming "5", and which it leaves
// untouched.
TEST_P(CompDialog, LoadShowsTheInputAndOkWithoutEditNormalisesWithoutMarking) {
    for (int channel : {0, 1}) {
        // Written back only where the dialog keeps them: then as shown.
        gSetup.gCompInput[channel].LowAlarm = "5.0";
        gSetup.gCompInput[channel].BarometricPressure = "14.70";
        auto d = open(channel);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->windowTitle(), QString("Setup / Input / Compensation %1").arg(channel + 1));
        EXPECT_EQ(d->CompIndex, channel);
        // Comp 1 loads row 2 from " 2" and Comp 2 row 0 from " 0"; the grid's current row must
        // agree with SignalRow.
        EXPECT_EQ(d->SignalRow, channel == 0 ? 2 : 0);
        EXPECT_EQ(d->InputSignalComp->row(), d->SignalRow);
        EXPECT_FALSE(d->lblCompRTDNote->isVisible());
        EXPECT_TRUE(d->InputSignalComp->isEnabled());
        if (channel == 0) {
            EXPECT_EQ(field(d.get(), kRowLowScale)->text(), "-50");
            EXPECT_EQ(field(d.get(), kRowFullScale)->text(), "250");
        }
        // Alarm rows show on models 1, 3 and 5 only, the STP reference on 2 and 4, and the offset
        // only for Comp 1 on model 3.
        EXPECT_EQ(d->rowField[kRowLowAlarm]->isVisible(), zr1());
        EXPECT_EQ(d->rowField[kRowSTPRef]->isVisible(), !zr1());
        EXPECT_EQ(d->rowField[kRowOffset]->isVisible(), GetParam() == 3 && channel == 0);
        // 0 means no edit is marked; a pick sets it to -1, as the pick test below shows.
        EXPECT_EQ(d->DialogChanged, 0);
        d->SystemInputOK_Click();
        EXPECT_EQ(d->result(), QDialog::Accepted);
        const CompInputRecord& rec = gSetup.gCompInput[channel];
        EXPECT_EQ(rec.InputSignal, channel == 0 ? " 2" : " 0");
        EXPECT_EQ(rec.DefaultValue, "") << "an empty stored value shows 0 and stays empty";
        EXPECT_EQ(rec.OffsetTemp, "");
        // Where the alarm row is shown, OK rewrites "5.0" as "5"; where it is hidden, the stored
        // text survives as it was.
        EXPECT_EQ(rec.LowAlarm, zr1() ? "5" : "5.0") << "alarms only on family ZR1";
        // Only Comp 2 writes its barometric pressure back ("14.70" to "14.7"); Comp 1 keeps
        // "14.70".
        EXPECT_EQ(rec.BarometricPressure, channel == 1 ? "14.7" : "14.70") << "barometric of Comp 2 only";
        EXPECT_EQ(rec.LowTempTotalLimit, "");
        // Normalising the text alone must not count as a change to the setup.
        EXPECT_FALSE(fnSetupChanged());
    }
    // Neither input's Load nor OK may raise a message box.
    EXPECT_TRUE(ui.boxes.empty());
}

// Comp 1 neither shows nor keeps the barometric pressure: a value there it
// could not show is no reason for a message, nor for a changed setup.
TEST_P(CompDialog, Comp1LeavesTheBarometricPressureAlone) {
    gSetup.gCompInput[0].BarometricPressure = "abc";
    auto d = open(0);
    ASSERT_TRUE(d);
    // On failure, the first message text is printed to show what was raised.
    EXPECT_TRUE(ui.boxes.empty()) << ui.texts().front();
    d->SystemInputOK_Click();
    EXPECT_EQ(gSetup.gCompInput[0].BarometricPressure, "abc");
    EXPECT_FALSE(fnSetupChanged());
}

TEST_P(CompDialog, HelpSentencesCarryTheInputNumberWithItsBlank) {
    auto d = open(1);
    mouseMoveOver(d.get());
    // The input number follows a double blank, so Comp 2 reads "  2".
    EXPECT_EQ(d->pnlMiniHelp->text(), "Use this screen to modify the input compensation  2");
    hover(d->InputSignalComp);
    EXPECT_EQ(d->pnlMiniHelp->text(),
              "Select the input usage role and signal type of the process variable on analog input  2");
    hover(field(d.get(), kRowFullScale));
    EXPECT_EQ(d->pnlMiniHelp->text(), "Enter the Full range of the respective process variable transmitter.");
    hover(d->rowUnit[kRowFullScale]);
    // A unit label has no help sentence, so hovering it clears the panel.
    EXPECT_EQ(d->pnlMiniHelp->text(), "");
}

TEST_P(CompDialog, AHiddenStoredSignalIsReplacedByTheFirstOfferedAndStored) {
    // 22: a voltage temperature, offered on models 1 and 5 only; 29 never on Comp 2.
    allowUnassignedComp1();
    gSetup.gCompInput[0].InputSignal = "22";
    gSetup.gCompInput[1].InputSignal = "29";
    for (int channel : {0, 1}) {
        auto d = open(channel);
        // Worked cases: on models 1 and 5, Comp 1 keeps 22; on models 2, 3 and 4 Comp 1 falls back
        // to row 0, and Comp 2 always does, since 29 is never offered there.
        const int expected = channel == 0 && (GetParam() == 1 || GetParam() == 5) ? 22 : 0;
        EXPECT_EQ(d->SignalRow, expected) << channel;
        EXPECT_EQ(d->InputSignalComp->row(), expected);
        d->SystemInputOK_Click();
        // The stored form is the row number with a leading blank: " 22" or " 0".
        EXPECT_EQ(gSetup.gCompInput[channel].InputSignal, " " + std::to_string(expected));
    }
}

TEST_P(CompDialog, ClickAndKeyPicksApplyTheRowAndMark) {
    allowUnassignedComp1();
    auto d = open(0);
    // offeredSignals lists the visible rows in order; two are needed so that the Down key has
    // another row to move to.
    const auto offered = d->layout().offeredSignals();
    ASSERT_GE(offered.size(), 2u);
    // Home on the first row picks nothing.
    clickGridRow(d->InputSignalComp, offered[0]);
    EXPECT_EQ(d->SignalRow, offered[0]);
    EXPECT_EQ(d->DialogChanged, -1) << "a click marks";
    d->DialogChanged = 0;
    // Home lands on offered[0] again, the row already current, so nothing is marked.
    QTest::keyClick(d->InputSignalComp, Qt::Key_Home);
    EXPECT_EQ(d->DialogChanged, 0) << "the same row again is no pick";
    // Down moves to offered[1], a different row, so the pick marks the dialog.
    QTest::keyClick(d->InputSignalComp, Qt::Key_Down);
    EXPECT_EQ(d->SignalRow, offered[1]);
    EXPECT_EQ(d->DialogChanged, -1) << "a key pick of another row marks";
    // Not Assigned switches the offset and alarm rows off on family ZR1.
    clickGridRow(d->InputSignalComp, 0);
    EXPECT_FALSE(d->rowField[kRowLowScale]->isEnabled());
    if (zr1()) { EXPECT_FALSE(d->rowField[kRowLowAlarm]->isEnabled()); }
    d->SystemInputOK_Click();
    EXPECT_EQ(gSetup.gCompInput[0].InputSignal, " 0");
    // OK after a pick stores " 0" and marks the setup as changed.
    EXPECT_TRUE(fnSetupChanged());
}

// A pick changes gFeatureFlags immediately. Cancel and the close box must both restore the
// snapshot taken before the dialog opened, and leave the record and the changed mark alone.
TEST_P(CompDialog, CancelAndTheCloseBoxRestoreTheFlags) {
    allowUnassignedComp1();  // "Not Assigned" is offered
    const auto before = gFeatureFlags;
    auto d = open(0);
    clickGridRow(d->InputSignalComp, 0);
    // Proves that the pick really changed the flags, so the restore check below means something.
    EXPECT_NE(gFeatureFlags, before);
    d->SystemInputCancel_Click();
    EXPECT_EQ(gFeatureFlags, before);
    EXPECT_EQ(gSetup.gCompInput[0].InputSignal, " 2");

    // Assigning to d destroys the first dialog before the second one opens.
    d = open(0);
    clickGridRow(d->InputSignalComp, 0);
    // close() stands for the window's close box and must act like Cancel.
    d->close();
    EXPECT_EQ(gFeatureFlags, before);
    EXPECT_FALSE(fnSetupChanged());
}

TEST_P(CompDialog, FullScaleBelowLowScaleIsRefusedEqualIsAccepted) {
    auto d = open(0);
    auto* low = field(d.get(), kRowLowScale);
    auto* full = field(d.get(), kRowFullScale);
    // enterField records the text on entry ("250"); a refused value is replaced by that text.
    enterField(full);
    full->setText("-60");
    leaveField(full);
    // Worked case: -60 is below the low scale of -50, so one message appears, the text goes back
    // to "250", and focus stays on the field.
    ASSERT_EQ(ui.texts(), std::vector<std::string>{"Full scale cannot be less than low scale."});
    EXPECT_EQ(full->text(), "250") << "the text on entry is put back";
    EXPECT_EQ(QApplication::focusWidget(), full);
    ui.boxes.clear();
    // -50 equals the low scale and passes; the low scale itself is left unchanged.
    full->setText("-50");
    leaveField(full);
    EXPECT_TRUE(ui.boxes.empty()) << "equal is accepted";
    EXPECT_EQ(low->text(), "-50");
    // A refused value never blocks Cancel.
    enterField(full);
    // The refused value is typed but the field is never left; Cancel must still close the dialog
    // as Rejected and keep 250 in the record.
    full->setText("-70");
    d->SystemInputCancel_Click();
    EXPECT_EQ(d->result(), QDialog::Rejected);
    EXPECT_EQ(gSetup.gCompInput[0].FullScale, "250");
}

TEST_P(CompDialog, DefaultValueBeyondItsLimitsDrawsTheMessageAfterTheClamp) {
    if (GetParam() != 1 && GetParam() != 5) GTEST_SKIP() << "the default row shows on models 1 and 5";
    auto d = open(0);
    auto* def = field(d.get(), kRowDefault);
    ASSERT_TRUE(def->isVisible() && def->isEnabled());
    enterField(def);
    // 9999.995 is just above the 9999.99 limit. After the message, the text returns to "0", the
    // entry text, because an empty stored default shows as 0.
    def->setText("9999.995");
    leaveField(def);
    EXPECT_EQ(ui.texts(), std::vector<std::string>{"Default Value must be between -9999.99 and 9999.99."});
    EXPECT_EQ(def->text(), "0");
    ui.boxes.clear();
    def->setText("99999");  // clamped to 9999.999 first, then refused
    leaveField(def);
    // One leave raises exactly one message, even though the value was clamped first.
    EXPECT_EQ(ui.boxes.size(), 1u);
}

// On models 2, 3 and 4, choosing the RTD on Comp 1 asks before clearing Comp 2; on models 1 and 5
// the choice is stored without a question.
TEST_P(CompDialog, RtdOnComp1AsksOnModelsOtherThan1And5) {
    if (!(GetParam() == 1 || GetParam() == 5)) {
        // Comp 2 is given signal 6 so that the question has something to clear.
        gSetup.gCompInput[1].InputSignal = " 6";
        for (int answer : {vbCancel, vbOK}) {
            ui.boxes.clear();
            // ui.answers queues the reply that the next message box returns; each answer runs on a
            // fresh dialog.
            ui.answers = {answer};
            auto d = open(0);
            clickGridRow(d->InputSignalComp, kSignalRtd);
            d->SystemInputOK_Click();
            ASSERT_EQ(ui.boxes.size(), 1u);
            EXPECT_EQ(ui.boxes[0].title, "Comp 1: Input Signal");
            EXPECT_EQ(ui.boxes[0].text,
                      "Note: If RTD Temperature is selected, Comp 2 can only be set to 'Not Assigned'");
            // The mask keeps the low three style bits, which hold the button set.
            EXPECT_EQ(ui.boxes[0].style & 7, vbOKCancel);
            if (answer == vbCancel) {
                EXPECT_TRUE(d->isVisible()) << "Cancel keeps the dialog open";
                EXPECT_EQ(gSetup.gCompInput[0].InputSignal, " 2");
                EXPECT_EQ(gSetup.gCompInput[1].InputSignal, " 6");
                d->SystemInputCancel_Click();
            } else {
                EXPECT_EQ(d->result(), QDialog::Accepted);
                // Answering OK stores the RTD row as " 1" on Comp 1 and sets Comp 2 to " 0".
                EXPECT_EQ(gSetup.gCompInput[0].InputSignal, " 1");
                EXPECT_EQ(gSetup.gCompInput[1].InputSignal, " 0");
                EXPECT_TRUE(fnSetupChanged());
            }
        }
    } else {
        auto d = open(0);
        clickGridRow(d->InputSignalComp, kSignalRtd);
        d->SystemInputOK_Click();
        EXPECT_TRUE(ui.boxes.empty());
        EXPECT_EQ(gSetup.gCompInput[0].InputSignal, " 1");
    }
}

TEST_P(CompDialog, Comp2WhileComp1IsRtdShowsTheNoteAndAGreyList) {
    // Stored without the leading blank; signal 1 is the RTD row on Comp 1, as the test above
    // stores.
    gSetup.gCompInput[0].InputSignal = "1";
    auto d = open(1);
    EXPECT_TRUE(d->lblCompRTDNote->isVisible());
    EXPECT_EQ(d->lblCompRTDNote->text(),
              "Note: Comp 1  RTD Temperature is selected, Comp 2 can only be set to 'Not Assigned\".");
    EXPECT_FALSE(d->InputSignalComp->isEnabled());
    auto* low = field(d.get(), kRowLowScale);
    // Only the list is greyed out; editing a value still marks the dialog as changed.
    low->setText("5");  // values stay editable
    EXPECT_EQ(d->DialogChanged, -1);
}

// A Comp 1 signal the list offers is one the setup check then keeps along
// with what OK leaves on Comp 2: no second box undoes what the first said.
// Under liquid delta heat Comp 2 needs a second temperature, so the RTD,
// which leaves Comp 2 only "Not Assigned", is not offered there.
TEST_P(CompDialog, NoComp1ChoiceHasTheCheckReplaceComp2) {
    if (zr1()) GTEST_SKIP() << "the check leaves the compensation inputs of models 1, 3 and 5 alone";
    constexpr long kSteamMass = 0, kLiquidDeltaHeat = 11;
    for (long equation : {kSteamMass, kLiquidVolume, kLiquidDeltaHeat}) {
        // Every OK below changes the setup, so each row starts again from prepare's records, rerun
        // through the check under the equation being tested.
        auto start = [&] {
            prepare();
            gSetup.gFlowEquation = fnStr(equation);
            CheckSetup();
            ClearSetupChanged();
            ui.boxes.clear();
        };
        start();
        std::vector<int> offered;
        {
            // This dialog only collects the visible rows, then cancels so that nothing is stored.
            auto d = open(0);
            for (int r = 0; r < d->InputSignalComp->rows(); ++r)
                if (d->InputSignalComp->isRowVisible(r)) offered.push_back(r);
            d->SystemInputCancel_Click();
        }
        const bool rtdOffered = std::find(offered.begin(), offered.end(), kSignalRtd) != offered.end();
        EXPECT_EQ(rtdOffered, equation != kLiquidDeltaHeat) << "equation " << equation;
        for (int row : offered) {
            SCOPED_TRACE("equation " + std::to_string(equation) + " row " + std::to_string(row));
            start();
            auto d = open(0);
            clickGridRow(d->InputSignalComp, row);
            d->SystemInputOK_Click();
            ASSERT_EQ(d->result(), QDialog::Accepted);
            // fnVal compares the stored signal as a number, so the leading blank does not matter.
            EXPECT_EQ(fnVal(gSetup.gCompInput[0].InputSignal), row);
            // Any message naming "Compensation input" would mean the check replaced a choice the
            // list had just offered.
            for (const auto& box : ui.boxes)
                EXPECT_EQ(box.text.find("Compensation input"), std::string::npos) << box.title << ": " << box.text;
        }
    }
}

// The other way round: Comp 1 on the RTD, then liquid delta heat picked. The
// check moves Comp 1 off the RTD and gives Comp 2 its second temperature, and
// both dialogs then open on what it says, with no message, no note and no
// grey list.
TEST_P(CompDialog, LiquidDeltaHeatPickedAfterTheRtdFreesComp2) {
    if (zr1()) GTEST_SKIP() << "the check leaves the compensation inputs of models 1, 3 and 5 alone";
    constexpr long kLiquidDeltaHeat = 11;
    prepare();
    {
        auto d = open(0);
        // Comp 1 is set to the RTD under the liquid-volume equation from prepare, and whatever
        // boxes this step shows are cleared below.
        clickGridRow(d->InputSignalComp, kSignalRtd);
        d->SystemInputOK_Click();
    }
    ASSERT_EQ(fnVal(gSetup.gCompInput[0].InputSignal), kSignalRtd);
    ui.boxes.clear();
    gSetup.gFlowEquation = fnStr(kLiquidDeltaHeat);
    // CheckSetupAfterEdit reports its changes in a single box that names the compensation input.
    CheckSetupAfterEdit();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].text.find("Compensation input"), std::string::npos) << ui.boxes[0].text;
    EXPECT_NE(fnVal(gSetup.gCompInput[0].InputSignal), kSignalRtd);
    // Comp 2 now holds 12, one of the 11 to 14 rows that liquid delta heat offers for Comp 2.
    EXPECT_EQ(fnVal(gSetup.gCompInput[1].InputSignal), 12);
    ui.boxes.clear();
    for (int input : {0, 1}) {
        SCOPED_TRACE("Comp " + std::to_string(input + 1));
        // An OK without edits must store the same signal the check left.
        const double before = fnVal(gSetup.gCompInput[size_t(input)].InputSignal);
        auto d = open(input);
        EXPECT_FALSE(d->lblCompRTDNote->isVisible());
        EXPECT_TRUE(d->InputSignalComp->isEnabled());
        d->SystemInputOK_Click();
        EXPECT_EQ(fnVal(gSetup.gCompInput[size_t(input)].InputSignal), before);
    }
    EXPECT_TRUE(ui.boxes.empty()) << ui.boxes[0].title << ": " << ui.boxes[0].text;
}

// Each TEST_P runs five times; GetParam yields the model number from 1 to 5.
INSTANTIATE_TEST_SUITE_P(Models, CompDialog, ::testing::Values(1, 2, 3, 4, 5));

// Plain fixture: each test chooses its model and variant through startModel.
class CompDialogLH4092 : public EditorWindowTest {};

TEST_F(CompDialogLH4092, Comp1EditsTheTemperatureTotalLimitsNotTheAlarms) {
    // Model 3 with the TP-LH4092 variant, which swaps the Comp 1 alarm rows for temperature-total
    // limits.
    startModel(3, "TP-LH4092");
    gSetup.gFlowEquation = fnStr(kLiquidVolume);
    gSetup.gCompInput[0].InputSignal = " 2";
    gSetup.gCompInput[0].LowAlarm = "7";
    gSetup.gCompInput[0].LowTempTotalLimit = "12.50";
    gSetup.gCompInput[1].InputSignal = " 0";
    gSetup.gCompInput[1].LowAlarm = "3.0";
    CheckSetup();
    ClearSetupChanged();
    gChannelIndex = 0;
    auto d = openDialog<frmSetup_InputComp>();
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->rowField[kRowLowTempTotal]->isVisible());
    EXPECT_FALSE(d->rowField[kRowLowAlarm]->isVisible());
    EXPECT_EQ(d->rowField[kRowLowTempTotal]->text(), "12.5");
    // Rows sit 24 pixels apart, so the low limit is two rows below Low Scale and the high limit
    // three rows below.
    EXPECT_EQ(d->rowField[kRowLowTempTotal]->y(), d->rowField[kRowLowScale]->y() + 2 * 24)
        << "in the low alarm's closed-up place, below Full Scale";
    EXPECT_EQ(d->rowField[kRowHighTempTotal]->y(), d->rowField[kRowLowScale]->y() + 3 * 24);
    d->SystemInputOK_Click();
    EXPECT_EQ(gSetup.gCompInput[0].LowTempTotalLimit, "12.5");
    // The hidden alarm row is neither edited nor written, so "7" survives.
    EXPECT_EQ(gSetup.gCompInput[0].LowAlarm, "7") << "not edited, not written";

    gChannelIndex = 1;
    // Comp 2 on the same variant still shows its alarm and normalises "3.0" to "3".
    d = openDialog<frmSetup_InputComp>();
    EXPECT_TRUE(d->rowField[kRowLowAlarm]->isVisible());
    EXPECT_EQ(d->rowField[kRowLowAlarm]->text(), "3");
    d->SystemInputOK_Click();
    EXPECT_EQ(gSetup.gCompInput[1].LowAlarm, "3");
}

// The main window's compensation and fluid buttons open their dialogs modally.
TEST_F(CompDialogLH4092, MainWindowButtonsOpenCompensationAndFluid) {
    startModel(3);
    frmMain w;
    struct Case {
        std::function<void()> press;
        const char* dialog;
        QString title;
    } cases[] = {
        {[&] { w.cmdSetup_Inp_Comp_Click(0); }, "frmSetup_InputComp", "Setup / Input / Compensation 1"},
        {[&] { w.cmdSetup_Inp_Comp_Click(1); }, "frmSetup_InputComp", "Setup / Input / Compensation 2"},
        {[&] { w.cmdSetup_Inp_Fluid_Click(); }, "frmSetup_10InputFluids", "Setup / Input / Fluid"},
    };
    for (const auto& c : cases) {
        QString seen, title;
        QTimer::singleShot(0, [&] {
            QWidget* m = QApplication::activeModalWidget();
            // With no modal widget, seen and title stay empty and the expectations below fail.
            if (!m) return;
            seen = m->objectName();
            title = m->windowTitle();
            if (auto* cancel = m->findChild<QPushButton*>("SystemInputCancel")) cancel->click();
        });
        c.press();
        EXPECT_EQ(seen, c.dialog);
        EXPECT_EQ(title, c.title);
        // After Cancel no modal widget may remain open.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

}  // namespace
