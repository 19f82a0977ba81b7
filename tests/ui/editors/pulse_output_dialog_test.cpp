// The pulse output editor: its assignment rows and unit captions for both
// families, and the dialog offscreen on every model.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QApplication>

#include "kit/NumericBox.h"
#include "kit/UpDown.h"
#include "kit/listfill.h"
#include "editors/system/frmSetup_OutputPulse.h"
#include "editors/system/pulse_output.h"
#include "main/frmMain.h"
#include "platform/text.h"
#include "setup/check_setup.h"
#include "setup/flag_groups.h"
#include "setup/flags.h"
#include "setup/program_state.h"
#include "setup/state.h"
#include "support/editor_window.h"
#include "support/modal_probe.h"

namespace {

// Flow-equation codes that the case tables pair with models. They reach the rules only through
// useEquation.
constexpr long kSteamHeat = 1, kLiquidVolume = 13, kGasCorrected = 4, kLiquidMass = 8;

// Sets both the stored equation text and the flow-equation flag group from the same code, so the
// setting and the flags agree. Call it after startModel.
void useEquation(long code) {
    gSetup.gFlowEquation = fnStr(code);
    UpdateFlowEqnFlags(code);
}

// Lists, in ascending order, the assignment rows from 0 to kPulseAssignCount-1 that the rules
// offer under the current model and equation.
std::vector<int> offered() {
    std::vector<int> v;
    for (int r = 0; r < kPulseAssignCount; ++r)
        if (pulseAssignmentShown(r)) v.push_back(r);
    return v;
}

class PulseTables : public EditorWindowTest {};

// Row 4 (Off) appears only on models 1, 3 and 5. The equation picks the other rows: heat offers 0,
// corrected gas offers 2, and every case offers 3.
TEST_F(PulseTables, AssignmentRowsByFamilyAndEquation) {
    struct Case {
        int model;
        long equation;
        std::vector<int> rows;
    } cases[] = {
        {2, kSteamHeat, {0, 1, 3}},    {4, kGasCorrected, {2, 3}}, {2, kLiquidVolume, {3}},
        {1, kLiquidVolume, {3, 4}},    {1, kSteamHeat, {1, 3, 4}}, {3, kGasCorrected, {2, 3, 4}},
        {5, kLiquidMass, {1, 3, 4}},
    };
    for (const auto& c : cases) {
        startModel(c.model);
        useEquation(c.equation);
        EXPECT_EQ(offered(), c.rows) << c.model << "/" << c.equation;
    }
}

// Model 1 builds captions from the mass and volume labels: row 1 uses the mass label, rows 2 and 3
// use the volume label, and row 4 is empty. gUnitsMassTotal is set only to show that this family
// ignores it.
TEST_F(PulseTables, ValueCaptionsByFamily) {
    startModel(1);
    gSetup.Indicators.gUnitLabelMass = "lb";
    gSetup.Indicators.gUnitLabelVol = "gal";
    gSetup.gUnitsMassTotal = "1";  // not read on this family
    const char* family1[] = {" /p", "lb /p", "gal /p", "gal /p", ""};
    // Row 0 is expected to be empty on this family, so family1[0] is never compared.
    for (int a = 0; a < kPulseAssignCount; ++a) EXPECT_EQ(pulseValueUnitCaption(a), a == 0 ? "" : family1[a]) << a;
    EXPECT_EQ(pulseValueUnitCaption(7), "");

    // Model 2 builds captions from the units-total codes instead of the labels: heat, mass,
    // standard volume and volume give rows 0 to 3.
    startModel(2);
    gSetup.gUnitsHeatTotal = "2";
    gSetup.gUnitsMassTotal = "1";
    gSetup.gUnitsStdVolTotal = "7";
    gSetup.gUnitsVolTotal = "6";
    const char* family2[] = {"MJ /p", "kg /p", "scf /p", "m3 /p", ""};
    for (int a = 0; a < kPulseAssignCount; ++a) EXPECT_EQ(pulseValueUnitCaption(a), family2[a]) << a;
    // A volume code outside its unit list leaves only " /p". Rows -1 and 7, which lie outside the
    // table, give an empty caption.
    gSetup.gUnitsVolTotal = "40";
    EXPECT_EQ(pulseValueUnitCaption(3), " /p") << "a unit outside its list gives no unit";
    EXPECT_EQ(pulseValueUnitCaption(-1), "");
}

// ------------------------------------------------------------------ window

class PulseDialog : public EditorWindowTest, public ::testing::WithParamInterface<int> {
protected:
    // Every window test starts at assignment 1, value 250.0 and type 2. The width is 1 on the list
    // family and 0.5 elsewhere. ClearSetupChanged runs after CheckSetup so that fnSetupChanged
    // reports only the dialog's own edits.
    void SetUp() override {
        EditorWindowTest::SetUp();
        startModel(GetParam());
        useEquation(kLiquidMass);
        gSetup.gAssignPulseOut = "1";
        gSetup.gPulseValue = "250.0";
        gSetup.gPulseType = "2";
        gSetup.gPulseWidth = zr1() ? "1" : "0.5";
        gSetup.Indicators.gUnitLabelMass = "lb";
        gSetup.gUnitsMassTotal = "1";
        gSetup.gUnitsVolTotal = "2";
        CheckSetup();
        ClearSetupChanged();
    }
    // Models 1, 3 and 5 form the list family: a width combo in milliseconds and no pulse-type
    // frame. Models 2 and 4 use a typed width in seconds plus the type list.
    bool zr1() const { return GetParam() == 1 || GetParam() == 3 || GetParam() == 5; }
};

// On load, "250.0" is shown as "250". OK without an edit writes the assignment back as " 1" and,
// off the list family, the type as " 2". These leading-space forms still leave fnSetupChanged
// false. The list family stores type "1" whatever was loaded.
TEST_P(PulseDialog, LoadShowsTheFamilyAndOkWithoutEditStoresBlankCodes) {
    auto d = openDialog<frmSetup_OutputPulse>();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->windowTitle(), "Setup / Output / Pulse");
    EXPECT_EQ(d->PulseAssignment, 1);
    EXPECT_EQ(d->AssignPulseOut->row(), 1);
    EXPECT_EQ(d->PulseValue->text(), "250");
    EXPECT_EQ(d->lblPulseValueUnit->text(), zr1() ? "lb /p" : "kg /p");
    EXPECT_EQ(d->fraPulseType->isVisible(), !zr1());
    EXPECT_EQ(d->cmbPulseWidth->isVisible(), zr1());
    EXPECT_EQ(d->PulseWidth->isVisible(), !zr1());
    EXPECT_EQ(d->lblPulseWidthUnits->text(), zr1() ? "ms" : "[Sec]");
    if (zr1()) {
        EXPECT_EQ(d->cmbPulseWidth->currentIndex(), 1);
        EXPECT_EQ(d->width(), 3 * d->fraPulseOut->x() + d->fraPulseOut->width());
        EXPECT_EQ(d->pnlMiniHelp->width(), d->fraPulseOut->width());
    } else {
        EXPECT_EQ(d->PulseType->currentRow(), 2);
        EXPECT_EQ(d->PulseWidth->text(), "0.5");
    }
    EXPECT_EQ(d->DialogChanged, 0);
    d->cmdOK_Click();
    EXPECT_EQ(gSetup.gAssignPulseOut, " 1");
    EXPECT_EQ(gSetup.gPulseValue, "250");
    EXPECT_EQ(gSetup.gPulseType, zr1() ? "1" : " 2");
    EXPECT_EQ(gSetup.gPulseWidth, zr1() ? "1" : "0.5");
    EXPECT_FALSE(fnSetupChanged());
    EXPECT_TRUE(ui.boxes.empty());
}

