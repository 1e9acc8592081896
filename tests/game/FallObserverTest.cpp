// What the bot learns from watching falls: the starting fall and the release push per kind, and
// whether a level's releases push. A piece is moved along a known fall, looked at every frame.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "game/autoplay/FallObserver.h"
#include "tests/support/EngineFixture.h"

namespace game_test {
namespace {

constexpr float kGravity = 9.81f;
constexpr double kFrame = 1.0 / 60.0;

class FallObserverTest : public testing_support::EngineFixture {
protected:
    /// Drops `piece` from (19, 15) with the given start, released at swing `rate`, for `seconds`;
    /// below `floor` it stops as on a deck.
    void Fall(const std::string& kind, float along, float down, float rate, double seconds = 0.8, float floor = -100.0f) {
        engine::GameObject* piece = engine::GameObject::Create(kind);
        observer.Released(*piece, kind, rate, clock);
        for (double t = 0.0; t <= seconds; t += kFrame) {
            const float y = std::max(floor, 15.0f - down * float(t) - 0.5f * kGravity * float(t * t));
            piece->transform.SetPosition({19.0f + along * float(t), y, 0.0f});
            if (levelEachFrame) observer.BeginLevel(levelEachFrame->first, levelEachFrame->second);
            observer.Follow(clock + t);
        }
        engine::Object::Destroy(piece);
        Frames(1);
        observer.Follow(clock + seconds + 0.5);  // the piece is gone: nothing to look at
        clock += seconds + 1.0;
    }

    game::FallObserver observer;
    double clock = 10.0;
    // The level named to the observer before every look, as the bot does.
    std::optional<std::pair<int, int>> levelEachFrame;
};

TEST_F(FallObserverTest, AFreeFallTeachesTheKindsStartAndPushAndTheLevelsPush) {
    observer.BeginLevel(1, 2);
    EXPECT_EQ(observer.LevelPush(), game::FallObserver::Push::Unknown);
    Fall("Barrel", 3.0f, 2.5f, 1.5f);
    EXPECT_EQ(observer.LevelPush(), game::FallObserver::Push::Yes);
    EXPECT_NEAR(observer.StartDown("Barrel"), 2.5f, 0.05f);
    EXPECT_NEAR(observer.PushPerRate("Barrel"), 2.0f, 0.05f);
    // A kind not seen yet is guessed from the kinds seen.
    EXPECT_NEAR(observer.PushPerRate("CrateSmall"), 2.0f, 0.05f);
    // Another level starts unknown; coming back to the first, it is remembered.
    observer.BeginLevel(1, 3);
    EXPECT_EQ(observer.LevelPush(), game::FallObserver::Push::Unknown);
    Fall("CrateSmall", 0.0f, 1.0f, 1.5f);
    EXPECT_EQ(observer.LevelPush(), game::FallObserver::Push::No);
    EXPECT_NEAR(observer.StartDown("CrateSmall"), 1.0f, 0.05f);
    observer.BeginLevel(1, 2);
    EXPECT_EQ(observer.LevelPush(), game::FallObserver::Push::Yes);
}

TEST_F(FallObserverTest, NamingTheSameLevelEveryFrameKeepsTheFallInView) {
    levelEachFrame = std::pair(2, 10);
    observer.BeginLevel(2, 10);
    Fall("Barrel", 3.0f, 2.5f, 1.5f);
    EXPECT_EQ(observer.LevelPush(), game::FallObserver::Push::Yes);
    EXPECT_NEAR(observer.PushPerRate("Barrel"), 2.0f, 0.05f);
}

TEST_F(FallObserverTest, AFallThatMeetsSomethingTeachesNothing) {
    observer.BeginLevel(0, 0);
    // Stopped on a deck at y = 14 within the first 0.3 s: not a free fall between the looks.
    Fall("Barrel", 3.0f, 2.5f, 1.5f, 0.8, 14.0f);
    EXPECT_EQ(observer.LevelPush(), game::FallObserver::Push::Unknown);
    EXPECT_EQ(observer.PushPerRate("Barrel"), 0.0f);
    EXPECT_EQ(observer.StartDown("Barrel"), 1.0f);
    // A piece removed before the last look teaches nothing either.
    Fall("Barrel", 3.0f, 2.5f, 1.5f, 0.35);
    EXPECT_EQ(observer.LevelPush(), game::FallObserver::Push::Unknown);
}

TEST_F(FallObserverTest, LaterFallsOfAKindAreAveragedIn) {
    observer.BeginLevel(0, 0);
    Fall("Barrel", 3.0f, 2.0f, 1.5f);
    Fall("Barrel", 3.0f, 3.0f, 1.0f);
    EXPECT_NEAR(observer.StartDown("Barrel"), 2.5f, 0.05f);
    EXPECT_NEAR(observer.PushPerRate("Barrel"), 0.5f * (2.0f + 3.0f), 0.05f);
}

}  // namespace
}  // namespace game_test
