/*
 * Drives NumericBox and TimeBox with real focus changes in a shown window, because entering a box,
 * leaving it and key filtering all happen in their event handlers. NumericBox takes a tag that
 * sets its digit layout, whether a sign is allowed, and its bounds. The tests check that typed,
 * pasted and dropped text all pass through the same filter; that entering an empty box fills in
 * the minimum; and that leaving it clamps to range and turns it yellow until the next entry.
 * RangeCheck changes when clamping happens. TimeBox overtypes its digits, keeps its colons fixed,
 * and limits hours to 23, or to 12 when tagged "1".
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "kit/NumericBox.h"
#include "kit/TimeBox.h"
#include "setup/field_input.h"

namespace {
// Outside a real drag the application does not deliver drop events, so the
// test calls the handler itself.
struct DropTarget : NumericBox {
    using NumericBox::NumericBox;
    using NumericBox::contextMenuEvent;
    using NumericBox::dropEvent;
};

// A shown window with a numeric box, a time box and a plain box to move the
// focus to.
class FieldBoxes : public ::testing::Test {
protected:
    // The window is shown and made active with focus on other, so that the first enter() produces
    // a real focus-in on the box; processEvents delivers the pending focus and show events.
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        num = new DropTarget(&window);
        time = new TimeBox(&window);
        other = new QLineEdit(&window);
        layout->addWidget(num);
        layout->addWidget(time);
        layout->addWidget(other);
        window.show();
        QApplication::setActiveWindow(&window);
        other->setFocus();
        QApplication::processEvents();
    }
    // Tab focus and then processEvents, so the box's focus-in handling has finished before the
    // caller asserts.
    void enter(QWidget* w) {
        w->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    // Moving focus to the plain box makes the focused box lose focus, which runs its range check.
    void leave() { enter(other); }
    // Reads the palette's Base role, so the tests can check that backColor is also applied to the
    // palette.
    QColor base() const { return num->palette().color(QPalette::Base); }

    QWidget window;
    NumericBox* num = nullptr;
    TimeBox* time = nullptr;
    QLineEdit* other = nullptr;
};
} // namespace

// With "6.4+[.0001][999999]", typing "-12a34567" loses the '-' and the 'a', and "1234567" stops at
// six digits, giving "123456". setText is not filtered, so "1000000" gets through and is clamped
// to 999999 only on leaving.
TEST_F(FieldBoxes, TypingIsFilteredAndLeavingClampsOnYellow) {
    num->setTag("6.4+[.0001][999999]");
    enter(num);
    ASSERT_TRUE(num->hasFocus());
    EXPECT_EQ(num->text(), ".0001");  // an empty box gets the minimum
    EXPECT_EQ(num->toolTip(), "Range: Minimum = .0001 Maxinum= 999999");
    num->clear();
    QTest::keyClicks(num, "-12a34567");  // no sign allowed, a seventh digit dropped
    EXPECT_EQ(num->text(), "123456");
    num->setText("1000000");
    leave();
    EXPECT_EQ(num->text(), "999999");
    EXPECT_EQ(num->backColor(), kFieldYellow);
    EXPECT_EQ(base(), QColor(Qt::yellow));
    enter(num);  // yellow lasts until the box is entered again
    EXPECT_EQ(num->backColor(), kFieldWhite);
    EXPECT_EQ(base(), QColor(Qt::white));
}

// The tag allows a sign. '.' typed at position 1 of "12.34" moves the point, giving "1.23" with
// two decimals kept. '-' then prefixes the sign and shifts the cursor from 2 to 3, and Backspace
// at 3 removes the point, giving "-123".
TEST_F(FieldBoxes, SignAndPointKeysEditTheWholeText) {
    num->setTag("4.2+-[-9999.99][9999.99]");
    num->setText("12.34");
    enter(num);
    num->setCursorPosition(1);
    QTest::keyClick(num, '.');
    EXPECT_EQ(num->text(), "1.23");
    QTest::keyClick(num, '-');
    EXPECT_EQ(num->text(), "-1.23");
    EXPECT_EQ(num->cursorPosition(), 3);
    QTest::keyClick(num, Qt::Key_Backspace);  // ordinary editing keys still work
    EXPECT_EQ(num->text(), "-123");
}

// The pasted "12x3456.789" replaces the selection: the x is dropped, digits past four integer
// places are dropped before the point, and two decimals are kept, giving "1234.78".
TEST_F(FieldBoxes, PastedAndDroppedTextIsTypedThroughTheFilter) {
    num->setTag("4.2+[0][9999.99]");
    num->setText("7");
    enter(num);
    num->selectAll();
    QApplication::clipboard()->setText("12x3456.789");
    QTest::keySequence(num, QKeySequence::Paste);
    EXPECT_EQ(num->text(), "1234.78");

    // The context menu's Paste goes through the filter too.
    num->setText("");
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(2, 2), num->mapToGlobal(QPoint(2, 2)));
    // num was created as a DropTarget in SetUp, so this cast exposes the protected handler that
    // opens the box's context menu.
    static_cast<DropTarget*>(num)->contextMenuEvent(&menuEvent);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    // Found by the object name that QLineEdit gives its standard Paste action.
    QAction* paste = menu->findChild<QAction*>("edit-paste");
    ASSERT_NE(paste, nullptr);
    paste->trigger();
    menu->close();
    // The clipboard is unchanged, so the filter gives the same "1234.78" as the key paste.
    EXPECT_EQ(num->text(), "1234.78");

    num->setText("5");
    QMimeData mime;
    mime.setText("-9.99");
    // Dropped near the right edge, so the text lands after the "5". The tag has no sign, so
    // "-9.99" arrives as "9.99" and the result is "59.99".
    QDropEvent drop(QPointF(num->width() - 2, num->height() / 2), Qt::CopyAction, &mime, Qt::LeftButton,
                    Qt::NoModifier);
    static_cast<DropTarget*>(num)->dropEvent(&drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(num->text(), "59.99");
    leave();
    EXPECT_EQ(num->text(), "59.99");
    // 59.99 is inside 0..9999.99, so leaving neither changes the text nor turns the box yellow.
    EXPECT_EQ(num->backColor(), kFieldWhite);
}

// "2+" has no bracketed bounds, so there is no range tooltip and leaving does not clamp. Once
// RangeCheck::Always is set, leaving turns "42" into "0" and the box goes yellow.
TEST_F(FieldBoxes, BoxWithoutBoundsIsNotClampedUnlessAsked) {
    num->setTag("2+");
    num->setText("42");
    enter(num);
    leave();
    EXPECT_EQ(num->text(), "42");
    EXPECT_TRUE(num->toolTip().isEmpty());
    num->setRangeCheck(NumericBox::RangeCheck::Always);
    enter(num);
    leave();
    EXPECT_EQ(num->text(), "0");
    EXPECT_EQ(num->backColor(), kFieldYellow);
}

// EntryOnly still fills in the minimum and shows the range on entry, but neither leaving nor
// leaveStep clamps 150 to 99.
TEST_F(FieldBoxes, EntryOnlyBoxShowsItsRangeButNeverClamps) {
    num->setTag("2+[0][99]");
    num->setRangeCheck(NumericBox::RangeCheck::EntryOnly);
    enter(num);
    EXPECT_EQ(num->text(), "0");  // an empty box still gets the minimum on entry
    EXPECT_EQ(num->toolTip(), "Range: Minimum = 0 Maxinum= 99");
    num->setText("150");
    leave();
    EXPECT_EQ(num->text(), "150");
    num->leaveStep();
    EXPECT_EQ(num->text(), "150");
    EXPECT_EQ(num->backColor(), kFieldWhite);
}

// Typing "0945" from position 0 overtypes the digits and steps over the colon, leaving the cursor
// at 5. The three Backspaces only move the cursor back to 1 and do not delete digits. Up at
// position 1 turns "09" into "00".
TEST_F(FieldBoxes, TimeBoxOvertypesAndKeepsItsColons) {
    time->setText("12:34");
    enter(time);
    time->setCursorPosition(0);
    QTest::keyClicks(time, "0945");
    EXPECT_EQ(time->text(), "09:45");
    EXPECT_EQ(time->cursorPosition(), 5);
    QTest::keyClick(time, Qt::Key_Backspace);
    QTest::keyClick(time, Qt::Key_Backspace);
    QTest::keyClick(time, Qt::Key_Backspace);
    EXPECT_EQ(time->text(), "09:45");
    EXPECT_EQ(time->cursorPosition(), 1);
    QTest::keyClick(time, Qt::Key_Up);
    EXPECT_EQ(time->text(), "00:45");
    QTest::keyClick(time, Qt::Key_Delete);
    QTest::keyClick(time, Qt::Key_X, Qt::ControlModifier);  // cut does nothing here
    EXPECT_EQ(time->text(), "00:45");
    time->setCursorPosition(0);
    QTest::keyClicks(time, "99");  // hours limited to 23
    EXPECT_EQ(time->text(), "23:45");

    time->setText("10:00");
    // Tag "1" selects the 12-hour clock that the pasted value is limited by below.
    time->setTag("1");
    time->setCursorPosition(0);
    time->selectAll();
    QApplication::clipboard()->setText("1:5a9x");
    QTest::keySequence(time, QKeySequence::Paste);
    // The pasted "1:5a9x" is overtyped from position 0 through the filter: ':' and the letters are
    // skipped, so the digits 1, 5 and 9 are placed.
    EXPECT_EQ(time->text(), "12:59");  // 15 hours limited on a 12-hour clock
}
