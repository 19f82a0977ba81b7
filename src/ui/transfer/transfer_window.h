#pragma once
// What the upload and the download window have in common: the device-id box
// and its spinner, the four buttons, the status and error lists, the progress
// bar and help line, the binding of those to a transfer view, and the rule
// that a window asked to close while a transfer runs stops it first and
// closes once it has ended. Each window lays the controls out itself.
#include <QDialog>
#include <memory>
#include <string>

class NumericBox;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class UpDown;

namespace xfer {
class MiniHelp;
class TransferView;
class ViewBinding;
} // namespace xfer

class TransferWindow : public QDialog {
    Q_OBJECT
public:
    explicit TransferWindow(QWidget* parent = nullptr);
    ~TransferWindow() override;

    QLabel* lblDeviceId = nullptr;
    NumericBox* txtDeviceId = nullptr;
    UpDown* txtDeviceId_UpDn = nullptr;
    QPushButton* cmdStart = nullptr;
    QPushButton* cmdStop = nullptr;
    QPushButton* cmdCommPort = nullptr;
    QPushButton* cmdClose = nullptr;
    QLabel* lblStatus = nullptr;
    QListWidget* lstStatus = nullptr;
    QLabel* lblErrors = nullptr;
    QListWidget* lstError = nullptr;
    QProgressBar* pnlPercentage = nullptr;
    QLabel* LabelPercentDone = nullptr;
    QLabel* pnlMiniHelp = nullptr;

    virtual void cmdStart_Click() = 0;
    virtual void cmdStop_Click();
    void cmdCommPort_Click();
    virtual void cmdClose_Click() = 0;
    void txtDeviceId_LostFocus();
    // Switches the controls off while a transfer runs (Stop the other way).
    virtual void SetTransferControls(bool enable);

    bool running() const { return running_; }
    xfer::MiniHelp* help() const { return help_; }

    // Esc and the close box: Stop while a transfer runs (the window then
    // closes once it has ended), else Close.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* e) override;

    static QPushButton* button(QWidget* parent, const char* name, const char* caption);
    static QLabel* label(QWidget* parent, const char* name, const char* caption);

    // The controls, created in the order each window's tab order needs.
    void makeDeviceId(QWidget* parent);
    void makeButtons(const char* start, const char* stop, const char* commPort);
    void makeLists(QWidget* parent);
    void makeProgress();
    QHBoxLayout* buttonRow() const;
    QHBoxLayout* progressRow() const;
    // The buttons and the device-id box to their handlers.
    void connectCommon();

    // Opens `view` afresh and shows it in this window's bar and lists.
    void bindView(xfer::TransferView& view);
    static void restartView(xfer::TransferView& view);

    // Start's opening checks; false when no transfer may begin now. The
    // device id in the box is checked here, once for the run.
    bool beginRun();
    // The instrument the run addresses ("d01"), as beginRun checked it.
    const std::string& runDeviceId() const { return deviceId_; }
    // Start's ending: the controls back, and a close asked for meanwhile done.
    void endRun();
    // A stop was asked for while the run goes on: the status list says so and
    // Stop stays disabled until endRun.
    void showStopping();
    // The run's result is decided (its last item is done, or it is ending):
    // Stop is off until endRun, for a Stop could no longer change anything.
    void showSettled();
    // Close's opening: while a transfer runs, Close means Stop, then close.
    bool closeMeansStop();
    void finishClose();

    xfer::MiniHelp* help_ = nullptr;

private:
    bool running_ = false;
    bool closeAfterRun_ = false;
    bool closing_ = false;
    std::string deviceId_;
    xfer::TransferView* view_ = nullptr;
    std::unique_ptr<xfer::ViewBinding> binding_;
};
