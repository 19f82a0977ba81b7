#include <QApplication>

#include "main/frmMain.h"
#include "setup/state.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    setProgramFolder(QCoreApplication::applicationDirPath().toStdString());
    frmMain w;
    w.show();
    return app.exec();
}
