// The item protocol against the instrument simulator, over a pseudo-terminal
// and over TCP.
#include <gtest/gtest.h>

#include <QTimer>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <vector>

#include "link/link.h"
#include "platform/clock.h"
#include "setup/state.h"
#include "support/fake_ui.h"
#include "support/scaled_clock.h"
#include "support/sim_link.h"
#include "support/skip_clock.h"

namespace {

const std::string kResync = "\x1b\x1b\x1b\x1b\r\r";

class ProtocolTest : public ::testing::TestWithParam<Wire> {
protected:
    void SetUp() override {
        link = std::make_unique<SimLink>(GetParam());
        ASSERT_TRUE(link->ready);
        clock.emplace(link->sim);
    }
    void TearDown() override {
        clock.reset();
        link.reset();
    }
    sim::InstrumentSim& sim() { return link->sim; }
    // Connected, state reset, a short reply time so failures end soon.
    void startSeries(int32_t replyTime = 300) {
        ASSERT_TRUE(link->connect());
        fnResetCommState();
        gReplyTimeout = replyTime;
    }
    int commandsTo(const std::string& item) {
        int n = 0;
        for (const auto& c : sim().commands()) n += c.item == item;
        return n;
    }

    FakeUi ui;
    std::unique_ptr<SimLink> link;
    std::optional<SkipClock> clock;
};

TEST_P(ProtocolTest, ResetTotalizersGoesOutByteForByte) {
    ASSERT_TRUE(fnEstablishComm(fnDeviceId(), true));
    EXPECT_TRUE(fnModifyItem(fnDeviceId(), "v03,08", "1"));
    EXPECT_EQ(gReplyStatus, 0);
    EXPECT_EQ(sim().received(), kResync + "d01v00,11\r" + "d01v03,081\r");
    EXPECT_EQ(sim().sent(), kResync + "d01v00,11\r" + sim::InstrumentSim::framed("121224") + "d01v03,081\r" +
                                sim::InstrumentSim::framed("OK"));
    EXPECT_EQ(sim().item("v03,08"), "1");
    EXPECT_TRUE(ui.boxes.empty());
}

// How a read and a modify take each reply word: every attempt gets the same word.
struct WordCase {
    std::string reply;
    bool readOk;
    std::string readValue;
    int readAttempts;
    bool modifyOk;
    int modifyAttempts;
    int16_t status;        // after the read
    int16_t modifyStatus;  // after the modify
};

TEST_P(ProtocolTest, ReplyWordsDecideResultAndRetries) {
    const WordCase cases[] = {
        {"OK", true, "OK", 1, true, 1, 0, 0},
        {"12.5", true, "12.5", 1, false, 3, 0, 0},
        {"ok", true, "ok", 1, false, 3, 0, 0},
        {"READ ONLY ITEM", true, "READ ONLY ITEM", 1, false, 1, 1, 1},
        {"COMMAND NOT FOUND", false, "", 1, false, 3, 2, 2},
        {"INVALID COMMAND", false, "", 1, false, 3, 3, 3},
        {" inactive item ", true, "", 1, false, 3, 4, 0},
        {"INACTIVE ITEM", true, "", 1, true, 1, 4, 4},
        {"BAD VALUE", true, "BAD VALUE", 1, false, 3, 5, 5},
        // Bytes 128..255 are part of a value; a modify's reply is reduced to 32..126.
        {"D\xC9" "BIT \xFF", true, "D\xC9" "BIT \xFF", 1, false, 3, 0, 0},
        {"OK\xB0", true, "OK\xB0", 1, true, 1, 0, 0},
        // A control character in a reply: line noise to a read, dropped from a modify's word.
        {"12\t5", false, "", 3, false, 3, -1, 0},
        {"O\x7FK", false, "", 3, true, 1, -1, 0},
    };
    startSeries();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        fnResetCommState();
        sim().clearLog();
        sim().scriptReplies("v05,11", {c.reply, c.reply, c.reply});
        std::string value = "stale";
        EXPECT_EQ(fnReadItem(fnDeviceId(), "v05,11", value), c.readOk);
        EXPECT_EQ(value, c.readValue);
        EXPECT_EQ(gReplyStatus, c.status);
        EXPECT_EQ(gReadFailed, c.readOk ? 0 : -1);
        EXPECT_EQ(commandsTo("v05,11"), c.readAttempts);
        EXPECT_EQ(gNoAnswer, 0);  // a refusal, even line noise, is a reply

        sim().clearLog();
        sim().removeItem("v05,11");
        sim().scriptReplies("v05,11", {c.reply, c.reply, c.reply});
        EXPECT_EQ(fnModifyItem(fnDeviceId(), "v05,11", "7"), c.modifyOk);
        EXPECT_EQ(gReplyStatus, c.modifyStatus);
        EXPECT_EQ(commandsTo("v05,11"), c.modifyAttempts);
        EXPECT_EQ(gNoAnswer, 0);
        // A read-only answer ends the modify without counting it as a failed write.
        EXPECT_EQ(gWriteFailed, (c.modifyOk || c.reply == "READ ONLY ITEM") ? 0 : -1);
        sim().removeItem("v05,11");
    }
}

