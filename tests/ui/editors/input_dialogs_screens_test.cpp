// FLOWSETUP_SHOTS=<folder> grabs the linearization editor (tables A, B and the
// self-diagnostic table on models 1 and 2) and the control inputs dialog
// (rate/totalizer and batcher on models 1 and 2) as PNG files to look at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QTableWidget>
#include <QTest>
#include <cstdlib>

#include "kit/NumericBox.h"
#include "editors/inputs/frmOptLinear.h"
#include "editors/inputs/frmSetup_InputControl.h"
#include "setup/flags.h"
#include "setup/program_state.h"
#include "setup/state.h"
#include "support/editor_window.h"

namespace {

// Uses the editor window fixture unchanged; the test below only grabs images.
class InputDialogScreens : public EditorWindowTest {};

TEST_F(InputDialogScreens, ScreenshotsOnRequest) {
    // Without the environment variable the test is skipped. The folder path is read as local 8-bit
    // text.
    const char* where = std::getenv("FLOWSETUP_SHOTS");
    if (!where) GTEST_SKIP() << "set FLOWSETUP_SHOTS to a folder to grab the dialogs";
    const QString folder = QString::fromLocal8Bit(where);
    for (int model : {1, 2}) {
        // Table selections 0, 1 and 2 are set in gLinTableSel before each open, with a fresh
        // startModel each time.
        for (int16_t sel : {0, 1, 2}) {
            startModel(model);
            gLinTableSel = sel;
            for (int i = 0; i < 5; ++i) {
                // Fills five points of tables A and B. Table A's X runs 10 to 50, and its Y is 1 +
                // i/4 as std::to_string text (for i = 2, "1.500000"). The third column is left
                // empty.
                gSetup.gLinTableA[i] = {std::to_string(10 * (i + 1)), std::to_string(1 + i / 4.0), ""};
                gSetup.gLinTableB[i] = {std::to_string(5 * (i + 1)), "2", ""};
            }
            auto d = openDialog<frmOptLinear>();
            ASSERT_TRUE(d);
            // Tab and a typed value put the text box into its typing state for the picture.
            QTest::keyClick(d->CellTextbox, Qt::Key_Tab);
            QTest::keyClicks(d->CellTextbox, "1.2");
            hover(d->grdLinearTbl);
            QApplication::processEvents();
            d->grab().save(QDir(folder).filePath(QString("linear_m%1_sel%2.png").arg(model).arg(sel)));
        }
        for (bool batcher : {false, true}) {
            startModel(model);
            // FLAG_BATCHER is -1 for the batcher picture and 0 for rate/totalizer; the file name
            // carries "batch" or "rate".
            SetFlagTo(FLAG_BATCHER, batcher ? -1 : 0);
            auto d = openDialog<frmSetup_InputControl>();
            ASSERT_TRUE(d);
            hover(d->fraCtrlInp[1]);
            QApplication::processEvents();
            d->grab().save(QDir(folder).filePath(QString("ctrl_m%1_%2.png").arg(model).arg(batcher ? "batch" : "rate")));
        }
    }
}

} // namespace
