/*
 * Checks when posted completions run, both on a bare CompletionQueue that the tests pump by hand
 * and on one that an engine pumps as a system. The callbacks write into locals captured by
 * reference, and the expectations around a pump or a frame show in which step they ran. Posting
 * comes first, then a pump carrying the elapsed time, so a callback never runs inside the call
 * that posted it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/core/Log.h"
#include "platform/CompletionQueue.h"
#include "tests/support/EngineFixture.h"

namespace {

using platform::CompletionQueue;

TEST(CompletionQueue, RunsNothingInsideThePostAndEverythingAtTheNextPumpInOrder) {
    CompletionQueue queue;
    std::vector<int> ran;
    queue.Post([&] { ran.push_back(1); });
    queue.Post([&] { ran.push_back(2); });
    EXPECT_TRUE(ran.empty());
    queue.Pump();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_EQ(queue.PendingCount(), 0u);
}

TEST(CompletionQueue, ACompletionPostedByACompletionWaitsForTheNextPump) {
    CompletionQueue queue;
    int depth = 0;
    queue.Post([&] {
        depth = 1;
        queue.Post([&] { depth = 2; });
    });
    queue.Pump();
    EXPECT_EQ(depth, 1);
    queue.Pump();
    EXPECT_EQ(depth, 2);
}

TEST(CompletionQueue, ADelayedCompletionWaitsForItsTimeAndAtLeastOnePump) {
    CompletionQueue queue;
    bool ran = false;
    queue.PostAfter(0.5, [&] { ran = true; });
    for (int frame = 0; frame < 29; ++frame) queue.Pump(1.0 / 60.0);
    EXPECT_FALSE(ran) << "0.483 s have passed";
    // The thirtieth step must reach the delay although repeated additions of 1.0 / 60.0 carry
    // rounding error.
    queue.Pump(1.0 / 60.0);
    EXPECT_TRUE(ran) << "30 frames of 1/60 s are 0.5 s";

    bool zeroDelay = false;
    queue.PostAfter(0.0, [&] { zeroDelay = true; });
    EXPECT_FALSE(zeroDelay);
    queue.Pump();
    EXPECT_TRUE(zeroDelay);
}

TEST(CompletionQueue, AGuardedCompletionOfAGoneOwnerDoesNothing) {
    CompletionQueue queue;
    int calls = 0;
    auto owner = std::make_shared<int>(0);
    queue.Post(CompletionQueue::Guarded(owner, [&] { ++calls; }));
    queue.Post(CompletionQueue::Guarded(owner, [&] { ++calls; }));
    queue.Pump();
    EXPECT_EQ(calls, 2);
    // The owner goes away between the post and the pump, so it has to be looked up when the
    // completion runs. The wrapper must not keep the owner alive either, or the count would become
    // 3.
    queue.Post(CompletionQueue::Guarded(owner, [&] { ++calls; }));
    owner.reset();
    queue.Pump();
    EXPECT_EQ(calls, 2);
}

TEST(CompletionQueue, AThrowingCompletionIsLoggedAndTheOthersStillRun) {
    engine::Log::SetEcho(false);
    // The log is shared by the whole process; clearing it ties "boom" to this queue.
    engine::Log::Clear();
    CompletionQueue queue;
    bool after = false;
    queue.Post([] { throw std::runtime_error("boom"); });
    queue.Post([&] { after = true; });
    queue.Pump();
    EXPECT_TRUE(after);
    EXPECT_TRUE(engine::Log::Contains("boom"));
    engine::Log::SetEcho(true);
}

class CompletionQueueInEngine : public testing_support::EngineFixture {};

TEST_F(CompletionQueueInEngine, DeliversInTheNextFrameAndFollowsTheFrameTime) {
    // The engine takes ownership, and the raw pointer is still used after Quit in the shutdown
    // test.
    auto* queue = engine->AddSystem(std::make_unique<CompletionQueue>());
    Frames(1);
    int steps = 0;
    queue->Post([&] {
        ++steps;
        queue->Post([&] { ++steps; });
    });
    EXPECT_EQ(steps, 0);
    Frames(1);
    EXPECT_EQ(steps, 1) << "a completion posted by a completion waits for the next frame";
    Frames(1);
    EXPECT_EQ(steps, 2);

    bool loaded = false;
    queue->PostAfter(0.5, [&] { loaded = true; });
    Frames(30);
    EXPECT_FALSE(loaded) << "the frame that would reach 0.5 s has not started yet";
    Frames(1);
    EXPECT_TRUE(loaded);
}

TEST_F(CompletionQueueInEngine, DropsWhatIsPendingAtShutdown) {
    auto* queue = engine->AddSystem(std::make_unique<CompletionQueue>());
    bool ran = false;
    queue->Post([&] { ran = true; });
    engine->Quit();
    EXPECT_EQ(queue->PendingCount(), 0u);
    EXPECT_FALSE(ran);
}

}  // namespace
