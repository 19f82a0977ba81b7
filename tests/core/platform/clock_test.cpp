/*
 * Checks that plat::clock().waitFor returns as soon as a Qt timer event makes its condition true,
 * and that fnWaitMs waits its full time.
 */
#include <gtest/gtest.h>

#include <QTimer>

#include "platform/clock.h"

TEST(Clock, WaitEndsWhenConditionTurnsTrueFromAnEvent) {
    bool fired = false;
    QTimer::singleShot(20, [&] { fired = true; });
    const int64_t start = plat::clock().nowMs();
    EXPECT_TRUE(plat::clock().waitFor(5000, [&] { return fired; }));
    EXPECT_LT(plat::clock().nowMs() - start, 4000);
}

TEST(Clock, WaitWithoutConditionTakesTheWholeTime) {
    const int64_t start = plat::clock().nowMs();
    fnWaitMs(30);
    EXPECT_GE(plat::clock().nowMs() - start, 30);
}
