#pragma once
// The one printer the whole program prints on (reports, the message listing)
// and its set-up dialog. Every window that prints shares it, so a printer
// chosen once holds in every window until the program ends.
class QPrinter;
class QWidget;

// The printer as the set-up dialog last left it.
QPrinter& programPrinter();
// The printer set-up dialog over `parent`; a cancel changes nothing.
void showPrinterSetup(QWidget* parent);
