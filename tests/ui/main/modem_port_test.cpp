// One user of the modem's port at a time, and a call state that tells the
// truth: commands tried while the modem dials or hangs up, the escape's guard
// time, a hang-up asked for as a live view stops, the far end hanging up, and
// a modem that answers nothing. Against the Hayes modem emulator with the
// instrument simulator behind the remote modem, in virtual time.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QListWidget>
#include <functional>
#include <utility>

#include "link/link.h"
#include "link/modem.h"
#include "main/frmMain.h"
#include "setup/flags.h"
#include "setup/state.h"
#include "support/fake_ui.h"
#include "support/instrument_sim.h"
#include "support/modem_emulator.h"
#include "transfer/frmDownload.h"

namespace {

// The main window on a modem whose remote side leads to a model 1 instrument.
struct WindowRig : ModemRig {
    WindowRig() {
        gModelNumber = 1;
        SetFlagTo(FLAG_FAMILY_ZR1, 1);
        gSetup.gCommDeviceID = "1";
        modem.attachInstrument([this](const std::string& bytes) {
            modem.fromInstrument(instrument.process(bytes));
            if (afterCommands && instrument.commands().size() >= afterCount) std::exchange(afterCommands, nullptr)();
        });
        setAddress("5551234");
    }
    void callUp(int16_t delaySeconds = 0) {
        gModemPCHangUpDelay = delaySeconds;
        fnModemCall();
        ASSERT_EQ(gModemConnState, kModemConnected);
        ASSERT_TRUE(modem.online());
    }
    // Runs the live view on one page; once the instrument has answered a dozen commands, then() runs.
    void runView(std::function<void()> then) {
        afterCount = instrument.commands().size() + 12;
        afterCommands = std::move(then);
        w.optView_Totalizers->setChecked(true);
        w.cmdView_Start_Click();
    }
    bool instrumentGotModemTalk() const {
        const std::string got = instrument.received();
        return got.find("AT") != std::string::npos || got.find("+++") != std::string::npos;
    }
    FakeUi ui;
    sim::InstrumentSim instrument{1, 1};
    std::function<void()> afterCommands;
    size_t afterCount = 0;
    frmMain w;
};

// The commands of the main window that would use the port.
struct User {
    const char* name;
    void (*use)(WindowRig&);
};
const User kUsers[] = {
    // A view that did get going is stopped after a few commands.
    {"View Start", [](WindowRig& r) { r.runView([&r] { r.w.cmdView_Stop_Click(); }); }},
    {"Reset Totalizer", [](WindowRig& r) { r.w.cmdActions_ResetTotalizers_Click(); }},
    {"Reset Alarm History", [](WindowRig& r) { r.w.btnResetAlarmhistory_Click(); }},
    {"PC Modem Call", [](WindowRig&) { fnModemMenuCall(); }},
};

} // namespace

TEST(ModemPort, CommandsDuringTheCallAreRefusedAndTheDialGoesThrough) {
    // While the modem initialises, and while it dials.
    for (int64_t at : {6000, 10500}) {
        for (const User& user : kUsers) {
            SCOPED_TRACE(std::string(user.name) + " at " + std::to_string(at));
            WindowRig rig;
            rig.clock.after(at, [&] { user.use(rig); });
            rig.callUp();
            EXPECT_EQ(rig.ui.beeps, 1);
            EXPECT_EQ(rig.modem.dialsCutOff(), 0);
            EXPECT_EQ(rig.modem.commands(), (std::vector<std::string>{"ATZ", "ATE0V0", "ATDT5551234"}));
            EXPECT_EQ(rig.modem.dialled().size(), 1u);
            EXPECT_EQ(rig.instrument.received(), "");
        }
    }
}

TEST(ModemPort, CommandsDuringTheHangupAreRefusedAndTheModemHangsUp) {
    for (const User& user : kUsers) {
        SCOPED_TRACE(user.name);
        WindowRig rig;
        rig.callUp();
        rig.instrument.clearLog();
        rig.clock.after(600, [&] { user.use(rig); });
        fnModemMenuHangup();
        EXPECT_EQ(rig.ui.beeps, 1);
        EXPECT_EQ(gModemConnState, kModemNotConnected);
        EXPECT_FALSE(rig.modem.offHook());
        EXPECT_EQ(rig.modem.escapes(), 1);
        EXPECT_EQ(rig.instrument.received(), "");
    }
}

// The modem times its guard from the last byte it received: bytes that left
// the port during the hang-up's first guard wait push the "+++" back.
TEST(ModemPort, EscapeGuardCountsFromTheLastByteSent) {
    for (int64_t at : {200, 1000, 1250}) {
        SCOPED_TRACE(at);
        WindowRig rig;
        rig.callUp();
        rig.instrument.clearLog();
        rig.clock.after(at, [] { comm::serialLine().write("d01v00,11\r"); });
        fnModemMenuHangup();
        EXPECT_FALSE(rig.modem.offHook());
        EXPECT_EQ(rig.modem.escapes(), 1);
        EXPECT_FALSE(rig.instrumentGotModemTalk()) << rig.instrument.received();
    }
}