TEST_P(ProtocolTest, ModifyRetriesUntilTheInstrumentAccepts) {
    startSeries();
    sim().scriptReplies("v05,11", {"BAD VALUE", "OK"});
    EXPECT_TRUE(fnModifyItem(fnDeviceId(), "v05,11", "3"));
    EXPECT_EQ(commandsTo("v05,11"), 2);
    EXPECT_EQ(gWriteFailed, 0);
}

TEST_P(ProtocolTest, WrongEchoFailsTheAttemptAndTheRetryRecovers) {
    startSeries();
    sim().changeFaults([](sim::Faults& f) { f.wrongEcho = 1; });
    std::string value;
    EXPECT_TRUE(fnReadItem(fnDeviceId(), "v00,12", value));
    EXPECT_EQ(value, "101530");
    EXPECT_EQ(gPortResetCount, 0);
    // The bad attempt stopped after the device id: no CR, so one answered command.
    EXPECT_EQ(sim().commands().size(), 1u);
    EXPECT_EQ(sim().received().substr(0, 3 + kResync.size()), "d01" + kResync);
}

TEST_P(ProtocolTest, ThreeFailedExchangesAfterEstablishingLoseTheLink) {
    ASSERT_TRUE(fnEstablishComm(fnDeviceId(), true));
    gReplyTimeout = 100;
    sim().changeFaults([](sim::Faults& f) { f.wrongEcho = 3; });
    std::string value = "x";
    EXPECT_FALSE(fnReadItem(fnDeviceId(), "v00,12", value));
    EXPECT_EQ(value, "");
    EXPECT_EQ(gReplyStatus, -1);
    EXPECT_EQ(gReadFailed, -1);
    EXPECT_EQ(gPortResetCount, 3);
    EXPECT_EQ(gCommLost, -1);
    EXPECT_EQ(gCommAbort, -1);
    EXPECT_EQ(gNoAnswer, -1);  // a wrong echo is no reply
    // Further commands fail at once without a byte sent.
    sim().clearLog();
    EXPECT_FALSE(fnModifyItem(fnDeviceId(), "v03,08", "1"));
    EXPECT_EQ(gWriteFailed, -1);
    EXPECT_EQ(sim().received(), "");
}

