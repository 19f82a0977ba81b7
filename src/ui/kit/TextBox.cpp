/*
 * Filters each character typed into a free-text box: characters outside 32..126, refused or not
 * allowed stop here, beeping when asked, and any other replaces the selection unless the typing
 * limit is reached.
 */
#include "kit/TextBox.h"

#include "platform/text.h"
#include "platform/uiport.h"

TextBox::TextBox(QWidget* parent, int typingLimit) : FilteredLineEdit(parent), m_limit(typingLimit) {}

void TextBox::typeChar(char c, int caret, int selLength) {
    const auto code = static_cast<unsigned char>(c);
    if (code < 32 || code > 126 || m_refused.find(c) != std::string::npos ||
        (!m_allowed.empty() && m_allowed.find(c) == std::string::npos)) {
        if (m_beep) plat::ui().beep();
        return;
    }
    std::string text = fromQ(QLineEdit::text());
    caret = std::min<int>(caret, static_cast<int>(text.size()));
    selLength = std::min<int>(selLength, static_cast<int>(text.size()) - caret);
    // The limit counts what stays once the selection goes: limit 10 with 10 characters and 3
    // selected leaves 7, so the character gets in; a full box refuses without a beep.
    if (m_limit > 0 && static_cast<int>(text.size()) - selLength >= m_limit) return;
    text.replace(static_cast<std::size_t>(caret), static_cast<std::size_t>(selLength), 1, c);
    applyText(text, caret + 1);
}
