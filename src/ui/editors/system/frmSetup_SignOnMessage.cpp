/*
 * Edits the two sign-on lines held in gSignOnLine, binding each one to a text box for load and
 * store. acceptChanges is overridden: after an edit it asks a yes/no/cancel question, and only Yes
 * stores the lines and writes the OEM file.
 */
#include "editors/system/frmSetup_SignOnMessage.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "kit/TextBox.h"
#include "kit/dialog_controls.h"
#include "platform/text.h"
#include "platform/uiport.h"
#include "setup/models.h"
#include "setup/state.h"

frmSetup_SignOnMessage::frmSetup_SignOnMessage(QWidget* parent) : SetupDialog(parent) {
    setObjectName("frmSetup_SignOnMessage");
    setWindowTitle("Sign-on Message");
    setFixedSize(356, 176);

    Frame3D1 = makeFrame(this, "Frame3D1", QRect(8, 8, 240, 130));
    Label1 = makeLabel(Frame3D1, "Label1", "Text on line 1", QRect(10, 8, 220, 18));
    txtLine[0] = makeQuotedLine(Frame3D1, arrayName("txtLine", 0), kLineLength, QRect(10, 26, 220, 24));
    Label2 = makeLabel(Frame3D1, "Label2", "Text on line 2", QRect(10, 66, 220, 18));
    txtLine[1] = makeQuotedLine(Frame3D1, arrayName("txtLine", 1), kLineLength, QRect(10, 84, 220, 24));
    cmdOK = makeButton(this, "cmdOK", "&OK", QRect(258, 14, 90, 28));
    cmdCancel = makeButton(this, "cmdCancel", "&Cancel", QRect(258, 50, 90, 28));
    pnlMiniHelp = makeHelpLine(this, "pnlMiniHelp", QRect(8, 146, 340, 24));

    setButtons(cmdOK, cmdCancel);
    setHelpLine(pnlMiniHelp);
    setHelp(Frame3D1, "");
    setHelp(Label1, "Sign-on message line 1 shown during power-up");
    setHelp(Label2, "Sign-on message line 2 shown during power-up");
    setHelp({txtLine[0], txtLine[1]}, "Enter up to 20 characters");
}

std::string frmSetup_SignOnMessage::saveQuestion(const std::string& line1, const std::string& line2) {
    const std::string br = "\n";
    // The text is laid out as the heading, a blank line, the two prior lines, a blank line, then
    // the three closing sentences, each on its own line.
    return "Prior Sign-on message was:" + br + br + line1 + br + line2 + br + br + "Sign-on message was edited." +
           br + "Saving changes will replace prior sign-on." + br +
           "Do you want to save the new/changed sign-on message ?";
}

bool frmSetup_SignOnMessage::loadValues() {
    loadFields(fields());
    return true;
}

std::vector<FieldBinding> frmSetup_SignOnMessage::fields() {
    std::vector<FieldBinding> rows;
    for (std::size_t i = 0; i < txtLine.size(); ++i) rows.push_back(bindField(gSignOnLine[i], StoredForm::Text, txtLine[i]));
    return rows;
}

void frmSetup_SignOnMessage::storeValues() { storeFields(fields()); }

bool frmSetup_SignOnMessage::acceptChanges() {
    // With no edit the dialog closes without asking.
    if (!DialogChanged) return true;
    // The question quotes gSignOnLine before storeValues runs, so it shows the prior lines, not
    // the typed ones.
    switch (MsgBox(saveQuestion(gSignOnLine[0], gSignOnLine[1]), vbYesNoCancel, "Save Changes ?")) {
    case vbYes: {
        // The prior lines are kept so that a failed write can put them back. Returning false then
        // keeps the dialog open with the edit.
        const auto previous = gSignOnLine;
        storeValues();
        if (WriteOemSignOn()) return true;
        gSignOnLine = previous;  // the file still holds these
        return false;
    }
    // No closes the dialog without storing, so the edit is dropped.
    case vbNo: return true;
    // Cancel, or any other answer, keeps the dialog open.
    default: return false;
    }
}
