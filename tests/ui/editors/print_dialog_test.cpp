// "Datalog & Printing" offscreen: layout by model and variant, the print list
// round trip, output format, print initiate with its flags, the time fields,
// the availability rules, changed-marking and the help line.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "kit/NumericBox.h"
#include "kit/TimeBox.h"
#include "kit/UpDown.h"
#include "editors/system/frmSetup_Print.h"
#include "platform/text.h"
#include "setup/choice_lists.h"
#include "setup/flag_groups.h"
#include "setup/flags.h"
#include "setup/program_state.h"
#include "setup/state.h"
#include "support/editor_window.h"

namespace {

// A click on a check box's indicator, where a person clicks.
void click(QCheckBox* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2)); }

// Each test opens the dialog after startModel and ends it through OK or Cancel, which decides what
// reaches gSetup.
class PrintDialog : public EditorWindowTest {
protected:
    // The index is the box number, which is not always the print-list entry it edits; on the V425
    // variant, box 0 edits entry 6.
    static QCheckBox* box(frmSetup_Print* d, int i) { return d->PrintListSetupOpt[static_cast<std::size_t>(i)]; }
    // isVisibleTo checks visibility relative to the dialog, so the count is correct while the
    // dialog is offscreen and never shown.
    static int visibleBoxes(frmSetup_Print* d) {
        int n = 0;
        for (auto* b : d->PrintListSetupOpt) n += b->isVisibleTo(d);
        return n;
    }
};

TEST_F(PrintDialog, LayoutPerModelAndVariant) {
    // boxes is the number of visible print boxes, box0 says whether box 0 shows, zr1Panel says
    // whether the ZR1 panel shows, and caption3 is the text of box 3.
    struct Case {
        int model;
        const char* variant;
        int boxes;
        bool box0;
        bool zr1Panel;
        const char* caption3;
    } cases[] = {
        {1, "", 8, true, true, "Preset - 1"},          {2, "", 37, true, false, "Load Order #"},
        {3, "", 21, true, true, "Load Order #"},        {4, "", 37, true, false, "Load Order #"},
        {5, "", 8, true, true, "Preset - 1"},          {1, "TP-GA318", 7, false, true, "Preset - 1"},
        {1, "TP-ZR1v425", 8, true, true, "Preset - 1"}, {5, "TP-ZR1LE", 8, true, true, "Preset - 1"},
    };
    for (const auto& c : cases) {
        startModel(c.model, c.variant);
        auto d = openDialog<frmSetup_Print>();
        ASSERT_TRUE(d);
        const std::string what = "model " + std::to_string(c.model) + " " + c.variant;
        EXPECT_EQ(d->windowTitle(), "Datalog & Printing");
        EXPECT_EQ(visibleBoxes(d.get()), c.boxes) << what;
        EXPECT_EQ(box(d.get(), 0)->isVisibleTo(d.get()), c.box0) << what;
        EXPECT_EQ(box(d.get(), 3)->text(), c.caption3) << what;
        EXPECT_EQ(d->pnlZR1Items->isVisibleTo(d.get()), c.zr1Panel) << what;
        // The ZR1 panel and Print Initiate exclude each other: where the panel shows, the combo is
        // disabled and has no selection.
        EXPECT_EQ(d->PrintInitiate->isEnabled(), !c.zr1Panel) << what;
        EXPECT_EQ(d->PrintInitiate->currentIndex() == -1, c.zr1Panel) << what;
        if (c.model == 2) {
            EXPECT_EQ(box(d.get(), 28)->text(), "Differential Pressure");
        }
        // Every shown box lies inside its frame and inside the dialog.
        for (auto* b : d->PrintListSetupOpt)
            if (b->isVisibleTo(d.get())) { EXPECT_TRUE(d->fraPrintList->rect().contains(b->geometry())) << what; }
        // The help frame must also fit inside the dialog for every model and variant.
        EXPECT_TRUE(d->rect().contains(d->PrintHelpFrame->geometry())) << what;
        // Cancel closes each dialog before the next model is started.
        d->SystemPrintCancel_Click();
    }
}

