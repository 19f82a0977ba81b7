#pragma once
// The free-text field of the setup dialogs. Only characters 32..126 get in,
// typed, pasted or dropped, less any the dialog refuses (setRefusedChars:
// print header and sign-on lines refuse '"', which their files use as
// delimiters). The typing limit stops typing and pasting at that many
// characters but never cuts text the dialog loads: a longer stored value is
// shown, and written back, whole. A box that takes only a few characters
// (setAllowedChars, a telephone number) can beep at every other one.
#include <string>

#include "kit/FilteredLineEdit.h"

class TextBox : public FilteredLineEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr, int typingLimit = 0);

    // 0: no limit.
    void setTypingLimit(int limit) { m_limit = limit; }
    int typingLimit() const { return m_limit; }
    void setRefusedChars(const std::string& chars) { m_refused = chars; }
    // Only these characters get in ("" = every printable one).
    void setAllowedChars(const std::string& chars) { m_allowed = chars; }
    // A refused character (not one over the typing limit) sounds a beep.
    void setBeepOnRefusal(bool beep) { m_beep = beep; }

protected:
    void typeChar(char c, int caret, int selLength) override;

private:
    int m_limit = 0;
    std::string m_refused;
    std::string m_allowed;
    bool m_beep = false;
};
