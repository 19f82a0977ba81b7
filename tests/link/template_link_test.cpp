// A template carries the PC-side link: loading it must reach the link's own
// address and link kind, and saving must write what the link holds.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>

#include "link/link.h"
#include "link/template_link.h"
#include "platform/profile.h"
#include "platform/reset.h"
#include "setup/models.h"
#include "setup/state.h"
#include "setup/template_file.h"
#include "support/fake_ui.h"

namespace {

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

} // namespace