TEST_F(PrintDialog, OkWithoutEditKeepsTheListAndMarksNothing) {
    startModel(2);
    // Every entry is set to "0" first, so only the three entries set below can print.
    for (auto& e : gSetup.gPrintList) e = "0";
    gSetup.gPrintList[0] = "-1";
    gSetup.gPrintList[5] = "2";  // any non-zero number prints
    // This entry keeps its "9" through OK, while ticked entry 5 is written back as "-1".
    gSetup.gPrintList[37] = "9";
    gSetup.gPrintInitiate = "2";
    auto d = openDialog<frmSetup_Print>();
    EXPECT_TRUE(box(d.get(), 0)->isChecked());
    EXPECT_TRUE(box(d.get(), 5)->isChecked());
    EXPECT_FALSE(box(d.get(), 6)->isChecked());
    // 0 means nothing was edited, so OK leaves the setup unmarked even though entries and initiate
    // are rewritten in their stored form.
    EXPECT_EQ(d->DialogChanged, 0);
    d->SystemPrintOK_Click();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_FALSE(fnSetupChanged());
    EXPECT_EQ(gSetup.gPrintList[5], "-1");
    EXPECT_EQ(gSetup.gPrintList[6], "0");
    EXPECT_EQ(gSetup.gPrintList[37], "9");
    // Print initiate is stored with a leading blank, so "2" comes back as " 2".
    EXPECT_EQ(gSetup.gPrintInitiate, " 2");
}

TEST_F(PrintDialog, TickingABoxMarksTheSetupAndStoresMinusOne) {
    startModel(4);
    gSetup.gPrintList[12] = "0";
    auto d = openDialog<frmSetup_Print>();
    // click() presses the indicator the way a person would, so the dialog's own change handling
    // runs.
    click(box(d.get(), 12));
    d->SystemPrintOK_Click();
    EXPECT_EQ(gSetup.gPrintList[12], "-1");
    EXPECT_TRUE(fnSetupChanged());
}

TEST_F(PrintDialog, V425BoxesEditTheInstrumentsEntriesAndStoreOne) {
    startModel(1, "TP-ZR1v425");
    for (auto& e : gSetup.gPrintList) e = "0";
    gSetup.gPrintList[6] = "1";   // box 0
    gSetup.gPrintList[2] = "-1";  // box 7
    gSetup.gPrintList[0] = "-1";  // no box edits entry 0
    auto d = openDialog<frmSetup_Print>();
    EXPECT_TRUE(box(d.get(), 0)->isChecked());
    EXPECT_TRUE(box(d.get(), 7)->isChecked());
    // Box 2 edits entry 5, which is "0", so the box starts unticked.
    EXPECT_FALSE(box(d.get(), 2)->isChecked());
    box(d.get(), 2)->click();   // entry 5
    box(d.get(), 7)->click();   // entry 2 off
    // V425 boxes store "1" when ticked and "0" when not; entry 0, which no box edits, keeps its
    // "-1".
    d->SystemPrintOK_Click();
    EXPECT_EQ(gSetup.gPrintList[6], "1");
    EXPECT_EQ(gSetup.gPrintList[5], "1");
    EXPECT_EQ(gSetup.gPrintList[2], "0");
    EXPECT_EQ(gSetup.gPrintList[0], "-1");
}

TEST_F(PrintDialog, OutputFormatShowsAndStoresTheUsageCodes) {
    // stored is gOutputFormat before the dialog opens, choose is the index to pick (-1 keeps the
    // shown one), and written is what OK stores. For example, stored "1" and "7" both show
    // "Printer" and store "0".
    struct Case {
        const char* stored;
        const char* shown;
        int choose;
        const char* written;
    } cases[] = {{"1", "Printer", -1, "0"}, {"0", "Printer", 1, "2"}, {"2", "Terminal", 2, "3"},
                 {"7", "Printer", -1, "0"}, {"3", "Dbase", 0, "0"}};
    for (const auto& c : cases) {
        startModel(1);
        gSetup.gOutputFormat = c.stored;
        auto d = openDialog<frmSetup_Print>();
        EXPECT_EQ(d->cboOutputFormat->currentText(), c.shown) << c.stored;
        if (c.choose >= 0) d->cboOutputFormat->setCurrentIndex(c.choose);
        d->SystemPrintOK_Click();
        EXPECT_EQ(gSetup.gOutputFormat, c.written) << c.stored;
    }
}

