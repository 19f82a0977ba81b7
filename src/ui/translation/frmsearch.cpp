/*
 * Collects the numbers of messages whose texts hold a search text and lets one become gMsgIndex.
 * Search Now trims the text and passes it upper-cased, with the three part check boxes, to
 * findMessages. It appends each number found to the list, so the results of several searches pile
 * up until New Search clears it. OK or a double click takes the selected entry and then stores the
 * text and check boxes in the gSearch globals. The constructor reads those back and runs the
 * search again, so Cancel leaves both the current message and the remembered search untouched.
 */
#include "translation/frmsearch.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "kit/window_utils.h"
#include "platform/text.h"
#include "platform/uiport.h"
#include "translation/message_search.h"
#include "translation/message_table.h"
#include "translation/trans_widgets.h"

namespace {
const char* const kNotFound = "Not found";

QCheckBox* newCheck(QWidget* parent, const char* name, const char* caption) {
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(name);
    return c;
}

QPushButton* newButton(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Every button starts without auto-default, and only cmdOK gets it back along with default, so
    // Enter in the search box presses OK, not Search Now.
    b->setAutoDefault(false);
    return b;
}
} // namespace

frmsearch::frmsearch(QWidget* parent) : QDialog(parent) {
    setObjectName("frmsearch");
    setWindowTitle("Search");

    Label1 = new QLabel("Enter word(s) to search for:", this);
    Label1->setObjectName("Label1");
    tbSearch = new QLineEdit(this);
    tbSearch->setObjectName("tbSearch");
    tbSearch->setMaxLength(40);
    chEnglish = newCheck(this, "chEnglish", "English");
    chOther = newCheck(this, "chOther", "Other");
    chComment = newCheck(this, "chComment", "Comment");
    cmdSearchNow = newButton(this, "cmdSearchNow", "Search Now");
    cmdNewSearch = newButton(this, "cmdNewSearch", "New Search");
    Label2 = new QLabel("Message numbers containing", this);
    Label2->setObjectName("Label2");
    lblSearch = new QLabel(this);
    lblSearch->setObjectName("lblSearch");
    // Plain text, so the mirrored search text shows literally even if it looks like markup.
    lblSearch->setTextFormat(Qt::PlainText);
    Label3 = new QLabel(" the word(s)", this);
    Label3->setObjectName("Label3");
    lbSearch = new QListWidget(this);
    lbSearch->setObjectName("lbSearch");
    cmdOK = newButton(this, "cmdOK", "OK");
    cmdOK->setAutoDefault(true);
    cmdOK->setDefault(true);
    cmdCancel = newButton(this, "cmdCancel", "Cancel");
    pnlMiniHelp = new QLabel(this);
    pnlMiniHelp->setObjectName("pnlMiniHelp");
    pnlMiniHelp->setFrameShape(QFrame::Panel);
    pnlMiniHelp->setFrameShadow(QFrame::Sunken);
    // Room for two lines: the longer sentences wrap instead of being cut.
    pnlMiniHelp->setMinimumHeight(2 * pnlMiniHelp->fontMetrics().lineSpacing() + 6);
    pnlMiniHelp->setWordWrap(true);

    auto* checks = new QHBoxLayout;
    checks->addWidget(chEnglish);
    checks->addWidget(chOther);
    checks->addWidget(chComment);
    checks->addStretch();
    auto* searchButtons = new QHBoxLayout;
    searchButtons->addWidget(cmdSearchNow);
    searchButtons->addWidget(cmdNewSearch);
    searchButtons->addStretch();
    auto* caption = new QHBoxLayout;
    caption->setSpacing(0);
    caption->addWidget(Label2);
    caption->addSpacing(4);
    caption->addWidget(lblSearch);
    caption->addWidget(Label3);
    caption->addStretch();
    auto* left = new QVBoxLayout;
    left->addWidget(Label1);
    left->addWidget(tbSearch);
    left->addLayout(checks);
    left->addLayout(searchButtons);
    left->addLayout(caption);
    left->addWidget(lbSearch, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(cmdOK);
    right->addWidget(cmdCancel);
    right->addStretch();
    auto* body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addLayout(right);
    auto* top = new QVBoxLayout(this);
    top->addLayout(body, 1);
    top->addWidget(pnlMiniHelp);

    help_ = new HelpLine(pnlMiniHelp, this);
    help_->add(this, "");
    help_->add(tbSearch, "Text edit box to enter word(s) to search for");
    help_->add(chEnglish, "Search the English part of the translation");
    help_->add(chOther, "Search the Other part of the translation");
    help_->add(chComment, "Search the Comment part of the translation");
    help_->add(cmdSearchNow, "Start search now");
    help_->add(cmdNewSearch, "Clear list box and start new search");
    help_->add(lbSearch, "List box with message numbers of messages containig search word(s)");
    // Mouse events over the list's entries arrive at its viewport, so the viewport needs its own
    // entry for the sentence to show over them.
    help_->add(lbSearch->viewport(), "List box with message numbers of messages containig search word(s)");
    help_->add(cmdOK, "Exit and make selected message number the current message");
    help_->add(cmdCancel, "Exit and do nothing");
    help_->add(pnlMiniHelp, "");

    // The caption follows the box as it is typed, before any search runs.
    connect(tbSearch, &QLineEdit::textChanged, lblSearch, &QLabel::setText);
    connect(cmdSearchNow, &QPushButton::clicked, this, &frmsearch::cmdSearchNow_Click);
    connect(cmdNewSearch, &QPushButton::clicked, this, &frmsearch::cmdNewSearch_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmsearch::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmsearch::cmdCancel_Click);
    connect(lbSearch, &QListWidget::itemDoubleClicked, this, &frmsearch::lbSearch_DblClick);

    resize(420, 360);
    CenterForm(this);

    // The last accepted search shows its results again.
    if (!gSearchText.empty()) {
        tbSearch->setText(toQ(gSearchText));
        chEnglish->setChecked(gSearchEnglish != 0);
        chOther->setChecked(gSearchOther != 0);
        chComment->setChecked(gSearchComment != 0);
        // Runs while the list is still empty, so the reopened dialog lists only the remembered
        // search's numbers.
        cmdSearchNow_Click();
    }
}

std::string frmsearch::helpText(const QObject* control) const { return help_->textFor(control); }

void frmsearch::cmdSearchNow_Click() {
    // Trimmed before the empty test, so a text of blanks counts as none; OK remembers the
    // untrimmed text.
    const std::string text = fnTrim(fromQ(tbSearch->text()));
    if (text.empty()) {
        MsgBox(" Please enter search string", vbInformation, "No search string entered");
        return;
    }
    // The entries of one search follow those already listed.
    for (int16_t n : findMessages(upperCp1252(text), chEnglish->isChecked(), chOther->isChecked(),
                                  chComment->isChecked()))
        lbSearch->addItem(toQ(" " + fnStr(n)));
    // "Not found" goes in only when the list is empty after the search. A failed search after
    // earlier results adds nothing, and a later successful search lists its numbers below "Not
    // found".
    if (lbSearch->count() == 0) lbSearch->addItem(kNotFound);
}

void frmsearch::cmdNewSearch_Click() { lbSearch->clear(); }

void frmsearch::cmdOK_Click() {
    // An item can be current without being selected, so both are required before its text is read.
    if (QListWidgetItem* item = lbSearch->currentItem(); item && item->isSelected()) {
        // Only a message number of the table is a message to show: "Not found"
        // and anything else leave the current one.
        bool overflow = false;
        const int16_t n = fnCInt(fnVal(fromQ(item->text())), &overflow);
        if (!overflow && n >= 1 && n <= gMsgCount) gMsgIndex = n;
    }
    // The search is remembered only here, not on Cancel, with each check box kept as 1 or 0.
    gSearchText = fromQ(tbSearch->text());
    gSearchEnglish = chEnglish->isChecked() ? 1 : 0;
    gSearchOther = chOther->isChecked() ? 1 : 0;
    gSearchComment = chComment->isChecked() ? 1 : 0;
    accept();
}

void frmsearch::cmdCancel_Click() { reject(); }

void frmsearch::lbSearch_DblClick(QListWidgetItem* item) {
    if (!item) return;
    // In the list's default single-selection mode setCurrentItem also selects the item, so the
    // isSelected test in cmdOK_Click passes.
    lbSearch->setCurrentItem(item);
    cmdOK_Click();
}
