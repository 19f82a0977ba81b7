/*
 * Sets up the window-test fixture and gives helpers that drive widgets as a person would: finding
 * a control by objectName, sending enter and mouse-move events to a widget or to a scroll area's
 * viewport, moving the focus in and out as by Tab, and clicking a grid row. startModel has to run
 * before a dialog is built, because it puts the program folder, the OEM data, the model, the
 * changed flag and the supervisor flag in place. TearDown resets the platform state so the next
 * test starts from scratch.
 */
#include "support/editor_window.h"

#include <QAbstractScrollArea>
#include <QDialog>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QTest>
#include <fstream>

#include "kit/listfill.h"
#include "platform/reset.h"
#include "setup/flags.h"
#include "setup/models.h"
#include "setup/program_state.h"
#include "setup/state.h"
#include "setup/template_file.h"
#include "support/standard_templates.h"

void EditorWindowTest::SetUp() { ASSERT_TRUE(dir.isValid()); }

void EditorWindowTest::TearDown() {
    // The platform state is reset first, then the program folder goes back to the working
    // directory, so no later test finds this test's temporary folder.
    plat::resetAllState();
    setProgramFolder(".");
}

void EditorWindowTest::startModel(int model, const std::string& variant, bool supervisor) {
    startLikeTheProgram(programDir());
    setProgramFolder(programDir());
    if (!variant.empty()) {
        // The program folder is already set, so the file lands in this test's folder. Binary mode
        // keeps the CR LF line ends exactly as written.
        std::ofstream oem(oemDataFile(), std::ios::binary);
        oem << "[OEMINFO]\r\nOEM_TEMPLATE_DIR=" << variant << "\r\n";
    }
    gModelNumber = static_cast<int16_t>(model);
    SelectInstrumentModel(static_cast<int16_t>(model));
    fnLoadTemplateFile(programDir() + "/no such template");
    ClearSetupChanged();
    // Supervisor mode is stored as -1 for on and 0 for off.
    gSupervisorMode = supervisor ? -1 : 0;
    // Boxes raised while the model starts are dropped, so a test sees only the boxes its own steps
    // cause.
    ui.boxes.clear();
}

void EditorWindowTest::showActive(QWidget* w) {
    w->show();
    QApplication::setActiveWindow(w);
    w->activateWindow();
    // Show and activation events are handled before the test goes on, so focus and keys behave at
    // once.
    QApplication::processEvents();
}

QWidget* findControl(const QWidget* root, const QString& name) {
    if (!root) return nullptr;
    // findChild searches only descendants, so root itself is checked first.
    if (root->objectName() == name) return const_cast<QWidget*>(root);
    auto* w = root->findChild<QWidget*>(name);
    // EXPECT rather than ASSERT: the test is marked failed but goes on, and the caller gets null.
    EXPECT_NE(w, nullptr) << "no control " << name.toStdString();
    return w;
}

namespace {
QWidget* mouseTarget(QWidget* w) {
    // A scroll area takes its mouse events on its viewport, not on the frame.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) return area->viewport();
    return w;
}
} // namespace

void hover(QWidget* w) {
    if (!w) return;
    QWidget* t = mouseTarget(w);
    // The point (2, 2) in the target is given in local, window and screen coordinates, as a real
    // enter event carries.
    QEnterEvent enter(QPointF(2, 2), t->mapTo(t->window(), QPointF(2, 2)), t->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(t, &enter);
}

void mouseMoveOver(QWidget* w) {
    if (!w) return;
    QWidget* t = mouseTarget(w);
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), t->mapToGlobal(QPointF(2, 2)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(t, &move);
}

void enterField(QWidget* w) {
    if (!w) return;
    w->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
}

void leaveField(QWidget* w) {
    if (!w) return;
    if (w->hasFocus()) QTest::keyClick(w, Qt::Key_Tab);
    // The FocusOut is sent by hand when Tab left the focus in place or the window is not active,
    // since Qt sends no focus events then.
    if (w->hasFocus() || !w->window()->isActiveWindow()) {  // nothing else took the focus
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(w, &out);
    }
    QApplication::processEvents();
}

void clickGridRow(GridList* grid, int row) {
    if (!grid) return;
    const QModelIndex index = grid->model()->index(row, 0);
    // The row is scrolled into view first, so visualRect lies inside the viewport and the click
    // lands on it.
    grid->scrollTo(index);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
}
