/*
 * Builds a two-button spin widget that steps the whole-number value of a buddy line edit, kept
 * within its own range and, for a NumericBox buddy, within the bounds parsed from the box's tag. A
 * step reads the buddy's text, rounds it, adds or subtracts one, clamps, writes the text back and
 * emits spun.
 */
#include "kit/UpDown.h"

#include <QLineEdit>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "kit/NumericBox.h"
#include "platform/text.h"
#include "setup/field_input.h"

UpDown::UpDown(QWidget* parent, QLineEdit* buddy, int minimum, int maximum, Form form)
    : QWidget(parent), buddy_(buddy), min_(minimum), max_(maximum), form_(form) {
    // The name is taken only when the buddy has one; otherwise the spin keeps an empty objectName.
    if (buddy_ && !buddy_->objectName().isEmpty()) setObjectName(buddy_->objectName() + "_UpDn");
    auto* up = new QToolButton(this);
    auto* down = new QToolButton(this);
    up->setArrowType(Qt::UpArrow);
    down->setArrowType(Qt::DownArrow);
    up->setObjectName("up");
    down->setObjectName("down");
    // The buttons never take focus, so a press leaves focus where it was.
    up->setFocusPolicy(Qt::NoFocus);
    down->setFocusPolicy(Qt::NoFocus);
    // Holding a button repeats its clicked signal, and each click is one step.
    up->setAutoRepeat(true);
    down->setAutoRepeat(true);
    up->setGeometry(0, 0, 18, 12);
    down->setGeometry(0, 12, 18, 12);
    connect(up, &QToolButton::clicked, this, [this] { step(1); });
    connect(down, &QToolButton::clicked, this, [this] { step(-1); });
    setFixedSize(18, 24);
}

void UpDown::setRange(int minimum, int maximum) {
    min_ = minimum;
    max_ = maximum;
}

void UpDown::setRangeFromTag() {
    const auto* box = qobject_cast<const NumericBox*>(buddy_);
    if (!box) return;
    const FieldFormat f = parseFieldFormat(box->tag());
    // Both bounds are needed; with either missing, the spin's range stays as it was.
    if (f.minText.empty() || f.maxText.empty()) return;
    // Rounded inwards: tag bounds 0.5 and 9.7 give a range of 1 to 9.
    setRange(static_cast<int>(std::ceil(fnVal(f.minText))), static_cast<int>(std::floor(fnVal(f.maxText))));
}

void UpDown::effectiveRange(int* lo, int* hi) const {
    double l = min_, h = max_;
    if (const auto* box = qobject_cast<const NumericBox*>(buddy_)) {
        const FieldFormat f = parseFieldFormat(box->tag());
        // Each tag bound can only narrow the spin's range: spin 0..100 with tag maximum 50.5 gives
        // 0..50.
        if (!f.minText.empty()) l = std::max(l, std::ceil(fnVal(f.minText)));
        if (!f.maxText.empty()) h = std::min(h, std::floor(fnVal(f.maxText)));
    }
    *lo = static_cast<int>(l);
    *hi = static_cast<int>(h);
}

void UpDown::placeBesideBuddy() {
    if (!buddy_) return;
    // Height follows the buddy but never drops below 20 pixels; up takes the top half and down the
    // rest, so an odd height gives down the extra pixel.
    setFixedSize(18, std::max(buddy_->height(), 20));
    const auto buttons = findChildren<QToolButton*>();
    const int half = height() / 2;
    for (QToolButton* b : buttons)
        b->setGeometry(0, b->objectName() == QLatin1String("up") ? 0 : half, 18,
                       b->objectName() == QLatin1String("up") ? half : height() - half);
    move(buddy_->x() + buddy_->width(), buddy_->y());
}

void UpDown::step(int by) {
    if (!buddy_ || !buddy_->isEnabled() || buddy_->isReadOnly()) return;
    int lo = 0, hi = 0;
    effectiveRange(&lo, &hi);
    // A tag range lying outside the spin's range leaves nothing to step into, so the press is
    // ignored.
    if (lo > hi) return;
    // A fractional value is rounded before the step: 3.6 becomes 4, and an up press shows 5.
    const double v = std::nearbyint(fnVal(fromQ(buddy_->text())));
    const double next = std::clamp(v + by, double(lo), double(hi));
    buddy_->setText(QString::number(static_cast<long long>(next)));
    if (form_ == Form::ClampBuddy)
        if (auto* box = qobject_cast<NumericBox*>(buddy_)) box->checkRange(1);
    emit spun();
}
