/*
 * Builds the administrative dialog: ten rows of labelled fields in one frame, the OK and Cancel
 * buttons, and a help line. fields() binds each gSetup text, code and switch to its control.
 * Manufacturer-defined texts and the supervisor code are stored only while supervisor mode is on.
 * Codes pass through showCode, which pulls them into their spin's range and reports any change.
 * applyConditions then greys or hides controls by supervisor mode, model number, family and
 * template. eventFilter adds the order-code help on a click of its label. A leave check keeps the
 * tag number within kFieldLength characters.
 */
#include "editors/system/frmSetup_Admin.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <cmath>

#include "kit/LeaveCheck.h"
#include "kit/NumericBox.h"
#include "kit/TextBox.h"
#include "kit/UpDown.h"
#include "kit/dialog_controls.h"
#include "kit/stored_forms.h"
#include "platform/text.h"
#include "setup/flags.h"
#include "setup/state.h"

namespace {

constexpr const char* kOrderCodeHelp = "Instrument model defined by the manufacturer";

// A text shown and stored without its surrounding blanks (a line edit, or the
// label that shows the software version).
template <class Control>
FieldBinding trimmed(std::string& stored, Control* control) {
    // Trims both ways, unlike a plain binding. It serves a TextBox and the QLabel showing the
    // software version alike.
    return bindOwn(
        stored, [control](const std::string& text) { control->setText(toQ(fnTrim(text))); },
        [control] { return fnTrim(fromQ(control->text())); });
}

void enable(std::initializer_list<QWidget*> controls, bool on) {
    for (QWidget* w : controls) w->setEnabled(on);
}

} // namespace

frmSetup_Admin::frmSetup_Admin(QWidget* parent) : SetupDialog(parent) {
    setObjectName("frmSetup_Admin");
    setWindowTitle("Administrative Setup");
    setFixedSize(452, 404);

    Frame3D1 = makeFrame(this, "Frame3D1", QRect(8, 8, 436, 310));
    // Rows are 30 px apart from y = 10, so row(3) is 100. Labels sit 3 px lower to line up with
    // the boxes.
    auto row = [](int i) { return 10 + 30 * i; };
    auto label = [&](const char* name, const char* caption, int i) {
        return makeLabel(Frame3D1, name, caption, QRect(12, row(i) + 3, 170, 20));
    };
    auto text = [&](const char* name, int i) {
        return makeTextBox(Frame3D1, name, kFieldLength, QRect(190, row(i), 150, 24));
    };

    lblTagNumber = label("lblTagNumber", "Tag Number", 0);
    TagText = text("TagText", 0);
    lblOrderCode = label("lblOrderCode", "Order Code", 1);
    OrderText = text("OrderText", 1);
    lblSrNo = label("lblSrNo", "Serial Number", 2);
    SerialText = text("SerialText", 2);
    lblSrNoSensor = label("lblSrNoSensor", "Serial Number Sensor", 3);
    SensorText = text("SensorText", 3);
    lblHardware = label("lblHardware", "Hardware Version", 4);
    HardwareText = text("HardwareText", 4);
    lblSoftware = label("lblSoftware", "Software Version", 5);
    // A sunken panel label, so the software version looks like a field but cannot be typed into.
    SoftwareText = makeLabel(Frame3D1, "SoftwareText", "", QRect(190, row(5), 150, 24));
    SoftwareText->setFrameShape(QFrame::Panel);
    SoftwareText->setFrameShadow(QFrame::Sunken);
    SoftwareText->setIndent(3);
    lblPrivateCode = label("lblPrivateCode", "Operator Password", 6);
    fplPrivateCode = makeNumericBox(Frame3D1, "fplPrivateCode", "4+", QRect(190, row(6), 70, 24));
    // The spin's 0..9999 range is also the range showCode clamps this code into.
    fplPrivateCode_UpDn = new UpDown(Frame3D1, fplPrivateCode, 0, 9999, UpDown::Form::None);
    fplPrivateCode_UpDn->placeBesideBuddy();
    lblServiceCode = label("lblServiceCode", "Supervisor Password", 7);
    fplServiceCode = makeNumericBox(Frame3D1, "fplServiceCode", "4+", QRect(190, row(7), 70, 24));
    fplServiceCode_UpDn = new UpDown(Frame3D1, fplServiceCode, 0, 9999, UpDown::Form::None);
    fplServiceCode_UpDn->placeBesideBuddy();
    chAdminDown =
        makeCheckBox(Frame3D1, "chAdminDown", "Download administrative set-up", QRect(12, row(8) + 4, 400, 22));
    chkNewErrors = makeCheckBox(Frame3D1, "chkNewErrors", "Display new errors only", QRect(12, row(9) - 2, 400, 22));

    AdmnOK = makeButton(this, "AdmnOK", "OK", QRect(114, 328, 104, 30));
    AdmnCancel = makeButton(this, "AdmnCancel", "Cancel", QRect(234, 328, 104, 30));
    AdminHelpFrame = makeHelpLine(this, "AdminHelpFrame", QRect(8, 368, 436, 28));

    setButtons(AdmnOK, AdmnCancel);
    setHelpLine(AdminHelpFrame);
    frame.checkSetupOnOk = true;
    setHelp(Frame3D1, "");
    setHelp(chAdminDown, "Allow administration information to download");
    setHelp(chkNewErrors, "Display new errors only");
    setHelp({TagText, lblTagNumber}, "User defined instrument tag");
    setHelp(OrderText, kOrderCodeHelp);
    keepHelp(lblOrderCode);  // its sentence comes with a click
    setHelp({SerialText, lblSrNo}, "Instrument serial number defined by the manufacturer");
    setHelp({SensorText, lblSrNoSensor}, "User defined flowmeter serial number");
    setHelp({HardwareText, lblHardware}, "Enter hardware version");
    setHelp({fplPrivateCode, lblPrivateCode, fplServiceCode, lblServiceCode}, "Enter the password");

    // A tag longer than the instrument keeps (one from a template) is cut
    // to its first ten characters rather than lost.
    LeaveCheck::attach(
        TagText,
        [](const std::string& t) {
            // A tag of exactly ten characters gives an empty message and passes. An eleventh
            // character triggers the message and the cut.
            return t.size() > static_cast<std::size_t>(kFieldLength)
                       ? std::string("Please limit the tag number to 10 characters!")
                       : std::string();
        },
        [](const std::string& t) { return t.substr(0, kFieldLength); });
}

