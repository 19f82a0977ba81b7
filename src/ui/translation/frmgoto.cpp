/*
 * Asks for a message number and, on OK, makes it gMsgIndex if it lies within 1..gMsgCount. Each
 * edit of the box runs tbGoto_Change, which refuses a value outside the table or a text that is
 * not all digits, then puts the current number back through putBackCurrent. Its puttingBack_ flag
 * stops that setText from running the check again.
 */
#include "translation/frmgoto.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "kit/NumericBox.h"
#include "kit/UpDown.h"
#include "kit/window_utils.h"
#include "platform/text.h"
#include "platform/uiport.h"
#include "translation/message_table.h"
#include "translation/trans_widgets.h"

frmgoto::frmgoto(QWidget* parent) : QDialog(parent) {
    setObjectName("frmgoto");
    setWindowTitle("Goto ");

    tbGoto = new NumericBox(this);
    tbGoto->setObjectName("tbGoto");
    tbGoto->setTag("4+");
    tbGoto->setMaxLength(4);
    // Only the check below judges the number; the box's own range routine
    // would turn a tag without bounds into 0.
    tbGoto->setRangeCheck(NumericBox::RangeCheck::Never);
    tbGoto->setFixedWidth(70);

    // Each step's number goes through the same check as a typed one.
    tbGoto_UpDn = new UpDown(this, tbGoto, 1, std::max<int>(1, gMsgCount));

    cmdOK = new QPushButton("OK", this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton("Cancel", this);
    cmdCancel->setObjectName("cmdCancel");
    // Not auto-default, so Enter presses OK even while Cancel has the focus.
    cmdCancel->setAutoDefault(false);
    pnlMiniHelp = new QLabel(this);
    pnlMiniHelp->setObjectName("pnlMiniHelp");
    pnlMiniHelp->setFrameShape(QFrame::Panel);
    pnlMiniHelp->setFrameShadow(QFrame::Sunken);
    pnlMiniHelp->setMinimumHeight(22);

    auto* number = new QHBoxLayout;
    number->setSpacing(0);
    number->addWidget(tbGoto);
    number->addWidget(tbGoto_UpDn);
    number->addStretch();
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* body = new QHBoxLayout;
    body->addLayout(number, 1);
    body->addLayout(buttons);
    auto* top = new QVBoxLayout(this);
    top->addLayout(body);
    top->addWidget(pnlMiniHelp);

    help_ = new HelpLine(pnlMiniHelp, this);
    help_->add(this, "");
    help_->add(tbGoto, "Enter number to go to");
    help_->add(cmdOK, "Exit and goto number");
    help_->add(cmdCancel, "Exit and do nothing");
    help_->add(pnlMiniHelp, "");

    connect(cmdOK, &QPushButton::clicked, this, &frmgoto::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmgoto::cmdCancel_Click);
    connect(tbGoto, &QLineEdit::textChanged, this, &frmgoto::tbGoto_Change);

    resize(260, 100);
    CenterForm(this);

    // Filled after the textChanged connection and through putBackCurrent, so an index outside the
    // table shows at opening without the error box.
    putBackCurrent();
    // Selected so the first key replaces the number: with gMsgCount 25, typing 3 then 0 gives "3",
    // which is accepted, then "30", which is refused and replaced by the current number.
    tbGoto->selectAll();
}

std::string frmgoto::helpText(const QObject* control) const { return help_->textFor(control); }

// The current number goes back into the box without a check of its own: it
// may lie outside the table, and the check would then put it back for ever.
void frmgoto::putBackCurrent() {
    puttingBack_ = true;
    tbGoto->setText(toQ(fnStr(gMsgIndex)));
    puttingBack_ = false;
}

void frmgoto::tbGoto_Change() {
    if (puttingBack_) return;
    const std::string text = fromQ(tbGoto->text());
    const double n = fnVal(text);
    // Both tests must pass, so "7.5" is refused by the digit loop even if its value reads as in
    // range.
    bool ok = n >= 1 && n <= gMsgCount;
    if (ok) {
        for (char c : fnTrim(text))
            if (c < '0' || c > '9') {
                ok = false;
                break;
            }
    }
    if (!ok) {
        MsgBox("Invalid message number", vbInformation, "Error");
        putBackCurrent();
    }
}

void frmgoto::cmdOK_Click() {
    bool overflow = false;
    // A number that overflows the 16-bit result or lies outside the table still closes the dialog
    // with accept and leaves gMsgIndex as it was.
    const int16_t n = fnCInt(fnVal(fromQ(tbGoto->text())), &overflow);
    if (!overflow && n >= 1 && n <= gMsgCount) gMsgIndex = n;
    accept();
}

void frmgoto::cmdCancel_Click() { reject(); }
