/*
 * Runs the ready-made transform tweens inside a real engine, where advancing happens through
 * frames rather than direct calls. Each test starts tweens on the fixture's object, lets a number
 * of frames pass and reads the transform back. A frame lasts 0.125 s, so four frames are half a
 * second. The tests cover moves, scales and rotations, shakes that add to other movement, the time
 * scale and the destruction of a target.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace engine;

/// A running engine at 8 frames per second, so that tween times fall on exact binary fractions.
class TweensTest : public testing_support::EngineFixture {
protected:
    EngineConfig MakeConfig() override {
        EngineConfig config;
        // An exact binary fraction, so summed frame times carry no rounding error and positions
        // can be compared exactly.
        config.frameTime = 0.125f;
        return config;
    }
    void SetUp() override {
        // The base class comes first because the object is created in the engine that it sets up.
        EngineFixture::SetUp();
        object = GameObject::Create("Tweened");
    }
    // A quaternion and its negative describe the same rotation, so the absolute dot product is
    // compared with 1. The tolerance of 1e-5 admits a difference of about half a degree.
    static void ExpectRotation(const Quat& actual, const Vec3& eulerDegrees) {
        const float dot = std::abs(glm::dot(actual, QuatFromEuler(eulerDegrees)));
        EXPECT_NEAR(dot, 1.0f, 1e-5f) << "expected Euler " << eulerDegrees.x << ", " << eulerDegrees.y << ", "
                                      << eulerDegrees.z;
    }

    GameObject* object = nullptr;
};

TEST_F(TweensTest, MoveToAdvancesWithTheFrames) {
    Tweens::MoveTo(object->transform, Vec3(8.0f, 0.0f, -4.0f), 1.0f).SetEase(Ease::Linear);
    Frames(4);
    EXPECT_EQ(object->transform.position(), Vec3(4.0f, 0.0f, -2.0f));
    Frames(4);
    EXPECT_EQ(object->transform.position(), Vec3(8.0f, 0.0f, -4.0f));
}

TEST_F(TweensTest, LocalMoveFollowsTheParent) {
    GameObject* parent = GameObject::Create("Parent");
    parent->transform.localPosition = Vec3(10.0f, 0.0f, 0.0f);
    object->transform.SetParent(&parent->transform, false);
    Tweens::LocalMoveTo(object->transform, Vec3(0.0f, 2.0f, 0.0f), 0.5f).SetEase(Ease::Linear);
    // Four frames complete the 0.5 s move. The local target (0, 2, 0) under a parent at x = 10 is
    // (10, 2, 0) in the world.
    Frames(4);
    EXPECT_EQ(object->transform.localPosition, Vec3(0.0f, 2.0f, 0.0f));
    EXPECT_EQ(object->transform.position(), Vec3(10.0f, 2.0f, 0.0f));
}

// Both tweens count as animating the same value. The first would end two frames after the second
// and leave the object at 100 if it were still allowed to write.
TEST_F(TweensTest, PositionAndLocalPositionOverrideEachOther) {
    Tweens::MoveTo(object->transform, Vec3(100.0f, 0.0f, 0.0f), 1.0f).SetEase(Ease::Linear);
    Frames(2);
    Tweens::LocalMoveTo(object->transform, Vec3(0.0f), 0.5f).SetEase(Ease::Linear);
    Frames(8);
    EXPECT_EQ(object->transform.localPosition, Vec3(0.0f));
}

TEST_F(TweensTest, ScaleWithOutBackEndsExactlyOnItsEnd) {
    object->transform.localScale = Vec3(0.0f);
    Tweens::ScaleTo(object->transform, 1.0f, 0.5f).SetEase(Ease::OutBack);
    // At 0.375 s of 0.5 s the curve is at about 1.064. The final frame must give exactly 1,
    // without a trace of the overshoot.
    Frames(3);
    EXPECT_GT(object->transform.localScale.x, 1.0f);  // the overshoot
    Frames(1);
    EXPECT_EQ(object->transform.localScale, Vec3(1.0f));
}

TEST_F(TweensTest, TweensStandStillAtTimeScaleZeroUnlessUnscaled) {
    GameObject* other = GameObject::Create("Unscaled");
    Tweens::MoveTo(object->transform, Vec3(8.0f, 0.0f, 0.0f), 1.0f).SetEase(Ease::Linear);
    Tweens::MoveTo(other->transform, Vec3(8.0f, 0.0f, 0.0f), 1.0f).SetEase(Ease::Linear).SetUnscaled();
    // The frames still run, so the unscaled tween covers half its way while the other waits. Once
    // the scale is back, the waiting tween needs four frames of its own to reach 4.
    Time::SetTimeScale(0.0f);
    Frames(4);
    EXPECT_EQ(object->transform.position().x, 0.0f);
    EXPECT_EQ(other->transform.position().x, 4.0f);
    Time::SetTimeScale(1.0f);
    Frames(4);
    EXPECT_EQ(object->transform.position().x, 4.0f);
}

TEST_F(TweensTest, DestroyedTargetEndsItsTweensWithoutCallback) {
    int completions = 0;
    Tween move = Tweens::MoveTo(object->transform, Vec3(8.0f), 1.0f).OnComplete([&] { ++completions; });
    // Already complete when the object is destroyed after two frames, but alive because it is
    // kept; destruction must end it too.
    Tween kept = Tweens::ScaleTo(object->transform, 2.0f, 0.25f).SetKept();
    Frames(2);
    Object::Destroy(object);
    // Ten more frames run past the 1 s of the move, so its callback would have run by now had the
    // tween survived.
    Frames(10);  // the sanitizer would catch any write into the freed transform
    EXPECT_FALSE(move.IsAlive());
    EXPECT_FALSE(kept.IsAlive());
    kept.Restart();
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Tweens::System().aliveCount(), 0u);
}

// Start and end are the same orientation, so interpolating between the two rotations would not
// move at all. The angle itself has to be animated: 90 degrees after 1 s of 4, 180 after 2 s.
TEST_F(TweensTest, RotateByTurnsTheFullWayNotTheShortest) {
    Tweens::RotateBy(object->transform, Vec3(0.0f, 0.0f, 360.0f), 4.0f).SetEase(Ease::Linear);
    Frames(8);
    ExpectRotation(object->transform.rotation(), Vec3(0.0f, 0.0f, 90.0f));
    Frames(8);
    ExpectRotation(object->transform.rotation(), Vec3(0.0f, 0.0f, 180.0f));
    Frames(16);
    ExpectRotation(object->transform.rotation(), Vec3(0.0f));
}

TEST_F(TweensTest, IncrementalTurnsKeepGoingAndRestartReturnsToTheRecordedRotation) {
    object->transform.SetEulerAngles(Vec3(0.0f, 0.0f, 30.0f));
    Tween sun = Tweens::RotateBy(object->transform, Vec3(0.0f, 0.0f, 360.0f), 1.0f)
                    .SetEase(Ease::Linear)
                    .SetLoops(100, LoopType::Incremental)
                    .SetKept();
    Frames(10);  // a quarter into the second turn
    // 30 + 360 + 90 = 480 degrees, which is the same rotation as 120.
    ExpectRotation(object->transform.rotation(), Vec3(0.0f, 0.0f, 120.0f));
    sun.Rewind();
    ExpectRotation(object->transform.rotation(), Vec3(0.0f, 0.0f, 30.0f));
    sun.Restart();
    Frames(4);
    // Half a turn from the recorded 30 gives 210; the turn completed before the rewind leaves
    // nothing behind.
    ExpectRotation(object->transform.rotation(), Vec3(0.0f, 0.0f, 210.0f));
}

// Half of 270 is 135. The shortest way would run backwards through -45 instead.
TEST_F(TweensTest, RotateToGoesThroughTheEulerAnglesInBetween) {
    Tweens::LocalRotateTo(object->transform, Vec3(0.0f, 270.0f, 0.0f), 1.0f).SetEase(Ease::Linear);
    Frames(4);
    ExpectRotation(object->transform.localRotation, Vec3(0.0f, 135.0f, 0.0f));
}

TEST_F(TweensTest, ShakeWithoutRandomnessSwingsOutAndReturnsExactlyToItsOrigin) {
    const Vec3 origin(3.0f, 4.0f, 5.0f);
    object->transform.localPosition = origin;
    // Copied so that the test can show afterwards that the generator has not moved.
    const Random::State before = Random::state();
    // 2 swings per second for 0.5 s: one swing, out at 0.25 s and back at 0.5 s.
    Tweens::ShakePosition(object->transform, 0.5f, Vec3(1.0f, 2.0f, 0.0f), 2.0f, 0.0f, false, true);
    Frames(1);
    // Halfway out to the first swing: half of the strength (1, 2, 0) added to the origin. The next
    // frame reaches the full strength, undiminished by the fade.
    EXPECT_EQ(object->transform.localPosition, Vec3(3.5f, 5.0f, 5.0f));
    Frames(1);
    EXPECT_EQ(object->transform.localPosition, Vec3(4.0f, 6.0f, 5.0f));
    Frames(2);
    EXPECT_EQ(object->transform.localPosition, origin);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Random::state().s[i], before.s[i]);  // no draw without randomness
}

// The fifth frame lies past the end of the shake. An offset that came out as NaN would fail here
// too, since NaN equals nothing.
TEST_F(TweensTest, ShakeOfAZeroStrengthDoesNotMove) {
    object->transform.localPosition = Vec3(1.0f, 2.0f, 3.0f);
    Tweens::ShakePosition(object->transform, 0.5f, Vec3(0.0f), 2.0f, 0.0f, false, true);
    for (int i = 0; i < 5; ++i) {
        Frames(1);
        EXPECT_EQ(object->transform.localPosition, Vec3(1.0f, 2.0f, 3.0f));
    }
}

// Expected x offsets of the two shakes at the tip of a swing. The time only labels a failure; the
// test itself moves two frames per point.
struct ShakePoint {
    float seconds;
    float offsetWithFade;
    float offsetWithoutFade;
};

// The sign flips with each swing. With the fade, the strength of 2 falls by a quarter per swing:
// 2, 1.5, 1, 0.5; without it, each swing reaches the full 2.
TEST_F(TweensTest, ShakeSwingsAlternateAndFadeOut) {
    // 3.2 swings per second for 1.25 s: four swings and the return, 0.25 s apart.
    const ShakePoint points[] = {
        {0.25f, 2.0f, 2.0f}, {0.5f, -1.5f, -2.0f}, {0.75f, 1.0f, 2.0f}, {1.0f, -0.5f, -2.0f}, {1.25f, 0.0f, 0.0f},
    };
    GameObject* steady = GameObject::Create("Steady");
    Tweens::ShakePosition(object->transform, 1.25f, Vec3(2.0f, 0.0f, 0.0f), 3.2f, 0.0f, false, true);
    Tweens::ShakePosition(steady->transform, 1.25f, Vec3(2.0f, 0.0f, 0.0f), 3.2f, 0.0f, false, false);
    for (const ShakePoint& p : points) {
        Frames(2);
        EXPECT_EQ(object->transform.localPosition.x, p.offsetWithFade) << p.seconds << " s";
        EXPECT_EQ(steady->transform.localPosition.x, p.offsetWithoutFade) << p.seconds << " s";
    }
}

TEST_F(TweensTest, RandomShakeIsRepeatableStaysInStrengthAndReturns) {
    // Plays one whole shake of eight frames from a fixed seed and returns its path. Each axis must
    // stay within its own strength, and the last frame must return exactly to zero, so a second
    // run begins under the same conditions.
    auto run = [&](uint64_t seed) {
        Random::InitState(seed);
        object->transform.localPosition = Vec3(0.0f);
        Tweens::ShakePosition(object->transform, 1.0f, Vec3(1.0f, 2.0f, 3.0f), 10.0f, 1.0f, false, false);
        std::vector<Vec3> path;
        for (int i = 0; i < 8; ++i) {
            Frames(1);
            const Vec3 p = object->transform.localPosition;
            EXPECT_LE(std::abs(p.x), 1.0f);
            EXPECT_LE(std::abs(p.y), 2.0f);
            EXPECT_LE(std::abs(p.z), 3.0f);
            path.push_back(p);
        }
        EXPECT_EQ(path.back(), Vec3(0.0f));
        return path;
    };
    const std::vector<Vec3> first = run(42);
    // Equal seeds must give equal paths, which holds only while the swings take their randomness
    // from the seeded generator.
    EXPECT_EQ(run(42), first);
}

TEST_F(TweensTest, SnappedShakeWritesWholeUnits) {
    object->transform.localPosition = Vec3(0.0f);
    Tweens::ShakePosition(object->transform, 0.5f, Vec3(3.0f, 0.0f, 0.0f), 2.0f, 0.0f, true, true);
    Frames(1);
    EXPECT_EQ(object->transform.localPosition.x, 2.0f);  // 1.5 rounded away from zero
}

// A shake adds its offset to the position instead of claiming it, so it does not override the
// move. One swing per second is fully out at 0.5 s and gone at 1 s.
TEST_F(TweensTest, ShakeRidesOnAMoveAndBothEndWhereTheMoveEnds) {
    Tweens::LocalMoveTo(object->transform, Vec3(8.0f, 0.0f, 0.0f), 1.0f).SetEase(Ease::Linear);
    Tweens::ShakePosition(object->transform, 1.0f, Vec3(1.0f, 0.0f, 0.0f), 1.0f, 0.0f, false, true);
    Frames(4);
    EXPECT_EQ(object->transform.localPosition.x, 5.0f);  // the move's 4 and the swing's 1
    Frames(4);
    EXPECT_EQ(object->transform.localPosition.x, 8.0f);
}

// The second shake begins while the first has the object 0.5 off its origin. It must not take that
// displaced position as its own origin, or the object would end up shifted.
TEST_F(TweensTest, OverlappingShakesReturnToTheOriginBeforeBoth) {
    const Vec3 origin(18.5f, 10.0f, 0.0f);
    object->transform.localPosition = origin;
    Tweens::ShakePosition(object->transform, 0.5f, Vec3(1.0f, 1.0f, 0.0f), 2.0f, 0.0f, false, true);
    Frames(1);
    Tweens::ShakePosition(object->transform, 0.5f, Vec3(0.5f, 2.0f, 0.0f), 2.0f, 0.0f, false, true);
    Frames(1);
    // Half of the second strength (0.5, 2, 0); the first shake's offset has been removed.
    EXPECT_EQ(object->transform.localPosition, origin + Vec3(0.25f, 1.0f, 0.0f));  // the second shake only
    Frames(6);
    EXPECT_EQ(object->transform.localPosition, origin);
}

TEST_F(TweensTest, PopupStyleTweenBuiltPausedReplaysOnEveryShow) {
    object->transform.localScale = Vec3(0.0f);
    Tween pop = Tweens::ScaleTo(object->transform, 1.0f, 0.5f).SetEase(Ease::Linear).SetKept();
    // Paused before any frame has run, so the scale stays at 0 until the first Restart.
    pop.Pause();
    Frames(4);
    EXPECT_EQ(object->transform.localScale, Vec3(0.0f));
    for (int show = 0; show < 2; ++show) {
        pop.Restart();
        Frames(2);
        EXPECT_EQ(object->transform.localScale, Vec3(0.5f));
        Frames(2);
        EXPECT_EQ(object->transform.localScale, Vec3(1.0f));
        // Puts the scale back to 0 at once, so the second show runs from the same start as the
        // first.
        pop.Rewind();  // Hide
        EXPECT_EQ(object->transform.localScale, Vec3(0.0f));
    }
}

TEST_F(TweensTest, GenericColourTweenOfAnOwnedValue) {
    struct Tint : Component {
        Color color = Color::Rgb(1.0f, 1.0f, 1.0f).WithAlpha(0.0f);
    };
    Tint* tint = object->AddComponent<Tint>();
    // The target ties the tween to the component's life and names the field as the animated value,
    // which the general form cannot work out from the two lambdas.
    Tweens::To<Color>(
        TweenTarget::Of(*tint, &tint->color), [tint] { return tint->color; },
        [tint](const Color& c) { tint->color = c; }, Color::Rgb(0.0f, 0.5f, 1.0f), 1.0f)
        .SetEase(Ease::Linear);
    Frames(4);
    // Halfway in all four channels, alpha included: red 1 to 0, green 1 to 0.5, blue unchanged,
    // alpha 0 to 1.
    EXPECT_EQ(tint->color, (Color{0.5f, 0.75f, 1.0f, 0.5f}));
}

}  // namespace