// With liquid volume only row 3 (plus Off on the list family) is offered. Any stored row outside
// that set is replaced with " 3" while loading, so Cancel cannot undo it. Row 0 passes silently,
// while 9 and -2 each raise one message.
TEST_P(PulseDialog, AnAssignmentNotOfferedIsReplacedAtLoadEvenOnCancel) {
    useEquation(kLiquidVolume);
    for (const char* stored : {"0", "9", "-2"}) {
        ui.boxes.clear();
        gSetup.gAssignPulseOut = stored;
        auto d = openDialog<frmSetup_OutputPulse>();
        EXPECT_EQ(gSetup.gAssignPulseOut, " 3") << stored;
        d->cmdCancel_Click();
        EXPECT_EQ(gSetup.gAssignPulseOut, " 3") << stored;
        // A total the model hides goes quietly; a code of no total is named.
        EXPECT_EQ(ui.boxes.size(), std::string(stored) == "0" ? 0u : 1u) << stored;
    }
}

// Picking Off clears the unit caption and disables the value and width controls. Picking row 3
// enables them again. OK stores " 4" and counts as an edit.
TEST_P(PulseDialog, OffNotUsedDisablesValueAndWidth) {
    if (!zr1()) {
        EXPECT_FALSE(pulseAssignmentShown(kPulseOff));
        GTEST_SKIP() << "no Off entry on this model";
    }
    auto d = openDialog<frmSetup_OutputPulse>();
    clickGridRow(d->AssignPulseOut, kPulseOff);
    EXPECT_EQ(d->PulseAssignment, kPulseOff);
    EXPECT_EQ(d->lblPulseValueUnit->text(), "");
    for (QWidget* w : std::initializer_list<QWidget*>{d->PulseValue, d->lblPulseValue, d->cmbPulseWidth,
                                                      d->lblPulseWidth, d->lblPulseWidthUnits})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    clickGridRow(d->AssignPulseOut, 3);
    EXPECT_TRUE(d->PulseValue->isEnabled());
    EXPECT_TRUE(d->cmbPulseWidth->isEnabled());
    clickGridRow(d->AssignPulseOut, kPulseOff);
    d->cmdOK_Click();
    EXPECT_EQ(gSetup.gAssignPulseOut, " 4");
    EXPECT_TRUE(fnSetupChanged());
}