TEST_P(ProtocolTest, SilenceAndMissingReplyFailEveryAttempt) {
    for (int mode = 0; mode < 2; ++mode) {
        SCOPED_TRACE(mode == 0 ? "silent" : "echo without reply");
        startSeries(100);
        sim().clearLog();
        sim().changeFaults([&](sim::Faults& f) {
            f.silent = mode == 0;
            f.noReply = mode == 1 ? 6 : 0;
        });
        std::string value = "x";
        EXPECT_FALSE(fnReadItem(fnDeviceId(), "v00,12", value));
        EXPECT_EQ(value, "");
        EXPECT_EQ(gReplyStatus, -1);
        EXPECT_EQ(gReadFailed, -1);
        EXPECT_EQ(gPortResetCount, 3);
        EXPECT_EQ(gCommLost, 0);  // 300 resets tolerated without establishing
        // An echo is no reply: both are silent.
        EXPECT_EQ(gNoAnswer, -1);
        if (mode == 1) {
            EXPECT_EQ(commandsTo("v00,12"), 3);
            // Like a converter's local echo: every byte back, resynchronisations included, and nothing else.
            EXPECT_EQ(sim().sent(), sim().received());
        }
        sim().clearLog();
        EXPECT_FALSE(fnModifyItem(fnDeviceId(), "v03,08", "1"));
        EXPECT_EQ(gNoAnswer, -1);
        if (mode == 1) {
            EXPECT_EQ(commandsTo("v03,08"), 3);
        }
        sim().setFaults({});
    }
    // One attempt answered, if only by a refusal, is enough.
    sim().changeFaults([](sim::Faults& f) { f.noReply = 2; });
    sim().scriptReplies("v05,11", {"BAD VALUE", "BAD VALUE", "BAD VALUE"});
    EXPECT_FALSE(fnModifyItem(fnDeviceId(), "v05,11", "7"));
    EXPECT_EQ(gReplyStatus, kReplyBadValue);
    EXPECT_EQ(gNoAnswer, 0);
}

TEST_P(ProtocolTest, SlowAndSplitRepliesArriveWithinTheGrowingDeadline) {
    startSeries(100);  // deadline 400 ms, growing 100 ms per chunk
    sim().setItem("v05,11", "12.5");
    sim().changeFaults([](sim::Faults& f) { f.splitReplyMs = 80; });  // 7 bytes over 560 ms
    std::string value;
    EXPECT_TRUE(fnReadItem(fnDeviceId(), "v05,11", value));
    EXPECT_EQ(value, "12.5");
    EXPECT_EQ(commandsTo("v05,11"), 1);

    sim().setFaults({});
    gReplyTimeout = 300;  // deadline 800 ms
    sim().changeFaults([](sim::Faults& f) { f.replyDelayMs = 400; });
    EXPECT_TRUE(fnModifyItem(fnDeviceId(), "v05,11", "13"));
    EXPECT_EQ(sim().item("v05,11"), "13");
}

// An instrument that answers at once costs no time of its own: the link takes
// each echo and reply as soon as it is there, on the network as on the cable
// (the clock counts only the instrument's holding back, none here).
TEST_P(ProtocolTest, CommandsAnsweredAtOnceTakeNoWaiting) {
    startSeries();
    sim().setItem("v05,11", "12.5");
    const int64_t start = plat::clock().nowMs();
    std::string value;
    EXPECT_TRUE(fnReadItem(fnDeviceId(), "v05,11", value));
    EXPECT_EQ(value, "12.5");
    EXPECT_TRUE(fnModifyItem(fnDeviceId(), "v05,11", "13"));
    EXPECT_EQ(sim().item("v05,11"), "13");
    EXPECT_EQ(plat::clock().nowMs() - start, 0);
}

TEST_P(ProtocolTest, NoiseInsteadOfAReplyIsRetried) {
    // Noise never becomes the value: in place of the answer or ahead of the CR's
    // echo it fails the attempt; after the answer's CR it is no part of it.
    const struct {
        const char* name;
        std::function<void()> arrange;
        int commands;
    } cases[] = {
        {"instead of the answer", [&] { sim().changeFaults([](sim::Faults& f) { f.garbage = 1; }); }, 2},
        {"ahead of the echo", [&] { sim().changeFaults([](sim::Faults& f) { f.noiseFirst = 1; }); }, 2},
        {"after the answer", [&] { sim().scriptReplies("v00,12", {"101530\r\n#"}); }, 1},
    };
    startSeries();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fnResetCommState();
        sim().clearLog();
        c.arrange();
        std::string value;
        EXPECT_TRUE(fnReadItem(fnDeviceId(), "v00,12", value));
        EXPECT_EQ(value, "101530");
        EXPECT_EQ(commandsTo("v00,12"), c.commands);
    }
}

