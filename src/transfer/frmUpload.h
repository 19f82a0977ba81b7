#pragma once
// The upload window: reads the whole setup from the instrument (setup mode,
// from the main window) or the message table (message mode, from the
// translation editor, which sets gMsgUploadMode first). It keeps a copy of
// everything an upload changes, taken when it opens, so that a stopped upload,
// or one with errors the technician rejects, is undone when it closes.
#include <QDialog>
#include <memory>

#include "transfer/setup_transfer.h"

class NumericBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class UpDown;

namespace xfer {
class MiniHelp;
class ViewBinding;
} // namespace xfer

class frmUpload : public QDialog {
    Q_OBJECT
public:
    explicit frmUpload(QWidget* parent = nullptr);
    ~frmUpload() override;

    QGroupBox* pnlDeviceId = nullptr;
    QLabel* lblDeviceId = nullptr;
    NumericBox* txtDeviceId = nullptr;
    UpDown* txtDeviceId_UpDn = nullptr;
    QRadioButton* chEnglish = nullptr;
    QRadioButton* chBoth = nullptr;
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

    void cmdStart_Click();
    void cmdStop_Click();
    void cmdCommPort_Click();
    void cmdClose_Click();
    void txtDeviceId_LostFocus();
    void SetTransferControls(bool enable);

    bool uploadStarted() const { return UploadStarted; }
    bool running() const { return running_; }
    xfer::MiniHelp* help() const { return help_; }

    // Esc and the close box: Stop while a transfer runs (the window then
    // closes once it has ended), else Close.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void build();
    void Form_Load();

    xfer::UploadUndo SavedSetup;
    bool UploadStarted = false;
    bool running_ = false;
    bool closeAfterRun_ = false;
    bool closing_ = false;
    std::unique_ptr<xfer::ViewBinding> binding_;
    xfer::MiniHelp* help_ = nullptr;
};

// Opens the upload window modally over the main window (or `parent`).
void ShowUploadWindow(QWidget* parent = nullptr);
