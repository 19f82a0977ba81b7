// FLOWSETUP_SHOTS=<folder> grabs the system parameters, display and
// administrative dialogs of every model (and the V425 and LH4092 variants) as
// PNG files to look at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QRadioButton>
#include <QScrollBar>
#include <cstdlib>

#include "editors/system/frmSetup_Admin.h"
#include "editors/system/frmSetup_SystemDisplay.h"
#include "editors/system/frmSetup_SystemParams.h"
#include "support/editor_window.h"

namespace {

// Builds on EditorWindowTest for startModel, openDialog and hover. folder holds the output
// directory taken from FLOWSETUP_SHOTS.
class SystemDialogScreens : public EditorWindowTest {
protected:
    QString folder;
};

TEST_F(SystemDialogScreens, ScreenshotsOnRequest) {
    const char* where = std::getenv("FLOWSETUP_SHOTS");
    // Without the variable the test is skipped, so ordinary runs write no files.
    if (!where) GTEST_SKIP() << "set FLOWSETUP_SHOTS to a folder to grab the dialogs";
    folder = QString::fromLocal8Bit(where);
    // Each model from 1 to 5 appears once, plus two variant runs. The third value goes to
    // startModel as its supervisor argument.
    struct Case {
        int model;
        const char* variant;
        bool supervisor;
    } cases[] = {{1, "", false}, {2, "", true}, {3, "TP-LH4092", false}, {4, "", true},
                 {5, "", false}, {1, "TP-ZR1v425", true}, {5, "TP-ZR1LE", true}};
    for (const auto& c : cases) {
        startModel(c.model, c.variant, c.supervisor);
        // Joins the model with the variant minus its "TP-" prefix. Model 3 with "TP-LH4092" gives
        // "m3LH4092" and model 2 with no variant gives "m2", so no two cases share a file name.
        const QString tag = QString("m%1%2").arg(c.model).arg(QString(c.variant).remove("TP-"));
        {
            // Each dialog lives in its own block, so it is destroyed before the next one opens.
            auto d = openDialog<frmSetup_SystemParams>();
            // Pending events are processed so the dialog is laid out and painted before grab.
            QApplication::processEvents();
            d->grab().save(QDir(folder).filePath("params_" + tag + ".png"));
            if (c.model == 1) {  // the batcher's enabled controls too
                d->optInstrument[1]->click();
                hover(d->pnlBatchOverRunComp);  // the two-line help sentence (V425)
                d->grab().save(QDir(folder).filePath("params_" + tag + "_batcher.png"));
            }
        }
        {
            auto d = openDialog<frmSetup_SystemDisplay>();
            QApplication::processEvents();
            // For model 2 the display list is scrolled to 18 before the grab, so the picture shows
            // that part of the list rather than its top.
            if (c.model == 2) d->vscDispListScrollBar->setValue(18);
            d->grab().save(QDir(folder).filePath("display_" + tag + ".png"));
        }
        {
            auto d = openDialog<frmSetup_Admin>();
            QApplication::processEvents();
            d->grab().save(QDir(folder).filePath("admin_" + tag + ".png"));
        }
    }
}

} // namespace
