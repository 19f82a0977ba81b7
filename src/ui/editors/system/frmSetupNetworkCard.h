#pragma once
// "Network Card Setup": the optional network card's protocol, device id on the
// network (1..247), parity and baud rate. A stored baud rate or parity the card
// does not offer shows 9600 and None.
#include <array>

#include "kit/SetupDialog.h"

class NumericBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class UpDown;

class frmSetupNetworkCard : public SetupDialog {
    Q_OBJECT
public:
    explicit frmSetupNetworkCard(QWidget* parent = nullptr);

    QGroupBox* pnlProtocol = nullptr;
    QComboBox* cboProtocol = nullptr;
    QGroupBox* Frame1 = nullptr;
    NumericBox* txtDeviceId = nullptr;
    UpDown* txtDeviceIdUpDn = nullptr;
    QGroupBox* pnlParity = nullptr;
    std::array<QRadioButton*, 3> optParity{};
    QGroupBox* pnlBaud = nullptr;
    // Indexed by the stored baud code: elements 3..6 exist, 0..2 stay null.
    std::array<QRadioButton*, 7> optBaud{};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* pnlMiniHelp = nullptr;

    int ParityIndex = 0;
    int BaudIndex = kDefaultBaud;

    void cmdOK_Click() { acceptClick(); }
    void cmdCancel_Click() { cancelClick(); }

    static constexpr int kFirstBaud = 3;
    static constexpr int kLastBaud = 6;
    static constexpr int kDefaultBaud = 5;  // 9600

protected:
    bool loadValues() override;
    void storeValues() override;

private:
    // Device id, protocol, baud rate and parity, each with its reading rule.
    std::vector<FieldBinding> fields();
};
