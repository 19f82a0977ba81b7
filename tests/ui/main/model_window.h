#pragma once
// Answers the model window from inside its event loop, as a person would.
#include <gtest/gtest.h>

#include <QTimer>

#include "main/frmMain.h"
#include "main/frmSelectModel.h"

// Once the model window of `w` is up: selects `model` (1..5) and presses OK,
// or presses Cancel when model is 0. `windows` (when given) counts the model
// windows that came up.
inline void answerModelWindow(frmMain& w, int model, int* windows = nullptr) {
    QTimer::singleShot(0, &w, [&w, model, windows] {
        auto* dlg = w.findChild<frmSelectModel*>("frmSelectModel");
        ASSERT_NE(dlg, nullptr);
        if (windows) ++*windows;
        if (model == 0) {
            dlg->cmdCancel->click();
            return;
        }
        dlg->lstModel->setCurrentRow(model - 1);
        dlg->cmdOK->click();
    });
}
