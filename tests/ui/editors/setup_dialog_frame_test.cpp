// The dialog frame with a small dialog of its own: Load, OK with the focused
// field's leave step, Cancel and the close box with the flag groups, change
// counting, spin buttons and the leave check with message.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "kit/LeaveCheck.h"
#include "kit/NumericBox.h"
#include "kit/SetupDialog.h"
#include "kit/TextBox.h"
#include "kit/UpDown.h"
#include "kit/dialog_controls.h"
#include "kit/listfill.h"
#include "kit/stored_forms.h"
#include "platform/text.h"
#include "setup/flag_groups.h"
#include "setup/program_state.h"
#include "setup/state.h"
#include "support/editor_window.h"

namespace {

// Edits the first print header line as a number 1..250 and the second with a
// leave check that refuses "bad"; a check box and a pick list come along.
class frmTestDialog : public SetupDialog {
public:
    explicit frmTestDialog(QWidget* parent = nullptr) : SetupDialog(parent) {
        setObjectName("frmTestDialog");
        setFixedSize(300, 240);
        // The tag bounds the box to 1..250. Those bounds win over the UpDown's own 0..999, and
        // ClampBuddy pulls typed text past them back on a step.
        txtValue = makeNumericBox(this, "txtValue", "3+[1][250]", QRect(10, 10, 80, 24));
        txtValue_UpDn = new UpDown(this, txtValue, 0, 999, UpDown::Form::ClampBuddy);
        txtValue_UpDn->placeBesideBuddy();
        txtName = makeTextBox(this, "txtName", 10, QRect(10, 40, 120, 24));
        chkOption = new QCheckBox("Option", this);
        chkOption->setObjectName("chkOption");
        chkOption->move(10, 70);
        Kind = new GridList(this);
        Kind->setObjectName("Kind");
        Kind->setGeometry(150, 10, 140, 100);
        // Shares LoadingForm with the list, so the pick that loadPick makes is reported as
        // PickSource::Load and does not count as an edit.
        Kind->setLoadingFlag(&LoadingForm);
        cmdOK = makeButton(this, "cmdOK", "&OK", QRect(10, 180, 80, 26));
        cmdCancel = makeButton(this, "cmdCancel", "&Cancel", QRect(100, 180, 80, 26));
        pnlMiniHelp = makeHelpLine(this, "pnlMiniHelp", QRect(10, 210, 280, 24));
        setButtons(cmdOK, cmdCancel);
        setHelpLine(pnlMiniHelp);
        setHelp(txtValue, "A number");
        // Hovering the check box leaves the help line as it was, instead of clearing it or setting
        // a sentence.
        keepHelp(chkOption);
        // The check returns the message to show, or an empty string to accept. Only the exact text
        // "bad" is refused.
        LeaveCheck::attach(txtName, [](const std::string& t) { return t == "bad" ? std::string("Not bad") : ""; });
        // Naming the flow-equation group makes Cancel, Escape, the close box and a failed load
        // restore those flags.
        frame.flagGroups = kFlowEqnFlags;
        frame.checkSetupOnOk = false;
        // Records every pick with its source, including the one made during load, so tests can
        // tell loading apart from user choices.
        connect(Kind, &GridList::picked, this, [this](int row, PickSource s) {
            KindRow = row;
            pickSources.push_back(s);
        });
    }
    NumericBox* txtValue;
    UpDown* txtValue_UpDn;
    TextBox* txtName;
    QCheckBox* chkOption;
    GridList* Kind;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QLabel* pnlMiniHelp;
    int KindRow = 0;
    std::vector<PickSource> pickSources;

protected:
    // Loads header slots 0 to 3 into the controls. Returning false when slot 4 holds "fail" makes
    // load() fail.
    bool loadValues() override {
        txtValue->setText(toQ(fieldNumberText(gSetup.gPrintHeader[0])));
        txtName->setText(toQ(gSetup.gPrintHeader[1]));
        chkOption->setChecked(storedTicked(gSetup.gPrintHeader[2]));
        FillGridFromArray(Kind, "Kinds", gTimeBaseUnits, 4, "");
        // Reads slot 3 as a row among the 4 time-base entries. The fixture's "2" loads row 2.
        int16_t row = static_cast<int16_t>(storedIndex(gSetup.gPrintHeader[3], 4));
        Kind->loadPick(row);
        return gSetup.gPrintHeader[4] != "fail";
    }
    // Writes the four slots back. The check box is stored as "1" or "0", and the kind as the
    // picked row number.
    void storeValues() override {
        gSetup.gPrintHeader[0] = fromQ(txtValue->text());
        gSetup.gPrintHeader[1] = fromQ(txtName->text());
        gSetup.gPrintHeader[2] = chkOption->isChecked() ? "1" : "0";
        gSetup.gPrintHeader[3] = fnStr(KindRow);
    }
};

class DialogFrame : public EditorWindowTest {
protected:
    void SetUp() override {
        EditorWindowTest::SetUp();
        startModel(1);
        // Slot 4 is empty so that load succeeds. Tests put "fail" there to make it fail.
        gSetup.gPrintHeader = {"120", "name", "0", "2", ""};
    }
};

// Loading produces exactly one pick, with source Load and row 2, and leaves DialogChanged at 0. OK
// then writes the same values and records no change.
TEST_F(DialogFrame, LoadCountsNothingAndOkWithoutChangeMarksNothing) {
    auto d = openDialog<frmTestDialog>();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->DialogChanged, 0);
    EXPECT_EQ(d->KindRow, 2);
    ASSERT_EQ(d->pickSources.size(), 1u);
    EXPECT_EQ(d->pickSources[0], PickSource::Load);
    d->acceptClick();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_FALSE(fnSetupChanged());
    EXPECT_EQ(gSetup.gPrintHeader[3], "2");
}

