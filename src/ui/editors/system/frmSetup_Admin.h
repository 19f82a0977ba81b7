#pragma once
// "Administrative Setup": tag, order code, serial numbers, hardware and
// software versions, the operator and supervisor access codes, and two
// switches. What the manufacturer defines is editable only in supervisor
// mode; outside it the supervisor code is shown as "****" and the real code
// never reaches a widget (so neither a tooltip, an undo step nor a log can
// hold it), and OK leaves it as stored.
#include <array>
#include <string>
#include <vector>

#include "kit/SetupDialog.h"

class NumericBox;
class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class TextBox;
class UpDown;

class frmSetup_Admin : public SetupDialog {
    Q_OBJECT
public:
    explicit frmSetup_Admin(QWidget* parent = nullptr);

    static constexpr int kFieldLength = 10;
    static constexpr const char* kCodeMask = "****";

    QFrame* Frame3D1 = nullptr;
    QLabel* lblTagNumber = nullptr;
    TextBox* TagText = nullptr;
    QLabel* lblOrderCode = nullptr;
    TextBox* OrderText = nullptr;
    QLabel* lblSrNo = nullptr;
    TextBox* SerialText = nullptr;
    QLabel* lblSrNoSensor = nullptr;
    TextBox* SensorText = nullptr;
    QLabel* lblHardware = nullptr;
    TextBox* HardwareText = nullptr;
    QLabel* lblSoftware = nullptr;
    QLabel* SoftwareText = nullptr;
    QLabel* lblPrivateCode = nullptr;
    NumericBox* fplPrivateCode = nullptr;
    UpDown* fplPrivateCode_UpDn = nullptr;
    QLabel* lblServiceCode = nullptr;
    NumericBox* fplServiceCode = nullptr;
    UpDown* fplServiceCode_UpDn = nullptr;
    QCheckBox* chAdminDown = nullptr;
    QCheckBox* chkNewErrors = nullptr;
    QPushButton* AdmnOK = nullptr;
    QPushButton* AdmnCancel = nullptr;
    QLabel* AdminHelpFrame = nullptr;

    void AdmnOK_Click() { acceptClick(); }
    void AdmnCancel_Click() { cancelClick(); }

protected:
    bool loadValues() override;
    void applyConditions() override;
    void storeValues() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Every field the dialog moves, in the order Load shows them.
    std::vector<FieldBinding> fields();
    void showCode(NumericBox* box, const UpDown* spin, const QLabel* caption, const std::string& stored);
};
