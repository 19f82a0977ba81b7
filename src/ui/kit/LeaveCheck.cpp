/*
 * Watches one line edit's focus through an event filter. Entering records the text on entry;
 * leaving, except to a popup or another window, marks the check pending and runs it from a
 * zero-time timer, unless the dialog is cancelling or the focus went to its Cancel button. run
 * calls the check and, when it returns a message, shows it, puts back a repaired, mapped or entry
 * text and returns the focus. The running_ flag keeps the message box's own focus changes from
 * recording text or starting a second run.
 */
#include "kit/LeaveCheck.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "kit/SetupDialog.h"
#include "platform/text.h"
#include "platform/uiport.h"

LeaveCheck::LeaveCheck(QLineEdit* field, Check check, Repair repair)
    : QObject(field), field_(field), check_(std::move(check)), repair_(std::move(repair)) {
    // The object name is what `of` searches for.
    setObjectName("LeaveCheck");
    textOnEntry_ = field_->text();
    field_->installEventFilter(this);
}

LeaveCheck* LeaveCheck::attach(QLineEdit* field, Check check) {
    if (!field) return nullptr;
    return new LeaveCheck(field, std::move(check), nullptr);
}

LeaveCheck* LeaveCheck::attach(QLineEdit* field, Check check, Repair repair) {
    if (!field) return nullptr;
    return new LeaveCheck(field, std::move(check), std::move(repair));
}

LeaveCheck* LeaveCheck::of(const QObject* widget) {
    // Only direct children named "LeaveCheck" are found, so a check on a nested field is not
    // returned for its container.
    return widget ? widget->findChild<LeaveCheck*>("LeaveCheck", Qt::FindDirectChildrenOnly) : nullptr;
}

bool LeaveCheck::run() {
    // A nested call reports acceptance, and a field without a check always passes.
    if (running_ || !check_) return true;
    running_ = true;
    // Cleared first, so a timer still queued from the focus-out does nothing.
    pending_ = false;
    const std::string refused = fromQ(field_->text());
    const std::string message = check_(refused);
    if (message.empty()) {
        running_ = false;
        return true;
    }
    // The message box runs its own event loop, during which the field may be destroyed; then run
    // returns false without touching it.
    QPointer<QLineEdit> field(field_);
    MsgBox(message, kStyle);
    if (!field) return false;
    // Order of choice: the repair of the refused text, then putBack applied to the entry text,
    // else the entry text itself.
    field_->setText(repair_ ? toQ(repair_(refused)) : putBack_ ? putBack_(textOnEntry_) : textOnEntry_);
    field_->setFocus(Qt::OtherFocusReason);
    running_ = false;
    return false;
}

bool LeaveCheck::eventFilter(QObject* watched, QEvent* event) {
    if (watched == field_) {
        if (event->type() == QEvent::FocusIn) {
            if (!running_) textOnEntry_ = field_->text();
        } else if (event->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (!running_ && reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
                auto* dlg = qobject_cast<SetupDialog*>(field_->window());
                const QWidget* next = QApplication::focusWidget();
                pending_ = true;
                // Checked once the focus has settled, so that the field's own
                // focus-out handling is over before the focus may come back.
                if (!(dlg && (dlg->isCancelling() || (next && next == dlg->cancelButton()))))
                    QTimer::singleShot(0, this, [this] {
                        if (pending_) run();
                    });
            }
        }
    }
    return QObject::eventFilter(watched, event);
}
