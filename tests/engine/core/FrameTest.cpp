/*
 * Pins down the order of work inside a frame, the clocks, the input states and the random source.
 * Recorder and RecordingSystem write each hook they receive into one global journal, so the order
 * between components and engine systems can be compared as a single list; tests that use it clear
 * it first. The clock and input tests step the engine and read the static Time and Input state
 * afterwards. Queued input is seen only once a frame has run.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

std::vector<std::string> g_journal;

struct Recorder : Component {
    std::string id;
    void Start() override { g_journal.push_back(id + ".Start"); }
    void FixedUpdate() override { g_journal.push_back(id + ".FixedUpdate"); }
    void Update() override { g_journal.push_back(id + ".Update"); }
    void LateUpdate() override { g_journal.push_back(id + ".LateUpdate"); }
    void OnApplicationSuspend() override { g_journal.push_back(id + ".Suspend"); }
    void OnApplicationQuit() override { g_journal.push_back(id + ".Quit"); }
};

struct RecordingSystem : EngineSystem {
    void OnInput() override { g_journal.push_back("input"); }
    void OnFixedStep(float) override { g_journal.push_back("physics"); }
    void OnAfterUpdate() override { g_journal.push_back("ui"); }
    void OnAnimate(float) override { g_journal.push_back("tweens"); }
    void OnEndFrame() override { g_journal.push_back("end"); }
    void OnSuspend() override { g_journal.push_back("suspend"); }
    void OnShutdown() override { g_journal.push_back("shutdown"); }
};

struct Spawner : Component {
    void Update() override {
        // The count is 1 during the first frame, so the object is created once, in the middle of
        // that frame's updates.
        if (Time::frameCount() == 1) GameObject::Create("late")->AddComponent<Recorder>()->id = "late";
    }
};

class FrameTest : public testing_support::EngineFixture {
    engine::EngineConfig MakeConfig() override {
        engine::EngineConfig config;
        // At 50 fixed steps a second, a step is 0.02 s; a frame of the same length makes
        // FixedUpdate appear exactly once in the journal.
        config.frameTime = 0.02f;  // one fixed step per frame
        return config;
    }
};

TEST_F(FrameTest, OneFrameRunsItsStepsInOrder) {
    g_journal.clear();
    engine->AddSystem(std::make_unique<RecordingSystem>());
    GameObject::Create("a")->AddComponent<Recorder>()->id = "a";
    Frames(1);
    EXPECT_EQ(g_journal, (std::vector<std::string>{"input", "a.Start", "a.FixedUpdate", "physics", "a.Update", "ui",
                                                   "tweens", "a.LateUpdate", "end"}));
}

TEST_F(FrameTest, ComponentCreatedDuringUpdateStartsNextFrameBeforeItsFirstUpdate) {
    g_journal.clear();
    GameObject::Create("s")->AddComponent<Spawner>();
    Frames(1);
    // The Spawner writes nothing itself, so an empty journal shows that the new Recorder got no
    // hook in the frame that created it.
    EXPECT_TRUE(g_journal.empty());
    Frames(1);
    EXPECT_EQ(g_journal.front(), "late.Start");
    EXPECT_EQ(std::count(g_journal.begin(), g_journal.end(), "late.Start"), 1);
}

// A suspend (a browser tab hidden, which may never come back) runs the save hooks of a quit and
// leaves the engine running: the next frame updates, a later quit still runs, and nothing follows it.
TEST_F(FrameTest, SuspendRunsTheSuspendHooksAndTheGamePlaysOnUntilItsQuit) {
    g_journal.clear();
    engine->AddSystem(std::make_unique<RecordingSystem>());
    GameObject::Create("a")->AddComponent<Recorder>()->id = "a";
    Frames(1);
    // Clears away the first frame's entries, so that the next comparison holds only what Suspend
    // wrote.
    g_journal.clear();
    engine->Suspend();
    EXPECT_EQ(g_journal, (std::vector<std::string>{"a.Suspend", "suspend"}));
    g_journal.clear();
    Frames(1);
    EXPECT_EQ(std::count(g_journal.begin(), g_journal.end(), "a.Update"), 1) << "suspended, the game plays on";
    g_journal.clear();
    engine->Quit();
    // Quit has already run the quit hooks by the time it returns, and this Suspend must add
    // nothing after them.
    engine->Suspend();
    EXPECT_EQ(g_journal, (std::vector<std::string>{"a.Quit", "shutdown"})) << "nothing is suspended after the quit";
}

class ClockTest : public testing_support::EngineFixture {};

TEST_F(ClockTest, GameTimeStopsAtTimeScaleZeroWhileUnscaledAndRealTimeGoOn) {
    Seconds(1.0);
    EXPECT_NEAR(Time::time(), 1.0, 1e-6);
    Time::SetTimeScale(0.0f);
    Seconds(2.0);
    EXPECT_NEAR(Time::time(), 1.0, 1e-6);
    EXPECT_NEAR(Time::unscaledTime(), 3.0, 1e-6);
    // Real time also moves with the stepped frames here, 1 + 2 = 3 s, otherwise so small a
    // tolerance could not hold.
    EXPECT_NEAR(Time::realtimeSinceStartup(), 3.0, 1e-6);
}

struct FixedCounter : Component {
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

TEST_F(ClockTest, FixedStepsFollowScaledTime) {
    auto* counter = GameObject::Create("c")->AddComponent<FixedCounter>();
    Seconds(1.0);
    EXPECT_EQ(counter->steps, 50);
    Time::SetTimeScale(0.5f);
    Seconds(1.0);
    // At half speed one second brings 0.5 s of game time, which is 0.5 / 0.02 = 25 more steps: 50
    // + 25 = 75. At scale zero the count stands still.
    EXPECT_EQ(counter->steps, 75);
    Time::SetTimeScale(0.0f);
    Seconds(1.0);
    EXPECT_EQ(counter->steps, 75);
}

TEST_F(ClockTest, ALongFrameRunsAtMostTheCapOfFixedStepsAndDropsTheRest) {
    auto* counter = GameObject::Create("c")->AddComponent<FixedCounter>();
    // An ordinary step first, so that the counter is already running when `before` is read.
    engine->Step();
    const int cap = engine->config().maxFixedStepsPerFrame;
    // The long frame below is worth 50 steps, so the cap has to be smaller or nothing would be
    // dropped.
    ASSERT_LT(cap, 50);
    const int before = counter->steps;
    engine->Step(1.0f);  // fifty fixed steps' worth
    EXPECT_EQ(counter->steps - before, cap);
    engine->Step(0.02f);
    // One frame of 0.02 s adds a single step. Had the backlog been kept, this frame would have run
    // more than one.
    EXPECT_EQ(counter->steps - before, cap + 1) << "the backlog beyond the cap is not caught up later";
}

class ManualClock final : public RealTimeSource {
public:
    // Starting away from zero shows that real time is measured from the engine's start: 102.5 -
    // 100 = 2.5 s.
    double now = 100.0;
    double Now() override { return now; }
};

TEST(InjectedRealTime, RealTimeFollowsTheInjectedSource) {
    // Shared with the engine through its configuration, so the test can still move the clock once
    // the engine holds it.
    auto clock = std::make_shared<ManualClock>();
    EngineConfig config;
    config.realTime = clock;
    Engine engine(config);
    clock->now = 102.5;
    engine.Step();
    EXPECT_NEAR(Time::realtimeSinceStartup(), 2.5, 1e-9);
}

class InputTest : public testing_support::EngineFixture {};

TEST_F(InputTest, PressIsDownForOneFrameAndHeldUntilRelease) {
    engine->input().QueuePress({100, 200});
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vec2(100, 200));
    Frames(1);
    // "Down" marks only the frame in which the press arrived, while "held" lasts until the
    // release.
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    engine->input().QueueRelease({100, 200});
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, HeldBackKeyIsDownOnce) {
    engine->input().QueueKey(Key::Escape);
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    engine->input().QueueKey(Key::Escape);  // key repeat while held
    Frames(1);
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
}

TEST_F(InputTest, TouchPhasesBeganMovedEnded) {
    auto& input = engine->input();
    input.Queue({InputEvent::Type::TouchDown, {10, 10}, 0, 3, Key::Escape});
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    input.Queue({InputEvent::Type::TouchMove, {30, 10}, 0, 3, Key::Escape});
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The delta is the way moved since the last frame: from x = 10 to x = 30 gives 20.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(20, 0));
    input.Queue({InputEvent::Type::TouchUp, {30, 10}, 0, 3, Key::Escape});
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // An ended touch is still listed for the frame that reports Ended, and is gone in the next.
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST(RandomSource, SameSeedSameSequenceAndRangesHold) {
    Random::InitState(42);
    std::vector<float> first;
    for (int i = 0; i < 100; ++i) first.push_back(Random::Range(7.0f, 31.0f));
    // Seeding again with the same value must replay the sequence exactly, so the floats are
    // compared without a tolerance.
    Random::InitState(42);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(Random::Range(7.0f, 31.0f), first[i]);
    for (int i = 0; i < 1000; ++i) {
        // The whole-number range leaves out its upper bound: Range(0, 3) gives 0, 1 or 2.
        const int n = Random::Range(0, 3);
        EXPECT_GE(n, 0);
        EXPECT_LT(n, 3);
    }
    // With equal bounds the range is empty, and the lower bound is returned.
    EXPECT_EQ(Random::Range(5, 5), 5);
}

}  // namespace
