#pragma once
// Builders for the controls of the setup dialogs: each gives the control its
// objectName (the name the dialog's code uses; arrayName(name, i) for element i
// of a control array) and its geometry, so that a dialog's constructor reads
// as its layout. Every returned control is owned by its parent.
#include <QFont>
#include <QRect>
#include <QString>
#include <string>

class NumericBox;
class QCheckBox;
class QGroupBox;
class QRadioButton;
class QFrame;
class QLabel;
class QPushButton;
class QWidget;
class TextBox;

// A rectangle given in twips (15 a pixel), as the old layouts measure.
QRect twipsRect(int left, int top, int width, int height);

// A frame (a plain box around a group of controls).
QFrame* makeFrame(QWidget* parent, const QString& name, const QRect& geometry);
QLabel* makeLabel(QWidget* parent, const QString& name, const QString& caption, const QRect& geometry);
QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption, const QRect& geometry);
// The sunken one-line help panel at the foot of a dialog.
QLabel* makeHelpLine(QWidget* parent, const QString& name, const QRect& geometry);
// A free-text box with its typing limit (0: none).
TextBox* makeTextBox(QWidget* parent, const QString& name, int typingLimit, const QRect& geometry);
// A fixed-pitch free-text line for a value its file keeps between double
// quotes (print header, sign-on): it also refuses '"', which would cut the
// line when the file is read again.
TextBox* makeQuotedLine(QWidget* parent, const QString& name, int typingLimit, const QRect& geometry);
// A numeric field with its format Tag.
NumericBox* makeNumericBox(QWidget* parent, const QString& name, const std::string& tag, const QRect& geometry);
// A frame with a caption on its border.
QGroupBox* makeGroupBox(QWidget* parent, const QString& name, const QString& caption, const QRect& geometry);
// An option button (its frame, or the parent, keeps the options exclusive).
QRadioButton* makeOption(QWidget* parent, const QString& name, const QString& caption, const QRect& geometry);
QCheckBox* makeCheckBox(QWidget* parent, const QString& name, const QString& caption, const QRect& geometry);
// The fixed-pitch font of text lines that must line up as the instrument shows them.
QFont fixedPitchFont();