// Each kind of edit must set DialogChanged to -1 and make OK mark the setup changed.
// ClearSetupChanged runs first so that one edit does not leak into the next case.
TEST_F(DialogFrame, EveryKindOfUserChangeMarksTheSetup) {
    struct Edit {
        const char* what;
        std::function<void(frmTestDialog&)> act;
    } edits[] = {
        {"typed", [](frmTestDialog& d) { QTest::keyClicks(d.txtName, "x"); }},
        {"ticked", [](frmTestDialog& d) { QTest::mouseClick(d.chkOption, Qt::LeftButton); }},
        {"spun", [](frmTestDialog& d) { d.txtValue_UpDn->step(1); }},
        {"picked by keys", [](frmTestDialog& d) { QTest::keyClick(d.Kind, Qt::Key_Down); }},
        {"picked by mouse",
         [](frmTestDialog& d) {
             // Clicks the centre of row 0, which differs from the loaded row 2.
             const QRect r = d.Kind->visualRect(d.Kind->model()->index(0, 0));
             QTest::mouseClick(d.Kind->viewport(), Qt::LeftButton, {}, r.center());
         }},
    };
    for (const auto& e : edits) {
        ClearSetupChanged();
        auto d = openDialog<frmTestDialog>();
        e.act(*d);
        EXPECT_EQ(d->DialogChanged, -1) << e.what;
        d->acceptClick();
        EXPECT_TRUE(fnSetupChanged()) << e.what;
    }
}

// Return in the value box triggers OK. The field's leave step runs first and clamps 999 to 250
// before storing.
TEST_F(DialogFrame, EnterOnOkClampsTheFocusedField) {
    auto d = openDialog<frmTestDialog>();
    enterField(d->txtValue);
    d->txtValue->clear();
    QTest::keyClicks(d->txtValue, "999");
    EXPECT_EQ(d->txtValue->text(), "999");
    QTest::keyClick(d->txtValue, Qt::Key_Return);
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(gSetup.gPrintHeader[0], "250");
}

TEST_F(DialogFrame, SpinStopsAtTheTagBound) {
    auto d = openDialog<frmTestDialog>();
    d->txtValue->setText("249");
    auto* up = d->txtValue_UpDn->findChild<QToolButton*>("up");
    auto* down = d->txtValue_UpDn->findChild<QToolButton*>("down");
    // Three clicks up from 249 stop at 250, and three clicks down from 2 stop at 1.
    for (int i = 0; i < 3; ++i) QTest::mouseClick(up, Qt::LeftButton);
    EXPECT_EQ(d->txtValue->text(), "250");  // its own maximum is 999
    d->txtValue->setText("2");
    for (int i = 0; i < 3; ++i) QTest::mouseClick(down, Qt::LeftButton);
    EXPECT_EQ(d->txtValue->text(), "1");
    EXPECT_EQ(d->txtValue_UpDn->objectName(), "txtValue_UpDn");
    d->txtValue->setText("600");  // typed past the bound: the clamp form pulls it back
    d->txtValue_UpDn->step(-1);
    EXPECT_EQ(d->txtValue->text(), "250");
}