TEST_F(PrintDialog, PageLengthAndTopMarginOnlyForAPrinter) {
    startModel(3);
    auto d = openDialog<frmSetup_Print>();
    auto enabled = [&] {
        return d->PageLength->isEnabled() && d->lblPageLength->isEnabled() && d->TopMargin->isEnabled() &&
               d->lblTopMargin->isEnabled();
    };
    auto disabled = [&] {
        return !d->PageLength->isEnabled() && !d->lblPageLength->isEnabled() && !d->TopMargin->isEnabled() &&
               !d->lblTopMargin->isEnabled();
    };
    EXPECT_TRUE(enabled());
    // Only index 0, Printer, enables page length, top margin and their labels; indices 1 and 2
    // disable all four.
    d->cboOutputFormat->setCurrentIndex(1);
    EXPECT_TRUE(disabled());
    d->cboOutputFormat->setCurrentIndex(2);
    EXPECT_TRUE(disabled());
    d->cboOutputFormat->setCurrentIndex(0);
    EXPECT_TRUE(enabled());
}

TEST_F(PrintDialog, PrintInitiateEnablesItsTimeFieldAndCancelRestoresTheFlags) {
    for (int model : {2, 4}) {
        startModel(model);
        gSetup.gPrintInitiate = "0";
        // The stored "0" and these flags are the state Cancel must bring back at the end.
        UpdatePrintFlags(0);
        auto d = openDialog<frmSetup_Print>();
        EXPECT_FALSE(d->tmPInterval->isEnabled());
        EXPECT_FALSE(d->tmPTime->isEnabled());
        struct Step {
            int choice;
            bool interval, time;
            int flag;
        } steps[] = {{2, true, false, FLAG_PRINT_INTERVAL}, {1, false, true, FLAG_PRINT_TIME_OF_DAY},
                     {0, false, false, FLAG_PRINT_NONE}, {2, true, false, FLAG_PRINT_INTERVAL}};
        for (const auto& s : steps) {
            d->PrintInitiate->setCurrentIndex(s.choice);
            EXPECT_EQ(d->PrintInitiateSel, s.choice);
            EXPECT_EQ(d->tmPInterval->isEnabled(), s.interval) << s.choice;
            EXPECT_EQ(d->tmPTime->isEnabled(), s.time) << s.choice;
            for (int f : {FLAG_PRINT_NONE, FLAG_PRINT_INTERVAL, FLAG_PRINT_TIME_OF_DAY})
                EXPECT_EQ(IsFlagSet(static_cast<int16_t>(f)) != 0, f == s.flag) << s.choice << " flag " << f;
        }
        // -1 marks the dialog as edited after the picks.
        EXPECT_EQ(d->DialogChanged, -1);
        // Cancel undoes the flags that were set live while picking and leaves the stored initiate
        // at "0".
        d->SystemPrintCancel_Click();
        EXPECT_TRUE(IsFlagSet(FLAG_PRINT_NONE));
        EXPECT_FALSE(IsFlagSet(FLAG_PRINT_INTERVAL));
        EXPECT_FALSE(IsFlagSet(FLAG_PRINT_TIME_OF_DAY));
        EXPECT_EQ(gSetup.gPrintInitiate, "0");
    }
}

