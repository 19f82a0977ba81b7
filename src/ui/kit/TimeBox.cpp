/*
 * Turns Qt key presses and typed characters into key-code and ASCII pairs and hands them, with the
 * text, caret and tag, to timeBoxKeystroke, whose edited text and caret then replace the box's
 * own.
 */
#include "kit/TimeBox.h"

#include <QKeyEvent>

#include "platform/text.h"
#include "setup/field_input.h"

TimeBox::TimeBox(QWidget* parent) : FilteredLineEdit(parent) {}

void TimeBox::keystroke(int16_t keyCode, int16_t keyAscii, int caret) {
    FieldState box{fromQ(text()), caret, tag()};
    timeBoxKeystroke(box, keyCode, keyAscii);
    // The selection is cleared because typeChar ignores the selection length, so every edit acts
    // at the caret alone.
    deselect();
    applyText(box.text, box.caret);
}

void TimeBox::typeChar(char c, int caret, int /*selLength*/) {
    const auto ascii = static_cast<int16_t>(static_cast<unsigned char>(c));
    // The key code of a character key is its upper-case character.
    const int16_t code = (c >= 'a' && c <= 'z') ? static_cast<int16_t>(c - 'a' + 'A') : ascii;
    keystroke(code, ascii, caret);
}

void TimeBox::keyPressEvent(QKeyEvent* e) {
    // Read-only boxes and chords with Ctrl, Alt or Meta go to the base class untouched, so
    // shortcuts keep their usual handling.
    if (isReadOnly() || (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        FilteredLineEdit::keyPressEvent(e);
        return;
    }
    int16_t code = 0;
    switch (e->key()) {
    case Qt::Key_Left: code = kKeyLeft; break;
    case Qt::Key_Right: code = kKeyRight; break;
    case Qt::Key_Up: code = kKeyUp; break;
    case Qt::Key_Down: code = kKeyDown; break;
    case Qt::Key_Delete: code = kKeyDelete; break;
    case Qt::Key_Home: code = kKeyHome; break;
    case Qt::Key_End: code = kKeyEnd; break;
    // Backspace passes kKeyBack as both key code and ASCII, while the navigation keys pass 0 as
    // ASCII.
    case Qt::Key_Backspace:
        keystroke(kKeyBack, kKeyBack, cursorPosition());
        e->accept();
        return;
    // Every other key goes to the base class unchanged.
    default: FilteredLineEdit::keyPressEvent(e); return;
    }
    keystroke(code, 0, cursorPosition());
    e->accept();
}
