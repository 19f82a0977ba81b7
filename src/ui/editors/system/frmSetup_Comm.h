#pragma once
// "Serial Usage": the instrument's own serial line: its device id (unit
// address), handshaking and line termination. Its PC Comm and Modem buttons
// open the PC connection settings and the instrument's modem settings; each of
// those applies its own OK at once, whatever this dialog does afterwards.
#include <array>

#include "kit/SetupDialog.h"

class NumericBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class UpDown;

class frmSetup_Comm : public SetupDialog {
    Q_OBJECT
public:
    explicit frmSetup_Comm(QWidget* parent = nullptr);

    QGroupBox* Frame3D1 = nullptr;
    NumericBox* fpDeviceId = nullptr;
    UpDown* fpDeviceId_UpDown = nullptr;
    QLabel* Label1 = nullptr;
    QGroupBox* pnlHandshaking = nullptr;
    std::array<QRadioButton*, 3> optHandshake{};
    QGroupBox* Frame3D2 = nullptr;
    std::array<QRadioButton*, 2> optLineFeed{};
    QPushButton* cmdPCComm = nullptr;
    QPushButton* cmdModem = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* pnlMiniHelp = nullptr;

    int HandshakeIndex = 0;
    int LineFeedIndex = 0;

    void cmdOK_Click() { acceptClick(); }
    void cmdCancel_Click() { cancelClick(); }
    void cmdPCComm_Click();
    void cmdModem_Click();

protected:
    bool loadValues() override;
    void storeValues() override;

private:
    // The device id, handshaking and line feed, each with its reading rule.
    std::vector<FieldBinding> fields();
};
