// FLOWSETUP_SHOTS=<folder> grabs the system parameters, display and
// administrative dialogs of every model (and the V425 and LH4092 variants) as
// PNG files to look at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QRadioButton>
#include <QScrollBar>

#include "editors/dialog_screens.h"
#include "editors/system/frmSetup_Admin.h"
#include "editors/system/frmSetup_SystemDisplay.h"
#include "editors/system/frmSetup_SystemParams.h"

namespace {

using SystemDialogScreens = DialogScreensTest;

TEST_F(SystemDialogScreens, ScreenshotsOnRequest) {
    struct Case {
        int model;
        const char* variant;
        bool supervisor;
    } cases[] = {{1, "", false}, {2, "", true}, {3, "TP-LH4092", false}, {4, "", true},
                 {5, "", false}, {1, "TP-ZR1v425", true}, {5, "TP-ZR1LE", true}};
    for (const auto& c : cases) {
        startModel(c.model, c.variant, c.supervisor);
        const QString tag = QString("m%1%2").arg(c.model).arg(QString(c.variant).remove("TP-"));
        {
            auto d = openDialog<frmSetup_SystemParams>();
            QApplication::processEvents();
            save(d.get(), "params_" + tag);
            if (c.model == 1) {  // the batcher's enabled controls too
                d->optInstrument[1]->click();
                hover(d->pnlBatchOverRunComp);  // the two-line help sentence (V425)
                save(d.get(), "params_" + tag + "_batcher");
            }
        }
        {
            auto d = openDialog<frmSetup_SystemDisplay>();
            QApplication::processEvents();
            if (c.model == 2) d->vscDispListScrollBar->setValue(18);
            save(d.get(), "display_" + tag);
        }
        {
            auto d = openDialog<frmSetup_Admin>();
            QApplication::processEvents();
            save(d.get(), "admin_" + tag);
        }
    }
}

} // namespace
