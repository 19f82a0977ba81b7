// Every setup dialog, on every model: whatever a person changes, Cancel, Escape
// and the close box leave the setup, the feature flags and the changed flag as
// they were.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>

#include "editors/inputs/frmSetup_10InputFluids.h"
#include "editors/inputs/frmSetup_InputComp.h"
#include "editors/inputs/frmSetup_InputFlow.h"
#include "editors/system/frmModemSetup.h"
#include "editors/system/frmSetupNetworkCard.h"
#include "editors/system/frmSetup_Admin.h"
#include "editors/system/frmSetup_Comm.h"
#include "editors/system/frmSetup_Indicators.h"
#include "editors/system/frmSetup_OutputCurrent.h"
#include "editors/system/frmSetup_OutputPulse.h"
#include "editors/system/frmSetup_PRELabels.h"
#include "editors/system/frmSetup_Print.h"
#include "editors/system/frmSetup_PrintHeader.h"
#include "editors/system/frmSetup_Relay.h"
#include "editors/system/frmSetup_SignOnMessage.h"
#include "editors/system/frmSetup_SystemDisplay.h"
#include "editors/system/frmSetup_SystemParams.h"
#include "editors/system/frmSetup_SystemUnits.h"
#include "editors/system/frmTimeClock.h"
#include "platform/text.h"
#include "setup/flags.h"
#include "setup/program_state.h"
#include "setup/state.h"
#include "support/editor_window.h"

namespace {

// The three ways to leave a dialog without OK; cast to int, they give 0, 1 and 2 in the failure
// messages.
enum class Leave { Cancel, Escape, CloseBox };

class EveryDialogLeave : public EditorWindowTest {
protected:
    // Changes every enabled control the way a person would, then leaves.
    template <class D>
    void editAndLeave(const char* name, int model) {
        // Each way of leaving starts again from the model's template, so the edits made for one
        // way cannot leak into the next.
        for (Leave how : {Leave::Cancel, Leave::Escape, Leave::CloseBox}) {
            startModel(model, "", true);
            // The pulse dialog writes the assignment it shows back at Load, in
            // the form with a leading blank; start from that form.
            gSetup.gAssignPulseOut = " " + fnTrim(gSetup.gAssignPulseOut);
            // Both snapshots are taken after the pulse assignment has been normalized, so Load's
            // write-back of that field does not count as a change.
            const SetupRecord before = gSetup;
            const auto flags = gFeatureFlags;
            auto d = openDialog<D>();
            ASSERT_NE(d, nullptr) << name;
            // A list with a single entry offers no other choice, so only lists with more than one
            // entry move, to their last entry.
            for (auto* c : d->template findChildren<QComboBox*>())
                if (c->isEnabled() && c->count() > 1) c->setCurrentIndex(c->count() - 1);
            for (auto* c : d->template findChildren<QListWidget*>())
                if (c->isEnabled() && c->count() > 1) c->setCurrentRow(c->count() - 1);
            for (auto* c : d->template findChildren<QCheckBox*>())
                if (c->isEnabled()) c->click();
            // Each enabled option button that is not checked gets clicked; in an exclusive group,
            // the last one clicked ends up checked.
            for (auto* c : d->template findChildren<QRadioButton*>())
                if (c->isEnabled() && !c->isChecked()) c->click();
            for (auto* c : d->template findChildren<QLineEdit*>())
                if (c->isEnabled() && !c->isReadOnly()) {
                    // Focus comes before the text, so a dialog that reacts when focus moves on
                    // sees the edit.
                    c->setFocus();
                    c->setText("5");
                }
            // Lets queued signals and handlers run before leaving, so any change they would make
            // is in place when the state is compared.
            QApplication::processEvents();
            const int way = static_cast<int>(how);
            switch (how) {
            // Cancel is called directly on the SetupDialog base class; Escape arrives as a key
            // press and the close box as close().
            case Leave::Cancel: static_cast<SetupDialog*>(d.get())->cancelClick(); break;
            case Leave::Escape: QTest::keyClick(d.get(), Qt::Key_Escape); break;
            case Leave::CloseBox: d->close(); break;
            }
            QApplication::processEvents();
            EXPECT_FALSE(d->isVisible()) << "model " << model << " " << name << " way " << way;
            // Destroying the dialog before the comparisons means anything done on destruction is
            // covered by the checks below.
            d.reset();
            // The whole setup record is compared with ==, not only the fields the dialog shows.
            EXPECT_TRUE(gSetup == before) << "model " << model << " " << name << " way " << way;
            EXPECT_FALSE(fnSetupChanged()) << "model " << model << " " << name << " way " << way;
            EXPECT_EQ(gFeatureFlags, flags) << "model " << model << " " << name << " way " << way;
        }
    }
};

TEST_F(EveryDialogLeave, LeavingWithoutOkKeepsTheSetup) {
    // 19 dialogs, 5 models and 3 ways of leaving give 285 openings in all.
    for (int m : {1, 2, 3, 4, 5}) {
        editAndLeave<frmSetup_SystemParams>("SystemParams", m);
        editAndLeave<frmSetup_SystemDisplay>("SystemDisplay", m);
        editAndLeave<frmSetup_SystemUnits>("SystemUnits", m);
        editAndLeave<frmSetup_Admin>("Admin", m);
        editAndLeave<frmSetup_Comm>("Comm", m);
        editAndLeave<frmSetup_Indicators>("Indicators", m);
        editAndLeave<frmSetup_OutputCurrent>("OutputCurrent", m);
        editAndLeave<frmSetup_OutputPulse>("OutputPulse", m);
        editAndLeave<frmSetup_PRELabels>("PRELabels", m);
        editAndLeave<frmSetup_Print>("Print", m);
        editAndLeave<frmSetup_PrintHeader>("PrintHeader", m);
        editAndLeave<frmSetup_Relay>("Relay", m);
        editAndLeave<frmSetup_SignOnMessage>("SignOnMessage", m);
        editAndLeave<frmTimeClock>("TimeClock", m);
        editAndLeave<frmModemSetup>("ModemSetup", m);
        editAndLeave<frmSetupNetworkCard>("NetworkCard", m);
        editAndLeave<frmSetup_10InputFluids>("Fluids", m);
        editAndLeave<frmSetup_InputComp>("InputComp", m);
        editAndLeave<frmSetup_InputFlow>("InputFlow", m);
    }
}

} // namespace
