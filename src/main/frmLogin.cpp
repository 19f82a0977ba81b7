#include "main/frmLogin.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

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
}

void frmLogin::ask(QWidget* parent) {
    frmLogin dialog(parent);
    dialog.exec();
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
