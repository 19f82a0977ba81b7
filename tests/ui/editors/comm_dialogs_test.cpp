// Serial usage, modem, network card and time clock dialogs offscreen, and the
// main window's buttons that open them and the printing dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "kit/NumericBox.h"
#include "kit/TextBox.h"
#include "kit/TimeBox.h"
#include "kit/UpDown.h"
#include "editors/system/frmModemSetup.h"
#include "editors/system/frmSetupNetworkCard.h"
#include "editors/system/frmSetup_Comm.h"
#include "editors/system/frmTimeClock.h"
#include "link/frmSetup_PC_Comm.h"
#include "main/frmMain.h"
#include "platform/text.h"
#include "setup/program_state.h"
#include "setup/state.h"
#include "support/editor_window.h"

namespace {

// Runs `act` on the next modal dialog that opens (from inside its event loop).
void onNextModal(std::function<void(QWidget*)> act, QString* seen = nullptr) {
    // The zero-delay timer fires once the dialog's modal event loop is running, so
    // activeModalWidget is that dialog. If no modal is open, act is not run and seen is set to
    // empty.
    QTimer::singleShot(0, [act, seen] {
        QWidget* m = QApplication::activeModalWidget();
        if (seen) *seen = m ? m->objectName() : QString();
        if (m) act(m);
    });
}

// ------------------------------------------------------------ serial usage

class CommDialog : public EditorWindowTest {
protected:
    // Every serial usage test starts from model 1.
    void SetUp() override {
        EditorWindowTest::SetUp();
        startModel(1);
    }
};

// Each case sets the stored device id, handshake and line feed codes, then checks what Load shows
// and what OK writes back. Handshake and line feed are stored with a leading space, so "2" comes
// back as " 2". A device id of "01" shows and is stored as "1".
TEST_F(CommDialog, LoadShowsNumbersAndOkWritesTheBlankForms) {
    struct Case {
        const char* deviceId;
        const char* handshake;
        const char* lineFeed;
        const char* shownId;
        int shownHandshake;
        int shownLineFeed;
        const char* storedHandshake;
        const char* storedLineFeed;
    } cases[] = {
        {"01", "1", "1", "1", 1, 1, " 1", " 1"}, {"12", "2", "0", "12", 2, 0, " 2", " 0"},
        {"7", "3", "5", "7", 0, 0, " 0", " 0"},  {"", "-1", "x", "0", 0, 0, " 0", " 0"},
    };
    for (const auto& c : cases) {
        // Codes no option shows are named at Load and OK marks the setup changed.
        const bool replaced = &c >= &cases[2];
        // Cleared for each case so that the count below covers only this open and OK.
        ui.boxes.clear();
        gSetup.gCommDeviceID = c.deviceId;
        gSetup.gCommHandshake = c.handshake;
        gSetup.gCommLineFeed = c.lineFeed;
        auto d = openDialog<frmSetup_Comm>();
        ASSERT_TRUE(d);
        EXPECT_EQ(d->windowTitle(), "Serial Usage");
        EXPECT_EQ(d->fpDeviceId->text(), c.shownId) << c.deviceId;
        EXPECT_TRUE(d->optHandshake[c.shownHandshake]->isChecked()) << c.handshake;
        EXPECT_EQ(d->HandshakeIndex, c.shownHandshake);
        EXPECT_TRUE(d->optLineFeed[c.shownLineFeed]->isChecked()) << c.lineFeed;
        d->cmdOK_Click();
        EXPECT_EQ(gSetup.gCommDeviceID, *c.deviceId ? c.shownId : "") << "a blank id shows 0 and stays blank";
        EXPECT_EQ(gSetup.gCommHandshake, c.storedHandshake);
        EXPECT_EQ(gSetup.gCommLineFeed, c.storedLineFeed);
        EXPECT_EQ(ui.boxes.size(), replaced ? 1u : 0u) << c.handshake;
        EXPECT_EQ(fnSetupChanged(), replaced) << c.deviceId;
        // Cleared so that the next case checks only its own change.
        ClearSetupChanged();
    }
}

// Checks the captions. The device id box takes at most two digits, so "123" becomes "12", and the
// Hardware option stores " 2".
TEST_F(CommDialog, CaptionsAndDeviceIdTypedAsIs) {
    auto d = openDialog<frmSetup_Comm>();
    EXPECT_EQ(d->optHandshake[1]->text(), "Software");
    EXPECT_EQ(d->optHandshake[2]->text(), "Hardware");
    EXPECT_EQ(d->optLineFeed[1]->text(), "<CR/LF>");
    EXPECT_EQ(d->fpDeviceId_UpDown->objectName(), "fpDeviceId_UpDown");
    d->fpDeviceId->clear();
    QTest::keyClicks(d->fpDeviceId, "123");  // two digits at most
    EXPECT_EQ(d->fpDeviceId->text(), "12");
    d->optHandshake[2]->click();
    d->cmdOK_Click();
    EXPECT_EQ(gSetup.gCommDeviceID, "12");
    EXPECT_EQ(gSetup.gCommHandshake, " 2");
    EXPECT_TRUE(fnSetupChanged());
}

// Stepping up from 99 stays at 99. Clearing the box and leaving it keeps it empty, and OK stores
// it empty.
TEST_F(CommDialog, EmptyDeviceIdStaysEmptyAndSpinStaysInItsRange) {
    gSetup.gCommDeviceID = "99";
    auto d = openDialog<frmSetup_Comm>();
    d->fpDeviceId_UpDown->step(1);
    EXPECT_EQ(d->fpDeviceId->text(), "99");
    enterField(d->fpDeviceId);
    d->fpDeviceId->clear();
    leaveField(d->fpDeviceId);
    EXPECT_EQ(d->fpDeviceId->text(), "") << "no range check on this field";
    d->cmdOK_Click();
    EXPECT_EQ(gSetup.gCommDeviceID, "");
}

TEST_F(CommDialog, ModemButtonOpensTheModemDialogWhoseOkSurvivesCancel) {
    gSetup.gModemRedials = "1";
    auto d = openDialog<frmSetup_Comm>();
    QString seen;
    // Set before the click, because cmdModem_Click blocks in the modem dialog's modal loop until
    // that dialog closes.
    onNextModal(
        [](QWidget* m) {
            auto* modem = qobject_cast<frmModemSetup*>(m);
            ASSERT_TRUE(modem);
            modem->Redials->setText("5");
            modem->cmdOK_Click();
        },
        &seen);
    d->cmdModem_Click();
    EXPECT_EQ(seen, "frmModemSetup");
    EXPECT_EQ(gSetup.gModemRedials, "5");
    EXPECT_TRUE(fnSetupChanged());
    d->cmdCancel_Click();
    // The modem dialog's OK writes the setup directly, so Cancel in the serial usage dialog does
    // not undo it.
    EXPECT_EQ(gSetup.gModemRedials, "5");
}

TEST_F(CommDialog, PcCommButtonOpensThePcConnectionWindowWhoseOkSurvivesCancel) {
    gSetup.gCommPort = 0;
    gSetup.gCommParity = "0";
    auto d = openDialog<frmSetup_Comm>();
    QString seen;
    // As with the modem button, the action runs inside the PC connection window's modal loop and
    // picks parity option 2.
    onNextModal(
        [](QWidget* m) {
            auto* pc = qobject_cast<frmSetup_PC_Comm*>(m);
            ASSERT_TRUE(pc);
            pc->optParity[2]->click();
            pc->cmdOK_Click();
        },
        &seen);
    d->cmdPCComm_Click();
    EXPECT_EQ(seen, "frmSetup_PC_Comm");
    EXPECT_EQ(gSetup.gCommParity, "2");
    d->cmdCancel_Click();
    EXPECT_EQ(gSetup.gCommParity, "2");
    // After both dialogs close, no modal window remains.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Frame3D1 shares the device id sentence. Moving over the dialog itself, off every control, clears
// the help line.
TEST_F(CommDialog, Help) {
    auto d = openDialog<frmSetup_Comm>();
    struct Case {
        QWidget* w;
        const char* sentence;
    } cases[] = {{d->fpDeviceId, "Select the Device ID of the attached unit"},
                 {d->Frame3D1, "Select the Device ID of the attached unit"},
                 {d->Frame3D2, "Select the String Termination Characters"},
                 {d->cmdPCComm, "Change the PC COM port settings"},
                 {d->cmdModem, "Change the Modem Settings"},
                 {d->cmdOK, "Accept changes and exit"}};
    for (const auto& c : cases) {
        hover(c.w);
        EXPECT_EQ(d->pnlMiniHelp->text(), c.sentence);
    }
    mouseMoveOver(d.get());
    EXPECT_EQ(d->pnlMiniHelp->text(), "");
}

// ------------------------------------------------------------ modem

class ModemDialog : public EditorWindowTest {
protected:
    // Known modem values for each test, with modem control on so that the other fields start
    // enabled.
    void SetUp() override {
        EditorWindowTest::SetUp();
        startModel(1);
        auto& s = gSetup;
        s.gModemControl = "1";
        s.gModemAutoAnswer = "0";
        s.gModemCallOnError = "1";
        s.gModemHangup = "0";
        s.gModemInitMaster = "1";
        s.gModemPhoneNumber = "5551212";
        s.gModemCallOutTime = "123456";
        s.gModemRedials = "3";
        s.gModemCallOutDay = "2";
    }
};

// A call-out time of "5" shows as 00:00:05 and is written back padded to six digits, "000005". OK
// without edits still leaves the setup unmarked.
TEST_F(ModemDialog, RoundTripWithoutEditKeepsValuesAndMarksNothing) {
    gSetup.gModemCallOutTime = "5";
    auto d = openDialog<frmModemSetup>();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->windowTitle(), "Modem Setup");
    EXPECT_TRUE(d->chkModemControl->isChecked());
    EXPECT_FALSE(d->chkModemAutoAnswer->isChecked());
    EXPECT_TRUE(d->chkModemInit->isChecked());
    EXPECT_EQ(d->CallOutTime->text(), "00:00:05");
    d->cmdOK_Click();
    EXPECT_EQ(gSetup.gModemControl, "1");
    EXPECT_EQ(gSetup.gModemAutoAnswer, "0");
    EXPECT_EQ(gSetup.gModemCallOnError, "1");
    EXPECT_EQ(gSetup.gModemInitMaster, "1");
    EXPECT_EQ(gSetup.gModemPhoneNumber, "5551212");
    EXPECT_EQ(gSetup.gModemCallOutTime, "000005");
    EXPECT_EQ(gSetup.gModemRedials, "3");
    EXPECT_EQ(gSetup.gModemCallOutDay, "2");
    EXPECT_FALSE(fnSetupChanged());
}

TEST_F(ModemDialog, ModemControlOffGreysEverythingButStillStoresIt) {
    auto d = openDialog<frmModemSetup>();
    // Unticking modem control greys every other field and label but not the two spins.
    QTest::mouseClick(d->chkModemControl, Qt::LeftButton, {}, QPoint(6, d->chkModemControl->height() / 2));
    for (QWidget* w : std::initializer_list<QWidget*>{d->chkModemAutoAnswer, d->chkCallOnError, d->chkHangup,
                                                      d->chkModemInit, d->lblPhoneNum, d->lblCallOutTime,
                                                      d->lblRedials, d->lblCallOutDay, d->PhoneNumber,
                                                      d->CallOutTime, d->Redials, d->CallOutDay})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(d->Redials_UpDn->isEnabled());
    EXPECT_TRUE(d->CallOutDay_UpDn->isEnabled());
    // OK stores control off and leaves the greyed fields as they were stored.
    d->cmdOK_Click();
    EXPECT_EQ(gSetup.gModemControl, "0");
    EXPECT_EQ(gSetup.gModemCallOnError, "1");
    EXPECT_EQ(gSetup.gModemPhoneNumber, "5551212");
    EXPECT_EQ(gSetup.gModemCallOutTime, "123456");
    EXPECT_TRUE(fnSetupChanged()) << "an edit in the modem dialog marks the setup";

    // Reopening with control off greys the phone number, and ticking control enables it again.
    gSetup.gModemControl = "0";
    d = openDialog<frmModemSetup>();
    EXPECT_FALSE(d->PhoneNumber->isEnabled());
    d->chkModemControl->click();
    EXPECT_TRUE(d->PhoneNumber->isEnabled());
}

// Letters beep and are dropped. Pasting filters the clipboard: "9-5:5 x" keeps "95:5" and drops
// the dash, the space and the x with three beeps, taking the count from 1 to 4.
TEST_F(ModemDialog, PhoneNumberTakesDigitsColonSemicolonAndCommaAndBeepsAtTheRest) {
    gSetup.gModemPhoneNumber = "";
    auto d = openDialog<frmModemSetup>();
    QTest::keyClicks(d->PhoneNumber, "a1,;");
    EXPECT_EQ(d->PhoneNumber->text(), "1,;");
    EXPECT_EQ(ui.beeps, 1);
    QTest::keyClick(d->PhoneNumber, Qt::Key_Backspace);
    EXPECT_EQ(d->PhoneNumber->text(), "1,");
    QApplication::clipboard()->setText("9-5:5 x");
    d->PhoneNumber->pasteFiltered();
    EXPECT_EQ(d->PhoneNumber->text(), "1,95:5");
    EXPECT_EQ(ui.beeps, 4);
    // Thirty more digits stop at a total length of 20, and OK stores all 20.
    QTest::keyClicks(d->PhoneNumber, std::string(30, '7').c_str());
    EXPECT_EQ(d->PhoneNumber->text().size(), 20) << "typing stops at 20";
    d->cmdOK_Click();
    EXPECT_EQ(gSetup.gModemPhoneNumber.size(), 20u);
}

// Leaving the field clamps it. A day of 9 becomes 7 with the yellow mark, an empty box becomes 0
// without it, and 42 redials is kept. The spins stop at the top, 7 for the day and 99 for redials.
TEST_F(ModemDialog, RedialsAndDayClampOnLeavingAndTheDaySpinClamps) {
    struct Case {
        NumericBox* frmModemSetup::*box;
        const char* typed;
        const char* shown;
        bool yellow;
    } cases[] = {{&frmModemSetup::CallOutDay, "9", "7", true},
                 {&frmModemSetup::CallOutDay, "", "0", false},
                 {&frmModemSetup::Redials, "", "0", false},
                 {&frmModemSetup::Redials, "42", "42", false}};
    for (const auto& c : cases) {
        auto d = openDialog<frmModemSetup>();
        // The box under test is reached through its pointer to member.
        NumericBox* b = (*d).*(c.box);
        enterField(b);
        b->clear();
        QTest::keyClicks(b, c.typed);
        leaveField(b);
        EXPECT_EQ(b->text(), c.shown) << c.typed;
        EXPECT_EQ(b->backColor() == 0x00FFFFu, c.yellow) << c.typed;
        // Cancel so that the next case reopens on the fixture's values.
        d->cmdCancel_Click();
    }
    auto d = openDialog<frmModemSetup>();
    d->CallOutDay->setText("7");
    d->CallOutDay_UpDn->step(1);
    EXPECT_EQ(d->CallOutDay->text(), "7");
    d->Redials->setText("99");
    d->Redials_UpDn->step(1);
    EXPECT_EQ(d->Redials->text(), "99");
}

TEST_F(ModemDialog, CallOutTimeIsTypedOverAndStoredWithoutColons) {
    auto d = openDialog<frmModemSetup>();
    EXPECT_EQ(d->CallOutTime->text(), "12:34:56");
    enterField(d->CallOutTime);
    // Position 3 is the first minutes digit, just after "12:", and the box types over it.
    d->CallOutTime->setCursorPosition(3);
    QTest::keyClicks(d->CallOutTime, "7");  // minutes 74 become 59
    EXPECT_EQ(d->CallOutTime->text(), "12:59:56");
    // OK stores the time without its colons.
    d->cmdOK_Click();
    EXPECT_EQ(gSetup.gModemCallOutTime, "125956");
}

TEST_F(ModemDialog, Help) {
    auto d = openDialog<frmModemSetup>();
    hover(d->chkHangup);
    EXPECT_EQ(d->pnlMiniHelp->text(), "Enable/Disable Hangup If Inactive for 2 Minutes");
    hover(d->PhoneNumber);
    EXPECT_EQ(d->pnlMiniHelp->text(), "Enter Phone Number (',' treated as 5 second pause)");
    // The frame clears the line instead of keeping the sentence before it.
    hover(d->Frame3D1);
    EXPECT_EQ(d->pnlMiniHelp->text(), "");
    hover(d->CallOutDay);
    EXPECT_EQ(d->pnlMiniHelp->text(), "Call out Day of Week - Every day= 0 - Mon-Sun= 1-7");
}

// ------------------------------------------------------------ network card

class NetworkCardDialog : public EditorWindowTest {
protected:
    void SetUp() override {
        EditorWindowTest::SetUp();
        // The network card tests run on model 2.
        startModel(2);
    }
};

// A blank id shows and stores "01". Baud codes outside 3 to 6 ("2", "7") show option 5, and parity
// codes "3" and "-1" show option 0. An id of "200" is shown as it is, with no clamp at Load. Baud
// and parity are stored with a leading space.
TEST_F(NetworkCardDialog, LoadDefaultsAndOkForms) {
    struct Case {
        const char* deviceId;
        const char* baud;
        const char* parity;
        const char* shownId;
        int shownBaud;
        int shownParity;
        const char* storedBaud;
        const char* storedParity;
    } cases[] = {
        {"", "5", "0", "01", 5, 0, " 5", " 0"},   {"5", "3", "1", "5", 3, 1, " 3", " 1"},
        {"17", "2", "3", "17", 5, 0, " 5", " 0"}, {"200", "7", "2", "200", 5, 2, " 5", " 2"},
        {"9", "6", "-1", "9", 6, 0, " 6", " 0"},
    };
    for (const auto& c : cases) {
        // Codes no option shows are named at Load and OK marks the setup changed.
        const bool replaced = &c >= &cases[2];
        ui.boxes.clear();
        gSetup.gNetDeviceID = c.deviceId;
        gSetup.gNetBaudRate = c.baud;
        gSetup.gNetParity = c.parity;
        // An empty protocol shows Modbus RTU and OK stores it as "0".
        gSetup.gNetProtocol = "";
        auto d = openDialog<frmSetupNetworkCard>();
        ASSERT_TRUE(d);
        EXPECT_EQ(d->windowTitle(), "Network Card Setup");
        EXPECT_EQ(d->txtDeviceId->text(), c.shownId);
        EXPECT_TRUE(d->optBaud[c.shownBaud]->isChecked()) << c.baud;
        EXPECT_TRUE(d->optParity[c.shownParity]->isChecked()) << c.parity;
        EXPECT_EQ(d->cboProtocol->currentText(), "Modbus RTU");
        d->cmdOK_Click();
        EXPECT_EQ(gSetup.gNetDeviceID, c.shownId);
        EXPECT_EQ(gSetup.gNetBaudRate, c.storedBaud);
        EXPECT_EQ(gSetup.gNetParity, c.storedParity);
        EXPECT_EQ(gSetup.gNetProtocol, "0");
        EXPECT_EQ(ui.boxes.size(), replaced ? 1u : 0u) << c.baud;
        EXPECT_EQ(fnSetupChanged(), replaced) << c.deviceId;
        ClearSetupChanged();
    }
}

// Options 3 to 6 carry the rates. The test finds them by their array names, such as "optBaud(6)".
TEST_F(NetworkCardDialog, BaudOptionsAreNamedByTheirCodes) {
    auto d = openDialog<frmSetupNetworkCard>();
    const char* captions[] = {"2400", "4800", "9600", "19200"};
    for (int i = 3; i <= 6; ++i)
        EXPECT_EQ(control<QRadioButton>(d.get(), arrayName("optBaud", i))->text(), captions[i - 3]);
    control<QRadioButton>(d.get(), "optBaud(6)")->click();
    control<QRadioButton>(d.get(), "optParity(2)")->click();
    d->cmdOK_Click();
    EXPECT_EQ(gSetup.gNetBaudRate, " 6");
    EXPECT_EQ(gSetup.gNetParity, " 2");
    EXPECT_TRUE(fnSetupChanged());
}

// Leaving the field clamps it to 1 to 247. 300 becomes 247 and 0 becomes 1, both with the yellow
// mark, while an empty box becomes 1 without it.
TEST_F(NetworkCardDialog, DeviceIdClampsOnLeavingAndOnEnter) {
    struct Case {
        const char* typed;
        const char* shown;
        bool yellow;
    } cases[] = {{"300", "247", true}, {"", "1", false}, {"0", "1", true}, {"42", "42", false}};
    for (const auto& c : cases) {
        auto d = openDialog<frmSetupNetworkCard>();
        enterField(d->txtDeviceId);
        d->txtDeviceId->clear();
        QTest::keyClicks(d->txtDeviceId, c.typed);
        leaveField(d->txtDeviceId);
        EXPECT_EQ(d->txtDeviceId->text(), c.shown) << c.typed;
        EXPECT_EQ(d->txtDeviceId->backColor() == 0x00FFFFu, c.yellow) << c.typed;
        d->cmdCancel_Click();
    }
    auto d = openDialog<frmSetupNetworkCard>();
    enterField(d->txtDeviceId);
    d->txtDeviceId->clear();
    QTest::keyClicks(d->txtDeviceId, "300");
    // Enter clamps the box before accepting, so the 247 shown is also the value stored.
    QTest::keyClick(d->txtDeviceId, Qt::Key_Return);
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(d->txtDeviceId->text(), "247");
    EXPECT_EQ(d->txtDeviceId->backColor(), 0x00FFFFu);
    EXPECT_EQ(gSetup.gNetDeviceID, "247");
    EXPECT_TRUE(fnSetupChanged());
}

// Stepping up from 247 stays at 247 and stepping down gives 246. Cancel then leaves the stored 247
// and the mark clear.
TEST_F(NetworkCardDialog, SpinStaysWithinOneTo247AndCancelWritesNothing) {
    gSetup.gNetDeviceID = "247";
    auto d = openDialog<frmSetupNetworkCard>();
    d->txtDeviceIdUpDn->step(1);
    EXPECT_EQ(d->txtDeviceId->text(), "247");
    d->txtDeviceIdUpDn->step(-1);
    EXPECT_EQ(d->txtDeviceId->text(), "246");
    d->cmdCancel_Click();
    EXPECT_EQ(gSetup.gNetDeviceID, "247");
    EXPECT_FALSE(fnSetupChanged());
}

TEST_F(NetworkCardDialog, Help) {
    auto d = openDialog<frmSetupNetworkCard>();
    struct Case {
        QWidget* w;
        const char* sentence;
    } cases[] = {{d->pnlProtocol, "Select the Protocol"},     {d->Frame1, "Select the Device ID (1-247)"},
                 {d->txtDeviceId, "Select the Device ID (1-247)"}, {d->pnlParity, "Select the Parity"},
                 {d->pnlBaud, "Select the Baud Rate"},        {d->cmdCancel, "Ignore changes and exit"}};
    for (const auto& c : cases) {
        hover(c.w);
        EXPECT_EQ(d->pnlMiniHelp->text(), c.sentence);
    }
    mouseMoveOver(d.get());
    EXPECT_EQ(d->pnlMiniHelp->text(), "");
}

// ------------------------------------------------------------ time clock

class TimeClockDialog : public EditorWindowTest {
protected:
    void SetUp() override {
        EditorWindowTest::SetUp();
        // The time clock tests start from model 1.
        startModel(1);
    }
};

// "1.0" reads as 1 and is not replaced. "0.6", "2", an empty string and "x" all show the first
// entry, are named in one box at Load, and OK stores "0". AM/PM is enabled only when 12hr is
// shown.
TEST_F(TimeClockDialog, StoredNumbersOtherThanZeroOrOneShowTheFirstEntry) {
    struct Case {
        const char* clock;
        const char* ampm;
        const char* shownClock;
        const char* shownAmPm;
        const char* storedClock;
        const char* storedAmPm;
        bool replaced;  // named in the message of the Load, and OK marks the setup changed
    } cases[] = {{"0", "1", "24hr", "PM", "0", "1", false}, {"1", "0", "12hr", "AM", "1", "0", false},
                 {"2", "7", "24hr", "AM", "0", "0", true},  {"1.0", "1.0", "12hr", "PM", "1", "1", false},
                 {"", "-1", "24hr", "AM", "0", "0", true},  {"0.6", "x", "24hr", "AM", "0", "0", true}};
    for (const auto& c : cases) {
        gSetup.gClockType = c.clock;
        gSetup.gAMPM = c.ampm;
        // Cleared before the open so that the box count and the mark after OK come from this case
        // alone.
        ClearSetupChanged();
        ui.boxes.clear();
        auto d = openDialog<frmTimeClock>();
        EXPECT_EQ(ui.boxes.size(), c.replaced ? 1u : 0u) << c.clock;
        ASSERT_TRUE(d);
        EXPECT_EQ(d->windowTitle(), "Time Clock Setup");
        EXPECT_EQ(d->cboClockType->currentText(), c.shownClock) << c.clock;
        EXPECT_EQ(d->cboAMPM->currentText(), c.shownAmPm) << c.ampm;
        EXPECT_EQ(d->cboAMPM->isEnabled(), QString(c.shownClock) == "12hr") << c.clock;
        d->cmdOK_Click();
        EXPECT_EQ(gSetup.gClockType, c.storedClock);
        EXPECT_EQ(gSetup.gAMPM, c.storedAmPm);
        EXPECT_EQ(fnSetupChanged(), c.replaced) << c.clock;
    }
}

TEST_F(TimeClockDialog, ChoosingTheClockEnablesAmPmWhichIsStoredEvenGreyed) {
    gSetup.gClockType = "1";
    gSetup.gAMPM = "0";
    auto d = openDialog<frmTimeClock>();
    // PM is picked before the switch to 24hr greys the list, and it is still stored as "1".
    d->cboAMPM->setCurrentIndex(1);
    d->cboClockType->setCurrentIndex(0);
    EXPECT_FALSE(d->cboAMPM->isEnabled());
    d->cmdOK_Click();
    EXPECT_EQ(gSetup.gClockType, "0");
    EXPECT_EQ(gSetup.gAMPM, "1");
    EXPECT_TRUE(fnSetupChanged());

    d = openDialog<frmTimeClock>();
    d->cboClockType->setCurrentIndex(1);
    EXPECT_TRUE(d->cboAMPM->isEnabled());
    // Choosing 12hr and then cancelling leaves the stored clock type at "0".
    d->cmdCancel_Click();
    EXPECT_EQ(gSetup.gClockType, "0");
}

TEST_F(TimeClockDialog, HelpOnlyOnThePanelAndTheButtons) {
    auto d = openDialog<frmTimeClock>();
    hover(d->pnlProtocol);
    EXPECT_EQ(d->pnlMiniHelp->text(), "Select the clock settings.");
    hover(d->cboClockType);
    // The lists have no sentence of their own, so the panel's sentence stays on the line.
    EXPECT_EQ(d->pnlMiniHelp->text(), "Select the clock settings.") << "the lists leave the line";
    hover(d->cmdOK);
    EXPECT_EQ(d->pnlMiniHelp->text(), "Accept changes and exit");
    mouseMoveOver(d.get());
    EXPECT_EQ(d->pnlMiniHelp->text(), "");
}

// ------------------------------------------------------------ main window

class OpenCommDialogsFromMainWindow : public EditorWindowTest {};

// For each model, each button and menu entry must open its dialog modally. The timer action
// records the dialog and whether it is modal, then presses its cancel button so that press
// returns. The printing dialog names that button SystemPrintCancel.
TEST_F(OpenCommDialogsFromMainWindow, ButtonsAndMenuEntriesOpenTheirDialogsModally) {
    for (int model : {1, 2, 3, 4, 5}) {
        startModel(model);
        // Built after startModel so that the main window is made for that model.
        frmMain w;
        struct Case {
            std::function<void()> press;
            const char* dialog;
        } cases[] = {{[&] { w.cmdSetup_Printing_Click(); }, "frmSetup_Print"},
                     {[&] { w.mnuSetupPrint->trigger(); }, "frmSetup_Print"},
                     {[&] { w.cmdSetup_Communication_Click(); }, "frmSetup_Comm"},
                     {[&] { w.mnuSetupCommunications->trigger(); }, "frmSetup_Comm"},
                     {[&] { w.btnTimeClock_Click(); }, "frmTimeClock"},
                     {[&] { w.mnuSetupTimeClock->trigger(); }, "frmTimeClock"},
                     {[&] { w.cmdOptions_NetworkCard_Click(); }, "frmSetupNetworkCard"}};
        for (const auto& c : cases) {
            QString seen;
            bool modal = false;
            onNextModal(
                [&](QWidget* m) {
                    modal = m->isModal();
                    QPushButton* cancel = m->findChild<QPushButton*>("cmdCancel");
                    if (!cancel) cancel = m->findChild<QPushButton*>("SystemPrintCancel");
                    ASSERT_TRUE(cancel);
                    cancel->click();
                },
                &seen);
            c.press();
            EXPECT_EQ(seen, c.dialog) << model;
            EXPECT_TRUE(modal);
            // Once cancel is pressed, no modal window is left open before the next case.
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        }
    }
}

} // namespace
