// Placing a modem call: dialling outcomes, the remote password and the remote
// port access, against the Hayes modem emulator in virtual time.
#include <gtest/gtest.h>

#include "link/link.h"
#include "link/modem.h"
#include "platform/settings.h"
#include "support/modem_emulator.h"

using Outcome = ModemEmulator::Outcome;

// The plain call: the modem is reset, set to no echo and numeric result codes, then tone-dialled,
// and the call menu stays visible once the call is connected.
TEST(ModemCall, ResetsInitialisesDialsAndConnects) {
    ModemRig rig;
    rig.setAddress("5551234");
    EXPECT_EQ(fnModemCall(), 1);
    EXPECT_EQ(gModemConnState, kModemConnected);
    EXPECT_EQ(gModemTaskPhase, kModemPhaseConnected);
    EXPECT_TRUE(rig.modem.online());
    // The list must hold exactly these three commands, so an extra command or a second dial before
    // connecting fails this check.
    EXPECT_EQ(rig.modem.commands(), (std::vector<std::string>{"ATZ", "ATE0V0", "ATDT5551234"}));
    EXPECT_TRUE(rig.shown("Modem Dialing 5551234"));
    EXPECT_TRUE(rig.shown("Modem -- Connected"));
    EXPECT_TRUE(comm::modemMenus().callVisible);
}

TEST(ModemCall, DialOutcomes) {
    // Each case sets the emulator's dial result and the numeric code it answers with; conn is the
    // connection state expected afterwards and lastResult the result text that must be shown.
    struct Case {
        Outcome outcome;
        int code;
        int16_t conn;
        const char* lastResult;
    } cases[] = {
        {Outcome::Connect, 1, kModemConnected, "CONNECT"},
        {Outcome::Connect, 10, kModemConnected, "CONNECT 2400"},
        {Outcome::Busy, 1, kModemNotConnected, "BUSY"},
        {Outcome::NoCarrier, 1, kModemNotConnected, "NO CARRIER"},
        {Outcome::NoDialtone, 1, kModemNotConnected, "NO DIAL TONE"},
        {Outcome::NoAnswer, 1, kModemNotConnected, "NO ANSWER"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastResult);
        ModemRig rig;
        rig.setAddress("5551234");
        // The result arrives 8000 ms into virtual time, well inside the dial wait that the next
        // test runs past.
        rig.modem.setDialOutcome(c.outcome, 8000, c.code);
        EXPECT_EQ(fnModemCall(), 1);
        EXPECT_EQ(gModemConnState, c.conn);
        // The shown text joins the task prefix and the result word, so a busy line expects "Modem
        // -- Start task BUSY".
        EXPECT_TRUE(rig.shown(std::string("Modem -- Start task ") + c.lastResult));
        // Only the two connect cases leave the modem off hook; every failed dial must end on hook.
        EXPECT_EQ(rig.modem.offHook(), c.conn != kModemNotConnected);
        if (c.conn == kModemNotConnected) {
            // A failed call ends with the modem told to hang up, and may be tried again.
            EXPECT_EQ(rig.modem.commands().back(), "ATH0");
            EXPECT_EQ(gModemTaskPhase, kModemPhaseIdle);
            EXPECT_TRUE(comm::modemMenus().callVisible);
        }
    }
}

// The connection would come only at 90000 ms, so the task gives up somewhere between 60000 and
// 90000 ms of virtual time.
TEST(ModemCall, NoConnectionWithinTheDialWaitGivesUp) {
    ModemRig rig;
    rig.setAddress("5551234");
    rig.modem.setDialOutcome(Outcome::Connect, 90000);
    const int64_t start = rig.clock.nowMs();
    // fnModemTask is called directly so that its own result, 0 for a call given up, can be
    // checked; fnModemCall returns 1 even for failed calls.
    EXPECT_EQ(fnModemTask("5551234"), 0);
    EXPECT_TRUE(rig.shown("End hangup"));
    EXPECT_GE(rig.clock.nowMs() - start, 60000);
    EXPECT_LT(rig.clock.nowMs() - start, 90000);
}

