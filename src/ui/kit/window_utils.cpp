/*
 * Shows windows modally, or modelessly once, centres them, and offers small helpers for controls.
 * ShowFormModal asks showModeless, which reads and clears the global gShowModelessOnce. runModal
 * then either calls exec on a QDialog or runs a local QEventLoop, which HideWatcher ends when the
 * window hides or is destroyed. ArrowWhileShown swaps any override cursor for the arrow while that
 * loop runs. Both centring functions measure through outerRect, so a window not yet shown is
 * placed at the size it will show with. The palette and contrast helpers work program-wide and
 * stand apart from the rest.
 */
#include "kit/window_utils.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPalette>
#include <QPointer>
#include <QScreen>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "platform/text.h"
#include "platform/uiport.h"
#include "setup/program_state.h"
#include "setup/state.h"

namespace {

// Ends a local loop when the watched window is hidden or goes away.
class HideWatcher : public QObject {
public:
    // The filter catches Hide; the destroyed connection ends the loop if the window is deleted
    // while the loop runs.
    HideWatcher(QWidget* w, QEventLoop* loop) : loop_(loop) {
        w->installEventFilter(this);
        QObject::connect(w, &QObject::destroyed, loop, &QEventLoop::quit);
    }
    bool eventFilter(QObject* obj, QEvent* e) override {
        if (e->type() == QEvent::Hide) loop_->quit();
        // The event is always passed on, so the watcher only observes and never swallows it.
        return QObject::eventFilter(obj, e);
    }

private:
    QEventLoop* loop_;
};

// The normal arrow while a window is up, even when the caller shows the hourglass.
class ArrowWhileShown {
public:
    // A cursor is pushed only when the caller already has one on the override stack. The
    // destructor then pops exactly what was pushed, and a program with no override keeps its
    // normal pointer.
    ArrowWhileShown() : pushed_(QGuiApplication::overrideCursor() != nullptr) {
        if (pushed_) QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~ArrowWhileShown() {
        if (pushed_) QGuiApplication::restoreOverrideCursor();
    }
    ArrowWhileShown(const ArrowWhileShown&) = delete;
    ArrowWhileShown& operator=(const ArrowWhileShown&) = delete;

private:
    bool pushed_;
};

bool showModeless() {
    // The window is modeless only when gOemModel is -1 and the one-shot flag is set. Clearing the
    // flag makes the next call modal again.
    if (gOemModel != -1 || !gShowModelessOnce) return false;
    gShowModelessOnce = 0;
    return true;
}

void runModal(QWidget* form) {
    ArrowWhileShown arrow;
    // QDialog::exec runs its own loop and ends it on close, so no watcher is needed here.
    if (auto* dlg = qobject_cast<QDialog*>(form)) {
        dlg->exec();
        return;
    }
    QPointer<QWidget> guard(form);
    form->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    HideWatcher watcher(form, &loop);
    form->show();
    // The visibility check matters: a window already hidden or deleted during show() would never
    // send the Hide that ends the loop.
    if (guard && guard->isVisible()) loop.exec();
}

// The window's outer rectangle; a window never shown first takes the size it
// will show with.
QRect outerRect(QWidget* w) {
    // WA_Resized marks a size that was set explicitly. Otherwise adjustSize gives the size show()
    // would pick, so the centring does not use a default size.
    if (!w->isVisible() && !w->testAttribute(Qt::WA_Resized)) w->adjustSize();
    return w->frameGeometry();
}

const QWidget* findMainForm() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmMain")) return w;
    return nullptr;
}

// nearbyint follows the current rounding mode, which is half to even by default: 2.5 becomes 2 and
// 3.5 becomes 4.
int nearestWhole(double v) { return static_cast<int>(std::nearbyint(v)); }

} // namespace

void ShowFormModal(QWidget* form) {
    if (!form) return;
    if (showModeless()) {
        form->show();
        return;
    }
    runModal(form);
}

