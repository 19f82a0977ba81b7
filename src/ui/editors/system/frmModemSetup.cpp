/*
 * Builds the modem dialog: five switches, the phone number, call-out time, redials and call-out
 * day, all placed in one group box. loadValues moves gSetup into the widgets through fields() and
 * then applies the greying. storeValues rebuilds the same binding list and writes the widgets
 * back. The state of chkModemControl decides which other controls are enabled, both after Load and
 * on every toggle.
 */
#include "editors/system/frmModemSetup.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "kit/NumericBox.h"
#include "kit/TextBox.h"
#include "kit/TimeBox.h"
#include "kit/UpDown.h"
#include "kit/dialog_controls.h"
#include "kit/stored_forms.h"
#include "platform/text.h"
#include "setup/state.h"

namespace {

// A text shown as stored and written back without its surrounding blanks.
FieldBinding trimmedOnOk(std::string& stored, QLineEdit* box) {
    // Shows the stored text unchanged and trims it only on store. A stored " 555 " is shown with
    // its blanks but written back as "555".
    return bindOwn(
        stored, [box](const std::string& text) { box->setText(toQ(text)); },
        [box] { return fnTrim(fromQ(box->text())); });
}

} // namespace

frmModemSetup::frmModemSetup(QWidget* parent) : SetupDialog(parent) {
    setObjectName("frmModemSetup");
    setWindowTitle("Modem Setup");
    setFixedSize(440, 300);

    Frame3D1 = makeGroupBox(this, "Frame3D1", "", QRect(8, 8, 424, 206));
    auto* f = Frame3D1;
    chkModemControl = makeCheckBox(f, "chkModemControl", "Modem Control", QRect(12, 14, 180, 22));
    chkModemAutoAnswer = makeCheckBox(f, "chkModemAutoAnswer", "Modem Auto-Answer", QRect(12, 44, 180, 22));
    chkCallOnError = makeCheckBox(f, "chkCallOnError", "Call on Error/Alarm", QRect(12, 74, 180, 22));
    chkHangup = makeCheckBox(f, "chkHangup", "Hangup If Inactive", QRect(12, 104, 180, 22));
    chkModemInit = makeCheckBox(f, "chkModemInit", "Modem Init. Master", QRect(12, 134, 180, 22));

    lblPhoneNum = makeLabel(f, "lblPhoneNum", "Phone Number", QRect(206, 14, 200, 18));
    PhoneNumber = makeTextBox(f, "PhoneNumber", kPhoneNumberLength, QRect(206, 32, 200, 24));
    // Keystrokes outside kPhoneNumberChars are refused, with a beep.
    PhoneNumber->setAllowedChars(kPhoneNumberChars);
    PhoneNumber->setBeepOnRefusal(true);
    lblCallOutTime = makeLabel(f, "lblCallOutTime", "Call Out Time", QRect(206, 64, 110, 18));
    CallOutTime = new TimeBox(f);
    CallOutTime->setObjectName("CallOutTime");
    CallOutTime->setGeometry(206, 82, 80, 24);
    CallOutTime->setTag("00");  // 24-hour
    CallOutTime->setMaxLength(8);
    // Starting text shown until Load replaces it.
    CallOutTime->setText("00:00:00");
    lblRedials = makeLabel(f, "lblRedials", "Redials", QRect(206, 116, 90, 18));
    // The spin below keeps this box within 0..99, the same range its tag states.
    Redials = makeNumericBox(f, "Redials", "2+[0][99]", QRect(206, 134, 50, 24));
    Redials_UpDn = new UpDown(f, Redials, 0, 99, UpDown::Form::None);
    Redials_UpDn->placeBesideBuddy();
    lblCallOutDay = makeLabel(f, "lblCallOutDay", "Call Out Day", QRect(306, 116, 100, 18));
    CallOutDay = makeNumericBox(f, "CallOutDay", "2+[0][7]", QRect(306, 134, 50, 24));
    // 0 is "every day" by the help text below, so that is the text shown before Load.
    CallOutDay->setText("0");
    CallOutDay_UpDn = new UpDown(f, CallOutDay, 0, 7, UpDown::Form::ClampBuddy);
    CallOutDay_UpDn->placeBesideBuddy();

    cmdOK = makeButton(this, "cmdOK", "Ok", QRect(244, 224, 90, 28));
    cmdCancel = makeButton(this, "cmdCancel", "Cancel", QRect(342, 224, 90, 28));
    pnlMiniHelp = makeHelpLine(this, "pnlMiniHelp", QRect(8, 266, 424, 24));

    setButtons(cmdOK, cmdCancel);
    setHelpLine(pnlMiniHelp);
    frame.checkSetupOnOk = true;
    setHelp(Frame3D1, "");
    setHelp(chkModemControl, "Enable/Disable Modem Control");
    setHelp(chkModemAutoAnswer, "Enable/Disable Modem Auto-Answer");
    setHelp(chkCallOnError, "Enable/Disable Call on Error/Alarm");
    setHelp(chkHangup, "Enable/Disable Hangup If Inactive for 2 Minutes");
    setHelp(chkModemInit, "Enable/Disable Modem Initialization Master");
    setHelp(PhoneNumber, "Enter Phone Number (',' treated as 5 second pause)");
    setHelp(CallOutTime, "Enter Call Out Time (HHMMSS)");
    setHelp(Redials, "Enter Number of Redials");
    setHelp(CallOutDay, "Call out Day of Week - Every day= 0 - Mon-Sun= 1-7");

    // Regreys on every change, including one made by Load's setChecked.
    connect(chkModemControl, &QCheckBox::toggled, this, [this] { chkModemControl_Click(); });
}

