// Test entry point: for window tests a QApplication on the offscreen platform
// (unless the caller chose one) with the Qt message boxes as the default UI
// port, so window tests work without a display; for the logic's tests a
// QCoreApplication, so event-loop waits work and no widget is linked.
//
// Each test program runs in a world of its own: its per-user settings and data
// folder are in a fresh temporary folder, and serial port 1, the port of the
// standard templates, is a pseudo-terminal of its own. Otherwise tests that
// load a standard template open the machine's real /dev/ttyS0, and test
// programs running side by side (ctest -j) fight over its lock: the loser
// meets the PC Communications window and waits for an answer forever. They
// would also read and change the settings of whoever runs them.
#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>
#include <cstdlib>
#include <pty.h>
#include <unistd.h>

#include "platform/program_end.h"

#ifdef FLOWSETUP_TEST_WINDOWS
#include <QApplication>

#include "kit/qt_uiport.h"
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

namespace {

// The line stays open for the whole run, so the program can always open the
// other end; what it writes there is never read.
void giveSerialPortOneItsOwnLine() {
    int master = -1, slave = -1;
    char name[256] = {};
    if (openpty(&master, &slave, name, nullptr, nullptr) != 0) return;
    ::close(slave);
    QSettings s(QSettings::IniFormat, QSettings::UserScope, "flowsetup", "flowsetup");
    s.setValue("SerialPorts/COM1", QString::fromLocal8Bit(name));
    s.sync();
}

} // namespace

int main(int argc, char** argv) {
    // As the program starts: the tests see what its writes do at the file size limit.
    plat::failWritesPastFileSizeLimit();
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QTemporaryDir home;
    if (home.isValid()) {
        setenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit().constData(), 1);
        setenv("XDG_DATA_HOME", (home.path() + "/data").toLocal8Bit().constData(), 1);
    }
    ::testing::InitGoogleTest(&argc, argv);
    TestApplication app(argc, argv);
#ifdef FLOWSETUP_TEST_WINDOWS
    installQtUi();
#endif
    giveSerialPortOneItsOwnLine();
    return RUN_ALL_TESTS();
}