// "PC Modem Hang-up" chosen the moment the live view says it stopped: the
// call is hung up once the run has ended, without a second request.
TEST(ModemPort, HangupAskedForAsTheLiveViewStopsIsCarriedOut) {
    for (bool byMenu : {true, false}) {
        SCOPED_TRACE(byMenu);
        WindowRig rig;
        rig.callUp(600);
        rig.clock.advance(2000);  // the tick enables the entries
        ASSERT_TRUE(rig.w.mnuPCModemHangup->isEnabled());
        QObject::connect(rig.w.otlValuesList->model(), &QAbstractItemModel::rowsInserted, &rig.w, [&] {
            const int last = rig.w.otlValuesList->count() - 1;
            if (rig.w.otlValuesList->item(last)->text() != "User stopped communications") return;
            if (byMenu) rig.w.mnuPCModemHangup->trigger();
            else fnModemMenuHangup();
        });
        rig.instrument.clearLog();
        rig.runView([&] { rig.w.cmdView_Stop_Click(); });
        ASSERT_GT(rig.instrument.commands().size(), 2u);  // the view ran over the call
        rig.instrument.clearLog();
        rig.clock.advance(30000);
        EXPECT_EQ(gModemConnState, kModemNotConnected);
        EXPECT_FALSE(rig.modem.offHook());
        EXPECT_EQ(rig.modem.hangups(), 1);
        EXPECT_FALSE(rig.instrumentGotModemTalk()) << rig.instrument.received();
        EXPECT_TRUE(rig.w.mnuPCModemCall->isEnabled());
    }
}

// The far end hangs up: the modem says NO CARRIER, as a number or as the
// word, while the call sits idle or while a live view runs over it.
TEST(ModemPort, NoCarrierTakesTheWindowBackToTheIdleCallState) {
    for (bool asWord : {false, true}) {
        for (bool duringView : {false, true}) {
            SCOPED_TRACE(std::string(asWord ? "word" : "number") + (duringView ? " during the view" : " at idle"));
            WindowRig rig;
            rig.callUp(600);
            rig.clock.advance(2000);
            ASSERT_FALSE(rig.w.cmdExit->isEnabled());
            if (duringView) {
                rig.runView([&] { rig.modem.dropLine(asWord); });
            } else {
                rig.modem.dropLine(asWord);
            }
            rig.clock.advance(3000);
            EXPECT_EQ(gModemConnState, kModemNotConnected);
            EXPECT_EQ(gModemTaskPhase, kModemPhaseIdle);
            // A live view that lost the instrument says so after the modem did.
            if (!duringView) {
                EXPECT_EQ(rig.w.lblModemMsg->text(), "NO CARRIER");
            }
            EXPECT_NE(rig.w.lblModemMsg->text(), "Modem -- Connected");
            EXPECT_FALSE(rig.w.lblModemMsg2->text().startsWith("Hangup delay"));
            EXPECT_TRUE(rig.w.mnuPCModemCall->isEnabled());
            EXPECT_FALSE(rig.w.mnuPCModemHangup->isEnabled());
            EXPECT_TRUE(rig.w.cmdExit->isEnabled());
            // And a new call goes through.
            rig.callUp();
            EXPECT_EQ(rig.modem.dialled().size(), 2u);
        }
    }
}

// An instrument's reply "3" is not the modem's NO CARRIER.
TEST(ModemPort, InstrumentReplyThreeKeepsTheCall) {
    WindowRig rig;
    rig.callUp(600);
    fnResetCommState();
    ASSERT_TRUE(fnEstablishComm("d01", false));
    rig.instrument.setItem("v03,08", "3");
    std::string value;
    ASSERT_TRUE(fnReadItem("d01", "v03,08", value));
    ASSERT_EQ(value, "3");
    rig.clock.advance(5000);
    EXPECT_EQ(gModemConnState, kModemConnected);
    EXPECT_TRUE(rig.modem.online());
}

// A modem that answers nothing, on the call and on the hang-up: the failure
// stays in the second label until the next call.
TEST(ModemPort, SilentModemStaysNamedUntilTheNextCall) {
    for (bool hangup : {false, true}) {
        SCOPED_TRACE(hangup);
        WindowRig rig;
        if (hangup) {
            rig.callUp();
            rig.modem.setSilent(true);
            fnModemMenuHangup();
        } else {
            rig.modem.setSilent(true);
            fnModemCall();
        }
        EXPECT_EQ(gModemConnState, kModemNotConnected);
        EXPECT_EQ(rig.w.lblModemMsg->text(), "Modem task end");
        EXPECT_EQ(rig.w.lblModemMsg2->text(), "Modem not responding");
        rig.clock.advance(10000);
        EXPECT_EQ(rig.w.lblModemMsg2->text(), "Modem not responding");
        if (hangup) continue;  // the modem that ignored the hang-up is still on line
        rig.modem.setSilent(false);
        rig.callUp();
        EXPECT_NE(rig.w.lblModemMsg2->text(), "Modem not responding");
    }
}

TEST(ModemPort, ATransferWindowClosedWhileTheModemDialsSendsNothing) {
    WindowRig rig;
    frmDownload win;
    win.show();
    bool closedWhileDialling = false;
    rig.clock.after(10500, [&] {
        closedWhileDialling = gModemConnState == kModemNotConnected;
        win.close();
    });
    win.cmdStart_Click();
    EXPECT_TRUE(closedWhileDialling);
    EXPECT_EQ(rig.modem.dialled().size(), 1u);
    EXPECT_TRUE(rig.instrument.commands().empty());
    EXPECT_FALSE(win.isVisible());
    EXPECT_FALSE(win.running());
}