// Down from row 1 skips to row 3, because row 2 is not offered with liquid mass. Row 3's caption
// is " /p" on the list family, since no volume label is set, and "l /p" from volume code "2"
// elsewhere. Home returns to the first offered row.
TEST_P(PulseDialog, KeysMoveTheAssignmentAndCountAsAnEdit) {
    auto d = openDialog<frmSetup_OutputPulse>();
    QTest::keyClick(d->AssignPulseOut, Qt::Key_Down);
    EXPECT_EQ(d->PulseAssignment, 3);
    EXPECT_EQ(d->lblPulseValueUnit->text(), zr1() ? " /p" : "l /p");
    EXPECT_EQ(d->DialogChanged, -1);
    QTest::keyClick(d->AssignPulseOut, Qt::Key_Home);
    EXPECT_EQ(d->PulseAssignment, 1);
}

// Only "0.01" (index 0) and "1" (index 1) load cleanly. Other stored widths raise one "Error
// loading Pulse" message and take index 0. OK stores the combo index as text rather than the
// width.
TEST_P(PulseDialog, StoredWidthsOnTheListFamily) {
    if (!zr1()) GTEST_SKIP() << "typed width on this model";
    struct Case {
        const char* stored;
        int index;
        bool error;
    } cases[] = {{"0.01", 0, false}, {"1", 1, false}, {"5", 0, true}, {"-1", 0, true}, {"1.5", 0, true}};
    for (const auto& c : cases) {
        ui.boxes.clear();
        gSetup.gPulseWidth = c.stored;
        auto d = openDialog<frmSetup_OutputPulse>();
        EXPECT_EQ(d->cmbPulseWidth->currentIndex(), c.index) << c.stored;
        EXPECT_EQ(ui.boxes.size(), c.error ? 1u : 0u) << c.stored;
        if (c.error && !ui.boxes.empty()) {
            EXPECT_EQ(ui.boxes[0].text.rfind("Error loading Pulse", 0), 0u);
        }
        d->cmdOK_Click();
        EXPECT_EQ(gSetup.gPulseWidth, fnStr(c.index)) << c.stored;
    }
}

