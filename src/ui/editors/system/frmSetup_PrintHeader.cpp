/*
 * Builds the Print Headers dialog: five labelled text boxes in one frame, each bound to the
 * gSetup.gPrintHeader entry at the same index. Load and store both take their bindings from
 * fields(), so box i always reads from and writes to header i.
 */
#include "editors/system/frmSetup_PrintHeader.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "kit/TextBox.h"
#include "kit/dialog_controls.h"
#include "platform/text.h"
#include "setup/state.h"

frmSetup_PrintHeader::frmSetup_PrintHeader(QWidget* parent) : SetupDialog(parent) {
    setObjectName("frmSetup_PrintHeader");
    setWindowTitle("Print Headers");
    setFixedSize(476, 300);

    Frame3D1 = makeFrame(this, "Frame3D1", QRect(8, 8, 360, 254));
    QLabel** labels[5] = {&Label1, &Label2, &Label3, &Label4, &Label5};
    for (int i = 0; i < 5; ++i) {
        const int y = 8 + i * 48;
        *labels[i] = makeLabel(Frame3D1, QString("Label%1").arg(i + 1),
                                       QString("Header Line %1").arg(i + 1), QRect(10, y, 330, 18));
        TextLine[i] = makeQuotedLine(Frame3D1, arrayName("TextLine", i), kLineLength,
                                          QRect(10, y + 18, 340, 24));
    }
    cmdOK = makeButton(this, "cmdOK", "&OK", QRect(378, 14, 90, 28));
    cmdCancel = makeButton(this, "cmdCancel", "&Cancel", QRect(378, 50, 90, 28));
    pnlMiniHelp = makeHelpLine(this, "pnlMiniHelp", QRect(8, 270, 460, 24));

    setButtons(cmdOK, cmdCancel);
    setHelpLine(pnlMiniHelp);
    setHelp(Frame3D1, "");
    for (int i = 0; i < 5; ++i) {
        setHelp(*labels[i], "Print Header line " + fnStr(i + 1) + " that would appear at the top of the print list");
        setHelp(TextLine[i], "Enter up to 40 characters");
    }
}

bool frmSetup_PrintHeader::loadValues() {
    loadFields(fields());
    return true;
}

std::vector<FieldBinding> frmSetup_PrintHeader::fields() {
    std::vector<FieldBinding> rows;
    // The loop runs over TextLine's five boxes and indexes gPrintHeader with the same i, so the
    // record needs at least five entries.
    for (std::size_t i = 0; i < TextLine.size(); ++i)
        rows.push_back(bindField(gSetup.gPrintHeader[i], StoredForm::Text, TextLine[i]));
    return rows;
}

void frmSetup_PrintHeader::storeValues() { storeFields(fields()); }
