#pragma once
// Where the translation editor asks the person through a standard dialog.
// Tests fill these hooks to answer without a screen; empty, the real dialogs
// show.
#include <functional>
#include <string>

class QDialog;
class QPrinter;
struct TransFileType;

// Runs one of the editor's own small dialogs (source, search, go-to) in place
// of showing it modally; it returns once the dialog has been answered.
extern std::function<void(QDialog*)> gTransDialogHook;
// The file dialog: save or open, the model's file type and the start path;
// returns the chosen file's full path, "" when cancelled.
extern std::function<std::string(bool save, const TransFileType& type, const std::string& start)>
    gTransFileDialogHook;
// The print dialog over the printer: true to print.
extern std::function<bool(QPrinter&)> gTransPrintDialogHook;
