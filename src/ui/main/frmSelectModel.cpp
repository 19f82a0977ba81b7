/*
 * Offers the flow computer models 1 to 5 by name in a modal list and reports the model number that
 * was picked. The constructor preselects the current model, or model 1 when modelInfo gives
 * nothing for gModelNumber. chosenModel turns the selected row into a model number. choose builds
 * the window under a busy cursor, runs it, reads the answer and then deletes the window.
 */
#include "main/frmSelectModel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "kit/window_utils.h"
#include "platform/text.h"
#include "platform/uiport.h"
#include "setup/models.h"
#include "setup/state.h"

frmSelectModel::frmSelectModel(QWidget* parent) : QDialog(parent) {
    setObjectName("frmSelectModel");
    setWindowTitle("Select Model");

    auto* v = new QVBoxLayout(this);
    auto* prompt = new QLabel("Flow computer model:", this);
    v->addWidget(prompt);

    lstModel = new QListWidget(this);
    lstModel->setObjectName("lstModel");
    // Row i holds model i + 1; chosenModel relies on this order when it adds one to the row.
    for (int m = 1; m <= 5; ++m) lstModel->addItem(toQ(modelInfo(m)->name));
    // The current model is used only when modelInfo knows it; any other value falls back to model
    // 1, which is row 0.
    const int current = modelInfo(gModelNumber) ? gModelNumber : 1;
    lstModel->setCurrentRow(current - 1);
    v->addWidget(lstModel);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdOK = new QPushButton("OK", this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton("Cancel", this);
    cmdCancel->setObjectName("cmdCancel");
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    v->addLayout(buttons);

    connect(cmdOK, &QPushButton::clicked, this, &frmSelectModel::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSelectModel::cmdCancel_Click);
    connect(lstModel, &QListWidget::itemDoubleClicked, this, &frmSelectModel::cmdOK_Click);

    CenterOnMainForm(this, parent);
}

int16_t frmSelectModel::chosenModel() const {
    const int row = lstModel->currentRow();
    // currentRow is -1 when no row is selected. For example, row 2 gives model 3, and -1 or a row
    // past 4 gives -1.
    return row >= 0 && row < 5 ? static_cast<int16_t>(row + 1) : -1;
}

void frmSelectModel::cmdOK_Click() {
    // With no selection, OK and a double click do nothing and the window stays open.
    if (chosenModel() < 1) return;
    accept();
}

void frmSelectModel::cmdCancel_Click() { reject(); }

int16_t frmSelectModel::choose(QWidget* parent) {
    frmSelectModel* dlg = nullptr;
    {
        // The inner scope ends the busy cursor once the window is built, so it is no longer shown
        // while the window waits for input.
        BusyCursor busy;
        dlg = new frmSelectModel(parent);
    }
    // chosenModel reads lstModel, so the window must still exist here; it is deleted only after
    // the answer is taken.
    const int16_t model = dlg->exec() == QDialog::Accepted ? dlg->chosenModel() : -1;
    delete dlg;
    return model;
}
