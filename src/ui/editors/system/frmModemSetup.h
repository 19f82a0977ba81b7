#pragma once
// "Modem Setup": the instrument's own modem (not the PC's link): whether the
// instrument controls it, answers, calls out on an error or alarm, hangs up
// when idle, initialises it, and the number, time, day and redials of its
// call-out. With modem control off every other field is greyed, yet all are
// stored on OK. Opened from the serial usage dialog; its OK takes effect at once.
#include "kit/SetupDialog.h"

class NumericBox;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class TextBox;
class TimeBox;
class UpDown;

class frmModemSetup : public SetupDialog {
    Q_OBJECT
public:
    explicit frmModemSetup(QWidget* parent = nullptr);

    QGroupBox* Frame3D1 = nullptr;
    QCheckBox* chkModemControl = nullptr;
    QCheckBox* chkModemAutoAnswer = nullptr;
    QCheckBox* chkCallOnError = nullptr;
    QCheckBox* chkHangup = nullptr;
    QCheckBox* chkModemInit = nullptr;
    QLabel* lblPhoneNum = nullptr;
    TextBox* PhoneNumber = nullptr;
    QLabel* lblCallOutTime = nullptr;
    TimeBox* CallOutTime = nullptr;
    QLabel* lblRedials = nullptr;
    NumericBox* Redials = nullptr;
    UpDown* Redials_UpDn = nullptr;
    QLabel* lblCallOutDay = nullptr;
    NumericBox* CallOutDay = nullptr;
    UpDown* CallOutDay_UpDn = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* pnlMiniHelp = nullptr;

    void cmdOK_Click() { acceptClick(); }
    void cmdCancel_Click() { cancelClick(); }
    void chkModemControl_Click();

    static constexpr int kPhoneNumberLength = 20;
    // What the phone number takes: digits, ':' and ';' (codes 48..59) and the
    // comma, which makes the instrument pause while dialling.
    static constexpr const char* kPhoneNumberChars = "0123456789:;,";

protected:
    bool loadValues() override;
    void storeValues() override;

private:
    // The nine modem fields in the order Load shows them.
    std::vector<FieldBinding> fields();
};
