// The control inputs dialog: which functions a batcher or a rate/totalizer of
// each model is offered, the working copy, stored codes kept until the user
// picks another, and the main window's button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "editors/inputs/frmSetup_InputControl.h"
#include "main/frmMain.h"
#include "setup/flags.h"
#include "setup/program_state.h"
#include "setup/state.h"
#include "support/editor_window.h"

namespace {

class ControlInputs : public EditorWindowTest {
protected:
    // Sets up a run: the model, the batcher flag (-1 for a batcher, 0 for a rate/totalizer) and
    // the first three stored codes; the fourth entry of gCtrlInput is not written. With the
    // defaults {0, 100, 300} each input opens with a selection. The changed flag is cleared last
    // so that a later fnSetupChanged reflects only what the dialog's OK did.
    void start(int model, bool batcher, std::array<int16_t, 3> codes = {0, 100, 300}) {
        startModel(model);
        SetFlagTo(FLAG_BATCHER, batcher ? -1 : 0);
        for (int k = 0; k < 3; ++k) gSetup.gCtrlInput[k] = codes[k];
        ClearSetupChanged();
    }
    // Returns the code of the first option of the given input (0-based) that is checked, or -1
    // when none is; with the default codes, input 1 gives 100.
    static int checkedIn(const frmSetup_InputControl* d, int input) {
        for (const auto& o : controlInputOptions())
            if (o.input == input && d->option(o.code)->isChecked()) return o.code;
        return -1;
    }
};

// Enabled options by kind and model; 11 is shown on models 1 and 5 only.
TEST_F(ControlInputs, OfferTable) {
    // Each code missing from `enabled` is expected disabled for that model and kind; for example,
    // code 1 is disabled for a batcher on models 1 and 5 but enabled on models 2 and 3.
    struct Case {
        int model;
        bool batcher;
        std::vector<int> enabled;
    } cases[] = {
        {1, false, {0, 1, 11, 2, 100, 3, 300, 10, 4}},
        {5, false, {0, 1, 11, 2, 100, 3, 300, 10, 4}},
        {1, true, {5, 6, 0, 7, 8, 100, 9, 3, 300, 10, 4}},
        {5, true, {5, 6, 0, 7, 8, 100, 9, 3, 300, 10, 4}},
        {2, false, {0, 1, 2, 100, 3, 300, 10, 4}},
        {3, false, {0, 1, 2, 100, 3, 300, 10, 4}},
        {4, false, {0, 1, 2, 100, 3, 300, 10, 4}},
        {2, true, {5, 6, 0, 1, 7, 8, 9, 3, 300, 10, 4}},
        {3, true, {5, 6, 0, 1, 7, 8, 9, 3, 300, 10, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("model " + std::to_string(c.model) + (c.batcher ? " batcher" : " rate"));
        for (const auto& o : controlInputOptions()) {
            const bool want = std::find(c.enabled.begin(), c.enabled.end(), o.code) != c.enabled.end();
            EXPECT_EQ(controlInputEnabled(o.code, c.batcher, c.model), want) << o.code;
            // Code 11 is shown only on models 1 and 5; every other code is shown on every model,
            // even where it is disabled.
            EXPECT_EQ(controlInputShown(o.code, c.model), o.code != 11 || c.model == 1 || c.model == 5) << o.code;
        }
    }
    // controlInputOf gives a code's input as a 0-based index: 11 belongs to the second input, 300
    // to the third, and an unknown code such as 55 gives -1.
    EXPECT_EQ(controlInputOf(11), 1);
    EXPECT_EQ(controlInputOf(300), 2);
    EXPECT_EQ(controlInputOf(55), -1);
}

TEST_F(ControlInputs, WindowFollowsTheTable) {
    for (int model : {1, 2, 3, 5}) {
        for (bool batcher : {false, true}) {
            SCOPED_TRACE("model " + std::to_string(model) + (batcher ? " batcher" : " rate"));
            // Each pass starts again from start() and ends with Cancel and TearDown, so no dialog
            // or setup carries over into the next model and kind.
            start(model, batcher);
            auto d = openDialog<frmSetup_InputControl>();
            ASSERT_TRUE(d);
            EXPECT_EQ(d->windowTitle(), "Setup/Input/Control Inputs");
            EXPECT_EQ(d->fraCtrlInp[2]->title(), "Control Input 3");
            for (const auto& o : controlInputOptions()) {
                // Options are found by the object name optCtrlInput(code), and each must sit in
                // the frame of its own input.
                QRadioButton* b = control<QRadioButton>(d.get(), QString("optCtrlInput(%1)").arg(o.code));
                ASSERT_TRUE(b);
                EXPECT_EQ(b->text(), o.caption);
                EXPECT_EQ(b->parentWidget(), d->fraCtrlInp[o.input]);
                EXPECT_EQ(b->isEnabled(), controlInputEnabled(o.code, batcher, model)) << o.code;
                EXPECT_EQ(b->isVisibleTo(d.get()), controlInputShown(o.code, model)) << o.code;
            }
            EXPECT_EQ(checkedIn(d.get(), 0), 0);
            EXPECT_EQ(checkedIn(d.get(), 1), 100);
            EXPECT_EQ(checkedIn(d.get(), 2), 300);
            // Loading valid stored codes must raise no message box.
            EXPECT_TRUE(ui.boxes.empty());
            d->SystemInputCancel_Click();
            TearDown();
        }
    }
}

TEST_F(ControlInputs, ClicksFillTheWorkingCopyAndOkWritesIt) {
    start(1, false);
    auto d = openDialog<frmSetup_InputControl>();
    ASSERT_TRUE(d);
    // One click per input: 1 is on the first input, 11 on the second and 10 on the third. The
    // clicks fill only the dialog's working copy.
    d->option(1)->click();
    d->option(11)->click();
    d->option(10)->click();
    EXPECT_FALSE(d->option(0)->isChecked());  // one group per input
    EXPECT_TRUE(d->option(100)->isChecked() == false);
    EXPECT_TRUE(d->option(300)->isChecked() == false);
    EXPECT_EQ(gSetup.gCtrlInput[0], 0);  // not before OK
    d->SystemInputOK_Click();
    EXPECT_EQ(gSetup.gCtrlInput[0], 1);
    EXPECT_EQ(gSetup.gCtrlInput[1], 11);
    EXPECT_EQ(gSetup.gCtrlInput[2], 10);
    EXPECT_TRUE(fnSetupChanged());
}

TEST_F(ControlInputs, OkWithoutClickAndCancelAfterClicks) {
    start(2, false, {1, 2, 4});
    auto d = openDialog<frmSetup_InputControl>();
    ASSERT_TRUE(d);
    d->SystemInputOK_Click();
    EXPECT_FALSE(fnSetupChanged());
    // OK without a click writes back the same codes, so the changed flag stays false; the fourth
    // entry stays 0.
    EXPECT_EQ(gSetup.gCtrlInput, (std::array<int16_t, 4>{1, 2, 4, 0}));

    auto c = openDialog<frmSetup_InputControl>();
    ASSERT_TRUE(c);
    // Clicks followed by Cancel are dropped: gSetup and the changed flag stay as they were.
    c->option(0)->click();
    c->option(3)->click();
    c->SystemInputCancel_Click();
    EXPECT_EQ(gSetup.gCtrlInput, (std::array<int16_t, 4>{1, 2, 4, 0}));
    EXPECT_FALSE(fnSetupChanged());
}

TEST_F(ControlInputs, Code11IgnoredOutsideTheFirstFamily) {
    start(2, false);
    auto d = openDialog<frmSetup_InputControl>();
    ASSERT_TRUE(d);
    // Model 2 does not offer 11, so the click handler leaves the second input's working value at
    // its stored 100.
    d->optCtrlInput_Click(11);
    EXPECT_EQ(d->CtrlInput[1], 100);
}

// A batcher on model 1: "Reset total" stored; the option is disabled but shown
// selected, and OK writes it back unchanged.
TEST_F(ControlInputs, DisabledStoredOptionIsKept) {
    // On a batcher, codes 1 and 2 are outside the enabled list, so both options show checked but
    // cannot be clicked.
    start(1, true, {1, 2, 300});
    auto d = openDialog<frmSetup_InputControl>();
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->option(2)->isChecked());
    EXPECT_FALSE(d->option(2)->isEnabled());
    EXPECT_TRUE(d->option(1)->isChecked());
    EXPECT_FALSE(d->option(1)->isEnabled());
    d->SystemInputOK_Click();
    EXPECT_EQ(gSetup.gCtrlInput[0], 1);
    EXPECT_EQ(gSetup.gCtrlInput[1], 2);
    EXPECT_FALSE(fnSetupChanged());
}

// A code no option shows: reported, nothing selected there, and written back
// unless the user picks another. A code of another input's option selects
// nothing and leaves that input alone; 0 on inputs 2 and 3 (a setup without
// control inputs) shows their unused option.
TEST_F(ControlInputs, StoredCodesWithoutTheirOption) {
    start(2, false, {7, 55, 0});
    auto d = openDialog<frmSetup_InputControl>();
    ASSERT_TRUE(d);
    // Only code 55 raises a message. The message starts with the load-error line and names the
    // input and the code.
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text.rfind("Error loading Control Inputs.", 0), 0u);
    EXPECT_NE(ui.boxes[0].text.find("Control Input 2 holds code 55"), std::string::npos);
    EXPECT_EQ(checkedIn(d.get(), 0), -1);
    EXPECT_EQ(checkedIn(d.get(), 1), -1);
    EXPECT_EQ(checkedIn(d.get(), 2), 300);
    d->SystemInputOK_Click();
    EXPECT_EQ(gSetup.gCtrlInput, (std::array<int16_t, 4>{7, 55, 0, 0}));
    EXPECT_FALSE(fnSetupChanged());

    // Here 0 on the second input shows option 100. After the user picks 2 there, OK writes 2,
    // while the third input's 0 is written back as 0 and not as 300, the option it shows.
    start(2, false, {5, 0, 0});
    auto c = openDialog<frmSetup_InputControl>();
    ASSERT_TRUE(c);
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(checkedIn(c.get(), 0), 5);
    EXPECT_EQ(checkedIn(c.get(), 1), 100);
    c->option(2)->click();
    c->SystemInputOK_Click();
    EXPECT_EQ(gSetup.gCtrlInput, (std::array<int16_t, 4>{5, 2, 0, 0}));
}

TEST_F(ControlInputs, HelpLine) {
    start(3, false);
    auto d = openDialog<frmSetup_InputControl>();
    ASSERT_TRUE(d);
    for (int k = 0; k < 3; ++k) {
        hover(d->fraCtrlInp[k]);
        EXPECT_EQ(d->pnlMiniHelp->text().toStdString(), "Set the control input " + std::to_string(k + 1));
    }
    // The line still holds the text from the last frame hovered, so hovering an option does not
    // change it.
    hover(d->option(3));
    EXPECT_EQ(d->pnlMiniHelp->text(), "Set the control input 3");  // options leave the line
    hover(d->SystemInputOK);
    EXPECT_EQ(d->pnlMiniHelp->text(), "Accept changes and exit");
    // Hovering the dialog itself, outside any control, empties the line.
    hover(d.get());
    EXPECT_EQ(d->pnlMiniHelp->text(), "");
}

TEST_F(ControlInputs, MainWindowButtonOpensTheDialog) {
    start(2, false);
    frmMain w;
    QString seen;
    // The zero-delay timer fires once the modal dialog's event loop is running. It records the
    // dialog's object name and clicks Cancel so that cmdSetup_Inp_Control_Click can return. If no
    // modal widget is active, `seen` stays empty and the check below fails.
    QTimer::singleShot(0, [&] {
        QWidget* m = QApplication::activeModalWidget();
        if (!m) return;
        seen = m->objectName();
        if (auto* cancel = m->findChild<QPushButton*>("SystemInputCancel")) cancel->click();
    });
    w.cmdSetup_Inp_Control_Click();
    EXPECT_EQ(seen, "frmSetup_InputControl");
    // No modal widget may remain once the button's handler has returned.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
