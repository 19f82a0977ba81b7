// The translation editor with the message transfers behind its Upload and
// Download, against the simulated instrument: the hooks stand where the
// transfer windows' Start buttons call the transfers.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "platform/text.h"
#include "setup/state.h"
#include "transfer/message_transfer.h"
#include "transfer/transfer_fixture.h"
#include "translation/frmTranslation.h"
#include "translation/message_table.h"
#include "translation/trans_widgets.h"

namespace {

// These hooks run UploadMessages and DownloadMessages directly instead of opening windows. The
// destructor removes them so they do not reach other tests.
struct TransferWindows {
    TransferWindows() {
        messageTableEvents().setUploadWindow(nullptr, [](QWidget*) { UploadMessages(); });
        messageTableEvents().setDownloadWindow(nullptr, [](QWidget*) { DownloadMessages(); });
    }
    ~TransferWindows() {
        messageTableEvents().setUploadWindow(nullptr, nullptr);
        messageTableEvents().setDownloadWindow(nullptr, nullptr);
    }
};

TEST(MessageTransferEditor, UploadFillsTheEditorAndDownloadSendsWhatItShows) {
    Instrument ins(2);
    for (int n = 0; n < 12; ++n) {
        // Each of the twelve messages n gets one value under scope "0" and another under scope
        // "7".
        ins.link.sim.setScopedItem(xfer::messageItem(n), "0", "E" + fnStr(n));
        ins.link.sim.setScopedItem(xfer::messageItem(n), "7", "O" + fnStr(n));
    }
    // This is set to 12, the same count as the seeded messages.
    ins.link.sim.setItem("v07,14", "12");
    gDirFilePath = "/data/folder";
    gTransInitPending = -1;
    gSetup.gPrintInitiate = "0";
    TransferWindows hooks;

    frmTranslation f;
    // After the upload the editor is on message 1 of 12 with E0 in English, and the upload mode
    // flag is cleared again.
    f.cmdUpload_Fragments_Click();
    EXPECT_EQ(f.lblMessageTotal->text(), "12");
    EXPECT_EQ(f.lblMessageNum->text(), "1");
    EXPECT_EQ(f.tbEnglish->text(), "E0");
    EXPECT_EQ(gTransFile, "/data/folder");
    EXPECT_FALSE(gMsgUploadMode);

    f.tbOther->setFocus();
    // Typing X into Other edits message 1 the way a user would.
    QTest::keyClicks(f.tbOther, "X");
    // Clearing the log means written() lists only what the download sends.
    ins.link.sim.clearLog();
    f.cmdDownload_Fragments_Click();
    const auto written = ins.written();
    EXPECT_NE(std::find(written.begin(), written.end(), ItemValue{"M0000", "X"}), written.end());
    // Message 1 goes out with the typed X. M0011 goes out as E11, the English text seeded for
    // message 11.
    EXPECT_NE(std::find(written.begin(), written.end(), ItemValue{"M0011", "E11"}), written.end());
    EXPECT_EQ(ins.link.sim.scopedItem("M0000", "0"), "X");
    // The download keeps the count and the current position, and the editor still shows the edited
    // text.
    EXPECT_EQ(gMsgCount, 12);
    EXPECT_EQ(f.lblMessageTotal->text(), "12");
    EXPECT_EQ(f.lblMessageNum->text(), "1");
    EXPECT_EQ(f.tbOther->text(), "X");
    EXPECT_FALSE(gMsgDownloadMode);
}

} // namespace
