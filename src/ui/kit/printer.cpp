/*
 * Keeps one function-local QPrinter made on first use; the dialog edits that same printer.
 */
#include "kit/printer.h"

#include <QPrintDialog>
#include <QPrinter>

QPrinter& programPrinter() {
    static QPrinter p;
    return p;
}

void showPrinterSetup(QWidget* parent) {
    QPrintDialog dialog(&programPrinter(), parent);
    dialog.setWindowTitle("Select Printer");
    dialog.exec();
}
