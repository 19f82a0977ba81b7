// The PC link window shows the device behind the port number and keeps the user's choice.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "link/frmSetup_PC_Comm.h"
#include "link/link.h"
#include "platform/settings.h"
#include "setup/state.h"
#include "support/fake_ui.h"
#include "support/sim_link.h"

TEST(PortDevice, ShownNextToThePortAndStoredOnOk) {
    FakeUi ui;
    SimLink link(Wire::Serial);
    fnCloseCommPort();
    gSetup.gCommPort = 1;
    gSetup.gCommBaudRate = gSetup.gCommParity = "0";
    auto f = std::make_unique<frmSetup_PC_Comm>();
    EXPECT_EQ(f->txtPortDevice->text().toStdString(), link.devicePath);
    f->fpPort->setText("4");
    EXPECT_EQ(f->txtPortDevice->text(), "/dev/ttyS3");
    f->fpPort->setText("0");
    EXPECT_FALSE(f->txtPortDevice->isEnabled());

    // A typed path works, pseudo-terminals included, and is kept for next time.
    f->fpPort->setText("4");
    f->txtPortDevice->setText(QString::fromStdString(link.devicePath));
    f->cmdOK_Click();
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_TRUE(fnCommPortOpen());
    EXPECT_EQ(fnCommPortNumber(), 4);
    EXPECT_EQ(plat::serialDevicePath(4), link.devicePath);
}