bool frmModemSetup::loadValues() {
    loadFields(fields());
    // Called directly as well: when the loaded state equals the one already shown, toggled does
    // not fire, and the greying would stay stale.
    chkModemControl_Click();
    return true;
}

std::vector<FieldBinding> frmModemSetup::fields() {
    // A number shown as stored, when its box can show it.
    const auto number = [this](std::string& stored, NumericBox* box, const QLabel* caption) {
        return bindOwn(
            stored, [this, box, caption](const std::string& text) { showStoredText(box, text, fromQ(caption->text())); },
            [box] { return fnTrim(fromQ(box->text())); });
    };
    auto& s = gSetup;
    // Built afresh on each call over gSetup. Load and Store walk the same nine bindings in this
    // order.
    return {
        bindField(s.gModemControl, StoredForm::Ticked, chkModemControl),
        bindField(s.gModemAutoAnswer, StoredForm::Ticked, chkModemAutoAnswer),
        bindField(s.gModemCallOnError, StoredForm::Ticked, chkCallOnError),
        bindField(s.gModemHangup, StoredForm::Ticked, chkHangup),
        bindField(s.gModemInitMaster, StoredForm::Ticked, chkModemInit),
        trimmedOnOk(s.gModemPhoneNumber, PhoneNumber),
        bindField(s.gModemCallOutTime, StoredForm::Time, CallOutTime),
        number(s.gModemRedials, Redials, lblRedials),
        number(s.gModemCallOutDay, CallOutDay, lblCallOutDay),
    };
}

void frmModemSetup::chkModemControl_Click() {
    // The spin buttons keep their state: a greyed field does not take steps.
    const bool on = chkModemControl->isChecked();
    // chkModemControl is left out of the list, so it stays usable and can switch the rest back on.
    for (QWidget* w : std::initializer_list<QWidget*>{chkModemAutoAnswer, chkCallOnError, chkHangup, chkModemInit,
                                                      lblPhoneNum, lblCallOutTime, lblRedials, lblCallOutDay,
                                                      PhoneNumber, CallOutTime, Redials, CallOutDay})
        w->setEnabled(on);
}

// Writes every field, greyed or not.
void frmModemSetup::storeValues() { storeFields(fields()); }