// A modem that answers no command gets two announced retries, and then the call ends without a
// dial.
TEST(ModemCall, SilentModemIsRetriedTwiceThenGivenUp) {
    ModemRig rig;
    rig.setAddress("5551234");
    rig.modem.setSilent(true);
    EXPECT_EQ(fnModemCall(), 1);
    EXPECT_EQ(gModemConnState, kModemNotConnected);
    EXPECT_TRUE(rig.shown("Retry 1 of 2"));
    EXPECT_TRUE(rig.shown("Retry 2 of 2"));
    EXPECT_TRUE(rig.shown("Modem not responding"));
    // The whole received text is searched, so no trace of a dial command may have reached the
    // modem.
    EXPECT_EQ(rig.modem.allReceived().find("ATDT"), std::string::npos);
}

// The address splits at "PW": only "5551234" is dialled, and the password is sent to the remote
// side in a transformed form.
TEST(ModemCall, PasswordIsSentTransformedAndNeverShown) {
    ModemRig rig;
    rig.setAddress("5551234PWsecret");
    rig.modem.setRemotePassword("secret");
    EXPECT_EQ(fnModemTask(gModemPCPhoneNum), kModemPasswordAccepted);
    EXPECT_EQ(rig.modem.dialled(), std::vector<std::string>{"5551234"});
    EXPECT_EQ(rig.modem.passwordsReceived(), std::vector<std::string>{"tfdsfu"});
    EXPECT_TRUE(rig.shown("Modem Password accepted"));
    EXPECT_FALSE(rig.anyLabelContains("secret"));
    EXPECT_FALSE(rig.anyLabelContains("tfdsfu"));
    // "secret" has six characters but is masked as four stars, so the display does not give away
    // the password's length.
    EXPECT_EQ(fnModemDisplayAddress("5551234PWsecret"), "5551234PW****");
}

// The remote prompt arrives while the connection report is still coming in, and it must still be
// answered.
TEST(ModemCall, PromptThatComesWithTheConnectionIsNotMissed) {
    ModemRig rig;
    rig.setAddress("5551234PWsecret");
    rig.modem.setRemotePassword("secret");
    rig.modem.setRemotePromptDelay(300);  // while the connection is still being announced
    EXPECT_EQ(fnModemTask(gModemPCPhoneNum), kModemPasswordAccepted);
}

// With the port closed beforehand, the call fails within 5000 ms of virtual time and the error
// shows in a label.
TEST(ModemCall, ClosedPortEndsTheTaskAtOnce) {
    ModemRig rig;
    rig.setAddress("5551234");
    comm::serialPort().close();
    const int64_t start = rig.clock.nowMs();
    EXPECT_EQ(fnModemCall(), 1);
    EXPECT_EQ(gModemConnState, kModemNotConnected);
    EXPECT_TRUE(rig.anyLabelContains("Port Modem Error"));
    EXPECT_LT(rig.clock.nowMs() - start, 5000);
}

TEST(ModemCall, MissingModemDeviceIsNamedWithTheCause) {
    ModemRig rig;
    rig.setAddress("5551234");
    const std::string device = rig.settingsFile + ".no-such-tty";
    // Port 3 is pointed at a path that does not exist, so the open fails and the error must name
    // that path and its cause.
    plat::setSerialDevicePath(3, device);
    EXPECT_FALSE(fnOpenCommPort(3, "9600,n,8,1"));
    EXPECT_EQ(fnModemCall(), 1);
    EXPECT_EQ(gModemConnState, kModemNotConnected);
    EXPECT_TRUE(rig.anyLabelContains("Port Modem Error Cannot open " + device + ": there is no such device"));
    EXPECT_FALSE(rig.anyLabelContains("port closed"));
}

// A lower-case "pw" also marks the password; after it is accepted, exactly one access request
// makes the call connected.
TEST(ModemCall, PasswordAcceptedThenPortAccessMakesTheCallUsable) {
    ModemRig rig;
    rig.setAddress("5551234pwsecret");
    rig.modem.setRemotePassword("secret");
    rig.modem.setRemoteAccessRequired(true);
    fnModemCall();
    EXPECT_EQ(gModemConnState, kModemConnected);
    EXPECT_EQ(rig.modem.accessRequests(), 1);
    EXPECT_TRUE(rig.modem.online());
}

