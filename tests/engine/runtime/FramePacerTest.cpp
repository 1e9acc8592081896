#include <gtest/gtest.h>

#include <vector>

#include "engine/window/FramePacer.h"

namespace {

using engine::FramePacer;

TEST(FramePacer, ThePaceIsTheDisplaysRateAtMost62FramesASecond) {
    struct Case {
        int refreshRate;
        double framesPerSecond;
    };
    for (const Case& c : {Case{60, 60.0}, Case{50, 50.0}, Case{0, 60.0}, Case{144, 62.0}, Case{240, 62.0}})
        EXPECT_DOUBLE_EQ(FramePacer::IntervalFor(c.refreshRate), 1.0 / c.framesPerSecond) << c.refreshRate << " Hz";
}

TEST(FramePacer, FramesThatTakeNoTimeSleepTheirIntervalAndNoDriftAccrues) {
    FramePacer pacer(0.02);
    double now = 1.0;
    EXPECT_EQ(pacer.WaitAfterFrame(now), 0.0) << "the first frame starts the count";
    for (int frame = 0; frame < 100; ++frame) {
        const double wait = pacer.WaitAfterFrame(now);
        EXPECT_NEAR(wait, 0.02, 1e-9) << frame;
        now += wait;  // the sleep, then a frame that costs nothing
    }
    EXPECT_NEAR(now, 1.0 + 100 * 0.02, 1e-9) << "frames start one interval apart";
}

TEST(FramePacer, SleepFillsTheRestOfTheIntervalAndAFrameThatUsesItAllNeedsNone) {
    struct Case {
        const char* what;
        double frameSeconds;  // work and swap of each frame
        double wait;
    };
    const Case cases[] = {
        {"a quick frame sleeps the rest", 0.005, 0.015},
        {"a swap that waits for the display fills the interval itself", 0.02, 0.0},
        {"a slow frame sleeps nothing", 0.03, 0.0},
    };
    for (const Case& c : cases) {
        FramePacer pacer(0.02);
        double now = 0.0;
        pacer.WaitAfterFrame(now);
        for (int frame = 0; frame < 5; ++frame) {
            now += c.frameSeconds;
            const double wait = pacer.WaitAfterFrame(now);
            EXPECT_NEAR(wait, c.wait, 1e-9) << c.what << ", frame " << frame;
            now += wait;
        }
    }
}

TEST(FramePacer, AStallIsNotMadeUpWithUnsleptFrames) {
    FramePacer pacer(0.02);
    pacer.WaitAfterFrame(0.0);
    // A 0.5 s stall (a dragged window), then quick frames of 5 ms: each sleeps the rest of its
    // interval at once, none runs unslept to catch up.
    EXPECT_EQ(pacer.WaitAfterFrame(0.5), 0.0);
    EXPECT_NEAR(pacer.WaitAfterFrame(0.505), 0.015, 1e-9);
    EXPECT_NEAR(pacer.WaitAfterFrame(0.525), 0.015, 1e-9);
}
}  // namespace
