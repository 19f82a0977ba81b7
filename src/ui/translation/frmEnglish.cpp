/*
 * Builds the "English Origin" dialog: two radio buttons in a group box beside a column holding OK
 * and Cancel. Each radio click writes its choice into gEnglishSource at once, not when OK is
 * pressed. OK only closes the dialog as accepted. Every cancelling path goes through reject, which
 * overwrites the choice with kEnglishCancelled, so after exec the caller reads a single global to
 * learn the outcome.
 */
#include "translation/frmEnglish.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "kit/window_utils.h"
#include "translation/message_table.h"

frmEnglish::frmEnglish(QWidget* parent) : QDialog(parent) {
    setObjectName("frmEnglish");
    setWindowTitle("English Origin");

    Frame1 = new QGroupBox("Use English Messages From...", this);
    Frame1->setObjectName("Frame1");
    optUnit = new QRadioButton("Unit", Frame1);
    optUnit->setObjectName("optUnit");
    optFile = new QRadioButton("File on disk", Frame1);
    optFile->setObjectName("optFile");
    auto* opts = new QVBoxLayout(Frame1);
    opts->addWidget(optUnit);
    opts->addWidget(optFile);
    // Upload is possible only where the instrument's upload window exists.
    optUnit->setEnabled(messageTableEvents().hasUploadWindow());

    cmdOK = new QPushButton("OK", this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton("Cancel", this);
    cmdCancel->setObjectName("cmdCancel");
    // Cancel is not auto-default, so Enter reaches OK, the dialog's default button.
    cmdCancel->setAutoDefault(false);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addStretch();
    auto* top = new QHBoxLayout(this);
    top->addWidget(Frame1, 1);
    top->addLayout(buttons);

    connect(optUnit, &QRadioButton::clicked, this, &frmEnglish::optUnit_Click);
    connect(optFile, &QRadioButton::clicked, this, &frmEnglish::optFile_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmEnglish::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmEnglish::cmdCancel_Click);

    // The dialog is resized before it is centred, so CenterForm works from the final size.
    resize(320, 110);
    CenterForm(this);
}

// The global changes on the click itself; a later Cancel replaces it with kEnglishCancelled in
// reject.
void frmEnglish::optUnit_Click() { gEnglishSource = kEnglishFromUnit; }
void frmEnglish::optFile_Click() { gEnglishSource = kEnglishFromFile; }

// Without a click the last choice stands.
void frmEnglish::cmdOK_Click() { accept(); }

void frmEnglish::cmdCancel_Click() { reject(); }

// Any choice made with the radio buttons is discarded here, so a cancelled dialog never passes on
// a half-made choice.
void frmEnglish::reject() {
    gEnglishSource = kEnglishCancelled;
    QDialog::reject();
}