// The flags start from group 0 and move to 4 while the dialog is open. All three ways of rejecting
// must restore them, hide the dialog and leave the name and the change mark untouched.
TEST_F(DialogFrame, CancelEscapeAndCloseBoxRestoreTheFlagGroupAndWriteNothing) {
    UpdateFlowEqnFlags(0);
    const auto flagsBefore = gFeatureFlags;
    const char* ways[] = {"cancel", "escape", "close box"};
    for (const char* way : ways) {
        auto d = openDialog<frmTestDialog>();
        UpdateFlowEqnFlags(4);  // a selection in the dialog moved the group
        QTest::keyClicks(d->txtName, "zz");
        if (std::string(way) == "cancel") d->cancelClick();
        else if (std::string(way) == "escape") QTest::keyClick(d.get(), Qt::Key_Escape);
        else d->close();
        EXPECT_EQ(d->result(), QDialog::Rejected) << way;
        EXPECT_FALSE(d->isVisible()) << way;
        EXPECT_EQ(gFeatureFlags, flagsBefore) << way;
        EXPECT_EQ(gSetup.gPrintHeader[1], "name") << way;
        EXPECT_FALSE(fnSetupChanged()) << way;
    }
}

// A failed load restores the flag group and never shows the dialog.
TEST_F(DialogFrame, FailedLoadRestoresFlagsAndDoesNotShow) {
    gSetup.gPrintHeader[4] = "fail";
    UpdateFlowEqnFlags(0);
    const auto flagsBefore = gFeatureFlags;
    frmTestDialog d;
    EXPECT_FALSE(d.load());
    EXPECT_EQ(gFeatureFlags, flagsBefore);
    EXPECT_FALSE(d.isVisible());
}

// Leaving with "bad" shows one exclamation box, puts back "name" and keeps focus in the field.
TEST_F(DialogFrame, LeaveCheckRefusesOnceAndPutsTheTextBack) {
    auto d = openDialog<frmTestDialog>();
    enterField(d->txtName);
    d->txtName->selectAll();
    QTest::keyClicks(d->txtName, "bad");
    leaveField(d->txtName);
    ASSERT_EQ(ui.texts(), std::vector<std::string>{"Not bad"});
    EXPECT_EQ(ui.boxes[0].style, vbExclamation);
    EXPECT_EQ(d->txtName->text(), "name");
    EXPECT_TRUE(d->txtName->hasFocus());

    // OK with a refused value in the focused field stays open.
    d->txtName->selectAll();
    QTest::keyClicks(d->txtName, "bad");
    d->acceptClick();
    EXPECT_EQ(ui.boxes.size(), 2u);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(gSetup.gPrintHeader[1], "name");

    // A click on OK that takes the focus from the bad field: one message, still open.
    d->txtName->selectAll();
    QTest::keyClicks(d->txtName, "bad");
    // The click both takes focus from the field and presses OK, yet only one further message
    // appears and the dialog stays open.
    QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(ui.boxes.size(), 3u);
    EXPECT_TRUE(d->isVisible());
}

// The stored text fails the check, yet moving focus to Cancel and clicking it shows no message and
// rejects.
TEST_F(DialogFrame, CancelNeverRunsTheLeaveCheck) {
    gSetup.gPrintHeader[1] = "bad";  // a stored value the check refuses
    auto d = openDialog<frmTestDialog>();
    enterField(d->txtName);
    d->cmdCancel->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    QTest::mouseClick(d->cmdCancel, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(d->result(), QDialog::Rejected);
}

// The help line follows the mouse. A control with a sentence sets the line, and the bare dialog
// clears it. txtName has no sentence, and both it and the check box leave the line as it was.
TEST_F(DialogFrame, HelpLineFollowsTheMouse) {
    auto d = openDialog<frmTestDialog>();
    hover(d->txtValue);
    EXPECT_EQ(d->pnlMiniHelp->text(), "A number");
    hover(d->chkOption);  // leaves the line as it is
    EXPECT_EQ(d->pnlMiniHelp->text(), "A number");
    mouseMoveOver(d.get());
    EXPECT_EQ(d->pnlMiniHelp->text(), "");
    hover(d->cmdOK);
    EXPECT_EQ(d->pnlMiniHelp->text(), "Accept changes and exit");
    mouseMoveOver(d->txtName);  // no sentence: the line stays
    EXPECT_EQ(d->pnlMiniHelp->text(), "Accept changes and exit");
    hover(d->cmdCancel);
    EXPECT_EQ(d->pnlMiniHelp->text(), "Ignore changes and exit");

    // With helpNeverCleared set, the bare dialog no longer clears the line.
    d->frame.helpNeverCleared = true;
    mouseMoveOver(d.get());
    EXPECT_EQ(d->pnlMiniHelp->text(), "Ignore changes and exit");
}

} // namespace
