/*
 * Builds the error-trap dialog, which setError, addCascade and addStack then fill. Both lists use
 * multi-selection only to draw highlights. A click puts back the intended selection, none for the
 * cascade list and the marked lines for the stack, while keepingScroll holds the scroll position.
 * Focus entering either list is handed to the Proceed button. The constructor beeps once when the
 * dialog is built.
 */
#include "main/frmErrorTrap.h"

#include <QEvent>
#include <QGridLayout>
#include <QScrollBar>

#include "platform/text.h"
#include "platform/uiport.h"

namespace {
// Stored in each stack item's UserRole data to tell a marked line from a plain one, which holds 0.
constexpr int kMarked = -1;

// Runs the change with the list's scroll position kept and no current line.
template <typename F>
void keepingScroll(QListWidget* list, F change) {
    const int scroll = list->verticalScrollBar()->value();
    change();
    // Clearing the current item without touching the selection removes the focus frame a click
    // leaves. The scroll value saved before the change is then put back, so the list does not move
    // under the click.
    list->setCurrentItem(nullptr, QItemSelectionModel::NoUpdate);
    list->verticalScrollBar()->setValue(scroll);
}
} // namespace

frmErrorTrap::frmErrorTrap(QWidget* parent) : QDialog(parent) {
    setObjectName("frmErrorTrap");
    setWindowTitle("Unhandled Error Trapped");
    auto label = [this](const char* name, const char* text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        return l;
    };
    auto heading = [this](const char* name) {
        auto* t = new QLineEdit("(headings)", this);
        t->setObjectName(name);
        t->setReadOnly(true);
        t->setFrame(false);
        return t;
    };
    auto list = [this](const char* name) {
        auto* l = new QListWidget(this);
        l->setObjectName(name);
        // Multi-selection lets several marked stack lines show highlighted at once; the click
        // handlers decide what stays selected.
        l->setSelectionMode(QAbstractItemView::MultiSelection);
        l->installEventFilter(this);
        return l;
    };
    lblError = label("lblError", "Error:");
    lblErr = label("lblErr", "(error number)");
    lblExplanation = label("lblExplanation", "Explanation:");
    lblErrMsg = label("lblErrMsg", "(error message)");
    lblErrMsg->setWordWrap(true);
    lblCascade1 = label("lblCascade1", "Cascaded");
    lblCascade2 = label("lblCascade2", "Errors");
    txtCascade = heading("txtCascade");
    lstCascade = list("lstCascade");
    lblStack1 = label("lblStack1", "Procedure");
    lblStack2 = label("lblStack2", "Stack");
    txtStack = heading("txtStack");
    lstStack = list("lstStack");
    cmdClose = new QPushButton("&Proceed", this);
    cmdClose->setObjectName("cmdClose");
    cmdClose->setDefault(true);

    auto* g = new QGridLayout(this);
    g->addWidget(lblError, 0, 0);
    g->addWidget(lblErr, 0, 1);
    g->addWidget(lblExplanation, 1, 0);
    g->addWidget(lblErrMsg, 1, 1);
    g->addWidget(lblCascade1, 2, 0);
    g->addWidget(txtCascade, 2, 1);
    g->addWidget(lblCascade2, 3, 0, Qt::AlignTop);
    g->addWidget(lstCascade, 3, 1);
    g->addWidget(lblStack1, 4, 0);
    g->addWidget(txtStack, 4, 1);
    g->addWidget(lblStack2, 5, 0, Qt::AlignTop);
    g->addWidget(lstStack, 5, 1);
    g->addWidget(cmdClose, 6, 1, Qt::AlignRight);

    connect(cmdClose, &QPushButton::clicked, this, &frmErrorTrap::cmdClose_Click);
    connect(lstCascade, &QListWidget::itemClicked, this, &frmErrorTrap::lstCascade_Click);
    connect(lstStack, &QListWidget::itemClicked, this, &frmErrorTrap::lstStack_Click);
    // The beep sounds when the dialog is built, before it is shown.
    plat::ui().beep();
}

void frmErrorTrap::setError(long number, const std::string& message) {
    lblErr->setText(QString::number(number));
    lblErrMsg->setText(toQ(message));
}

void frmErrorTrap::addCascade(const std::string& line) { lstCascade->addItem(toQ(line)); }

void frmErrorTrap::addStack(const std::string& line, bool marked) {
    auto* item = new QListWidgetItem(toQ(line), lstStack);
    // The mark is kept in the item data so that lstStack_Click can restore the highlight after a
    // click has changed the selection.
    item->setData(Qt::UserRole, marked ? kMarked : 0);
    item->setSelected(marked);
}

void frmErrorTrap::cmdClose_Click() { accept(); }

void frmErrorTrap::lstCascade_Click() {
    // Guard against running again while the selection is being rewritten.
    if (mInCascadeClick) return;
    mInCascadeClick = true;
    keepingScroll(lstCascade, [this] { lstCascade->clearSelection(); });
    mInCascadeClick = false;
}

void frmErrorTrap::lstStack_Click() {
    if (mInStackClick) return;
    mInStackClick = true;
    keepingScroll(lstStack, [this] {
        for (int i = 0; i < lstStack->count(); ++i) {
            QListWidgetItem* item = lstStack->item(i);
            // Every line is reset, marked lines selected and the rest cleared, so a click never
            // changes what is highlighted.
            item->setSelected(item->data(Qt::UserRole).toInt() == kMarked);
        }
    });
    mInStackClick = false;
}

bool frmErrorTrap::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == lstCascade || watched == lstStack) && event->type() == QEvent::FocusIn)
        cmdClose->setFocus();
    return QDialog::eventFilter(watched, event);
}
