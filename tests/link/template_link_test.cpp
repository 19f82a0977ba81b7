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

// Opens the PC link window, types the address into it and presses OK.
bool showPcCommWindowTyping(const std::string& address) {
    QTimer::singleShot(0, [address] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* form = qobject_cast<frmSetup_PC_Comm*>(top);
            if (!form || !form->isVisible()) continue;
            QTest::keyClicks(form->txtPhoneNum, QString::fromStdString(address));
            form->cmdOK_Click();
        }
    });
    return showPcCommWindow();
}

class TemplateLink : public ::testing::Test {
protected:
    void SetUp() override {
        plat::resetAllState();
        installLinkTemplateHooks();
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
// the PC link window and presses OK. That choice outlives the load.
TEST_F(TemplateLink, LinkChosenWhileLoadingKeepsTheSetupChanged) {
    plat::setSettingsFile(dir.filePath("flowsetup.ini").toStdString());
    plat::setSerialDevicePath(1, dir.filePath("no-such-port").toStdString());
    int windows = 0;
    comm::linkHooks().showPcCommWindow = [&] {
        ++windows;
        return showPcCommWindowTyping("10.0.0.7P502");
    };
    for (bool builtIn : {true, false}) {
        SCOPED_TRACE(builtIn ? "built-in template" : "ordinary template");
        // The shipped default setup (it passes the consistency check as it is) on COM1.
        const std::string file = dir.filePath(builtIn ? "Default.ZR1" : "Mine.ZR1").toStdString();
        QFile::remove(QString::fromStdString(file));
        ASSERT_TRUE(QFile::copy(FLOWSETUP_BIN_DIR "/Default.ZR1", QString::fromStdString(file)));
        if (!builtIn) ASSERT_TRUE(plat::WritePrivateProfileStringA("Template Control", "BuiltIn", "No", file));
        windows = 0;
        ui.boxes.clear();
        fnLoadTemplateFile(file);
        EXPECT_EQ(windows, 1);
        EXPECT_EQ(gBuiltInTemplate != 0, builtIn);
        EXPECT_EQ(gModemPCPhoneNum, "10.0.0.7P502");
        EXPECT_EQ(gConnectType, kConnectNetwork);
        EXPECT_TRUE(fnSetupChanged());
        for (const auto& b : ui.boxes) EXPECT_EQ(b.text.find("consistency"), std::string::npos) << b.text;
        // So Exit asks to save it.
        ui.answers = {vbCancel};
        EXPECT_FALSE(fnAskSaveChanges());
        ASSERT_FALSE(ui.boxes.empty());
        EXPECT_NE(ui.boxes.back().text.find("has not been saved"), std::string::npos);
        gModemPCPhoneNum.clear();
        fnSetConnectType("", 0);
    }
}

// The same, but the person presses Cancel: nothing was chosen, so the setup is
// as the file holds it (its port too) and nothing asks to save it.
TEST_F(TemplateLink, CancelInTheLinkWindowLeavesTheSetupAsLoaded) {
    plat::setSettingsFile(dir.filePath("flowsetup.ini").toStdString());
    plat::setSerialDevicePath(1, dir.filePath("no-such-port").toStdString());
    int windows = 0;
    comm::linkHooks().showPcCommWindow = [&] {
        ++windows;
        QTimer::singleShot(0, [] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* form = qobject_cast<frmSetup_PC_Comm*>(top); form && form->isVisible()) {
                    QTest::keyClicks(form->txtPhoneNum, "5551234");
                    form->cmdCancel_Click();
                }
        });
        return showPcCommWindow();
    };
    for (bool builtIn : {true, false}) {
        SCOPED_TRACE(builtIn ? "built-in template" : "ordinary template");
        const std::string file = dir.filePath(builtIn ? "Default.ZR1" : "Mine.ZR1").toStdString();
        QFile::remove(QString::fromStdString(file));
        ASSERT_TRUE(QFile::copy(FLOWSETUP_BIN_DIR "/Default.ZR1", QString::fromStdString(file)));
        QFile(QString::fromStdString(file)).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        if (!builtIn) ASSERT_TRUE(plat::WritePrivateProfileStringA("Template Control", "BuiltIn", "No", file));
        const std::string bytes = [&] {
            QFile f(QString::fromStdString(file));
            f.open(QIODevice::ReadOnly);
            return f.readAll().toStdString();
        }();
        windows = 0;
        ui.boxes.clear();
        fnLoadTemplateFile(file);
        EXPECT_EQ(windows, 1);
        EXPECT_FALSE(fnSetupChanged());
        EXPECT_EQ(gSetup.gCommPort, 1);
        EXPECT_EQ(gModemPCPhoneNum, "");
        EXPECT_EQ(gConnectType, kConnectSerial);
        ui.boxes.clear();
        EXPECT_TRUE(fnAskSaveChanges());
        EXPECT_TRUE(ui.boxes.empty());
        QFile f(QString::fromStdString(file));
        f.open(QIODevice::ReadOnly);
        EXPECT_EQ(f.readAll().toStdString(), bytes);
    }
}

// The same window opened from a live view whose port is not open.
TEST_F(TemplateLink, LinkChosenWhenTheViewCannotReachTheInstrumentKeepsTheSetupChanged) {
    comm::linkHooks().showPcCommWindow = [] { return showPcCommWindowTyping("10.0.0.7P502"); };
    fnSetConnectType("", 0);
    ASSERT_FALSE(fnCommPortOpen());
    EXPECT_FALSE(fnEstablishComm("d01", false));
    EXPECT_EQ(gModemPCPhoneNum, "10.0.0.7P502");
    EXPECT_TRUE(fnSetupChanged());
}

} // namespace
