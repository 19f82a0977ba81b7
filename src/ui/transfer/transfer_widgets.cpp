/*
 * ViewBinding listens to one TransferView and redraws only the part that changed (bar, status or
 * errors) into the window's controls, clearing its listener when destroyed. MiniHelp is an event
 * filter on the window and on each registered control; on every mouse move it finds the sentence
 * for the control under the mouse by walking up its parents.
 */
#include "transfer/transfer_widgets.h"

#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QProgressBar>

#include "link/link.h"
#include "platform/text.h"
#include "transfer/transfer_view.h"

namespace xfer {

ViewBinding::ViewBinding(TransferView& view, QProgressBar* bar, QLabel* percent, QListWidget* status,
                         QListWidget* errors)
    : view_(view), bar_(bar), percent_(percent), status_(status), errors_(errors) {
    // The listener captures this binding, so the destructor clears it.
    view_.setListener([this](TransferView::Change c) {
        switch (c) {
        case TransferView::Change::Bar: redrawBar(); break;
        case TransferView::Change::Status: redrawStatus(); break;
        case TransferView::Change::Errors: redrawErrors(); break;
        }
    });
    // Draws once now so the controls match the view before its first change.
    redrawAll();
}

ViewBinding::~ViewBinding() { view_.setListener(nullptr); }

void ViewBinding::redrawAll() {
    redrawBar();
    redrawStatus();
    redrawErrors();
}

void ViewBinding::redrawBar() {
    bar_->setValue(static_cast<int>(view_.bar()));
    percent_->setText(toQ(view_.percentText()));
}

void ViewBinding::redrawStatus() {
    status_->clear();
    // While stopping, the list shows only the stopping line and hides the view's lines; endRun
    // clears the flag and they return.
    if (view_.stopping()) {
        status_->addItem(QString::fromLatin1(comm::kStoppingText));
        return;
    }
    for (const auto& line : view_.status()) status_->addItem(toQ(line));
}

void ViewBinding::redrawErrors() {
    errors_->clear();
    for (const auto& line : view_.errors()) errors_->addItem(toQ(line));
    // Selects only an index inside the list: -1, or a value at or past the item count, leaves
    // nothing selected.
    if (view_.selectedError() >= 0 && view_.selectedError() < errors_->count()) {
        errors_->setCurrentRow(view_.selectedError());
        errors_->scrollToItem(errors_->item(view_.selectedError()));
    }
}

MiniHelp::MiniHelp(QWidget* window, QLabel* line) : QObject(window), line_(line) { watch(window); }

void MiniHelp::watch(QWidget* w) {
    w->setMouseTracking(true);
    w->installEventFilter(this);
}

void MiniHelp::add(QWidget* control, const std::string& text) {
    texts_[control] = text;
    watch(control);
    // A list widget gets mouse moves on its viewport, so the viewport is watched too; textAt then
    // reaches the list through the viewport's parent.
    if (auto* list = qobject_cast<QListWidget*>(control)) watch(list->viewport());
}

void MiniHelp::addZones(QWidget* control, std::function<std::string(int)> byX) {
    zones_[control] = std::move(byX);
    watch(control);
}

std::string MiniHelp::textAt(const QObject* control, int x) const {
    // Walks from the control up its parents. A zone counts only on the control itself, since x is
    // in that control's pixels; a text counts on any ancestor; the walk ends at the window.
    for (const QObject* o = control; o; o = o->parent()) {
        if (auto z = zones_.find(o); z != zones_.end()) return o == control ? z->second(x) : std::string();
        if (auto t = texts_.find(o); t != texts_.end()) return t->second;
        if (o == parent()) return {};
    }
    return {};
}

bool MiniHelp::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove) {
        const int x = static_cast<int>(static_cast<QMouseEvent*>(event)->position().x());
        line_->setText(toQ(textAt(watched, x)));
    }
    // Returns the base result, so the mouse move still reaches the control.
    return QObject::eventFilter(watched, event);
}

} // namespace xfer
