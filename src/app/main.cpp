/*
 * Starts the program: caps file writes, builds the Qt application and its UI port, records the
 * program folder and arguments, then shows the main window, runs the event loop and runs the end
 * steps before returning its code.
 */
#include <QApplication>
#include <QFile>
#include <QStringList>

#include "kit/qt_uiport.h"
#include "main/frmMain.h"
#include "platform/program_end.h"
#include "platform/text.h"
#include "setup/state.h"

int main(int argc, char** argv) {
    plat::failWritesPastFileSizeLimit();
    QApplication app(argc, argv);
    installQtUi();
    // Paths stay the bytes the system takes; the command line is text.
    setProgramFolder(QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString());
    QStringList args = QCoreApplication::arguments();
    // The first argument is the program's own path, so only the rest becomes the command line.
    if (!args.isEmpty()) args.removeFirst();
    setProgramCommandLine(fromQ(args.join(' ')));

    plat::endOnTerminationSignals();

    frmMain w;
    w.Form_Load();
    w.show();
    const int code = app.exec();
    plat::runEndSteps();
    return code;
}
