#pragma once
// What every dialog does with its window: show itself modally under the
// hourglass, centre itself, and a few control helpers the editors share.
#include <functional>

class QColor;
class QLineEdit;
class QObject;
class QWidget;

// Shows a window that is already built: modally, or modeless once when no model
// is preset and gShowModelessOnce is set (the flag is then cleared). Returns
// when a modal window has been closed. The mouse pointer is the normal arrow
// while the window is up and is put back afterwards.
void ShowFormModal(QWidget* form);
// Builds the window under the hourglass, then shows it as above. A modal window
// is deleted once closed; a modeless one deletes itself when closed.
void ShowFormModal(const std::function<QWidget*()>& load);

// Centres the window over the main window (over the screen when there is none).
void CenterOnMainForm(QWidget* form, const QWidget* mainForm);
void CenterOnMainForm(QWidget* form);
// Centres the window on its screen.
void CenterForm(QWidget* form);

// Enabled and Visible both set to the flag; works for widgets and menu actions.
void SetEnabledVisible(bool flag, QObject* control);
// Left, Top, Width and Height of the source given to the target.
void CopyControlBounds(QWidget* target, const QWidget* source);
// B beside A: B takes A's top and height; the pair is centred across the form's
// inner width with a gap of a tenth of A's width.
void PlaceControlBeside(const QWidget* form, QWidget* a, QWidget* b);

// The range message with the control's MinValue and MaxValue properties.
void fnRangeMessage(const QObject* control);
// Checks and stores the device id typed in the box (see the text overload).
void fnCheckDeviceID(QLineEdit* box);

// Captions of disabled controls stay readable (dark grey, not grey on grey),
// so a person can still read what a locked window shows. Program-wide.
void useReadableDisabledText();
// The contrast ratio of two colours (1 to 21; 4.5 and more reads well).
double contrastRatio(const QColor& a, const QColor& b);