TEST_F(PrintDialog, PrintInitiateIsStoredWithABlankAndMinusOneWhereNoneIsOffered) {
    startModel(2);
    gSetup.gPrintInitiate = "1";
    auto d = openDialog<frmSetup_Print>();
    // Stored "1" selects "Time of Day", which enables the time-of-day field.
    EXPECT_EQ(d->PrintInitiate->currentText(), "Time of Day");
    EXPECT_TRUE(d->tmPTime->isEnabled());
    d->SystemPrintOK_Click();
    EXPECT_EQ(gSetup.gPrintInitiate, " 1");

    // Model 1 offers no Print Initiate choice: both time fields are enabled and OK stores "-1".
    startModel(1);
    gSetup.gPrintInitiate = "0";
    d = openDialog<frmSetup_Print>();
    EXPECT_TRUE(d->tmPInterval->isEnabled());
    EXPECT_TRUE(d->tmPTime->isEnabled());
    d->SystemPrintOK_Click();
    EXPECT_EQ(gSetup.gPrintInitiate, "-1");
}

TEST_F(PrintDialog, TimesShowAsHhMmSsAndStoreSixDigits) {
    startModel(1);
    // Stored times shorter than six digits are padded on the left: "0130" shows 00:01:30 and "5"
    // shows 00:00:05.
    gSetup.gPrintInterval = "0130";
    gSetup.gPrintTime = "5";
    auto d = openDialog<frmSetup_Print>();
    EXPECT_EQ(d->tmPInterval->text(), "00:01:30");
    EXPECT_EQ(d->tmPTime->text(), "00:00:05");
    d->SystemPrintOK_Click();
    EXPECT_EQ(gSetup.gPrintInterval, "000130");
    EXPECT_EQ(gSetup.gPrintTime, "000005");
    // Writing the times back in six-digit form does not mark the setup as changed.
    EXPECT_FALSE(fnSetupChanged());

    d = openDialog<frmSetup_Print>();
    enterField(d->tmPTime);
    d->tmPTime->setCursorPosition(0);
    // Typed digits overwrite from the first position: hours and minutes are replaced and the
    // seconds stay at 05.
    QTest::keyClicks(d->tmPTime, "2959");  // hours limited to 23
    EXPECT_EQ(d->tmPTime->text(), "23:59:05");
    d->SystemPrintOK_Click();
    EXPECT_EQ(gSetup.gPrintTime, "235905");
    EXPECT_TRUE(fnSetupChanged());
}

TEST_F(PrintDialog, AvailabilityFollowsTheMeasurement) {
    startModel(2);
    // With input 2 set to density, box 35 is disabled on model 2.
    gSetup.gCompInput[1].InputSignal = "16";  // density
    auto d = openDialog<frmSetup_Print>();
    EXPECT_FALSE(box(d.get(), 35)->isEnabled());
    d->SystemPrintCancel_Click();

    startModel(2);
    SetFlag(FLAG_LIQUID);
    for (const char* signal : {"5", "8"}) {  // not assigned; pressure
        gSetup.gCompInput[1].InputSignal = signal;
        d = openDialog<frmSetup_Print>();
        EXPECT_TRUE(box(d.get(), 35)->isEnabled()) << signal;
        EXPECT_TRUE(box(d.get(), 36)->isEnabled()) << signal;
        d->SystemPrintCancel_Click();
    }
    // Once FLAG_LIQUID is cleared, box 36 is disabled with input 2 still "8" from the loop.
    ClearFlag(FLAG_LIQUID);
    d = openDialog<frmSetup_Print>();
    EXPECT_FALSE(box(d.get(), 36)->isEnabled());
}

TEST_F(PrintDialog, PrintSwitchesFollowTheInstrumentKindOnModelsOneThreeFive) {
    for (int model : {1, 3, 5}) {
        for (bool batcher : {true, false}) {
            startModel(model);
            // Kind 1 enables End of Batch and disables Clear Total; kind 0 does the reverse.
            UpdateInstrumentFlags(batcher ? 1 : 0);
            auto d = openDialog<frmSetup_Print>();
            EXPECT_EQ(d->chkPrintEndOfBatch->isEnabled(), batcher) << model;
            EXPECT_EQ(d->chkClearTotal->isEnabled(), !batcher) << model;
            d->SystemPrintCancel_Click();
        }
    }
}