TEST(ModemCall, WrongPasswordHangsUp) {
    ModemRig rig;
    rig.setAddress("5551234PWguess");
    rig.modem.setRemotePassword("secret");
    fnModemCall();
    EXPECT_EQ(gModemConnState, kModemNotConnected);
    EXPECT_TRUE(rig.shown("Modem password fail"));
    EXPECT_FALSE(rig.modem.offHook());
}

// No password is set in the emulator, so no prompt comes; one escape takes the modem out of the
// online state before it hangs up.
TEST(ModemCall, NoPasswordPromptHangsUpTheLine) {
    ModemRig rig;
    rig.setAddress("5551234PWsecret");  // the remote side asks for nothing
    fnModemCall();
    EXPECT_EQ(gModemConnState, kModemNotConnected);
    EXPECT_TRUE(rig.shown("End hangup"));
    EXPECT_FALSE(rig.modem.offHook());
    EXPECT_EQ(rig.modem.escapes(), 1);
}

TEST(ModemCall, RefusedPasswordsDialNothing) {
    // The three cases are a one-character password, an empty one, and one holding byte 0xFF; each
    // is refused before anything is dialled.
    for (const char* dial : {"5551234PWa", "5551234PW", "5551234PWa\xFF"}) {
        SCOPED_TRACE(dial);
        ModemRig rig;
        rig.setAddress(dial);
        EXPECT_EQ(fnModemTask(dial), 0);
        EXPECT_TRUE(rig.shown("-> Modem password ERROR <-"));
        // The clock is advanced so that any sending still pending would show up before the
        // received text is checked.
        rig.clock.advance(1000);
        EXPECT_EQ(rig.modem.allReceived(), "");
    }
}

// A leading "T" asks for port access: it is left out of the dialled number, and the call ends in
// the access-granted phase.
TEST(ModemCall, PortAccessWithTPrefix) {
    ModemRig rig;
    rig.setAddress("T5551234");
    rig.modem.setRemoteAccessRequired(true);
    fnModemCall();
    EXPECT_EQ(rig.modem.dialled(), std::vector<std::string>{"5551234"});
    EXPECT_EQ(gModemConnState, kModemConnected);
    EXPECT_EQ(gModemTaskPhase, kModemPhaseAccessGranted);
    EXPECT_EQ(rig.modem.accessRequests(), 1);
}

// If the remote side ignores the first access request, the request is not sent again and the call
// ends on hook.
TEST(ModemCall, RefusedFirstAccessRequestIsNotRepeated) {
    ModemRig rig;
    rig.setAddress("T5551234PWsecret");
    rig.modem.setRemotePassword("secret");
    rig.modem.setRemoteAccessRequired(true);
    rig.modem.setRemoteAccessSilent(true);
    fnModemCall();
    EXPECT_EQ(rig.modem.accessRequests(), 1);
    EXPECT_EQ(gModemConnState, kModemNotConnected);
    EXPECT_FALSE(rig.modem.offHook());
}

TEST(ModemCall, PortAccessAnswers) {
    ModemRig rig;
    rig.setAddress("5551234");
    fnModemCall();
    // Granted once "OK" came back within the wait.
    EXPECT_EQ(fnRequestRemotePortAccess(true), 99);
    rig.modem.setRemoteAccessSilent(true);
    // With the remote side silent, the call returns 1 when its argument is false and 0 when it is
    // true; only the latter shows the still-trying message.
    EXPECT_EQ(fnRequestRemotePortAccess(false), 1);
    EXPECT_EQ(fnRequestRemotePortAccess(true), 0);
    EXPECT_TRUE(rig.shown("No answer remote modem still trying.."));
}

// Neither an empty address nor a network address with a network link type gives anything to dial.
TEST(ModemCall, NothingToCallOnOtherLinks) {
    ModemRig rig;
    rig.setAddress("");
    EXPECT_EQ(fnModemCall(), 0);
    rig.setAddress("10.0.0.1P2000");
    gConnectType = kConnectNetwork;
    EXPECT_EQ(fnModemCall(), 0);
    rig.clock.advance(1000);
    EXPECT_EQ(rig.modem.allReceived(), "");
}
