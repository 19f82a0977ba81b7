// A template carries the PC-side link: loading it must reach the link's own
// address and link kind, and saving must write what the link holds.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <fstream>

#include "link/frmSetup_PC_Comm.h"
#include "link/link.h"
#include "link/template_link.h"
#include "platform/profile.h"
#include "platform/reset.h"
#include "platform/settings.h"
#include "setup/program_state.h"
#include "setup/models.h"
#include "setup/state.h"
#include "setup/template_file.h"
#include "support/fake_ui.h"

namespace {

// Opens the PC link window, types the address into it and presses OK (or Cancel).
bool showPcCommWindowTyping(const std::string& address, bool ok = true) {
    QTimer::singleShot(0, [address, ok] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* form = qobject_cast<frmSetup_PC_Comm*>(top);
            if (!form || !form->isVisible()) continue;
            QTest::keyClicks(form->txtPhoneNum, QString::fromStdString(address));
            if (ok) form->cmdOK_Click();
            else form->cmdCancel_Click();
        }
    });
    return showPcCommWindow();
}

std::string bytesOf(const std::string& file) {
    QFile f(QString::fromStdString(file));
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
}

class TemplateLink : public ::testing::Test {
protected:
    void SetUp() override {
        plat::resetAllState();
        connectTemplateLink();
        gRemoteLinkEnabled = -1;
        SelectInstrumentModel(1);
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override { plat::resetAllState(); }

    std::string writeFile(const std::string& body) {
        const std::string path = dir.filePath("Link.ZR1").toStdString();
        std::ofstream(path, std::ios::binary) << body;
        return path;
    }

    FakeUi ui;
    QTemporaryDir dir;
};

TEST_F(TemplateLink, LoadedModemNumberAndDelayReachTheLink) {
    const std::string file = writeFile("[SystemComm]\r\nModemPCPhoneNum=5551234\r\nModemPCHangUpDelay=45\r\n");
    fnLoadTemplateFile(file);
    EXPECT_EQ(gModemPCPhoneNum, "5551234");
    EXPECT_EQ(gModemPCHangUpDelay, 45);
    EXPECT_EQ(gConnectType, kConnectModem);
}

TEST_F(TemplateLink, BlankAddressSelectsTheSerialCableAndSaveWritesTheLinkValues) {
    gModemPCPhoneNum = "5551234";
    const std::string file = writeFile("[SystemComm]\r\nModemPCPhoneNum=\r\n");
    fnLoadTemplateFile(file);
    EXPECT_EQ(gModemPCPhoneNum, "");
    EXPECT_EQ(gConnectType, kConnectSerial);

    gModemPCPhoneNum = "5559876";
    gModemPCHangUpDelay = 30;
    fnSaveTemplateFile(file);
    EXPECT_EQ(plat::GetPrivateProfileStringA("SystemComm", "ModemPCPhoneNum", "?", 64, file), "5559876");
    EXPECT_EQ(plat::GetPrivateProfileIntA("SystemComm", "ModemPCHangUpDelay", -1, file), 30);
}

// The template's port cannot be opened; the person types a network address in
// the PC link window. OK makes that choice outlive the load (the setup is
// offered for saving); Cancel chose nothing, so the setup is as the file holds
// it, its port too, and nothing asks to save it.
TEST_F(TemplateLink, LinkWindowAtALoadMarksTheSetupChangedOnlyOnOk) {
    plat::setSettingsFile(dir.filePath("flowsetup.ini").toStdString());
    plat::setSerialDevicePath(1, dir.filePath("no-such-port").toStdString());
    int windows = 0;
    bool pressOk = true;
    QObject answers;
    comm::linkStatus().setPcCommWindow(&answers, [&] {
        ++windows;
        return showPcCommWindowTyping("10.0.0.7P502", pressOk);
    });
    for (bool ok : {true, false})
        for (bool builtIn : {true, false}) {
            SCOPED_TRACE(std::string(ok ? "OK, " : "Cancel, ") + (builtIn ? "built-in template" : "ordinary template"));
            pressOk = ok;
            // The shipped default setup (it passes the consistency check as it is) on COM1.
            const std::string file = dir.filePath(builtIn ? "Default.ZR1" : "Mine.ZR1").toStdString();
            QFile::remove(QString::fromStdString(file));
            ASSERT_TRUE(QFile::copy(FLOWSETUP_BIN_DIR "/Default.ZR1", QString::fromStdString(file)));
            QFile::setPermissions(QString::fromStdString(file), QFile::ReadOwner | QFile::WriteOwner);
            if (!builtIn) { ASSERT_TRUE(plat::WritePrivateProfileStringA("Template Control", "BuiltIn", "No", file)); }
            const std::string bytes = bytesOf(file);
            windows = 0;
            ui.boxes.clear();
            fnLoadTemplateFile(file);
            EXPECT_EQ(windows, 1);
            EXPECT_EQ(gBuiltInTemplate != 0, builtIn);
            EXPECT_EQ(gModemPCPhoneNum, ok ? "10.0.0.7P502" : "");
            EXPECT_EQ(gConnectType, ok ? kConnectNetwork : kConnectSerial);
            EXPECT_EQ(fnSetupChanged(), ok);
            for (const auto& b : ui.boxes) EXPECT_EQ(b.text.find("consistency"), std::string::npos) << b.text;
            if (!ok) {
                EXPECT_EQ(gSetup.gCommPort, 1);
                EXPECT_EQ(bytesOf(file), bytes);
            }
            // So Exit asks to save it, and only then.
            ui.boxes.clear();
            ui.answers = {vbCancel};
            EXPECT_EQ(fnAskSaveChanges(), !ok);
            EXPECT_EQ(ui.boxes.size(), ok ? 1u : 0u);
            if (ok) { EXPECT_NE(ui.boxes.back().text.find("has not been saved"), std::string::npos); }
            ui.answers.clear();
            gModemPCPhoneNum.clear();
            fnSetConnectType("", 0);
        }
}

// The same window opened from a live view whose port is not open.
TEST_F(TemplateLink, LinkChosenWhenTheViewCannotReachTheInstrumentKeepsTheSetupChanged) {
    comm::linkStatus().setPcCommWindow(nullptr, [] { return showPcCommWindowTyping("10.0.0.7P502"); });
    fnSetConnectType("", 0);
    ASSERT_FALSE(fnCommPortOpen());
    EXPECT_FALSE(fnEstablishComm("d01", false));
    EXPECT_EQ(gModemPCPhoneNum, "10.0.0.7P502");
    EXPECT_TRUE(fnSetupChanged());
}

} // namespace
