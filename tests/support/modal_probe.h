#pragma once
// Presses something that should open a modal dialog, and from inside the
// dialog's event loop notes what came up and cancels it.
#include <QApplication>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

struct ModalSeen {
    QString name;  // objectName of the modal dialog; empty when none came up
    bool modal = false;
};

// Runs `press`; the modal dialog it opens is closed with its button named `cancel`.
inline ModalSeen pressAndCancel(const std::function<void()>& press, const char* cancel = "cmdCancel") {
    // Shared with the timer: when no dialog comes up it fires after this returns.
    auto seen = std::make_shared<ModalSeen>();
    QTimer::singleShot(0, [seen, button = std::string(cancel)] {
        QWidget* m = QApplication::activeModalWidget();
        if (!m) return;
        seen->name = m->objectName();
        seen->modal = m->isModal();
        if (auto* b = m->findChild<QPushButton*>(QString::fromStdString(button))) b->click();
    });
    press();
    return *seen;
}
