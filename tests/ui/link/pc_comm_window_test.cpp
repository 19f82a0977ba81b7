// The PC connection settings window, offscreen: the address field's rules and
// the link kind it chooses, loading, OK, Cancel, the network test and the
// help line.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QFontMetrics>
#include <QClipboard>

#include "link/frmSetup_PC_Comm.h"
#include "link/link.h"
#include "link/modem.h"
#include "platform/reset.h"
#include "platform/settings.h"
#include "setup/program_state.h"
#include "setup/state.h"
#include "support/fake_ui.h"
#include "support/modem_emulator.h"

namespace {

class PcCommWindow : public ::testing::Test {
protected:
    // Each test gets fresh state and a settings file in its own temporary directory. Every link
    // kind shown is recorded in pictures, and `heard` is the connection's context, so the
    // connection ends with the fixture.
    void SetUp() override {
        plat::resetAllState();
        plat::setSettingsFile(dir.path().toStdString() + "/settings.ini");
        gRemoteLinkEnabled = -1;
        QObject::connect(&comm::linkStatus(), &comm::LinkStatus::connectTypeShown, &heard,
                         [this](int16_t kind) { pictures.push_back(kind); });
    }
    // Closes the serial port before resetting, then detaches the settings file so no later test
    // writes into this directory.
    void TearDown() override {
        comm::serialPort().close();
        plat::resetAllState();
        plat::setSettingsFile("");
    }
    // Loads the window from the current settings.
    std::unique_ptr<frmSetup_PC_Comm> load() { return std::make_unique<frmSetup_PC_Comm>(); }

