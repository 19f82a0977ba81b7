#pragma once
// Small pieces the translation editor's windows share: the message text box
// and the help line.
#include <QLineEdit>
#include <QObject>
#include <map>
#include <string>

class QLabel;
class QDialog;

// A text box for an Other or Comment text. It takes what fits into one line
// of a translation file in Windows-1252: characters that code page holds, no
// line breaks or other control characters, and at most 40 typed characters.
// Refused input beeps. A longer text loaded into it (an upload does not cut
// its texts) is shown and kept whole; it may be shortened but not lengthened.
class MessageTextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit MessageTextBox(QWidget* parent = nullptr);

    // Shows a text from the table, whatever its length.
    void setLoadedText(const QString& text);

    // Whether a character may be typed into a message text.
    static bool accepts(QChar c);

private:
    friend class MessageTextValidator;
    bool loading_ = false;
    int acceptedLength_ = 0;
    int acceptedRefused_ = 0;
};

// The help line of a window: moving the mouse over a control shows its
// sentence; over anything else the window watches the line is cleared.
class HelpLine : public QObject {
public:
    HelpLine(QLabel* line, QObject* parent) : QObject(parent), line_(line) {}
    // The sentence for a control ("" clears the line over it).
    void add(QWidget* control, const std::string& text);
    std::string textFor(const QObject* control) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* line_;
    std::map<const QObject*, std::string> texts_;
};

// Shows a small dialog of the editor modally and returns when it has closed
// (tests answer it through the editor's hook instead).
void runTransDialog(QDialog* dialog);
