/*
 * Puts Qt behind the program's UiPort: message boxes, the busy cursor and the beep. installQtUi
 * makes a single function-local QtUiPort the default through plat::setDefaultUi. Without a Qt
 * application, messages go to stderr and answer vbOK, while busy and beep do nothing.
 */
#include "kit/qt_uiport.h"

#include "platform/text.h"
#include "platform/uiport.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>
#include <vector>

namespace {

using namespace plat;

// Qt message boxes for the running program.
class QtUiPort : public UiPort {
public:
    int messageBox(const std::string& text, int style, const std::string& title) override {
        // Without a widget application, the text is written to stderr as "title: text" and the
        // call returns vbOK at once.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
            std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
            return vbOK;
        }
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(toQ(title.empty() ? appTitle() : title));
        box.setText(toQ(text));
        // Bits 0x70 of style choose the icon and bits 0x7 choose the button set. A value matching
        // no case gives no icon, or a lone OK button.
        switch (style & 0x70) {
        case vbCritical: box.setIcon(QMessageBox::Critical); break;
        case vbQuestion: box.setIcon(QMessageBox::Question); break;
        case vbExclamation: box.setIcon(QMessageBox::Warning); break;
        case vbInformation: box.setIcon(QMessageBox::Information); break;
        default: box.setIcon(QMessageBox::NoIcon); break;
        }
        // Pairs each Qt button with the code returned for it, listed in the order the
        // default-button index counts.
        struct B { QMessageBox::StandardButton qt; int result; };
        std::vector<B> buttons;
        switch (style & 0x7) {
        case vbOKCancel: buttons = {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}}; break;
        case vbAbortRetryIgnore:
            buttons = {{QMessageBox::Abort, vbAbort}, {QMessageBox::Retry, vbRetry}, {QMessageBox::Ignore, vbIgnore}};
            break;
        case vbYesNoCancel:
            buttons = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}};
            break;
        case vbYesNo: buttons = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}}; break;
        case vbRetryCancel: buttons = {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}}; break;
        default: buttons = {{QMessageBox::Ok, vbOK}}; break;
        }
        for (const auto& b : buttons) box.addButton(b.qt);
        // Bits 8-9 of style give the zero-based default button. An index past the set, such as 2
        // with OK/Cancel, leaves Qt's own default.
        const size_t def = static_cast<size_t>((style >> 8) & 0x3);
        if (def < buttons.size()) box.setDefaultButton(buttons[def].qt);
        // The escape key gives Cancel where there is one, else the only button.
        const bool busy = QGuiApplication::overrideCursor() != nullptr;
        // While a wait cursor is stacked, an arrow is pushed over it for the box and popped
        // afterwards, so the wait cursor returns.
        if (busy) QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
        box.exec();
        if (busy) QGuiApplication::restoreOverrideCursor();
        // A box closed without a button from the set counts as Cancel where Cancel is offered,
        // otherwise as the last button; with a lone OK that is vbOK.
        const auto clicked = box.standardButton(box.clickedButton());
        for (const auto& b : buttons)
            if (b.qt == clicked) return b.result;
        for (const auto& b : buttons)
            if (b.result == vbCancel) return vbCancel;
        return buttons.back().result;
    }

    // Each busy call pushes a wait cursor and each non-busy call pops one, so calls must pair. A
    // non-busy call with no cursor stacked does nothing.
    void setBusy(bool busy) override {
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
        if (busy) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        else if (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    }

    void beep() override {
        if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
    }
};

} // namespace

// The port lives until the program ends; calling this again installs the same object.
void installQtUi() {
    static QtUiPort port;
    plat::setDefaultUi(&port);
}
