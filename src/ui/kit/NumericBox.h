#pragma once
// The numeric field of the setup editors. Its tag (e.g. "4.2+-[-9999.99][9999.99]")
// sets the digits, decimals, signs and range: every typed, pasted or dropped
// character passes the key filter; entering the box shows the range as tool tip,
// leaving it clamps the value to the range (yellow when it had to).
#include <cstdint>

#include "kit/FilteredLineEdit.h"

class NumericBox : public FilteredLineEdit {
    Q_OBJECT
public:
    // When focus changes run the range routine: Auto does so only for a tag
    // with bounds ("[...]"), because a tag without bounds clamps every value to 0.
    // EntryOnly shows the range on entering as Auto does but clamps nothing on
    // leaving: for a field whose LeaveCheck refuses a bad value instead.
    enum class RangeCheck { Auto, Always, Never, EntryOnly };

    explicit NumericBox(QWidget* parent = nullptr);

    void setRangeCheck(RangeCheck mode) { m_rangeCheck = mode; }
    RangeCheck rangeCheck() const { return m_rangeCheck; }

    // Runs the range routine now: 0 shows the range as tool tip, non-zero
    // clamps (spin buttons call this after each step).
    void checkRange(int16_t clamp);
    // What leaving the box does (the clamp when its range check applies); the
    // dialog's OK runs it for the box that has the focus.
    void leaveStep();

    // The back colour as an old colour value (kFieldWhite, kFieldYellow).
    uint32_t backColor() const { return m_backColor; }
    void setBackColor(uint32_t color);

signals:
    // After the box's own handling of entering / leaving it.
    void gotFocus();
    void lostFocus();

protected:
    void typeChar(char c, int caret, int selLength) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    bool rangeCheckApplies() const;

    RangeCheck m_rangeCheck = RangeCheck::Auto;
    uint32_t m_backColor = 0xFFFFFF;
};
