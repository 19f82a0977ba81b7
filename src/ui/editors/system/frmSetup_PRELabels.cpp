/*
 * Edits the preset labels of the four relays: four labelled text boxes, each limited to
 * kLabelLength characters and bound as text to gSetup.gRelay[i].PresetLabel, so Load and OK read
 * and write the same four bindings from fields().
 */
#include "editors/system/frmSetup_PRELabels.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "kit/TextBox.h"
#include "kit/dialog_controls.h"
#include "platform/text.h"
#include "setup/state.h"

namespace {
// The window's own place on the screen (from the screen's top left corner).
constexpr QPoint kDesignPosition(120, 120);
} // namespace

frmSetup_PRELabels::frmSetup_PRELabels(QWidget* parent) : SetupDialog(parent) {
    setObjectName("frmSetup_PRELabels");
    setWindowTitle("Relay Preset Labels");
    setFixedSize(380, 196);

    // Pointers to the label members let the loop fill Label1 to Label4 by index.
    QLabel** labels[4] = {&Label1, &Label2, &Label3, &Label4};
    for (int i = 0; i < 4; ++i) {
        // Rows 32 pixels apart: 12, 44, 76 and 108.
        const int y = 12 + i * 32;
        *labels[i] = makeLabel(this, QString("Label%1").arg(i + 1), QString("Pre%1").arg(i + 1), QRect(12, y + 3, 40, 18));
        TextLine[static_cast<std::size_t>(i)] =
            makeTextBox(this, arrayName("TextLine", i), kLabelLength, QRect(56, y, 80, 24));
    }
    cmdOkay = makeButton(this, "cmdOkay", "OK", QRect(276, 12, 90, 28));
    cmdCancel = makeButton(this, "cmdCancel", "Cancel", QRect(276, 48, 90, 28));
    pnlMiniHelp = makeHelpLine(this, "pnlMiniHelp", QRect(8, 160, 364, 24));

    setButtons(cmdOkay, cmdCancel);
    setHelpLine(pnlMiniHelp);
    // Only the lines explain themselves, and nothing clears the help line.
    keepHelp(cmdOkay);
    keepHelp(cmdCancel);
    frame.helpNeverCleared = true;
    for (int i = 0; i < 4; ++i)
        setHelp(TextLine[static_cast<std::size_t>(i)],
                "Enter up to 5 characters for Relay " + fnStr(i + 1) + " Preset Label.");
}

void frmSetup_PRELabels::arrangeLayout() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen the design position counts from 0, 0.
    move((screen ? screen->availableGeometry().topLeft() : QPoint()) + kDesignPosition);
}

bool frmSetup_PRELabels::loadValues() {
    loadFields(fields());
    return true;
}

std::vector<FieldBinding> frmSetup_PRELabels::fields() {
    std::vector<FieldBinding> rows;
    for (std::size_t i = 0; i < TextLine.size(); ++i)
        rows.push_back(bindField(gSetup.gRelay[i].PresetLabel, StoredForm::Text, TextLine[i]));
    return rows;
}

void frmSetup_PRELabels::storeValues() { storeFields(fields()); }