TEST_P(ProtocolTest, NoiseAheadOfTheCrEchoNeverPassesForAnEmptyReply) {
    // A blank is trimmed off a network reply before its frame is looked for, so
    // the exchange goes through at once; the serial line fails the attempt and
    // tries again. Any other noise byte fails the attempt on both.
    const bool tcp = GetParam() == Wire::Tcp;
    const struct {
        char noise;
        int commands;
    } cases[] = {{' ', tcp ? 1 : 2}, {'#', 2}, {'x', 2}, {'\t', 2}};
    startSeries();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "noise " << int(c.noise));
        auto noise = [&] {
            sim().changeFaults([&](sim::Faults& f) {
                f.noiseFirst = 1;
                f.noiseByte = c.noise;
            });
        };
        fnResetCommState();
        sim().clearLog();
        sim().setItem("v05,11", "12.5");
        noise();
        std::string value;
        EXPECT_TRUE(fnReadItem(fnDeviceId(), "v05,11", value));
        EXPECT_EQ(value, "12.5");
        EXPECT_EQ(gReplyStatus, 0);
        EXPECT_EQ(commandsTo("v05,11"), c.commands);

        sim().clearLog();
        noise();
        EXPECT_TRUE(fnModifyItem(fnDeviceId(), "v05,11", "13"));
        EXPECT_EQ(sim().item("v05,11"), "13");
        EXPECT_EQ(commandsTo("v05,11"), c.commands);
    }
}

TEST_P(ProtocolTest, ChatteringLineIsDrainedWithinBounds) {
    startSeries();
    // A burst of noise: whatever attempt it hits fails, the resync waits it out.
    sim().changeFaults([](sim::Faults& f) {
        f.chatterMs = 5;
        f.chatterBytes = 20;
    });
    std::string value;
    EXPECT_TRUE(fnReadItem(fnDeviceId(), "v00,12", value));
    EXPECT_EQ(value, "101530");

    // A line that never calms down: the resync gives up after 2 s instead of hanging.
    sim().changeFaults([](sim::Faults& f) {
        f.chatterMs = 2;
        f.chatterBytes = -1;
    });
    ScaledClock fast(10);
    const int64_t start = plat::clock().nowMs();
    fnResyncComm();
    EXPECT_LE(plat::clock().nowMs() - start, 200 + 2000 + 50);  // its pause, the limit, one last wait
}

// Stop while the instrument holds back the echo in the middle of a modify:
// the command is finished, or, when the instrument fell silent in it, cut off
// by a resynchronisation before anything else is sent. No further attempt.
TEST_P(ProtocolTest, StopTakesEffectBetweenExchanges) {
    for (bool silentInIt : {false, true}) {
        SCOPED_TRACE(silentInIt ? "silent in the command" : "answering");
        TearDown();  // a fresh instrument and link for each
        SetUp();
        startSeries();
        sim().changeFaults([](sim::Faults& f) { f.holdEchoAt = "d01v03,0"; });
        QTimer stop;
        QObject::connect(&stop, &QTimer::timeout, [&] {
            if (!sim().holding()) return;
            stop.stop();
            gUserStop = gCommAbort = -1;
            if (silentInIt) sim().changeFaults([](sim::Faults& f) { f.silent = true; });
            sim().releaseEcho();
        });
        stop.start(1);
        EXPECT_EQ(fnModifyItem(fnDeviceId(), "v03,08", "1"), !silentInIt);
        EXPECT_EQ(sim().item("v03,08"), silentInIt ? "0" : "1");
        EXPECT_EQ(sim().received(), "d01v03,081" + (silentInIt ? kResync : std::string("\r")));
        EXPECT_FALSE(comm::commandOpen());
        // Once stopped, no further command starts.
        sim().clearLog();
        EXPECT_FALSE(fnModifyItem(fnDeviceId(), "v03,08", "2"));
        EXPECT_EQ(sim().received(), "");
    }
}