    QTemporaryDir dir;
    FakeUi ui;
    std::vector<int16_t> pictures;
    QObject heard;
};

// The window is never shown, so isVisible would be false for every child; isHidden tests only the
// widget's own hidden state.
bool shown(const QWidget* w) { return !w->isHidden(); }

// Sends a synthetic mouse move at (2, 2) straight to the widget, with no real cursor involved.
void mouseOver(QWidget* w) {
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

} // namespace

// Only digits and '.' are kept, and 'p' becomes 'P'. '-', spaces, 'a' and ',' are dropped, so
// "12p.3-4 aP,5" becomes "12P.34P5".
TEST_F(PcCommWindow, AddressFieldTakesDigitsPointAndCapitalP) {
    auto f = load();
    QTest::keyClicks(f->txtPhoneNum, "12p.3-4 aP,5");
    EXPECT_EQ(f->txtPhoneNum->text(), "12P.34P5");
    QTest::keyClick(f->txtPhoneNum, Qt::Key_Backspace);
    EXPECT_EQ(f->txtPhoneNum->text(), "12P.34P");
}

// Select-all and Delete empty the field. Shift+Right on "12345" copies "1", and pasting it at the
// end gives "123451".
TEST_F(PcCommWindow, EditingKeysPassTheAddressFilter) {
    auto f = load();
    QTest::keyClicks(f->txtPhoneNum, "10.0.0.7P502");
    QTest::keyClick(f->txtPhoneNum, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(f->txtPhoneNum->selectedText(), "10.0.0.7P502");
    QTest::keyClick(f->txtPhoneNum, Qt::Key_Delete);
    EXPECT_EQ(f->txtPhoneNum->text(), "");
    QTest::keyClicks(f->txtPhoneNum, "12345");
    QTest::keyClick(f->txtPhoneNum, Qt::Key_Home);
    QTest::keyClick(f->txtPhoneNum, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(f->txtPhoneNum, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(f->txtPhoneNum, Qt::Key_End);
    QTest::keyClick(f->txtPhoneNum, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f->txtPhoneNum->text(), "123451");
    // Pasted text goes through the same filter as typed text.
    QApplication::clipboard()->setText("192.168.1.5 p502x");
    f->txtPhoneNum->clear();
    QTest::keyClick(f->txtPhoneNum, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f->txtPhoneNum->text(), "192.168.1.5P502");
}

// Port 3 shows the device field with its "Device" caption as buddy. Each path must fit in the
// field with 12 pixels to spare.
TEST_F(PcCommWindow, DevicePathHasACaptionAndRoomForAWholePath) {
    gSetup.gCommPort = 3;
    auto f = load();
    ASSERT_NE(f->lblPortDevice, nullptr);
    EXPECT_EQ(f->lblPortDevice->text(), "Device");
    EXPECT_EQ(f->lblPortDevice->buddy(), f->txtPortDevice);
    for (const char* path : {"/dev/ttyS2", "/dev/ttyUSB0", "/dev/ttyACM10", "/dev/pts/17"}) {
        f->txtPortDevice->setText(path);
        const QFontMetrics fm(f->txtPortDevice->font());
        EXPECT_LT(fm.horizontalAdvance(path) + 12, f->txtPortDevice->width()) << path;
    }
}

// A space typed into the empty field is dropped, yet exactly one picture, -1, is emitted.
TEST_F(PcCommWindow, SpaceInTheEmptyFieldHidesEveryLinkPicture) {
    auto f = load();
    pictures.clear();
    QTest::keyClick(f->txtPhoneNum, Qt::Key_Space);
    EXPECT_EQ(f->txtPhoneNum->text(), "");
    EXPECT_EQ(pictures, std::vector<int16_t>{-1});
}

// The address alone picks the link kind: empty means serial, digits mean modem, and a dot means
// network. Serial and modem show the serial frames, only the modem shows the hang-up delay, and
// only the network shows the test button and its message.
TEST_F(PcCommWindow, AddressChoosesLinkAndControls) {
    struct Case {
        const char* address;
        int16_t kind;
        bool serialFrames, hangupDelay, networkTest;
        const char* label1;
    } cases[] = {
        {"", kConnectSerial, true, false, false, "Number"},
        {"5551234", kConnectModem, true, true, false, "Phone number"},
        {"10.0.0.7P502", kConnectNetwork, false, false, true, "IP number"},
    };
    auto f = load();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        f->txtPhoneNum->setText(c.address);
        EXPECT_EQ(gConnectType, c.kind);
        EXPECT_EQ(pictures.back(), c.kind);
        for (QWidget* w : {static_cast<QWidget*>(f->pnlPort), static_cast<QWidget*>(f->pnlBaud),
                           static_cast<QWidget*>(f->pnlParity), static_cast<QWidget*>(f->fraSerial)})
            EXPECT_EQ(shown(w), c.serialFrames) << w->objectName().toStdString();
        EXPECT_EQ(shown(f->Label2), c.hangupDelay);
        EXPECT_EQ(shown(f->fpPCModemHangupDelay), c.hangupDelay);
        EXPECT_EQ(shown(f->btnTCPTest), c.networkTest);
        EXPECT_EQ(shown(f->IPMessageLabel), c.networkTest);
        EXPECT_EQ(f->Label1->text(), c.label1);
    }
}

// step is the vertical distance from OK to Cancel, and the test button goes one step below Cancel.
// The message takes the port panel's place.
TEST_F(PcCommWindow, NetworkTestButtonPlacedOnceBelowCancel) {
    auto f = load();
    f->txtPhoneNum->setText("10.0.0.7");
    const int step = f->cmdCancel->y() - f->cmdOK->y();
    EXPECT_EQ(f->btnTCPTest->pos(), QPoint(f->cmdCancel->x(), f->cmdCancel->y() + step));
    EXPECT_EQ(f->IPMessageLabel->pos(), f->pnlPort->pos());
    EXPECT_TRUE(f->IPMessageLabel->text().startsWith("Network address consists of 12 digit IP number"));
    EXPECT_TRUE(f->IPMessageLabel->text().contains("Example 000.000.000.000P2345\n"));
    // A second point moves and re-captions nothing.
    f->btnTCPTest->move(5, 5);
    f->Label1->setText("x");
    f->txtPhoneNum->setText("10.0.0.7.");
    EXPECT_EQ(f->btnTCPTest->pos(), QPoint(5, 5));
    EXPECT_EQ(f->Label1->text(), "x");
}

// Port 120 is out of range, so it loads as 0 and is written back to gSetup.gCommPort. Loading must
// not set the window's changed flag.
TEST_F(PcCommWindow, LoadShowsTheSettingsAndLeavesThemUnchanged) {
    gSetup.gCommPort = 120;
    gSetup.gCommBaudRate = "2";
    gSetup.gCommParity = "2";
    gSetup.gCommSerial = "1";
    gModemPCPhoneNum = "5551234";
    gModemPCHangUpDelay = 45;
    auto f = load();
    EXPECT_EQ(gSetup.gCommPort, 0);
    EXPECT_EQ(f->fpPort->text(), "0");
    EXPECT_TRUE(f->optBaud[2]->isChecked());
    EXPECT_TRUE(f->optParity[2]->isChecked());
    EXPECT_TRUE(f->optSerial[1]->isChecked());
    EXPECT_EQ(f->txtPhoneNum->text(), "5551234");
    EXPECT_EQ(f->fpPCModemHangupDelay->text(), "45");
    EXPECT_FALSE(f->changedFlag());
}

// Codes "4", "6", "9" and "x" all fall back to option 0. Of the seven baud options, only the first
// kBaudCodes are enabled.
TEST_F(PcCommWindow, OnlyTheInstrumentsBaudRatesAreOffered) {
    // Codes the instrument lacks (and a template load refuses) show as 9600.
    for (const char* code : {"4", "6", "9", "x"}) {
        gSetup.gCommBaudRate = code;
        auto f = load();
        EXPECT_TRUE(f->optBaud[0]->isChecked()) << code;
    }
    auto f = load();
    for (int i = 0; i < 7; ++i) EXPECT_EQ(f->optBaud[i]->isEnabled(), i < frmSetup_PC_Comm::kBaudCodes) << i;
}

// Port 0 leaves the port closed. The choices are stored as text codes, and the delay is stored as
// a number.
TEST_F(PcCommWindow, OkWithPortZeroClosesThePortAndStoresTheChoices) {
    gSetup.gCommBaudRate = "0";
    auto f = load();
    f->optBaud[3]->setChecked(true);
    f->optParity[1]->setChecked(true);
    f->optSerial[1]->setChecked(true);
    f->fpPCModemHangupDelay->setText("90");
    f->cmdOK_Click();
    EXPECT_EQ(f->result(), QDialog::Accepted);
    EXPECT_FALSE(fnCommPortOpen());
    EXPECT_EQ(gSetup.gCommPort, 0);
    EXPECT_EQ(gSetup.gCommBaudRate, "3");
    EXPECT_EQ(gSetup.gCommParity, "1");
    EXPECT_EQ(gSetup.gCommSerial, "1");
    EXPECT_EQ(gModemPCHangUpDelay, 90);
    EXPECT_TRUE(fnSetupChanged());
}

// Each case loads a fresh window after clearing the changed mark. Only "nothing" leaves the setup
// unchanged, and even the port text "00", which is still port 0, counts as a change.
TEST_F(PcCommWindow, WhatMarksTheSetupChanged) {
    struct Case {
        const char* what;
        std::function<void(frmSetup_PC_Comm&)> change;
        bool changed;
    } cases[] = {
        {"nothing", [](frmSetup_PC_Comm&) {}, false},
        {"parity", [](frmSetup_PC_Comm& f) { f.optParity[2]->setChecked(true); }, true},
        {"serial", [](frmSetup_PC_Comm& f) { f.optSerial[1]->setChecked(true); }, true},
        {"hang-up delay", [](frmSetup_PC_Comm& f) { f.fpPCModemHangupDelay->setText("5"); }, true},
        {"baud", [](frmSetup_PC_Comm& f) { f.optBaud[1]->setChecked(true); }, true},
        {"port", [](frmSetup_PC_Comm& f) { f.fpPort->setText("00"); }, true},
        {"address", [](frmSetup_PC_Comm& f) { f.txtPhoneNum->setText("5"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearSetupChanged();
        auto f = load();
        c.change(*f);
        f->cmdOK_Click();
        EXPECT_EQ(fnSetupChanged(), c.changed);
    }
}

// A port outside 0–99, including 99999999, or a delay above 600 raises exactly one range message.
// The dialog is not accepted, and the typed address is not stored.
TEST_F(PcCommWindow, OutOfRangeNumbersAreRefused) {
    struct Case {
        const char* port;
        const char* delay;
        const char* message;
    } cases[] = {
        {"100", "0", "Please enter a value between 0, 99"},
        {"-1", "0", "Please enter a value between 0, 99"},
        {"99999999", "0", "Please enter a value between 0, 99"},
        {"0", "601", "Please enter a value between 0, 600"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port);
        ui.boxes.clear();
        gSetup.gCommPort = 0;
        gModemPCPhoneNum.clear();
        auto f = load();
        f->txtPhoneNum->setText("5551234");
        f->fpPort->setText(c.port);
        f->fpPCModemHangupDelay->setText(c.delay);
        f->cmdOK_Click();
        EXPECT_NE(f->result(), QDialog::Accepted);
        ASSERT_EQ(ui.texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(gModemPCPhoneNum, "");
    }
}

// The emulator's device path is mapped to port 3. Baud option 2 with parity option 2 opens the
// port as "1200,e,7,1", and no box is raised.
TEST_F(PcCommWindow, OkOpensThePortWithTheChosenSettings) {
    ModemEmulator device;
    plat::setSerialDevicePath(3, device.devicePath());
    auto f = load();
    f->fpPort->setText("3");
    f->optBaud[2]->setChecked(true);
    f->optParity[2]->setChecked(true);
    f->cmdOK_Click();
    EXPECT_EQ(f->result(), QDialog::Accepted);
    ASSERT_TRUE(fnCommPortOpen());
    EXPECT_EQ(fnCommPortSettings(), "1200,e,7,1");
    EXPECT_EQ(gSetup.gCommPort, 3);
    EXPECT_TRUE(ui.boxes.empty());
}

// The first queued answer acknowledges the port error, and the second answers the "Continue
// anyway?" question. The typed device path is kept only on Yes, which accepts with port 0; No
// keeps port 7 and does not accept.
TEST_F(PcCommWindow, PortThatWillNotOpenAsksWhetherToGoOn) {
    for (int answer : {vbNo, vbYes}) {
        SCOPED_TRACE(answer);
        plat::setSerialDevicePath(4, dir.path().toStdString() + "/no-such-device");
        ui.boxes.clear();
        ui.answers = {vbOK, answer};
        gSetup.gCommPort = 7;
        auto f = load();
        f->fpPort->setText("4");
        f->txtPortDevice->setText(QString::fromStdString(dir.path().toStdString() + "/other-device"));
        f->cmdOK_Click();
        EXPECT_EQ(plat::serialDevicePath(4).find("other-device") != std::string::npos, answer == vbYes);
        ASSERT_EQ(ui.boxes.size(), 2u);
        EXPECT_EQ(ui.boxes[1].text, "Comm port not open. Continue anyway?");
        EXPECT_EQ(ui.boxes[1].title, "Error");
        EXPECT_EQ(f->result() == QDialog::Accepted, answer == vbYes);
        EXPECT_EQ(gSetup.gCommPort, answer == vbYes ? 0 : 7);
    }
}

// With a network address, OK stores the address but ignores the edited port and baud settings. It
// also emits the new address text and the address colour signal.
TEST_F(PcCommWindow, OkOnTheNetworkLeavesTheSerialSettingsAlone) {
    std::string addressLabel;
    uint32_t colour = 0;
    QObject::connect(&comm::modemLabels(), &comm::ModemLabels::addressTextChanged, &heard,
                     [&](const std::string& t) { addressLabel = t; });
    QObject::connect(&comm::linkStatus(), &comm::LinkStatus::addressColourChanged, &heard,
                     [&](uint32_t c) { colour = c; });
    gSetup.gCommPort = 5;
    gSetup.gCommBaudRate = "1";
    gModemPCHangUpDelay = 30;
    auto f = load();
    f->txtPhoneNum->setText("10.1.2.3P502");
    f->fpPort->setText("0");
    f->optBaud[3]->setChecked(true);
    f->cmdOK_Click();
    EXPECT_EQ(f->result(), QDialog::Accepted);
    EXPECT_EQ(gModemPCPhoneNum, "10.1.2.3P502");
    EXPECT_EQ(gSetup.gCommPort, 5);
    EXPECT_EQ(gSetup.gCommBaudRate, "1");
    EXPECT_EQ(gModemPCHangUpDelay, 30);
    EXPECT_EQ(addressLabel, "10.1.2.3P502");
    EXPECT_EQ(colour, 0xC00000u);
}

// fnSetConnectType sets the link kind from the previous address. Cancel restores that kind, emits
// its picture again, and stores neither the typed address nor port 12.
TEST_F(PcCommWindow, CancelStoresNothingAndPutsTheLinkKindBack) {
    for (const char* before : {"", "5551234", "10.0.0.1P80"}) {
        SCOPED_TRACE(before);
        gModemPCPhoneNum = before;
        fnSetConnectType(before, 0);
        const int16_t kind = gConnectType;
        auto f = load();
        f->txtPhoneNum->setText("10.9.9.9P1");
        f->fpPort->setText("12");
        f->cmdCancel_Click();
        EXPECT_EQ(f->result(), QDialog::Rejected);
        EXPECT_EQ(gConnectType, kind);
        EXPECT_EQ(pictures.back(), kind);
        EXPECT_EQ(gModemPCPhoneNum, before);
        EXPECT_EQ(gSetup.gCommPort, 0);
    }
}

// Hovering an option inside the baud panel gives the panel's sentence. Hovering the window body or
// the help label itself clears the line.
TEST_F(PcCommWindow, HelpLineFollowsTheMouse) {
    auto f = load();
    f->txtPhoneNum->setText("10.0.0.1P80");  // the network test button shows
    f->show();
    struct Case {
        QWidget* over;
        const char* sentence;
    } cases[] = {
        {f->txtPhoneNum, "Enter: Phone number = modem, IP number = network, Blank = Serial cable."},
        {f->pnlPort, "Select the COM port to open"},
        {f->fpPort, "None = 0, Range 1 - 99.  Serial port hardware must exist before using."},
        {f->pnlBaud, "Select the same baud rate as the unit"},
        {f->optBaud[1], "Select the same baud rate as the unit"},
        {f->pnlParity, "Select the same parity as the unit"},
        {f->fraSerial, "Choose the Serial Hardware"},
        {f->btnTCPTest, "Tests network address to remote device"},
        {f->cmdOK, "Configure PC COM port to current settings"},
        {f->cmdCancel, "Ignore changes and exit"},
        {f.get(), ""},
        {f->cmdOK, "Configure PC COM port to current settings"},
        {f->pnlMiniHelp, ""},
    };
    for (const Case& c : cases) {
        mouseOver(c.over);
        EXPECT_EQ(f->pnlMiniHelp->text(), c.sentence) << c.over->objectName().toStdString();
    }
}

TEST_F(PcCommWindow, NetworkTestConnectsReportsAndCloses) {
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    VirtualClock clock;
    // Let the local connection complete before the clock moves on.
    clock.addPump([] {
        const int16_t s = comm::netLine().state();
        return s >= 3 && s <= 6;
    });
    std::vector<std::string> help;
    auto f = load();
    f->txtPhoneNum->setText(QString("127.0.0.1P%1").arg(server.serverPort()));
    // At 1500 ms the help line must read "Connected", and the OK click made then must be ignored.
    // The whole test takes at least 4300 ms of virtual time and ends with the line closed (state
    // 0), OK enabled and the help cleared.
    clock.after(1500, [&] {
        help.push_back(f->pnlMiniHelp->text().toStdString());
        f->cmdOK_Click();  // ignored while the test runs
    });
    const int64_t start = clock.nowMs();
    f->btnTCPTest_Click();
    EXPECT_EQ(help, std::vector<std::string>{"Connected"});
    EXPECT_NE(f->result(), QDialog::Accepted);
    EXPECT_EQ(f->pnlMiniHelp->text(), "");
    EXPECT_EQ(comm::netLine().state(), 0);
    EXPECT_TRUE(f->cmdOK->isEnabled());
    EXPECT_GE(clock.nowMs() - start, 4300);

    // Nobody listening: the test reports the failure in the help line.
    server.close();
    std::vector<std::string> seen;
    // With the listener closed, the help line at 2000 ms carries the failure text, and the line
    // ends closed again.
    clock.after(2000, [&] { seen.push_back(f->pnlMiniHelp->text().toStdString()); });
    f->btnTCPTest_Click();
    EXPECT_EQ(seen, std::vector<std::string>{"Not responding, unable to connect"});
    EXPECT_EQ(comm::netLine().state(), 0);
}
