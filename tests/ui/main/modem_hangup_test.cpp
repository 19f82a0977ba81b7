// Ending a modem call: the idle delay, the menu request, a series still
// running, the remote hang-up, program exit; and the tick's menus and labels.
#include <gtest/gtest.h>

#include <algorithm>

#include "link/link.h"
#include "link/modem.h"
#include "main/frmMain.h"
#include "support/modem_emulator.h"

namespace {
// Places a call on a rig and checks it is up.
void callUp(ModemRig& rig, const std::string& address = "5551234", int16_t delaySeconds = 0) {
    // fnModemCall returns only once the call has ended in success or failure, so the state can be
    // checked right after. A failed ASSERT here ends only this helper, not the calling test.
    rig.setAddress(address);
    gModemPCHangUpDelay = delaySeconds;
    fnModemCall();
    ASSERT_EQ(gModemConnState, kModemConnected);
    ASSERT_TRUE(rig.modem.online());
}

int count(const std::vector<std::string>& v, const std::string& s) {
    return static_cast<int>(std::count(v.begin(), v.end(), s));
}
} // namespace

// The countdown starts at twice the delay in seconds: 60 gives 120. After 59 s the first label
// shown is "Hangup delay 60" and the call is still up. Another second shows "Hangup delay 0" once.
// Within 30 s more the modem gets one escape and ATH0.
TEST(ModemHangup, IdleDelayCountsDownAndHangsUp) {
    ModemRig rig;
    callUp(rig, "5551234", 60);
    EXPECT_EQ(gHangupCountdown, 120);
    rig.msg2.clear();
    rig.clock.advance(59000);
    EXPECT_TRUE(rig.modem.online());
    EXPECT_EQ(rig.msg2.front(), "Hangup delay 60");
    rig.clock.advance(1000);
    EXPECT_EQ(count(rig.msg2, "Hangup delay 0"), 1);
    rig.clock.advance(30000);
    EXPECT_EQ(gModemConnState, kModemNotConnected);
    EXPECT_FALSE(rig.modem.offHook());
    EXPECT_EQ(rig.modem.escapes(), 1);
    EXPECT_EQ(rig.modem.hangups(), 1);
    EXPECT_EQ(rig.modem.commands().back(), "ATH0");
    EXPECT_EQ(gModemTaskPhase, kModemPhaseIdle);
}

// Activity at 8 s puts the 10 s delay's countdown back to 20. The call therefore outlives the
// first 16 s and is down by 36 s.
TEST(ModemHangup, ActivityRestartsTheIdleDelay) {
    ModemRig rig;
    callUp(rig, "5551234", 10);
    rig.clock.advance(8000);
    fnModemNoteActivity();
    EXPECT_EQ(gHangupCountdown, 20);
    rig.clock.advance(8000);
    EXPECT_TRUE(rig.modem.online());
    rig.clock.advance(20000);
    EXPECT_FALSE(rig.modem.offHook());
}

// A delay of 0 turns the idle hang-up off; ten minutes pass with the call up.
TEST(ModemHangup, NoDelayKeepsTheCall) {
    ModemRig rig;
    callUp(rig, "5551234", 0);
    rig.clock.advance(600000);
    EXPECT_TRUE(rig.modem.online());
    EXPECT_EQ(gModemConnState, kModemConnected);
}

// A menu hang-up ignores the 600 s delay and zeroes the countdown.
TEST(ModemHangup, MenuRequestHangsUpAtOnce) {
    ModemRig rig;
    callUp(rig, "5551234", 600);
    fnModemMenuHangup();
    EXPECT_EQ(gModemConnState, kModemNotConnected);
    EXPECT_FALSE(rig.modem.offHook());
    EXPECT_EQ(gHangupCountdown, 0);
}

// The dial takes 20 s to connect, and the request at 12 s ends it. fnModemCall returns not
// connected after a single dial.
TEST(ModemHangup, MenuRequestDuringTheCallStopsIt) {
    ModemRig rig;
    rig.setAddress("5551234");
    rig.modem.setDialOutcome(ModemEmulator::Outcome::Connect, 20000);
    // The request comes while the modem is still dialling.
    rig.clock.after(12000, [] { fnModemMenuHangup(); });
    fnModemCall();
    EXPECT_EQ(gModemConnState, kModemNotConnected);
    EXPECT_FALSE(rig.modem.offHook());
    EXPECT_EQ(rig.modem.dialled().size(), 1u);
}

// The 5 s delay falls due well within 30 s, but the call stays up while the series callback
// returns true. Within 20 s of it turning false the call ends.
TEST(ModemHangup, DueHangupWaitsForTheRunningSeries) {
    ModemRig rig;
    bool series = true;
    callUp(rig, "5551234", 5);
    QObject answers;
    comm::modemLabels().setSeriesRunning(&answers, [&] { return series; });
    rig.clock.advance(30000);
    EXPECT_TRUE(rig.modem.online());
    series = false;
    rig.clock.advance(20000);
    EXPECT_FALSE(rig.modem.offHook());
    EXPECT_EQ(gModemConnState, kModemNotConnected);
}

