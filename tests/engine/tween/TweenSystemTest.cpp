/*
 * Drives a TweenSystem by hand, without an engine, and checks the life of a tween from its delay
 * and first step through loops and completion to restart, rewind or kill. Each test makes tweens
 * on plain floats through the fixture's Make, steps the system with Advance and compares the float
 * with the value worked out for that moment. Make sets a linear ease and most steps are binary
 * fractions, so the comparisons can be exact. The later tests cover overriding, owners, and
 * callbacks that change the system while it is advancing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/tween/TweenSystem.h"

namespace {

using namespace engine;

/// A plain float animated by a standalone system, advanced in exact binary fractions of a second.
class TweenSystemTest : public ::testing::Test {
protected:
    Tween Make(float end, float duration, std::shared_ptr<const LifeToken> owner = nullptr) {
        return Make(value, end, duration, std::move(owner));
    }
    // The address of the float names the animated value, so two tweens made on the same float
    // compete for it. The lambdas copy the pointer, not the reference, and the float must outlive
    // the tween. Without an owner, nothing but completion or Kill ends it.
    Tween Make(float& target, float end, float duration, std::shared_ptr<const LifeToken> owner = nullptr) {
        float* v = &target;
        return system.To<float>(TweenTarget{std::move(owner), v}, [v] { return *v; }, [v](float x) { *v = x; }, end,
                                duration)
            .SetEase(Ease::Linear);
    }
    // Passes the same step as game time and as unscaled time; a test that needs them to differ
    // calls the system directly.
    void Advance(float seconds) { system.Advance(seconds, seconds); }

    TweenSystem system;
    float value = 0.0f;
    int completions = 0;
};

// The fifth step comes after the end and shows that the value stays at 8.
TEST_F(TweenSystemTest, LinearTweenPassesThroughEachQuarter) {
    Make(8.0f, 1.0f);
    const float expected[] = {2.0f, 4.0f, 6.0f, 8.0f, 8.0f};
    for (float e : expected) {
        Advance(0.25f);
        EXPECT_EQ(value, e);
    }
}

// The ease is fixed when a tween is made: the first keeps out-quad although the default changes
// before it takes a step.
TEST_F(TweenSystemTest, TweensTakeTheDefaultEaseOfTheirMoment) {
    EXPECT_EQ(system.defaultEase(), Ease::OutQuad);
    float a = 0.0f, b = 0.0f;
    system.To<float>(TweenTarget{}, [&] { return a; }, [&](float x) { a = x; }, 1.0f, 1.0f);
    system.SetDefaultEase(Ease::InOutCubic);
    system.To<float>(TweenTarget{}, [&] { return b; }, [&](float x) { b = x; }, 1.0f, 1.0f);
    Advance(0.25f);
    EXPECT_EQ(a, 0.4375f);  // out-quad: 1 − 0.75²
    EXPECT_EQ(b, 0.0625f);  // in-out cubic: 4 × 0.25³
}

// The delay ends at 0.5 s, when the value is 4, so a quarter of the way to 8 is 4 + 0.25 × 4 = 5.
// A start recorded at creation would give 2.
TEST_F(TweenSystemTest, DelayLeavesTheValueAloneAndTheStartIsTakenWhenItEnds) {
    Make(8.0f, 1.0f).SetDelay(0.5f);
    Advance(0.25f);
    EXPECT_EQ(value, 0.0f);
    value = 4.0f;
    Advance(0.5f);  // 0.25 s past the delay, from the value of that moment
    EXPECT_EQ(value, 5.0f);
}

// Time left over at the end of a loop carries into the next: 1.25 s is one loop and a quarter,
// 2.75 s is two and three quarters. At 3.25 s the tween stops on its end, and the callback runs
// once for all three loops.
TEST_F(TweenSystemTest, RestartLoopsReplayFromTheStart) {
    Tween t = Make(8.0f, 1.0f).SetLoops(3).OnComplete([&] { ++completions; });
    Advance(1.25f);
    EXPECT_EQ(value, 2.0f);
    EXPECT_EQ(t.CompletedLoops(), 1);
    Advance(1.5f);
    EXPECT_EQ(value, 6.0f);
    EXPECT_EQ(completions, 0);
    Advance(0.5f);
    EXPECT_EQ(value, 8.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(t.IsAlive());
}

// Each loop repeats the distance of the first, here 2, so the value goes 1, 3, 5, 7. The last step
// runs past 3 s and must not add a fourth loop.
TEST_F(TweenSystemTest, IncrementalLoopsContinueFromWhereTheLastEnded) {
    value = 1.0f;
    Make(3.0f, 1.0f).SetLoops(3, LoopType::Incremental);
    Advance(1.5f);
    EXPECT_EQ(value, 4.0f);  // second loop, halfway from 3 to 5
    Advance(2.0f);
    EXPECT_EQ(value, 7.0f);
}

TEST_F(TweenSystemTest, EndlessLoopsNeverComplete) {
    Tween t = Make(1.0f, 0.5f).SetLoops(-1).OnComplete([&] { ++completions; });
    for (int i = 0; i < 100; ++i) Advance(0.125f);
    EXPECT_TRUE(t.IsPlaying());
    // 100 steps of 0.125 s are 12.5 s, or 25 loops of 0.5 s.
    EXPECT_EQ(t.CompletedLoops(), 25);
    EXPECT_EQ(completions, 0);
}

// A float of 1e30 no longer changes when 0.1 is subtracted from it: a step that spans that many
// loops must still end, with the loop count and the time within the loop as a shorter step gives.
TEST_F(TweenSystemTest, AnyTimeStepEndsWhateverTheNumberOfLoopsItSpans) {
    struct Case {
        const char* name;
        int loops;
        float step;
        int completedLoops;  // -1: not checked (beyond an int)
        bool completes;
    };
    // With loops of 0.25 s, 25.0625 s spans 100.25 loops and 50.125 s spans 200.5, hence the
    // counts 100 and 200.
    const Case cases[] = {
        {"endless, 1e30 s", -1, 1e30f, -1, false},
        {"endless, the largest float", -1, 3.4e38f, -1, false},
        {"endless, infinity", -1, INFINITY, -1, false},
        {"endless, 100 loops and a quarter", -1, 25.0625f, 100, false},
        {"five loops, 1e30 s", 5, 1e30f, -1, true},
        {"one thousand loops, 200 and a half", 1000, 50.125f, 200, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        completions = 0;
        value = 0.0f;
        Tween t = Make(1.0f, 0.25f).SetLoops(c.loops).OnComplete([&] { ++completions; });
        Advance(c.step);
        EXPECT_EQ(completions, c.completes ? 1 : 0);
        if (c.completedLoops >= 0) {
            EXPECT_EQ(t.CompletedLoops(), c.completedLoops);
        }
        // For the huge steps no exact position within the loop can be expected, only one between
        // start and end. The kill keeps the endless tween from living on into the next case.
        if (!c.completes) {
            EXPECT_TRUE(t.IsPlaying());
            EXPECT_GE(value, 0.0f);
            EXPECT_LE(value, 1.0f);
            t.Kill();
        }
    }
}

// The two extra steps would reveal a second callback. A tween that is not kept leaves the system
// when it completes, so its handle goes dead.
TEST_F(TweenSystemTest, CompletionCallbackRunsOnceAndTheTweenEnds) {
    Tween t = Make(1.0f, 0.5f).OnComplete([&] { ++completions; });
    Advance(0.5f);
    Advance(0.5f);
    Advance(0.5f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(t.IsAlive());
    EXPECT_EQ(system.aliveCount(), 0u);
}

TEST_F(TweenSystemTest, KeptTweenRestartsFromTheStartItRecordedFirst) {
    value = 2.0f;
    Tween t = Make(10.0f, 1.0f).SetDelay(0.5f).SetKept().OnComplete([&] { ++completions; });
    Advance(2.0f);
    EXPECT_EQ(value, 10.0f);
    EXPECT_TRUE(t.IsAlive());
    EXPECT_TRUE(t.IsComplete());

    value = 50.0f;  // moved by someone else meanwhile
    // Restart writes the recorded start at once, without waiting for a step, and ignores the 50.
    // The delay then applies again: 0.75 s in total is 0.25 s of movement, 2 + 0.25 × 8 = 4.
    t.Restart();
    EXPECT_EQ(value, 2.0f);
    Advance(0.25f);
    EXPECT_EQ(value, 2.0f);  // waiting the delay again
    Advance(0.5f);
    EXPECT_EQ(value, 4.0f);
    Advance(1.0f);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(completions, 2);
}

// Paused before its first step, the tween has no recorded start yet. Restart therefore takes the
// current 5, not the 3 of its creation, and also lifts the pause; halfway to 7 is 6.
TEST_F(TweenSystemTest, RestartOfATweenThatNeverStartedPlaysFromTheValueOfItsStart) {
    value = 3.0f;
    Tween t = Make(7.0f, 1.0f).SetKept();
    t.Pause();
    Advance(1.0f);
    EXPECT_EQ(value, 3.0f);
    value = 5.0f;
    t.Restart();
    EXPECT_EQ(value, 5.0f);
    Advance(0.5f);
    EXPECT_EQ(value, 6.0f);
}

TEST_F(TweenSystemTest, RewindReturnsToTheStartAndStops) {
    value = 1.0f;
    Tween t = Make(5.0f, 1.0f).SetKept();
    Advance(0.5f);
    EXPECT_EQ(value, 3.0f);
    // Rewind writes the start immediately and leaves the tween paused at time zero, so Play begins
    // over: 1 + 0.25 × 4 = 2.
    t.Rewind();
    EXPECT_EQ(value, 1.0f);
    EXPECT_FALSE(t.IsPlaying());
    Advance(0.5f);
    EXPECT_EQ(value, 1.0f);
    t.Play();
    Advance(0.25f);
    EXPECT_EQ(value, 2.0f);
}

// Completion does not block a kept tween: after the rewind to 0, 0.25 s of its 0.5 s brings it to
// 2.
TEST_F(TweenSystemTest, RewindOfACompleteKeptTweenAllowsRestart) {
    Tween t = Make(4.0f, 0.5f).SetKept();
    Advance(1.0f);
    t.Rewind();
    EXPECT_EQ(value, 0.0f);
    t.Restart();
    Advance(0.25f);
    EXPECT_EQ(value, 2.0f);
}

// Unlike Rewind, Kill leaves the value where it was, here 2, and it ends even a kept tween.
TEST_F(TweenSystemTest, KillStopsWhereItIsWithoutCallback) {
    Tween t = Make(8.0f, 1.0f).SetKept().OnComplete([&] { ++completions; });
    Advance(0.25f);
    t.Kill();
    Advance(1.0f);
    EXPECT_EQ(value, 2.0f);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(t.IsAlive());
    t.Restart();  // a dead handle ignores calls
    EXPECT_EQ(value, 2.0f);
}

// Overriding takes away only the right to write the value. The clock of the old tween runs on, so
// code waiting for its callback is still served.
TEST_F(TweenSystemTest, NewTweenOfTheSameValueOverridesButTheOldStillCompletes) {
    Make(10.0f, 1.0f).OnComplete([&] { ++completions; });
    Advance(0.5f);
    Make(0.0f, 1.0f);
    Advance(0.25f);
    EXPECT_EQ(value, 3.75f);  // the new one from 5 towards 0
    Advance(0.25f);           // the old one completes: it writes nothing, its callback runs
    EXPECT_EQ(value, 2.5f);
    EXPECT_EQ(completions, 1);
    Advance(0.5f);
    EXPECT_EQ(value, 0.0f);
}

// While the second tween waits, the first keeps writing: a quarter of 8 is 2.
TEST_F(TweenSystemTest, OverrideTakesEffectWhenTheNewTweenStarts) {
    Make(8.0f, 1.0f);
    Make(-100.0f, 1.0f).SetDelay(0.5f);
    Advance(0.25f);
    EXPECT_EQ(value, 2.0f);  // the delayed one has not started
}

TEST_F(TweenSystemTest, RestartGivesAnOverriddenTweenItsValueBack) {
    Tween first = Make(8.0f, 1.0f).SetKept();
    Advance(0.25f);
    Tween second = Make(-8.0f, 1.0f).SetKept();
    Advance(0.25f);
    EXPECT_EQ(value, -0.5f);  // second: from 2 towards −8, a quarter of the way
    first.Restart();
    Advance(0.25f);
    EXPECT_EQ(value, 2.0f);  // first again, from its recorded 0; second is now the overridden one
}

// A tween with an empty target names no value and takes part in no overriding, so both tweens on
// the unnamed float keep playing and the count is 4.
TEST_F(TweenSystemTest, DifferentValuesAndUnnamedValuesDoNotOverride) {
    float other = 0.0f, unnamed = 0.0f;
    Make(4.0f, 1.0f);
    Make(other, 8.0f, 1.0f);
    float* u = &unnamed;
    system.To<float>(TweenTarget{}, [u] { return *u; }, [u](float x) { *u = x; }, 4.0f, 1.0f).SetEase(Ease::Linear);
    system.To<float>(TweenTarget{}, [u] { return *u; }, [u](float x) { *u = x; }, 4.0f, 2.0f).SetEase(Ease::Linear);
    Advance(0.5f);
    EXPECT_EQ(value, 2.0f);
    EXPECT_EQ(other, 4.0f);
    EXPECT_EQ(system.playingCount(), 4u);
}

TEST_F(TweenSystemTest, GameTimeTweensStandStillAtTimeScaleZeroUnscaledOnesRun) {
    float unscaled = 0.0f;
    Make(4.0f, 1.0f);
    Make(unscaled, 4.0f, 1.0f).SetUnscaled();
    // Zero game time passes but half a second of unscaled time.
    system.Advance(0.0f, 0.5f);
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(unscaled, 2.0f);
}

TEST_F(TweenSystemTest, TweenEndsWithItsOwnerAndNeverTouchesTheValueAgain) {
    auto owner = std::make_shared<LifeToken>();
    Tween t = Make(8.0f, 1.0f, owner).SetKept().OnComplete([&] { ++completions; });
    Advance(0.5f);
    // The flag in the token decides, not the lifetime of the shared pointer, which the test still
    // holds. The system notices at the next step, before writing the value or running the
    // callback.
    owner->alive = false;
    value = -1.0f;
    Advance(1.0f);
    EXPECT_EQ(value, -1.0f);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(t.IsAlive());
    t.Rewind();
    EXPECT_EQ(value, -1.0f);
    EXPECT_EQ(system.aliveCount(), 0u);
}

// The jump to 1 waits for the end of the delay, so 7 stays visible until then. The recorded start
// is the given 1, and Rewind returns there, not to 7.
TEST_F(TweenSystemTest, FromTweenJumpsToItsStartWhenItStarts) {
    value = 7.0f;
    Tween t = Make(0.0f, 1.0f).From(1.0f).SetDelay(0.5f).SetKept();
    Advance(0.25f);
    EXPECT_EQ(value, 7.0f);
    Advance(0.25f);
    EXPECT_EQ(value, 1.0f);
    Advance(0.25f);
    EXPECT_EQ(value, 0.75f);
    Advance(1.0f);
    t.Rewind();
    EXPECT_EQ(value, 1.0f);
}

// The values 2.4 and 4.8 are rounded to the nearest whole number; cutting off the fraction would
// give 4 in the second case.
TEST_F(TweenSystemTest, SnappingWritesWholeNumbers) {
    Make(9.6f, 1.0f).SetSnapping();
    Advance(0.25f);
    EXPECT_EQ(value, 2.0f);
    Advance(0.25f);
    EXPECT_EQ(value, 5.0f);
}

// The end is 5 + 3 = 8. It stays 8 after the restart because the offset is applied to the recorded
// 5; applied to the current value it would give 11.
TEST_F(TweenSystemTest, RelativeEndIsAnOffsetFromTheRecordedStart) {
    value = 5.0f;
    Tween t = Make(3.0f, 1.0f).SetRelative().SetKept();
    Advance(1.0f);
    EXPECT_EQ(value, 8.0f);
    t.Restart();
    Advance(1.0f);
    EXPECT_EQ(value, 8.0f);
}

TEST_F(TweenSystemTest, ZeroDurationTweenCompletesInItsFirstStep) {
    value = 3.0f;
    Tween t = Make(9.0f, 0.0f).SetKept().OnComplete([&] { ++completions; });
    // Even a step of zero seconds completes it. The start is recorded first, which is what lets
    // Rewind return to 3.
    Advance(0.0f);
    EXPECT_EQ(value, 9.0f);
    EXPECT_EQ(completions, 1);
    t.Rewind();
    EXPECT_EQ(value, 3.0f);
}

// The new tween uses none of the step that created it: it sits at 0 afterwards, and half a second
// later it is halfway to 2.
TEST_F(TweenSystemTest, TweenMadeInACallbackTakesItsFirstStepAtOnce) {
    float popped = 5.0f;
    Make(1.0f, 0.5f).OnComplete([&] { Make(popped, 2.0f, 1.0f).From(0.0f); });
    Advance(0.5f);
    EXPECT_EQ(popped, 0.0f);  // jumped before anything could draw the old value
    Advance(0.5f);
    EXPECT_EQ(popped, 1.0f);
}

TEST_F(TweenSystemTest, KeptTweenMayRestartItselfFromItsCallback) {
    // Declared before the assignment so that the callback can capture the handle by reference and
    // find it filled in when it runs.
    Tween t;
    t = Make(4.0f, 1.0f).SetKept().OnComplete([&] {
        ++completions;
        t.Restart();
    });
    Advance(1.0f);
    Advance(1.0f);
    Advance(0.5f);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(value, 2.0f);
}

// By the time the callback runs, the second tween has already taken this step and moved its float
// to 1. Killing it there leaves that 1 as the start of the new tween.
TEST_F(TweenSystemTest, TweenMayKillItselfAndOthersFromItsCallback) {
    float other = 0.0f;
    Tween second = Make(other, 4.0f, 2.0f);
    Tween first;
    first = Make(1.0f, 0.5f).SetKept().OnComplete([&] {
        first.Kill();
        second.Kill();
        Make(other, 100.0f, 1.0f);  // may not reuse a slot still in its callback
    });
    Advance(0.5f);
    EXPECT_FALSE(first.IsAlive());
    EXPECT_FALSE(second.IsAlive());
    Advance(0.5f);
    EXPECT_EQ(other, 50.5f);  // from 1 (where second left it) halfway to 100
}

// The second batch is made only after the first has been released. A slot that carried over old
// state would show up as a value other than 1.5, halfway from 1 to 2.
TEST_F(TweenSystemTest, PoolGrowsBeyondItsReserveAndReusesSlots) {
    std::vector<float> values(600, 0.0f);
    for (float& v : values) Make(v, 1.0f, 0.5f);
    Advance(0.5f);
    for (float v : values) ASSERT_EQ(v, 1.0f);
    EXPECT_EQ(system.aliveCount(), 0u);
    for (float& v : values) Make(v, 2.0f, 0.5f);
    Advance(0.25f);
    for (float v : values) ASSERT_EQ(v, 1.5f);
}

}  // namespace