// The out-of-list type takes index 0 after one load error. On save the list family still writes
// "1", while the others write " 0".
TEST_P(PulseDialog, PulseTypeOutsideTheListIsReportedAndTakesTheFirst) {
    gSetup.gPulseType = "7";
    auto d = openDialog<frmSetup_OutputPulse>();
    ASSERT_TRUE(d);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text.rfind("Error loading Pulse", 0), 0u);
    EXPECT_EQ(d->PulseTypeIndex, 0);
    d->cmdOK_Click();
    EXPECT_EQ(gSetup.gPulseType, zr1() ? "1" : " 0");
}

// The limits apply when focus leaves the field. A value of 0 rises to 1, a width of 12 falls to
// 9.99, and a width of 0 rises to 0.01.
TEST_P(PulseDialog, NumbersAreForcedIntoTheirRangesWhenLeft) {
    auto d = openDialog<frmSetup_OutputPulse>();
    enterField(d->PulseValue);
    d->PulseValue->setText("0");
    leaveField(d->PulseValue);
    EXPECT_EQ(d->PulseValue->text(), "1");
    if (!zr1()) {
        enterField(d->PulseWidth);
        d->PulseWidth->setText("12");
        leaveField(d->PulseWidth);
        EXPECT_EQ(d->PulseWidth->text(), "9.99");
        EXPECT_EQ(d->PulseWidth->backColor(), 0xFFFFu);
        enterField(d->PulseWidth);
        d->PulseWidth->setText("0");
        leaveField(d->PulseWidth);
        EXPECT_EQ(d->PulseWidth->text().toDouble(), 0.01);
        d->PulseWidth_UpDn->step(1);
        EXPECT_EQ(d->PulseWidth->text(), "1");
    }
    d->cmdOK_Click();
    EXPECT_EQ(gSetup.gPulseValue, "1");
}

TEST_P(PulseDialog, HelpSentences) {
    auto d = openDialog<frmSetup_OutputPulse>();
    hover(d->AssignPulseOut);
    EXPECT_EQ(d->pnlMiniHelp->text(), "Select which totalizer will be scaled and output on the pulse output channel");
    hover(d->PulseValue);
    EXPECT_EQ(d->pnlMiniHelp->text(), "Select the total pulse value");
    hover(d->Panel3D1);
    EXPECT_EQ(d->pnlMiniHelp->text(), "Select the pulse duration");
    hover(d->cmdOK);
    EXPECT_EQ(d->pnlMiniHelp->text(), "Accept changes and exit");
}

// The main window's buttons open the units, indicators and pulse dialogs modally.
TEST_F(PulseTables, MainWindowButtonsOpenTheirDialogs) {
    // pressAndCancel runs the button handler, cancels the modal dialog it opens and returns that
    // dialog's object name. Afterwards no modal widget may remain.
    startModel(2);
    frmMain w;
    struct Case {
        void (frmMain::*press)();
        const char* dialog;
    } cases[] = {{&frmMain::cmdSetup_Sys_Units_Click, "frmSetup_SystemUnits"},
                 {&frmMain::cmdSetup_Sys_Indicators_Click, "frmSetup_Indicators"},
                 {&frmMain::cmdSetup_Out_Pulse_Click, "frmSetup_OutputPulse"}};
    for (const auto& c : cases) {
        EXPECT_EQ(pressAndCancel([&] { (w.*c.press)(); }).name, c.dialog);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

// Runs every PulseDialog test once per model from 1 to 5. zr1() splits the runs into models 1, 3,
// 5 and 2, 4.
INSTANTIATE_TEST_SUITE_P(Models, PulseDialog, ::testing::Values(1, 2, 3, 4, 5));

} // namespace