bool frmSetup_Admin::loadValues() {
    loadFields(fields());
    return true;
}

std::vector<FieldBinding> frmSetup_Admin::fields() {
    auto& s = gSetup;
    // What the manufacturer defines is shown always, but OK writes it only for
    // a supervisor: outside supervisor mode the stored text stays as it is.
    const auto supervisor = [] { return gSupervisorMode != 0; };
    return {
        trimmed(s.gTagNumber, TagText),
        trimmed(s.gOrderCode, OrderText).storedOnlyWhen(supervisor),
        trimmed(s.gSerialNumber, SerialText).storedOnlyWhen(supervisor),
        trimmed(s.gSerialNumberSensor, SensorText),
        trimmed(s.gAdminHardwareVersion, HardwareText).storedOnlyWhen(supervisor),
        trimmed(s.gAdminSoftwareVersion, SoftwareText).storedOnlyWhen(supervisor),
        bindOwn(
            s.gPrivateCode,
            [this](const std::string& stored) { showCode(fplPrivateCode, fplPrivateCode_UpDn, lblPrivateCode, stored); },
            [this] { return fnTrim(fromQ(fplPrivateCode->text())); }),
        bindSwitch(s.gNewErrorsOnly, chkNewErrors),
        bindSwitch(s.gAdminDownload, chAdminDown),
        // Only a supervisor sees the supervisor code: otherwise the mask is shown
        // and never stored.
        bindOwn(
            s.gServiceCode,
            [this](const std::string& stored) {
                // Outside supervisor mode only kCodeMask reaches the box. The storedOnlyWhen below
                // keeps that mask from being written.
                if (gSupervisorMode)
                    showCode(fplServiceCode, fplServiceCode_UpDn, lblServiceCode, stored);
                else
                    fplServiceCode->setText(kCodeMask);
            },
            [this] { return fnTrim(fromQ(fplServiceCode->text())); })
            .storedOnlyWhen(supervisor),
    };
}

// A code as plain digits, within its spin's range: anything else shows the
// nearest code there is, and the Load names it.
void frmSetup_Admin::showCode(NumericBox* box, const UpDown* spin, const QLabel* caption, const std::string& stored) {
    // The fraction is dropped first, so both the range test and the comparison use the whole part.
    const double v = std::trunc(fnVal(stored));
    // fnVal gives the largest finite value for a number too large to hold.
    const bool number = fnTrim(stored).empty() || (holdsNumber(stored) && std::fabs(v) < 1e9);
    // Example: a stored "12345" is clamped to 9999 and shown, and because 9999 differs from 12345
    // it is noted. Non-numeric text shows the spin minimum.
    const long code = number ? std::clamp(static_cast<long>(v), static_cast<long>(spin->minimum()),
                                          static_cast<long>(spin->maximum()))
                             : spin->minimum();
    box->setText(toQ(fnStr(code)));
    // Noted only when the text was no number or was clamped.
    if (!number || code != v) noteReplaced(fromQ(caption->text()), stored, fnStr(code));
}

// Order matters: the later tests override earlier ones. A supervisor gets TagText enabled, yet the
// ZR1 light template greys it again, and the ZR1 family greys the hardware version even for a
// supervisor.
void frmSetup_Admin::applyConditions() {
    const bool supervisor = gSupervisorMode != 0;
    if (gModelNumber == 5) chkNewErrors->hide();
    enable({SerialText, OrderText, HardwareText, lblSrNo, lblOrderCode, lblHardware}, supervisor);
    // The software version is never editable here.
    SoftwareText->setEnabled(false);
    if (supervisor) {
        enable({fplServiceCode_UpDn, fplServiceCode, TagText, lblTagNumber}, true);
    } else {
        enable({fplServiceCode_UpDn, fplServiceCode, lblServiceCode}, false);
        if (gModelNumber == 5) enable({TagText, lblTagNumber}, false);
    }
    if (IsFlagSet(FLAG_FAMILY_ZR1)) enable({HardwareText, lblHardware}, false);
    if (gTemplateZR1LE) enable({TagText, lblTagNumber}, false);
}

void frmSetup_Admin::storeValues() { storeFields(fields()); }

bool frmSetup_Admin::eventFilter(QObject* watched, QEvent* event) {
    // The click shows the order-code help, and the event still goes on to the base filter.
    if (watched == lblOrderCode && event->type() == QEvent::MouseButtonPress) showHelp(kOrderCodeHelp);
    return SetupDialog::eventFilter(watched, event);
}
