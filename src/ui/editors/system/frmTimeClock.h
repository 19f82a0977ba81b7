#pragma once
// "Time Clock Setup": whether the instrument shows a 24-hour or a 12-hour
// clock, and for the 12-hour clock AM or PM. The AM/PM choice is greyed for the
// 24-hour clock but still stored.
#include "kit/SetupDialog.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

class frmTimeClock : public SetupDialog {
    Q_OBJECT
public:
    explicit frmTimeClock(QWidget* parent = nullptr);

    QGroupBox* pnlProtocol = nullptr;
    QComboBox* cboClockType = nullptr;
    QComboBox* cboAMPM = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* pnlMiniHelp = nullptr;

    void cmdOK_Click() { acceptClick(); }
    void cmdCancel_Click() { cancelClick(); }
    void cboClockType_Click();

protected:
    bool loadValues() override;
    void storeValues() override;

private:
    // Clock type and AM/PM.
    std::vector<FieldBinding> fields();
    int storedEntry(const std::string& stored, const std::string& field);
};
