#include "main/frmLogin.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "kit/window_utils.h"
#include "setup/field_input.h"
#include "platform/text.h"
#include "platform/uiport.h"
#include "setup/state.h"

bool fnSupervisorCodeAccepted(const std::string& entry) {
    if (entry.empty()) return false;
    if (entry == gSetup.gServiceCode) return true;
    // A supervisor code of 0 means none is set: every text without a leading
    // number would otherwise match it.
    return gSupervisorCode != 0 && fnVal(entry) == static_cast<double>(gSupervisorCode);
}

frmLogin::frmLogin(QWidget* parent) : QDialog(parent) {
    setObjectName("frmLogin");
    setWindowTitle("Login");
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto* v = new QVBoxLayout(this);
    Frame1 = new QGroupBox("Enter Supervisor Code", this);
    Frame1->setObjectName("Frame1");
    auto* h = new QHBoxLayout(Frame1);
    fpLoginCode = new QLineEdit(Frame1);
    fpLoginCode->setObjectName("fpLoginCode");
    fpLoginCode->setEchoMode(QLineEdit::Password);
    fpLoginCode->setMaxLength(20);
    h->addWidget(fpLoginCode);
    // The spin control of the old dialog had no use of its own; it is kept
    // under its name but not shown, as stepping a masked code helps nobody.
    UpDown1 = new QWidget(Frame1);
    UpDown1->setObjectName("UpDown1");
    UpDown1->hide();
    v->addWidget(Frame1);

    SystemInputOK = new QPushButton("&Login", this);
    SystemInputOK->setObjectName("SystemInputOK");
    SystemInputOK->setDefault(true);
    v->addWidget(SystemInputOK, 0, Qt::AlignHCenter);
    connect(SystemInputOK, &QPushButton::clicked, this, &frmLogin::SystemInputOK_Click);
    fpLoginCode->installEventFilter(this);
    CenterOnMainForm(this);
}

// Every typed character goes through the numeric key filter (the field has no
// format of its own, so the default one applies).
bool frmLogin::eventFilter(QObject* watched, QEvent* event) {
    if (watched != fpLoginCode || event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const QString typed = key->text();
    if (typed.size() != 1 || typed[0].unicode() < 32 || typed[0].unicode() > 126) return false;
    FieldState box;
    box.text = fromQ(fpLoginCode->text());
    box.caret = fpLoginCode->cursorPosition();
    const int16_t let = fnValidateNumericKey(box, static_cast<int16_t>(typed[0].unicode()));
    fpLoginCode->setText(toQ(box.text));
    fpLoginCode->setCursorPosition(box.caret);
    if (let != 0) fpLoginCode->insert(QString(QChar(let)));
    return true;
}

void frmLogin::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    fpLoginCode->setFocus();
}

void frmLogin::SystemInputOK_Click() {
    const bool accepted = fnSupervisorCodeAccepted(fromQ(fpLoginCode->text()));
    fpLoginCode->clear();
    if (accepted) {
        gSupervisorMode = -1;
        MsgBox("Supervisor mode enabled !", vbInformation);
    } else {
        gSupervisorMode = 0;
        MsgBox("Sorry, Password is invalid, cannot enable supervisor mode.", vbExclamation);
    }
    accept();
}
