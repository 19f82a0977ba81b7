// The network link: link kind, connecting and closing.
#include <gtest/gtest.h>

#include <algorithm>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "link/link.h"
#include "platform/clock.h"
#include "support/fake_ui.h"
#include "support/scaled_clock.h"
#include "support/sim_link.h"
#include "support/skip_clock.h"

namespace {

// Kind 0 chooses the link type from the address; in these cases kind 1 gave network, kind 2 gave
// serial, and the unknown kind 7 gave -1.
TEST(ConnectType, ChosenFromTheAddress) {
    struct Case {
        std::string address;
        int16_t kind, expected;
    } cases[] = {
        {"", 0, kConnectSerial},          {"10.0.0.5P4001", 0, kConnectNetwork}, {"10.0.0.5", 0, kConnectNetwork},
        {"5551234", 0, kConnectModem},    {"T555PW12", 0, kConnectModem},        {"", 1, kConnectNetwork},
        {"5551234", 2, kConnectSerial},   {"", 7, -1},
    };
    std::vector<int16_t> shown;
    // heard is the connection's context object, so the lambda is disconnected when heard is
    // destroyed at the end of the test.
    QObject heard;
    QObject::connect(&comm::linkStatus(), &comm::LinkStatus::connectTypeShown, &heard,
                     [&](int16_t k) { shown.push_back(k); });
    for (const auto& c : cases) {
        fnSetConnectType(c.address, c.kind);
        EXPECT_EQ(gConnectType, c.expected) << c.address << " " << c.kind;
        // connectTypeShown must fire on every call, the -1 case included, so that its last value
        // matches the global.
        EXPECT_EQ(shown.back(), c.expected);
        EXPECT_EQ(fnNetworkSelected(), c.expected == kConnectNetwork);
    }
    // gConnectType is global, so it is put back to serial for the tests that follow.
    gConnectType = kConnectSerial;
}

class NetConnectTest : public ::testing::Test {
protected:
    // A link that did not come up stops every test in this fixture here.
    void SetUp() override { ASSERT_TRUE(link.ready); }
    int16_t connect(const std::string& address) {
        return fnNetConnect(address, [this](const std::string& t) { labels.push_back(t); });
    }
    FakeUi ui;
    SimLink link{Wire::Tcp};
    std::vector<std::string> labels;
};

TEST_F(NetConnectTest, ConnectsAndCloses) {
    SkipClock clock(link.sim);
    std::vector<std::string> status;
    QObject heard;
    QObject::connect(&comm::linkStatus(), &comm::LinkStatus::statusTextChanged, &heard, [&](const std::string& t) { status.push_back(t); });
    EXPECT_EQ(connect(link.address), 1);
    EXPECT_EQ(labels.back(), "Connected");
    EXPECT_EQ(fnNetStateText(), "Connected");
    // Connecting again closes the open connection first.
    labels.clear();
    // Reconnecting while already connected still returns 1, with "Closed" reported before the new
    // "Connected".
    EXPECT_EQ(connect(link.address), 1);
    EXPECT_EQ(labels.front(), "Connected");
    // The old connection was closed, then the new one made.
    ASSERT_GE(status.size(), 2u);
    EXPECT_NE(std::find(status.begin(), status.end(), "Closed"), status.end());
    EXPECT_EQ(status.back(), "Connected");
    fnNetClose();
    EXPECT_EQ(fnNetStateText(), "Closed");
    EXPECT_EQ(status.back(), "Closed");
}

TEST_F(NetConnectTest, AddressesWithoutAUsablePortMakeNoAttempt) {
    // Empty, non-numeric, zero, above 65535, partly numeric and negative ports are all refused
    // without an attempt, each within 2000 ms of real time.
    for (const std::string port : {"", "abc", "0", "70000", "12a", "-5"}) {
        labels.clear();
        const int64_t start = plat::realClock().nowMs();
        EXPECT_EQ(connect("127.0.0.1P" + port), 0) << port;
        EXPECT_LT(plat::realClock().nowMs() - start, 2000);
        EXPECT_EQ(labels.back(), "Not responding, unable to connect");
        EXPECT_EQ(fnNetStateText(), "Closed");
    }
    EXPECT_EQ(connect("127.0.0.1"), 0);  // no "P": no attempt either
    // None of the refused addresses sent a single byte to the simulator.
    EXPECT_TRUE(link.sim.received().empty());
}

TEST_F(NetConnectTest, NoAnswerWithinTheTimeOutGivesUp) {
    // A listener that never accepts, its one-place queue taken: the handshake never completes.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(::listen(listener, 0), 0);
    // The socket was bound to port 0 so that the system picks a free port; it is read back here so
    // the address below can name it.
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len), 0);
    const int filler = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_EQ(::connect(filler, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);

    ScaledClock fast(50);  // the 10 s time-out passes in 0.2 s
    EXPECT_EQ(connect("127.0.0.1P" + std::to_string(ntohs(a.sin_port))), 0);
    EXPECT_EQ(labels.back(), "Not responding, unable to connect");
    EXPECT_EQ(fnNetStateText(), "Closed");
    ::close(filler);
    ::close(listener);
}

TEST_F(NetConnectTest, StatusLabelShowsTheConnectionAsItIs) {
    std::vector<std::string> status;
    QObject heard;
    QObject::connect(&comm::linkStatus(), &comm::LinkStatus::statusTextChanged, &heard, [&](const std::string& t) { status.push_back(t); });
    ASSERT_EQ(connect(link.address), 1);
    ASSERT_FALSE(status.empty());
    EXPECT_EQ(status.back(), "Connected");

    // The instrument closes the connection: the label stops saying "Connected".
    link.sim.dropConnection();
    // Waits up to 10000 ms of real time for the state to change after the drop, instead of
    // sleeping a fixed time.
    plat::realClock().waitFor(10000, [&] { return fnNetStateText() != "Connected"; });
    EXPECT_NE(fnNetStateText(), "Connected");
    // The status signal must carry the same text the state query returns, whatever state the drop
    // left.
    EXPECT_EQ(status.back(), fnNetStateText());

    // Closed by the program (a run or a test that is done with it).
    fnNetClose();
    EXPECT_EQ(status.back(), "Closed");
    // A connect that fails says why after the state it leaves.
    status.clear();
    labels.clear();
    // Port 0 is refused without an attempt, and the last status text is the failure reason rather
    // than "Closed".
    EXPECT_EQ(fnNetConnect("127.0.0.1P0"), 0);
    EXPECT_EQ(status.back(), "Not responding, unable to connect");
}

} // namespace
