#pragma once
// The upload window: reads the whole setup from the instrument (setup mode,
// from the main window) or the message table (message mode, from the
// translation editor, which sets gMsgUploadMode first). It keeps a copy of
// everything an upload changes, taken when it opens, so that a stopped upload,
// or one with errors the technician rejects, is undone when it closes.
#include "transfer/setup_transfer.h"
#include "transfer/transfer_window.h"

class QGroupBox;
class QRadioButton;

class frmUpload : public TransferWindow {
    Q_OBJECT
public:
    explicit frmUpload(QWidget* parent = nullptr);
    ~frmUpload() override;

    QGroupBox* pnlDeviceId = nullptr;
    QRadioButton* chEnglish = nullptr;
    QRadioButton* chBoth = nullptr;

    void cmdStart_Click() override;
    void cmdClose_Click() override;
    void SetTransferControls(bool enable) override;

    bool uploadStarted() const { return UploadStarted; }

private:
    void build();
    void Form_Load();

    xfer::UploadUndo SavedSetup;
    bool UploadStarted = false;
    // How this window's last upload ended: an earlier window's result must not decide Close.
    xfer::RunEnd runEnd_ = xfer::RunEnd::None;
    // How the last run's driver left the link: stopped by the person, ended
    // early (stopped or lost), a read failed for good.
    bool runStopped_ = false;
    bool runAborted_ = false;
    bool runReadFailed_ = false;
};

// Opens the upload window modally over the main window (or `parent`).
void ShowUploadWindow(QWidget* parent = nullptr);
