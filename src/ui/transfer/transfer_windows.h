#pragma once
// What the main window launches: the setup upload and download windows, and
// the hooks through which the translation editor opens them in message mode.
class QWidget;

// Upload: when the setup may be replaced (fnAskSaveChanges), the link flags
// are reset and the upload window shown modally.
void OpenSetupUpload(QWidget* parent);
// Download: the link flags are reset and the download window shown modally.
void OpenSetupDownload(QWidget* parent);
// Lets the translation editor open both windows (its Upload and Download).
void InstallTransferWindows();