TEST_F(PrintDialog, SwitchesStoreOneOrZeroAndEveryClickCounts) {
    startModel(1);
    UpdateInstrumentFlags(1);
    gSetup.gEnablePrintKey = "-1";
    gSetup.gPrintEndOfBatch = "1";
    gSetup.gClearTotal = "0";
    gSetup.gDatalogOnly = "0";
    struct Case {
        const char* what;
        // A pointer to member lets one loop click a different box on each fresh dialog.
        QCheckBox* frmSetup_Print::*box;
    } cases[] = {{"untick Enable Print Key", &frmSetup_Print::chkEnablePrintKey},
                 {"untick Print End of Batch", &frmSetup_Print::chkPrintEndOfBatch},
                 {"tick Datalog Only", &frmSetup_Print::chkDatalogOnly}};
    for (const auto& c : cases) {
        // Change marking is cleared and gSetup is saved before the click and restored after it, so
        // each case tests a single click on its own.
        ClearSetupChanged();
        const auto saved = gSetup;
        UpdateInstrumentFlags(1);  // the last OK's check derived the kind from the setup
        auto d = openDialog<frmSetup_Print>();
        click((*d).*(c.box));
        d->SystemPrintOK_Click();
        EXPECT_TRUE(fnSetupChanged()) << c.what;
        gSetup = saved;
    }
    // A final OK with no clicks stores Enable Print Key "-1" as "1" and keeps End of Batch "1" and
    // Clear Total "0".
    auto d = openDialog<frmSetup_Print>();
    d->SystemPrintOK_Click();
    EXPECT_EQ(gSetup.gEnablePrintKey, "1");
    EXPECT_EQ(gSetup.gPrintEndOfBatch, "1");
    EXPECT_EQ(gSetup.gClearTotal, "0");
}

TEST_F(PrintDialog, NumberFieldsClampOnLeavingAndSpinsCount) {
    startModel(1);
    gSetup.gPageLength = "10";
    gSetup.gTopMargin = "3";
    gSetup.gDataLogCount = "5";
    auto d = openDialog<frmSetup_Print>();
    enterField(d->PageLength);
    d->PageLength->clear();
    QTest::keyClicks(d->PageLength, "99");
    // Leaving the field clamps 99 to 66 and changes the back colour checked below.
    leaveField(d->PageLength);
    EXPECT_EQ(d->PageLength->text(), "66");
    EXPECT_EQ(d->PageLength->backColor(), 0x00FFFFu);
    // One step up and one step down move the top margin from 3 to 4 and the datalog count from 5
    // to 4, and both count as changes.
    d->TopMargin_UpDn->step(1);
    d->fpDataLogCtr_UpDn->step(-1);
    d->SystemPrintOK_Click();
    EXPECT_EQ(gSetup.gPageLength, "66");
    EXPECT_EQ(gSetup.gTopMargin, "4");
    EXPECT_EQ(gSetup.gDataLogCount, "4");
    EXPECT_TRUE(fnSetupChanged());
}

TEST_F(PrintDialog, HelpLineKeepsItsLastSentence) {
    startModel(2);
    auto d = openDialog<frmSetup_Print>();
    hover(d->chkEnablePrintKey);
    EXPECT_EQ(d->PrintHelpFrame->text(), "Click here to enable or disable the print key");
    hover(d->tmPTime);
    EXPECT_EQ(d->PrintHelpFrame->text(), "Enter the desired print time for a once-a-day printing");
    // Hovering the list frame shows its sentence, and moving onto the bare dialog keeps it instead
    // of clearing it.
    hover(d->fraPrintList);
    EXPECT_EQ(d->PrintHelpFrame->text(),
              "Choose each item to be included in transaction printing over the RS-232 port.");
    mouseMoveOver(d.get());
    EXPECT_EQ(d->PrintHelpFrame->text(),
              "Choose each item to be included in transaction printing over the RS-232 port.");
    // A button's help replaces whatever sentence was showing.
    hover(d->SystemPrintCancel);
    EXPECT_EQ(d->PrintHelpFrame->text(), "Ignore changes and exit");
}

} // namespace