void ShowFormModal(const std::function<QWidget*()>& load) {
    QWidget* form = nullptr;
    {
        // The hourglass covers only the building and is gone before the window shows.
        BusyCursor busy;
        form = load ? load() : nullptr;
    }
    if (!form) return;
    if (showModeless()) {
        // A modeless window outlives this call, so it is made to delete itself when closed.
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->show();
        return;
    }
    QPointer<QWidget> guard(form);
    runModal(form);
    // Deleting through the guard is harmless if the window already died while shown, because
    // data() is then null.
    delete guard.data();
}

void CenterOnMainForm(QWidget* form, const QWidget* mainForm) {
    if (!form) return;
    if (!mainForm) {
        CenterForm(form);
        return;
    }
    const QRect me = outerRect(form);
    const QRect main = mainForm->frameGeometry();
    // Example: with the main window at 100,100 sized 800x600 and a 400x300 form, the form moves to
    // 300,250.
    form->move(main.left() + (main.width() - me.width()) / 2,
               main.top() + (main.height() - me.height()) / 2);
}

void CenterOnMainForm(QWidget* form) { CenterOnMainForm(form, findMainForm()); }

void CenterForm(QWidget* form) {
    if (!form) return;
    // A widget not yet on a screen uses the primary screen; if there is no screen at all, nothing
    // moves.
    const QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect me = outerRect(form);
    const QRect area = screen->geometry();
    form->move(area.left() + (area.width() - me.width()) / 2,
               area.top() + (area.height() - me.height()) / 2);
}

void SetEnabledVisible(bool flag, QObject* control) {
    if (!control) return;
    // Setting the values through Qt properties serves QWidget and QAction alike without a cast. An
    // object lacking these properties gets dynamic ones instead.
    control->setProperty("enabled", flag);
    control->setProperty("visible", flag);
}

void CopyControlBounds(QWidget* target, const QWidget* source) {
    if (target && source) target->setGeometry(source->geometry());
}

void PlaceControlBeside(const QWidget* form, QWidget* a, QWidget* b) {
    if (!form || !a || !b) return;
    // Example: with A 100 wide on a 500-wide form, left is (500-210)/2 = 145 and B starts at
    // 145+110 = 255. That leaves a 10-pixel gap, and the pair is centred as if B were as wide as
    // A.
    const int left = nearestWhole((form->width() - 2.1 * a->width()) / 2);
    a->move(left, a->y());
    b->setGeometry(nearestWhole(left + 1.1 * a->width()), a->y(), b->width(), a->height());
}

void fnRangeMessage(const QObject* control) {
    if (!control) return;
    // The bounds are read as properties of the control; if one is missing, an empty string is
    // passed.
    fnRangeMessage(fromQ(control->property("MinValue").toString()),
                   fromQ(control->property("MaxValue").toString()));
}

void fnCheckDeviceID(QLineEdit* box) {
    if (!box) return;
    std::string text = fromQ(box->text());
    // The text overload may rewrite the id, so the box shows its result.
    fnCheckDeviceID(text);
    box->setText(toQ(text));
}

void useReadableDisabledText() {
    // Dark enough on the grey pages, still lighter than live black text.
    const QColor caption(0x40, 0x40, 0x40);
    // The palette is taken by value, and the changed copy is returned, so the caller's palette
    // stays as it was.
    auto readable = [&caption](QPalette pal) {
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
            pal.setColor(QPalette::Disabled, role, caption);
        return pal;
    };
    QApplication::setPalette(readable(QApplication::palette()));
    // A widget with a palette of its own (a grey page) keeps the colours it
    // copied, and passes them on to its controls.
    for (QWidget* w : QApplication::allWidgets())
        if (w->testAttribute(Qt::WA_SetPalette)) w->setPalette(readable(w->palette()));
}

double contrastRatio(const QColor& a, const QColor& b) {
    auto luminance = [](const QColor& c) {
        // Each sRGB channel is linearised and then weighted into relative luminance. Black against
        // white gives (1+0.05)/(0+0.05) = 21.
        auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    // The order of the arguments does not matter, and two equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
