#pragma once
// "PC Communications": how this PC reaches the instrument. The serial port
// (number, baud rate, parity, serial hardware), the modem's hang-up delay, and
// one address field whose text also chooses the link: blank for the serial
// cable, a dotted address with "P" and a port for the network, anything else a
// telephone number for the modem.
#include <QDialog>
#include <array>
#include <cstdint>
#include <map>
#include <string>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmSetup_PC_Comm : public QDialog {
    Q_OBJECT
public:
    explicit frmSetup_PC_Comm(QWidget* parent = nullptr);
    ~frmSetup_PC_Comm() override;

    QGroupBox* pnlPort = nullptr;
    QLineEdit* fpPort = nullptr;
    QWidget* fpPort_UpDn = nullptr;
    QLabel* lblPortDevice = nullptr;     // caption of txtPortDevice
    QLineEdit* txtPortDevice = nullptr;  // the device path of the port on this computer
    QGroupBox* pnlBaud = nullptr;
    std::array<QRadioButton*, 7> optBaud{};
    QGroupBox* pnlParity = nullptr;
    std::array<QRadioButton*, 3> optParity{};
    QGroupBox* fraSerial = nullptr;
    std::array<QRadioButton*, 2> optSerial{};
    QLabel* Label1 = nullptr;
    QLineEdit* txtPhoneNum = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* fpPCModemHangupDelay = nullptr;
    QWidget* fpPCModemHangupDelay_UpDn = nullptr;
    QPushButton* btnTCPTest = nullptr;
    QLabel* IPMessageLabel = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* pnlMiniHelp = nullptr;

    // The buttons' handlers ("pressing" a button from code calls these).
    void cmdOK_Click();
    void cmdCancel_Click();
    void btnTCPTest_Click();

    // The changed flag: set by any choice or typing after the window loaded.
    bool changedFlag() const { return changed_; }

    // The baud codes the window offers: the instrument's baud rates, which a
    // template keeps and loads again.
    static constexpr int kBaudCodes = 4;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void buildWindow();
    void formLoad();
    void txtPhoneNum_Change();
    void resetNetworkControls();
    void showSerialFrames(bool show);
    void showHangupDelay(bool show);
    void setHelp(const std::string& text);
    void showPortDevice();

    int16_t port_ = 0;
    int baudIndex_ = 0;
    int parityIndex_ = 0;
    int serialIndex_ = 0;
    bool changed_ = false;
    bool busy_ = false;              // the network test runs
    int16_t connectTypeAtLoad_ = -1; // put back by Cancel
    std::map<const QObject*, std::string> help_;
};

// Builds the window, shows it modally over the main window and removes it;
// true when the user accepted it with OK. The link's showPcCommWindow hook.
bool showPcCommWindow();