// On a call that passed remote access, the hang-up first sends "\r***\r" to the remote side and
// shows the request.
TEST(ModemHangup, AccessGrantedCallAsksTheRemoteModemToHangUp) {
    ModemRig rig;
    rig.modem.setRemoteAccessRequired(true);
    callUp(rig, "T5551234");
    ASSERT_EQ(gModemTaskPhase, kModemPhaseAccessGranted);
    fnModemMenuHangup();
    EXPECT_TRUE(rig.shown("Request Remote Modem hangup"));
    EXPECT_NE(rig.modem.remoteReceived().find("\r***\r"), std::string::npos);
    EXPECT_EQ(gModemConnState, kModemNotConnected);
    EXPECT_FALSE(rig.modem.offHook());
}

// fnModemHangupBeforeExit returns true once the call is down.
TEST(ModemHangup, ExitHangsUpFirst) {
    ModemRig rig;
    callUp(rig);
    EXPECT_TRUE(fnModemHangupBeforeExit());
    EXPECT_FALSE(rig.modem.offHook());
    EXPECT_EQ(gModemConnState, kModemNotConnected);
}

// Even with no reply to the hang-up, the state goes to not connected and a warning is shown.
TEST(ModemHangup, ModemThatNeverVerifiesEndsWithAWarning) {
    ModemRig rig;
    callUp(rig);
    rig.modem.setSilent(true);
    fnModemMenuHangup();
    EXPECT_EQ(gModemConnState, kModemNotConnected);
    EXPECT_TRUE(rig.shown("Modem not responding"));
}

// Each 2 s advance lets the tick update the menus and labels. With no address, Call and Hang-up
// are off and Exit is on. During a call, Exit and simulation are off and the labels show. After
// the hang-up, Call is on again.
TEST(ModemHangup, TickKeepsMenusExitAndLabelsInStep) {
    ModemRig rig;
    bool exitEnabled = false, simulationEnabled = true, labels = false;
    comm::ModemLabels& m = comm::modemLabels();
    QObject heard;
    QObject::connect(&m, &comm::ModemLabels::exitEnabledChanged, &heard, [&](bool on) { exitEnabled = on; });
    QObject::connect(&m, &comm::ModemLabels::simulationEnabledChanged, &heard,
                     [&](bool on) { simulationEnabled = on; });
    QObject::connect(&m, &comm::ModemLabels::statusLabelsShown, &heard, [&](bool on) { labels = on; });

    rig.setAddress("");
    rig.clock.advance(2000);
    EXPECT_FALSE(comm::modemMenus().callEnabled);
    EXPECT_FALSE(comm::modemMenus().hangupEnabled);
    EXPECT_TRUE(exitEnabled);
    EXPECT_FALSE(labels);

    callUp(rig);
    rig.clock.advance(2000);
    EXPECT_FALSE(comm::modemMenus().callEnabled);
    EXPECT_TRUE(comm::modemMenus().hangupEnabled);
    EXPECT_FALSE(exitEnabled);
    EXPECT_FALSE(simulationEnabled);
    EXPECT_TRUE(labels);

    fnModemMenuHangup();
    rig.clock.advance(2000);
    EXPECT_TRUE(comm::modemMenus().callEnabled);
    EXPECT_FALSE(comm::modemMenus().hangupEnabled);
    EXPECT_TRUE(exitEnabled);

    // Clearing the address while a call is up hangs it up.
    callUp(rig);
    // Emptying the number directly, not through the rig, is enough; the tick ends the call within
    // 30 s.
    gModemPCPhoneNum.clear();
    rig.clock.advance(30000);
    EXPECT_FALSE(rig.modem.offHook());
    EXPECT_EQ(gModemConnState, kModemNotConnected);
}

// Drives the same path through the window's own menu entries. Exit stays off for as long as the
// call is up.
TEST(ModemHangup, MainWindowMenuEntriesCallAndHangUp) {
    ModemRig rig;
    rig.setAddress("5551234");
    frmMain w;
    rig.clock.advance(600);  // the tick enables the entries for the address
    ASSERT_TRUE(w.mnuPCModemCall->isEnabled());
    w.mnuPCModemCall->trigger();
    EXPECT_TRUE(rig.modem.online());
    rig.clock.advance(2000);
    EXPECT_FALSE(w.cmdExit->isEnabled());
    ASSERT_TRUE(w.mnuPCModemHangup->isEnabled());
    w.mnuPCModemHangup->trigger();
    EXPECT_FALSE(rig.modem.offHook());
    rig.clock.advance(2000);
    EXPECT_TRUE(w.cmdExit->isEnabled());
}
