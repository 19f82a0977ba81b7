/*
 * A numeric field built on FilteredLineEdit. Each typed character goes, with the text, caret and
 * tag, to numericBoxType. The range routine fnCheckRange runs on real focus changes, with clamp 0
 * on entering and clamp 1 on leaving, as the RangeCheck mode decides. Both routines work on a
 * FieldState copy whose text, caret, colour and tool tip are then written back.
 */
#include "kit/NumericBox.h"

#include <QFocusEvent>
#include <QPalette>

#include "platform/text.h"
#include "setup/field_input.h"

namespace {
// Focus that moves to a popup or another application is no entering or leaving.
bool isRealFocusChange(const QFocusEvent* e) {
    return e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason;
}
} // namespace

NumericBox::NumericBox(QWidget* parent) : FilteredLineEdit(parent) { setBackColor(kFieldWhite); }

void NumericBox::setBackColor(uint32_t color) {
    m_backColor = color;
    QPalette pal = palette();
    // The colour is packed with red in the low byte, then green, then blue: 0x0000FF gives pure
    // red.
    pal.setColor(QPalette::Base, QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF));
    setPalette(pal);
}

void NumericBox::typeChar(char c, int caret, int selLength) {
    FieldState box{fromQ(text()), caret, tag()};
    numericBoxType(box, c, selLength);
    applyText(box.text, box.caret);
}

void NumericBox::checkRange(int16_t clamp) {
    FieldState box{fromQ(text()), cursorPosition(), tag(), m_backColor, fromQ(toolTip())};
    fnCheckRange(box, clamp);
    applyText(box.text, box.caret);
    setBackColor(box.backColor);
    setToolTip(toQ(box.toolTip));
}

void NumericBox::leaveStep() {
    // EntryOnly still shows the range on entering but never clamps on leaving.
    if (m_rangeCheck != RangeCheck::EntryOnly && rangeCheckApplies()) checkRange(1);
}

bool NumericBox::rangeCheckApplies() const {
    switch (m_rangeCheck) {
    case RangeCheck::Always: return true;
    case RangeCheck::Never: return false;
    case RangeCheck::Auto:
    case RangeCheck::EntryOnly: break;
    }
    // Auto and EntryOnly apply only when the tag holds a '[' bound.
    return tag().find('[') != std::string::npos;
}

void NumericBox::focusInEvent(QFocusEvent* e) {
    FilteredLineEdit::focusInEvent(e);
    if (!isRealFocusChange(e)) return;
    if (rangeCheckApplies()) checkRange(0);
    emit gotFocus();
}

void NumericBox::focusOutEvent(QFocusEvent* e) {
    FilteredLineEdit::focusOutEvent(e);
    if (!isRealFocusChange(e)) return;
    leaveStep();
    emit lostFocus();
}
