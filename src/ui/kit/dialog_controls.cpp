/*
 * Each builder creates a Qt control under its parent, then names and places it through one shared
 * helper, adding only what sets that kind apart: frame styling, the help line's sunken panel, a
 * TextBox's typing limit, a NumericBox's tag, or a quoted line's refused quote and fixed-pitch
 * font.
 */
#include "kit/dialog_controls.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "kit/NumericBox.h"
#include "kit/TextBox.h"

namespace {
// Names and places the control, returning the same pointer with its built type so the caller can
// go on configuring it.
template <class W>
W* placed(W* w, const QString& name, const QRect& geometry) {
    w->setObjectName(name);
    w->setGeometry(geometry);
    return w;
}
} // namespace

// Each value is divided by 15 in integer arithmetic, so parts of a pixel are dropped: 1000 twips
// give 66 pixels.
QRect twipsRect(int left, int top, int width, int height) {
    return QRect(left / 15, top / 15, width / 15, height / 15);
}

QFrame* makeFrame(QWidget* parent, const QString& name, const QRect& geometry) {
    auto* f = placed(new QFrame(parent), name, geometry);
    f->setFrameShape(QFrame::StyledPanel);
    f->setFrameShadow(QFrame::Raised);
    return f;
}

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& caption, const QRect& geometry) {
    return placed(new QLabel(caption, parent), name, geometry);
}

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption, const QRect& geometry) {
    return placed(new QPushButton(caption, parent), name, geometry);
}

QLabel* makeHelpLine(QWidget* parent, const QString& name, const QRect& geometry) {
    auto* l = placed(new QLabel(parent), name, geometry);
    // A sunken panel with 4 pixels of indent, so the sentence stands clear of the border.
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setIndent(4);
    return l;
}

TextBox* makeTextBox(QWidget* parent, const QString& name, int typingLimit, const QRect& geometry) {
    return placed(new TextBox(parent, typingLimit), name, geometry);
}

TextBox* makeQuotedLine(QWidget* parent, const QString& name, int typingLimit, const QRect& geometry) {
    TextBox* box = makeTextBox(parent, name, typingLimit, geometry);
    // The double quote is refused here on top of the box's own 32..126 filter.
    box->setRefusedChars("\"");
    box->setFont(fixedPitchFont());
    return box;
}

NumericBox* makeNumericBox(QWidget* parent, const QString& name, const std::string& tag, const QRect& geometry) {
    auto* b = placed(new NumericBox(parent), name, geometry);
    // The tag carries the field's format; UpDown::setRangeFromTag and effectiveRange parse their
    // bounds from it.
    b->setTag(tag);
    return b;
}

QGroupBox* makeGroupBox(QWidget* parent, const QString& name, const QString& caption, const QRect& geometry) {
    return placed(new QGroupBox(caption, parent), name, geometry);
}

QRadioButton* makeOption(QWidget* parent, const QString& name, const QString& caption, const QRect& geometry) {
    return placed(new QRadioButton(caption, parent), name, geometry);
}

QCheckBox* makeCheckBox(QWidget* parent, const QString& name, const QString& caption, const QRect& geometry) {
    return placed(new QCheckBox(caption, parent), name, geometry);
}

QFont fixedPitchFont() {
    // Courier is asked for by name, and the TypeWriter hint with fixed pitch lets Qt fall back to
    // another monospaced font where Courier is missing.
    QFont f("Courier");
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    return f;
}
