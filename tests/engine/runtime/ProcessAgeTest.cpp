#include "engine/window/ProcessAge.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

TEST(ProcessAge, CountsFromTheProcessStartAndGrowsWithTheWallClock) {
    const std::optional<double> before = engine::ProcessAge::Seconds();
    if (!before) GTEST_SKIP() << "this system does not say when a process started";
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::optional<double> after = engine::ProcessAge::Seconds();
    ASSERT_TRUE(after.has_value());
    // The kernel counts in 10 ms steps.
    EXPECT_GE(*after - *before, 0.03);
    EXPECT_GE(*before, 0.0);
    // A test binary does not run for an hour before its first test.
    EXPECT_LT(*before, 3600.0);
}
