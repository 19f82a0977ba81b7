#pragma once
// The time-of-day field ("hh:mm" or "hh:mm:ss") of the setup editors, typed in
// overtype mode: digits overwrite, Backspace and the arrows step over the
// colons, Up and Down step the digit under the caret, Delete does nothing, and
// hours, minutes and seconds are kept within their limits. A tag starting with
// "1" makes it a 12-hour field. Pasted and dropped text is typed in the same way.
#include "kit/FilteredLineEdit.h"

class TimeBox : public FilteredLineEdit {
    Q_OBJECT
public:
    explicit TimeBox(QWidget* parent = nullptr);

protected:
    void typeChar(char c, int caret, int selLength) override;
    bool allowsDeletion() const override { return false; }
    void keyPressEvent(QKeyEvent* e) override;

private:
    void keystroke(int16_t keyCode, int16_t keyAscii, int caret);
};
