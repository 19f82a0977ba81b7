#pragma once
// The spin button beside a number field (objectName: the field's name with
// "_UpDn" behind it). Each press moves the field's whole-number value one step
// and never past the spin's own range, nor past the field's Tag bounds when
// the field is a NumericBox with a bounded Tag.
//
// Its form says what a step does besides setting the field's text:
//   ClampBuddy   runs the field's range check with clamping (the field turns
//                yellow when it had to be pulled to a bound);
//   MarkChanged  nothing more; the dialog counts the step as an edit;
//   None         nothing more; the field's own change event counts.
// Every step emits spun(); SetupDialog counts it (and the field's change) as
// an edit whatever the form, so a spun value is never lost on OK.
#include <QWidget>

class QLineEdit;

class UpDown : public QWidget {
    Q_OBJECT
public:
    enum class Form { ClampBuddy, MarkChanged, None };

    UpDown(QWidget* parent, QLineEdit* buddy, int minimum, int maximum, Form form = Form::None);

    QLineEdit* buddy() const { return buddy_; }
    Form form() const { return form_; }
    int minimum() const { return min_; }
    int maximum() const { return max_; }
    void setRange(int minimum, int maximum);
    // The range of the buddy's Tag, rounded to whole numbers (inwards), when
    // the buddy is a NumericBox whose Tag has both bounds.
    void setRangeFromTag();
    // The range a step keeps to: the spin's own, narrowed by the Tag's bounds.
    void effectiveRange(int* lo, int* hi) const;

    // Moves beside the right edge of the buddy, as high as it.
    void placeBesideBuddy();

    // One press: +1 up, -1 down.
    void step(int by);

signals:
    void spun();

private:
    QLineEdit* buddy_;
    int min_, max_;
    Form form_;
};