// The writes that put the instrument back pass a Stop: one asked before or
// while they run stops none of their attempts and stands once they are done;
// the link giving up still ends them.
TEST_P(ProtocolTest, ClosingScopeLetsCommandsPassAStop) {
    startSeries();
    comm::requestStop();
    {
        const comm::ClosingScope closing;
        EXPECT_TRUE(closing.stopped());
        EXPECT_TRUE(fnModifyItem(fnDeviceId(), "v03,08", "1"));
        comm::requestStop();  // pressed again
        EXPECT_TRUE(fnModifyItem(fnDeviceId(), "v03,08", "2"));
    }
    EXPECT_EQ(sim().item("v03,08"), "2");
    EXPECT_TRUE(gCommAbort && gUserStop);
    EXPECT_FALSE(fnModifyItem(fnDeviceId(), "v03,08", "3"));

    fnResetCommState();
    {
        const comm::ClosingScope closing;
        EXPECT_FALSE(closing.stopped());
        comm::requestStop();
        EXPECT_FALSE(gCommAbort);
        EXPECT_TRUE(fnModifyItem(fnDeviceId(), "v03,08", "4"));
    }
    EXPECT_TRUE(gCommAbort && gUserStop);
    EXPECT_EQ(sim().item("v03,08"), "4");

    fnResetCommState();
    gMaxPortResets = 2;
    gReplyTimeout = 100;
    sim().changeFaults([](sim::Faults& f) { f.silent = true; });
    {
        const comm::ClosingScope closing;
        EXPECT_FALSE(fnModifyItem(fnDeviceId(), "v03,08", "5"));
        EXPECT_TRUE(gCommLost && gCommAbort);
        sim().clearLog();
        EXPECT_FALSE(fnModifyItem(fnDeviceId(), "v03,08", "6"));
        EXPECT_EQ(sim().received(), "");
    }
    EXPECT_TRUE(gCommLost && gCommAbort);
    EXPECT_FALSE(gUserStop);
}

// Once a series' result is decided, a Stop however asked changes nothing (it
// neither ends commands nor waits for the closing writes' end, and the
// windows hear of no stop) until the next series starts, which a Stop
// reaches again.
TEST_P(ProtocolTest, ASettledSeriesTakesNoStopUntilTheNextStarts) {
    startSeries();
    int stops = 0, settles = 0;
    QObject heard;
    QObject::connect(&comm::linkStatus(), &comm::LinkStatus::stopRequested, &heard, [&] { ++stops; });
    QObject::connect(&comm::linkStatus(), &comm::LinkStatus::seriesSettled, &heard, [&] { ++settles; });
    comm::settleSeries();
    comm::settleSeries();
    EXPECT_EQ(settles, 1);
    comm::requestStop();
    {
        const comm::ClosingScope closing;
        comm::requestStop();
        EXPECT_TRUE(fnModifyItem(fnDeviceId(), "v03,08", "1"));
    }
    EXPECT_TRUE(fnModifyItem(fnDeviceId(), "v03,08", "2"));
    EXPECT_FALSE(gCommAbort || gUserStop);
    EXPECT_EQ(stops, 0);

    fnResetCommState();
    comm::requestStop();
    EXPECT_TRUE(gCommAbort && gUserStop);
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(fnModifyItem(fnDeviceId(), "v03,08", "3"));
    EXPECT_EQ(sim().item("v03,08"), "2");
}

// The line goes down while the instrument holds back an echo in the middle of
// a command, so no resynchronisation can cut it off. Once the line is back,
// the next command is preceded by one: the instrument's half of the old
// command never joins the new one.
TEST_P(ProtocolTest, ACommandCutOffByTheLineIsEndedBeforeTheNextOne) {
    const bool serial = GetParam() == Wire::Serial;
    startSeries();
    sim().setItem("v05,11", "12.5");
    sim().changeFaults([](sim::Faults& f) { f.holdEchoAt = "d01v05,1"; });
    QTimer down;
    QObject::connect(&down, &QTimer::timeout, [&] {
        if (!sim().holding()) return;
        down.stop();
        if (serial)
            fnCloseCommPort();
        else
            comm::netLine().close();
        sim().releaseEcho();
    });
    down.start(1);
    std::string value;
    EXPECT_FALSE(fnReadItem(fnDeviceId(), "v05,11", value));
    EXPECT_TRUE(comm::commandOpen());

    ASSERT_TRUE(serial ? fnOpenCommPort(1, "9600,n,8,1") : link->connect());
    fnResetCommState();
    sim().clearLog();
    EXPECT_TRUE(fnReadItem(fnDeviceId(), "v05,11", value));
    EXPECT_EQ(value, "12.5");
    EXPECT_EQ(sim().received(), kResync + "d01v05,11\r");
    EXPECT_FALSE(comm::commandOpen());
}

