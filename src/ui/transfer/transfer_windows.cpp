/*
 * Opens the setup upload and download windows from the main window after resetting the link flags.
 * It also registers both windows with the message table events, so the translation editor can open
 * them in message mode.
 */
#include "transfer/transfer_windows.h"

#include "link/link.h"
#include "setup/program_state.h"
#include "transfer/frmDownload.h"
#include "transfer/frmUpload.h"
#include "translation/message_table.h"

void OpenSetupUpload(QWidget* parent) {
    if (!fnAskSaveChanges()) return;
    fnResetCommState();
    ShowUploadWindow(parent);
}

void OpenSetupDownload(QWidget* parent) {
    fnResetCommState();
    ShowDownloadWindow(parent);
}

void InstallTransferWindows() {
    messageTableEvents().setUploadWindow(nullptr, [](QWidget* parent) { ShowUploadWindow(parent); });
    messageTableEvents().setDownloadWindow(nullptr, [](QWidget* parent) { ShowDownloadWindow(parent); });
}
