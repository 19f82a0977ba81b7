// The transports' own parts: settings text, in-process pipe.
#include <gtest/gtest.h>

#include "link/transport.h"
#include "platform/clock.h"

namespace {

// A framing needs exactly four comma fields: a numeric baud, a parity letter n, e or o in either
// case (stored in lower case), data bits and stop bits. An empty or non-numeric baud, parity x, 9
// data bits, 3 stop bits, and three or five fields are all refused.
TEST(Framing, ParsedFromTheSettingsText) {
    struct Case {
        std::string text;
        bool ok;
        int32_t baud;
        char parity;
        int data, stop;
    } cases[] = {
        {"9600,n,8,1", true, 9600, 'n', 8, 1},  {"1200,E,7,1", true, 1200, 'e', 7, 1},
        {"300,o,7,2", true, 300, 'o', 7, 2},    {"9600,n,8", false, 0, 0, 0, 0},
        {"9600,x,8,1", false, 0, 0, 0, 0},      {",n,8,1", false, 0, 0, 0, 0},
        {"9600,n,9,1", false, 0, 0, 0, 0},      {"9600,n,8,3", false, 0, 0, 0, 0},
        {"96a0,n,8,1", false, 0, 0, 0, 0},      {"9600,n,8,1,1", false, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // A fresh framing for each case, so one case's values cannot leak into the next.
        comm::SerialFraming f;
        EXPECT_EQ(comm::parseFraming(c.text, &f), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(f.baud, c.baud);
            EXPECT_EQ(f.parity, c.parity);
            EXPECT_EQ(f.dataBits, c.data);
            EXPECT_EQ(f.stopBits, c.stop);
        }
    }
}

TEST(Pipe, BytesArriveThroughTheEventLoop) {
    auto [a, b] = comm::PipeTransport::makePair();
    int signalled = 0;
    b->setOnData([&] { ++signalled; });
    EXPECT_TRUE(a->write("d01"));
    EXPECT_EQ(b->bytesAvailable(), 0);  // not before the event loop ran
    EXPECT_TRUE(plat::clock().waitFor(1000, [&] { return b->bytesAvailable() == 3; }));
    // One delivery of three bytes fires the data callback once.
    EXPECT_EQ(signalled, 1);
    EXPECT_EQ(b->readAll(), "d01");
    b->close();
    EXPECT_FALSE(b->isOpen());
    // A closed end refuses writes.
    EXPECT_FALSE(b->write("x"));
    a->write("lost");
    // Bytes sent to a closed end are not delivered, even after the event loop has run for 50 ms.
    plat::clock().waitFor(50, nullptr);
    EXPECT_EQ(b->bytesAvailable(), 0);
    a.reset();  // a pending delivery to a gone end is dropped
    // The closed end can still reopen after its peer is gone.
    EXPECT_TRUE(b->reopen());
}

} // namespace