TEST_P(ProtocolTest, UnsafeTextAndBadDeviceIdsAreNeverSent) {
    startSeries();
    struct {
        std::string id, item, value;
    } cases[] = {
        {"d01", "v05,11", "1\r"}, {"d01", "v05,11", "\x1b"}, {"d01", "v05\n", "1"},
        {"d01", "v05,11", "\xC9\x7F"}, {"d01", "v0\xB0,11", "1"}, {"d123", "v05,11", "1"},
        {"d-1", "v05,11", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id + c.item + c.value);
        fnResetCommState();
        EXPECT_FALSE(fnModifyItem(c.id, c.item, c.value));
        EXPECT_EQ(gReplyStatus, -1);
        EXPECT_EQ(gWriteFailed, -1);
    }
    std::string value;
    EXPECT_FALSE(fnReadItem("d100", "v00,12", value));
    EXPECT_EQ(gReplyStatus, -1);
    EXPECT_EQ(sim().received(), "");
}

TEST_P(ProtocolTest, EightBitValuesGoOutAndComeBackByteForByte) {
    std::string high;
    for (int c = 128; c <= 255; ++c) high += static_cast<char>(c);
    const std::string values[] = {"D\xC9" "BIT INSTANTAN\xC9", "Durchflu\xDF", high.substr(0, 64), high.substr(64)};
    startSeries();
    for (const std::string& v : values) {
        SCOPED_TRACE(v);
        sim().clearLog();
        EXPECT_TRUE(fnModifyItem(fnDeviceId(), "v05,11", v));
        std::string back;
        EXPECT_TRUE(fnReadItem(fnDeviceId(), "v05,11", back));
        EXPECT_EQ(back, v);
        EXPECT_EQ(sim().item("v05,11"), v);
        // Each echo matched at the first attempt.
        EXPECT_EQ(sim().received(), "d01v05,11" + v + "\r" + "d01v05,11\r");
    }
}

INSTANTIATE_TEST_SUITE_P(Wires, ProtocolTest, ::testing::Values(Wire::Serial, Wire::Tcp),
                         [](const auto& info) { return std::string(wireName(info.param)); });

// The network link only: the instrument goes away.
TEST(NetworkLink, DroppedConnectionEndsInALostLink) {
    FakeUi ui;
    SimLink link(Wire::Tcp);
    SkipClock clock(link.sim);
    ASSERT_TRUE(fnEstablishComm(fnDeviceId(), true));
    link.sim.changeFaults([](sim::Faults& f) { f.dropAfter = 0; });
    std::string value;
    EXPECT_FALSE(fnReadItem(fnDeviceId(), "v00,12", value));
    EXPECT_EQ(gCommLost, -1);
    EXPECT_EQ(gCommAbort, -1);
    EXPECT_EQ(link.sim.commands().size(), 2u);  // the probe, then the one that hit the drop
    EXPECT_NE(fnNetStateText(), "Connected");
}

