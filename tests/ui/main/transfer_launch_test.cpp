// The main window's Upload and Download, and a running transfer as a series of
// instrument commands: the modem's hang-up and the end of the program wait for it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QTimer>

#include "link/link.h"
#include "link/modem.h"
#include "main/frmMain.h"
#include "platform/reset.h"
#include "setup/program_state.h"
#include "setup/state.h"
#include "support/fake_ui.h"
#include "transfer/frmDownload.h"
#include "transfer/frmUpload.h"
#include "transfer/setup_transfer.h"
#include "translation/message_table.h"

namespace {

class TransferLaunch : public ::testing::Test {
protected:
    void SetUp() override {
        plat::resetAllState();
        frmMain::EndProgramHook = [this] { ++ended; };
    }
    void TearDown() override { frmMain::EndProgramHook = nullptr; }

    // Closes the transfer window once it is up, counting it.
    template <class Window>
    void closeWhenUp() {
        QTimer::singleShot(0, [this] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* win = qobject_cast<Window*>(w); win && win->isVisible()) {
                    ++opened;
                    resetBefore = gCommAbort == 0 && gReadFailed == 0;
                    win->cmdClose_Click();
                }
        });
    }

    FakeUi ui;
    int ended = 0;
    int opened = 0;
    bool resetBefore = false;
};

TEST_F(TransferLaunch, UploadAsksAboutUnsavedChangesFirstAndDownloadDoesNot) {
    frmMain w;
    gModelNumber = 1;
    SetSetupChanged();
    ui.answers = {vbCancel};
    closeWhenUp<frmUpload>();
    w.cmdDev_Upload_Click();
    QCoreApplication::processEvents();
    EXPECT_EQ(opened, 0);

    ClearSetupChanged();
    gCommAbort = gReadFailed = -1;
    closeWhenUp<frmUpload>();
    w.cmdDev_Upload_Click();
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(resetBefore);

    SetSetupChanged();
    const size_t boxes = ui.boxes.size();
    gCommAbort = -1;
    closeWhenUp<frmDownload>();
    w.cmdDev_DownLoad_Click();
    EXPECT_EQ(opened, 2);
    EXPECT_TRUE(resetBefore);
    EXPECT_EQ(ui.boxes.size(), boxes);
}

TEST_F(TransferLaunch, TranslationEditorCanOpenBothWindows) {
    frmMain w;
    EXPECT_TRUE(messageTableEvents().hasUploadWindow());
    EXPECT_TRUE(messageTableEvents().hasDownloadWindow());
}

TEST_F(TransferLaunch, ARunningTransferHoldsTheHangUpTheSaveQuestionAndTheEnd) {
    frmMain w;
    SetSetupChanged();
    ui.answers = {vbNo};
    {
        xfer::TransferScope running;
        EXPECT_TRUE(comm::modemLabels().seriesRunning());
        QCloseEvent event;
        QCoreApplication::sendEvent(&w, &event);
        // Told to stop, but the program waits for the transfer's own end
        // before it asks anything: a command may be half-sent.
        EXPECT_EQ(gCommAbort, -1);
        EXPECT_EQ(gUserStop, -1);
        EXPECT_EQ(ended, 0);
        EXPECT_TRUE(ui.boxes.empty());
    }
    EXPECT_FALSE(comm::modemLabels().seriesRunning());
    QCloseEvent again;
    QCoreApplication::sendEvent(&w, &again);
    EXPECT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ended, 1);
}

} // namespace
