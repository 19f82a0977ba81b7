// The administrative dialog, offscreen: gating in and out of supervisor mode
// by model and variant, the masked supervisor code, the tag length message.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "kit/NumericBox.h"
#include "kit/TextBox.h"
#include "kit/UpDown.h"
#include "editors/system/frmSetup_Admin.h"
#include "platform/text.h"
#include "setup/program_state.h"
#include "setup/state.h"
#include "support/editor_window.h"

namespace {

using D = frmSetup_Admin;

// Fixture for the administrative dialog opened for a model, an optional variant and a mode. The
// setup holds known values: a padded tag and software version, a private code with leading zeros,
// and a service code that the tests look for in the widgets.
class Admin : public EditorWindowTest {
protected:
    std::unique_ptr<D> open(int model, bool supervisor, const std::string& variant = "") {
        startModel(model, variant, supervisor);
        // The spaces show whether the dialog trims what it shows and what it stores.
        gSetup.gTagNumber = "  FT-7  ";
        gSetup.gOrderCode = "ORD1";
        gSetup.gSerialNumber = "SN1";
        gSetup.gSerialNumberSensor = "SNS1";
        gSetup.gAdminHardwareVersion = "HW1";
        gSetup.gAdminSoftwareVersion = " SW1 ";
        gSetup.gPrivateCode = "0042";
        gSetup.gServiceCode = "8631";
        gSetup.gAdminDownload = 0;
        gSetup.gNewErrorsOnly = 0;
        // EXPECT rather than ASSERT, since gtest's ASSERT cannot be used in a function that
        // returns a value; a null dialog is still returned.
        auto d = openDialog<D>();
        EXPECT_TRUE(d);
        return d;
    }
};

// One row per model, variant and mode gives which fields and their labels are enabled, and whether
// the new-errors box is shown.
TEST_F(Admin, GatingByModeModelAndVariant) {
    struct Row {
        int model;
        const char* variant;
        bool supervisor;
        bool tag, order, serial, hardware, service, newErrorsShown;
    } rows[] = {
        {1, "", false, true, false, false, false, false, true},
        {1, "", true, true, true, true, false, true, true},
        {2, "", false, true, false, false, false, false, true},
        {2, "", true, true, true, true, true, true, true},
        {3, "", true, true, true, true, false, true, true},
        {4, "", true, true, true, true, true, true, true},
        {4, "", false, true, false, false, false, false, true},
        {5, "", false, false, false, false, false, false, false},
        {5, "", true, true, true, true, false, true, false},
        {5, "TP-ZR1LE", true, false, true, true, false, true, false},
    };
    for (const auto& r : rows) {
        auto d = open(r.model, r.supervisor, r.variant);
        const auto at = ::testing::Message() << "model " << r.model << " " << r.variant << " supervisor "
                                             << r.supervisor;
        EXPECT_EQ(d->TagText->isEnabled(), r.tag) << at;
        EXPECT_EQ(d->lblTagNumber->isEnabled(), r.tag) << at;
        EXPECT_EQ(d->OrderText->isEnabled(), r.order) << at;
        EXPECT_EQ(d->lblOrderCode->isEnabled(), r.order) << at;
        EXPECT_EQ(d->SerialText->isEnabled(), r.serial) << at;
        EXPECT_EQ(d->lblSrNo->isEnabled(), r.serial) << at;
        EXPECT_EQ(d->HardwareText->isEnabled(), r.hardware) << at;
        EXPECT_EQ(d->lblHardware->isEnabled(), r.hardware) << at;
        EXPECT_EQ(d->fplServiceCode->isEnabled(), r.service) << at;
        EXPECT_EQ(d->fplServiceCode_UpDn->isEnabled(), r.service) << at;
        EXPECT_EQ(!d->chkNewErrors->isHidden(), r.newErrorsShown) << at;
        EXPECT_TRUE(d->SensorText->isEnabled()) << at;
        EXPECT_TRUE(d->fplPrivateCode->isEnabled()) << at;
        EXPECT_FALSE(d->SoftwareText->isEnabled()) << at;
        EXPECT_EQ(d->SoftwareText->text(), "SW1") << at;
        EXPECT_EQ(d->TagText->text(), "FT-7") << at;
        EXPECT_EQ(d->fplPrivateCode->text(), "42") << at;
        // Outside supervisor mode the service code shows as four asterisks instead of its digits.
        EXPECT_EQ(d->fplServiceCode->text(), r.supervisor ? "8631" : "****") << at;
        if (!r.supervisor) { EXPECT_FALSE(d->lblServiceCode->isEnabled()) << at; }
        d->AdmnCancel_Click();
        // Called by hand so that each row starts from fresh state; the fixture's own TearDown
        // still runs at the end.
        TearDown();
    }
}

// Outside supervisor mode the service code must appear in no tooltip, line edit or label, and the
// spin must not step it. OK must keep the stored code and the manufacturer fields as they were,
// while the user fields are still stored.
TEST_F(Admin, SupervisorCodeNeverLeavesTheSetupOutsideSupervisorMode) {
    auto d = open(2, false);
    for (QWidget* w : d->findChildren<QWidget*>()) {
        EXPECT_FALSE(w->toolTip().contains("8631")) << fromQ(w->objectName());
        if (auto* e = qobject_cast<QLineEdit*>(w)) { EXPECT_FALSE(e->text().contains("8631")) << fromQ(w->objectName()); }
        if (auto* l = qobject_cast<QLabel*>(w)) { EXPECT_FALSE(l->text().contains("8631")) << fromQ(w->objectName()); }
    }
    d->fplServiceCode_UpDn->step(1);  // closed: no step
    EXPECT_EQ(d->fplServiceCode->text(), "****");
    // Typing in the sensor field is a user edit, so OK marks the setup changed.
    QTest::keyClicks(d->SensorText, "X");
    d->AdmnOK_Click();
    EXPECT_EQ(gSetup.gServiceCode, "8631");
    EXPECT_EQ(gSetup.gOrderCode, "ORD1");
    EXPECT_EQ(gSetup.gAdminSoftwareVersion, " SW1 ");
    EXPECT_EQ(gSetup.gSerialNumberSensor, "SNS1X");
    EXPECT_EQ(gSetup.gPrivateCode, "42");  // stored as shown: the leading zeros go
    // The tag is stored trimmed even outside supervisor mode, unlike the software version, which
    // stays " SW1 ".
    EXPECT_EQ(gSetup.gTagNumber, "FT-7");
    EXPECT_TRUE(fnSetupChanged());
}

// In supervisor mode OK stores the manufacturer fields trimmed. The service code box takes digits
// only, so typing "12a34" leaves "1234".
TEST_F(Admin, SupervisorEditsAndStoresTheManufacturerFields) {
    auto d = open(4, true);
    d->OrderText->setText(" ORD2 ");
    d->HardwareText->setText("HW2");
    d->fplServiceCode->setText("");
    QTest::keyClicks(d->fplServiceCode, "12a34");
    EXPECT_EQ(d->fplServiceCode->text(), "1234");
    // Stepping the private code up from its shown 42 stores 43.
    d->fplPrivateCode_UpDn->step(1);
    d->AdmnOK_Click();
    EXPECT_EQ(gSetup.gServiceCode, "1234");
    EXPECT_EQ(gSetup.gOrderCode, "ORD2");
    EXPECT_EQ(gSetup.gAdminHardwareVersion, "HW2");
    EXPECT_EQ(gSetup.gAdminSoftwareVersion, "SW1");
    EXPECT_EQ(gSetup.gPrivateCode, "43");
}

TEST_F(Admin, CheckBoxesStoreZeroOrOneAndMarkTheSetup) {
    auto d = open(2, false);
    // The click lands near the left edge, where the check mark is, so it ticks the box.
    QTest::mouseClick(d->chAdminDown, Qt::LeftButton, {}, QPoint(6, d->chAdminDown->height() / 2));
    d->AdmnOK_Click();
    EXPECT_EQ(gSetup.gAdminDownload, 1);
    EXPECT_EQ(gSetup.gNewErrorsOnly, 0);
    EXPECT_TRUE(fnSetupChanged());

    // The second open starts with the mark cleared. A stored -1 shows as ticked, and OK stores 1
    // without counting that as a change.
    ClearSetupChanged();
    gSetup.gNewErrorsOnly = -1;  // any non-zero value reads as ticked
    d = openDialog<D>();
    EXPECT_TRUE(d->chkNewErrors->isChecked());
    d->AdmnOK_Click();
    EXPECT_EQ(gSetup.gNewErrorsOnly, 1);
    EXPECT_FALSE(fnSetupChanged());
}

// A 15-character tag from the template is shown whole. Leaving the field cuts it to 10 characters,
// raises one exclamation box and keeps the focus there. Leaving again with the cut text raises no
// second box.
TEST_F(Admin, LongTemplateTagIsCutToTenWithTheMessageAndKeepsTheFocus) {
    startModel(2);
    gSetup.gTagNumber = "TAG-1234567890X";
    auto d = openDialog<D>();
    EXPECT_EQ(d->TagText->text(), "TAG-1234567890X");
    enterField(d->TagText);
    leaveField(d->TagText);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Please limit the tag number to 10 characters!");
    EXPECT_EQ(ui.boxes[0].style, vbExclamation);
    EXPECT_EQ(d->TagText->text(), "TAG-123456");
    EXPECT_TRUE(d->TagText->hasFocus());
    leaveField(d->TagText);
    EXPECT_EQ(ui.boxes.size(), 1u);
    d->AdmnOK_Click();
    EXPECT_EQ(gSetup.gTagNumber, "TAG-123456");
}

// OK while the long tag is still in the field shows the message and keeps the dialog open. The
// second OK closes it and stores the cut tag.
TEST_F(Admin, OkOnALongTagStopsOnceWithTheMessage) {
    startModel(2);
    gSetup.gTagNumber = "TAG-1234567890X";
    auto d = openDialog<D>();
    enterField(d->TagText);
    d->AdmnOK_Click();
    EXPECT_EQ(ui.boxes.size(), 1u);
    EXPECT_TRUE(d->isVisible());
    d->AdmnOK_Click();
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(gSetup.gTagNumber, "TAG-123456");
}

// Each field is stored padded, and the service code also carries leading zeros. OK must leave the
// fields untouched outside supervisor mode and trim them in supervisor mode, so " 0042 " becomes
// "42".
TEST_F(Admin, ManufacturerFieldsAreWrittenTrimmedOnlyBySupervisor) {
    const struct {
        Text SetupRecord::*field;
        const char* stored;
        const char* trimmed;
    } fields[] = {
        {&SetupRecord::gOrderCode, " ORD1 ", "ORD1"},
        {&SetupRecord::gSerialNumber, " SN1 ", "SN1"},
        {&SetupRecord::gAdminHardwareVersion, " HW1 ", "HW1"},
        {&SetupRecord::gAdminSoftwareVersion, " SW1 ", "SW1"},
        {&SetupRecord::gServiceCode, " 0042 ", "42"},
    };
    for (bool supervisor : {false, true}) {
        startModel(2, "", supervisor);
        // Each field is set through its pointer to member.
        for (const auto& f : fields) gSetup.*f.field = f.stored;
        auto d = openDialog<D>();
        ASSERT_TRUE(d);
        d->AdmnOK_Click();
        for (const auto& f : fields)
            EXPECT_EQ(gSetup.*f.field, supervisor ? f.trimmed : f.stored) << f.stored << " supervisor " << supervisor;
        TearDown();
    }
}

// Cancel after edits leaves the whole setup record equal to the copy taken before, and leaves the
// mark clear.
TEST_F(Admin, CancelWritesNothing) {
    auto d = open(4, true);
    const SetupRecord before = gSetup;
    d->OrderText->setText("X");
    d->chkNewErrors->click();
    d->AdmnCancel_Click();
    EXPECT_TRUE(gSetup == before);
    EXPECT_FALSE(fnSetupChanged());
}

// The order of the cases matters. Hovering a control with no sentence of its own either keeps the
// line as it was (lblOrderCode keeps the new-errors sentence before it) or clears it (Frame3D1).
TEST_F(Admin, HelpSentences) {
    auto d = open(2, true);
    QLabel* help = d->AdminHelpFrame;
    struct Case {
        const char* control;
        const char* sentence;
    } cases[] = {
        {"AdmnOK", "Accept changes and exit"},
        {"chAdminDown", "Allow administration information to download"},
        {"chkNewErrors", "Display new errors only"},
        {"lblOrderCode", "Display new errors only"},  // hovering leaves the line
        {"lblTagNumber", "User defined instrument tag"},
        {"OrderText", "Instrument model defined by the manufacturer"},
        {"Frame3D1", ""},
        {"lblSrNo", "Instrument serial number defined by the manufacturer"},
        {"SensorText", "User defined flowmeter serial number"},
        {"lblHardware", "Enter hardware version"},
        {"fplServiceCode", "Enter the password"},
        {"AdmnCancel", "Ignore changes and exit"},
    };
    for (const auto& c : cases) {
        hover(findControl(d.get(), c.control));
        EXPECT_EQ(fromQ(help->text()), c.sentence) << c.control;
    }
    // Clicking the label, unlike hovering over it, shows the order code sentence.
    QTest::mouseClick(d->lblOrderCode, Qt::LeftButton);
    EXPECT_EQ(help->text(), "Instrument model defined by the manufacturer");
}

} // namespace