// The network link only: an instrument behind a converter or a cellular
// router answers seconds late now and then. The deadlines after establishing
// wait for it as long as they did when every exchange waited for its data, and
// whatever arrives too late fails an attempt: it never becomes the value of
// this item or the next one, and the next read goes through at once.
TEST(NetworkLink, LateAnswersAreWaitedForAndNeverTakenForAnotherValue) {
    enum Late { Reply, Echo };
    const struct {
        int model;
        Late late;
        int ms;
        bool modify;
        int attempts;  // the attempts the command takes: each sends the device id
    } cases[] = {
        // Deadlines 1800 ms: the retry after a resync sees the late bytes
        // before its own echo and fails; the third attempt is clean.
        {1, Reply, 300, false, 1}, {1, Reply, 3000, false, 3}, {1, Echo, 2500, false, 3},
        {1, Reply, 3000, true, 3},
        // Deadlines 2800 ms: a late reply comes during the resync and is discarded.
        {2, Reply, 300, false, 1}, {2, Reply, 3000, false, 2}, {2, Echo, 2500, false, 1},
        {2, Reply, 3000, true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "model " << c.model << (c.late == Reply ? " reply " : " echo ") << c.ms
                                        << " ms late" << (c.modify ? ", modify" : ""));
        FakeUi ui;
        SimLink link(Wire::Tcp, c.model);
        SkipClock clock(link.sim);
        link.sim.setItem("v05,11", "11.5");
        link.sim.setItem("v05,12", "22.5");
        ASSERT_TRUE(fnEstablishComm(fnDeviceId(), true));
        link.sim.clearLog();
        link.sim.changeFaults([&](sim::Faults& f) { (c.late == Reply ? f.lateReplyMs : f.lateEchoMs) = c.ms; });
        const int64_t start = plat::clock().nowMs();
        std::string value;
        if (c.modify) {
            EXPECT_TRUE(fnModifyItem(fnDeviceId(), "v05,11", "7"));
            EXPECT_EQ(link.sim.item("v05,11"), "7");
        } else {
            EXPECT_TRUE(fnReadItem(fnDeviceId(), "v05,11", value));
            EXPECT_EQ(value, "11.5");
        }
        const std::string sent = link.sim.received();
        int attempts = 0;
        for (size_t at = sent.find("d01"); at != std::string::npos; at = sent.find("d01", at + 1)) ++attempts;
        EXPECT_EQ(attempts, c.attempts);
        // One attempt: the answer is taken the moment it arrives.
        if (c.attempts == 1) {
            EXPECT_EQ(plat::clock().nowMs() - start, c.ms + (c.model == 2 ? 100 : 0));
        }

        link.sim.clearLog();
        const int64_t next = plat::clock().nowMs();
        EXPECT_TRUE(fnReadItem(fnDeviceId(), "v05,12", value));
        EXPECT_EQ(value, "22.5");
        EXPECT_EQ(link.sim.received(), "d01v05,12\r");
        EXPECT_EQ(plat::clock().nowMs() - next, c.model == 2 ? 100 : 0);
        EXPECT_EQ(gCommLost, 0);
        EXPECT_EQ(gPortResetCount, 0);
    }
}

// Qt's warnings while a test runs (a read of a closed socket is one).
class QtWarnings {
public:
    QtWarnings() { previous_ = qInstallMessageHandler(&QtWarnings::record); }
    ~QtWarnings() { qInstallMessageHandler(previous_); }
    static std::vector<std::string>& seen() {
        static std::vector<std::string> all;
        return all;
    }

private:
    static void record(QtMsgType, const QMessageLogContext&, const QString& text) {
        seen().push_back(text.toStdString());
    }
    QtMessageHandler previous_ = nullptr;
};

TEST(NetworkLink, AttemptsAfterADropDoNotReadTheClosedSocket) {
    FakeUi ui;
    SimLink link(Wire::Tcp);
    SkipClock clock(link.sim);
    ASSERT_TRUE(fnEstablishComm(fnDeviceId(), true));
    link.sim.changeFaults([](sim::Faults& f) { f.dropAfter = 0; });
    QtWarnings warnings;
    QtWarnings::seen().clear();
    std::string value;
    EXPECT_FALSE(fnReadItem(fnDeviceId(), "v00,12", value));
    for (int i = 0; i < 3; ++i) {
        if (i == 1) fnNetClose();  // the socket given up as well
        fnResetCommState();
        EXPECT_FALSE(fnReadItem(fnDeviceId(), "v00,12", value));
        EXPECT_FALSE(fnModifyItem(fnDeviceId(), "v00,12", "1"));
    }
    EXPECT_EQ(QtWarnings::seen(), std::vector<std::string>{});
}

TEST(DeviceId, FromTheUnitAddress) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "d00"}, {"1", "d01"}, {"7.6", "d08"}, {"abc", "d00"}, {"12", "d12"}, {"123", "d123"},
    };
    for (const auto& [address, id] : cases) {
        gSetup.gCommDeviceID = address;
        EXPECT_EQ(fnDeviceId(), id) << address;
    }
    gSetup.gCommDeviceID.clear();
}

} // namespace
