#pragma once
// A field's own check when the user leaves it, for the fields whose old code
// answered a bad value with a message: the message shows, the text the field
// had when the user entered it is put back, and the focus returns to the
// field. The message box's own focus change never starts the check again.
//
// Leaving the field marks it pending and runs the check once the focus has
// settled. It does not run while the dialog is being cancelled, nor when the
// focus went to the dialog's cancel button, so a bad stored value never traps
// the user. SetupDialog's OK runs every pending check and the check of the
// field that has the focus first, and stays open when one refuses (a click on
// OK that takes the focus from a bad field shows one message, not two).
#include <QObject>
#include <QString>
#include <functional>
#include <string>

class QLineEdit;

class LeaveCheck : public QObject {
    Q_OBJECT
public:
    // The text is fine when the check returns "", else it returns the message.
    using Check = std::function<std::string(const std::string& text)>;
    // Message box style of the refusal.
    static constexpr int kStyle = 48;  // vbExclamation

    // What a refused text becomes instead of the text on entry.
    using Repair = std::function<std::string(const std::string& text)>;
    // Attaches the check to the field (the field owns it).
    static LeaveCheck* attach(QLineEdit* field, Check check);
    // The same, but a refused text is repaired rather than put back (a field
    // whose too long loaded value would otherwise stay or be lost).
    static LeaveCheck* attach(QLineEdit* field, Check check, Repair repair);
    // The check attached to a widget, or nullptr.
    static LeaveCheck* of(const QObject* widget);

    // The text put back after a refusal, from the text on entry (without a
    // repair; default: that text itself).
    using PutBack = std::function<QString(const QString& textOnEntry)>;
    void setPutBack(PutBack putBack) { putBack_ = std::move(putBack); }

    // Runs the check now; false when it refused (message shown, text put back,
    // focus back). True at once while it already runs.
    bool run();
    // The field was left and its check has not run yet.
    bool pending() const { return pending_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    LeaveCheck(QLineEdit* field, Check check, Repair repair);

    QLineEdit* field_;
    Check check_;
    Repair repair_;
    PutBack putBack_;
    QString textOnEntry_;
    bool running_ = false;
    bool pending_ = false;
};
