// FLOWSETUP_SHOTS=<folder> grabs every menu of the main window for models 1, 2
// and 4 (model 2 also as supervisor), each as a PNG, beside a text listing of
// its entries (name, caption, shortcut, shown, enabled, checkable) that two
// builds can be compared by. Without the variable the test is skipped.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QTextStream>
#include <cstdlib>

#include "mainwin_fixture.h"

namespace {

using MenuScreens = MainWindowTest;

void list(QTextStream& out, const QMenu* menu, const QString& indent) {
    for (const QAction* a : menu->actions()) {
        out << indent << a->objectName() << " | " << a->text() << " | " << a->shortcut().toString()
            << " | " << (a->isVisible() ? "shown" : "hidden") << " | " << (a->isEnabled() ? "on" : "off")
            << " | " << (a->isCheckable() ? "check" : "-") << "\n";
        if (a->menu()) list(out, a->menu(), indent + "  ");
    }
}

TEST_F(MenuScreens, EveryMenu) {
    const char* where = std::getenv("FLOWSETUP_SHOTS");
    if (!where) GTEST_SKIP() << "set FLOWSETUP_SHOTS to a folder to grab the menus";
    const QDir folder(QString::fromLocal8Bit(where));
    const std::pair<int, bool> cases[] = {{1, false}, {2, false}, {2, true}, {4, false}};
    for (const auto& [model, supervisor] : cases) {
        frmMain& f = open(model, supervisor);
        const QString tag = QString("model%1%2").arg(model).arg(supervisor ? "-supervisor" : "");
        QFile text(folder.filePath("menus-" + tag + ".txt"));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QTextStream out(&text);
        for (QAction* top : f.menuBar()->actions()) {
            QMenu* menu = top->menu();
            ASSERT_NE(menu, nullptr);
            out << menu->objectName() << " | " << menu->title() << "\n";
            list(out, menu, "  ");
            menu->popup(QPoint(0, 0));
            QApplication::processEvents();
            menu->grab().save(folder.filePath(tag + "-" + menu->objectName() + ".png"));
            menu->hide();
        }
    }
}

} // namespace
