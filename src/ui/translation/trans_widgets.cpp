#include "translation/trans_widgets.h"

#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QValidator>

#include "platform/text.h"
#include "platform/uiport.h"
#include "translation/translation_file.h"
#include "translation/trans_hooks.h"

class MessageTextValidator : public QValidator {
public:
    explicit MessageTextValidator(MessageTextBox* box) : QValidator(box), box_(box) {}

    State validate(QString& input, int&) const override {
        int refused = 0;
        for (QChar c : input)
            if (!MessageTextBox::accepts(c)) ++refused;
        if (!box_->loading_) {
            // A text from a file may hold a character that cannot be typed; it
            // stays editable, but nothing more of the kind goes in. Likewise a
            // loaded text above the limit may shrink, but nothing typed makes a
            // text longer than the limit.
            const bool tooLong = input.size() > kMessageTextMax && input.size() > box_->acceptedLength_;
            if (refused > box_->acceptedRefused_ || tooLong) {
                plat::ui().beep();
                return Invalid;
            }
        }
        box_->acceptedLength_ = static_cast<int>(input.size());
        box_->acceptedRefused_ = refused;
        return Acceptable;
    }

private:
    MessageTextBox* box_;
};

MessageTextBox::MessageTextBox(QWidget* parent) : QLineEdit(parent) {
    setValidator(new MessageTextValidator(this));
}

void MessageTextBox::setLoadedText(const QString& text) {
    loading_ = true;
    setText(text);
    loading_ = false;
    acceptedLength_ = static_cast<int>(text.size());
    acceptedRefused_ = 0;
    for (QChar c : text)
        if (!accepts(c)) ++acceptedRefused_;
}

bool MessageTextBox::accepts(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x20 || (u >= 0x7F && u <= 0x9F)) return false;
    if (u == '?') return true;
    return fromQ(QString(c)) != "?";
}

void HelpLine::add(QWidget* control, const std::string& text) {
    texts_[control] = text;
    control->setMouseTracking(true);
    control->installEventFilter(this);
}

std::string HelpLine::textFor(const QObject* control) const {
    const auto it = texts_.find(control);
    return it == texts_.end() ? std::string() : it->second;
}

bool HelpLine::eventFilter(QObject* watched, QEvent* event) {
    const auto it = texts_.find(watched);
    if (it == texts_.end()) return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::Enter) {
        line_->setText(toQ(it->second));
    } else if (event->type() == QEvent::MouseMove) {
        // A move over a child reaches its parents as well: the parent leaves
        // the line to the control under the pointer when that one has a
        // sentence of its own.
        auto* w = static_cast<QWidget*>(watched);
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        for (QWidget* c = w->childAt(at); c && c != w; c = c->parentWidget())
            if (texts_.count(c)) return QObject::eventFilter(watched, event);
        line_->setText(toQ(it->second));
    }
    return QObject::eventFilter(watched, event);
}

void runTransDialog(QDialog* dialog) {
    if (gTransDialogHook) {
        gTransDialogHook(dialog);
        return;
    }
    dialog->exec();
}
