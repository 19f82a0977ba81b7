// Item commands over a modem call: the emulator's remote side passes the line
// on to the instrument simulator.
#include <gtest/gtest.h>

#include "link/link.h"
#include "link/modem.h"
#include "setup/flags.h"
#include "setup/state.h"
#include "support/instrument_sim.h"
#include "support/modem_emulator.h"

namespace {

// A rig whose remote modem leads to an instrument of model 1, unit 1.
struct CallRig : ModemRig {
    CallRig() {
        gModelNumber = 1;
        SetFlagTo(FLAG_FAMILY_ZR1, 1);
        gSetup.gCommDeviceID = "1";
        modem.attachInstrument([this](const std::string& bytes) { modem.fromInstrument(instrument.process(bytes)); });
    }
    // Calls, with the idle delay, and starts a series of commands.
    bool callAndEstablish(const std::string& address = "5551234", int16_t delay = 0) {
        setAddress(address);
        gModemPCHangUpDelay = delay;
        fnModemCall();
        if (gModemConnState != kModemConnected) return false;
        fnResetCommState();
        return fnEstablishComm("d01", false);
    }
    sim::InstrumentSim instrument{1, 1};
};

} // namespace

TEST(ModemItems, ItemsAreReadAndModifiedThroughTheCall) {
    CallRig rig;
    ASSERT_TRUE(rig.callAndEstablish());
    rig.instrument.setItem("v03,08", "0");
    std::string value;
    EXPECT_TRUE(fnReadItem("d01", "v00,11", value));
    EXPECT_EQ(value, rig.instrument.item("v00,11"));
    EXPECT_TRUE(fnModifyItem("d01", "v03,08", "1"));
    EXPECT_EQ(rig.instrument.item("v03,08"), "1");
    EXPECT_EQ(gReplyStatus, kReplyOk);
}

TEST(ModemItems, ItemsPassOnlyAfterPortAccess) {
    CallRig rig;
    rig.modem.setRemoteAccessRequired(true);
    ASSERT_TRUE(rig.callAndEstablish("T5551234"));
    std::string value;
    EXPECT_TRUE(fnReadItem("d01", "v00,11", value));
    EXPECT_EQ(value, rig.instrument.item("v00,11"));
    // Nothing before the access word reached the instrument.
    EXPECT_EQ(rig.instrument.received().find("vorn"), std::string::npos);
}

TEST(ModemItems, ExchangesKeepTheCallUpUntilTheLineIsIdle) {
    CallRig rig;
    ASSERT_TRUE(rig.callAndEstablish("5551234", 10));
    std::string value;
    for (int i = 0; i < 5; ++i) {
        rig.clock.advance(8000);
        ASSERT_TRUE(fnReadItem("d01", "v00,11", value)) << i;
    }
    EXPECT_TRUE(rig.modem.online());
    rig.clock.advance(40000);
    EXPECT_FALSE(rig.modem.offHook());
    EXPECT_EQ(gModemConnState, kModemNotConnected);
}

TEST(ModemItems, LineLostMidSeries) {
    CallRig rig;
    ASSERT_TRUE(rig.callAndEstablish("5551234", 30));
    std::string value;
    ASSERT_TRUE(fnReadItem("d01", "v00,11", value));
    rig.modem.dropLine();
    EXPECT_FALSE(fnReadItem("d01", "v00,11", value));
    EXPECT_FALSE(fnModifyItem("d01", "v03,08", "1"));
    EXPECT_TRUE(gReadFailed);
    EXPECT_TRUE(gCommAbort);
    // The modem's NO CARRIER ends the call: on hook, and the link ready for a new call.
    rig.clock.advance(60000);
    EXPECT_EQ(gModemConnState, kModemNotConnected);
    EXPECT_FALSE(rig.modem.offHook());
    EXPECT_TRUE(rig.shown("NO CARRIER"));
    ASSERT_TRUE(rig.callAndEstablish());
    EXPECT_EQ(rig.modem.dialled().size(), 2u);
}
