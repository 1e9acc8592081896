#pragma once
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "platform/EventProperties.h"

namespace platform {
class EventTracker;
}

namespace game {

/// Connects the game to its reporting services: the consent gate at start, the social SDK, the
/// achievements and leaderboard after a won level, and the analytics events.
class TrackingManager : public engine::Component {
public:
    /// The event-tracking SDK's tracker; taken from the installed platform SDKs when left empty.
    platform::EventTracker* eventTracker = nullptr;

    /// Registers as App::trackingManager, starts the second analytics SDK, then ShowStartScreen.
    void Start() override;

    /// Without consent shows PrivacyPolicyPopup and stops; with it shows LoadingPopup, signs in
    /// silently, shows StartScreen and starts the social SDK, in this order.
    void ShowStartScreen();
    /// Activates the app in the social SDK and switches on automatic logging of app events, first
    /// initialising the SDK when it is not yet (the two steps then follow its completion).
    void SocialInit();
    /// After a won level, when signed in: advances the three cargo achievements by the level's
    /// delivered pieces, completes the first-level achievement, advances the 50-levels one by 1,
    /// and reports CountAllStars to the leaderboard. Each completion logs its text and True/False.
    void AchievementsIncrease();
    /// The sum of the stars of every level record of worlds 0, 1, … of the player's progress.
    int CountAllStars() const;

    /// "level_start": world, level, coming_from, game_version, heart_mode.
    void CreateLevelStartEvent(int world, int level, std::string_view comingFrom);
    /// "stage_end" with the level's definition, its counters and its play time so far.
    void CreateLevelEndEvent(int world, int level, int stars, float score, float maxScore);
    /// "ad_watched": unlocked_world, unlocked_level, type, game_version, heart_mode. Sent when a
    /// rewarded video has earned its unlock, with the level it unlocked and one of the types below.
    void CreateAdWatchedEvent(int world, int level, std::string_view type);
    /// The fail popup's video: the level after the failed one opens.
    static constexpr std::string_view kAdWatchedSkipLevel = "skipLevel";
    /// A level button's video: the locked level it shows opens.
    static constexpr std::string_view kAdWatchedUnlockLevel = "unlockLevel";
    /// Tracks `type` with the caller's properties unchanged.
    void CreateTrackEvent(std::string_view type, const platform::EventProperties& properties);

    // The three builders' properties, in their key order (tests read them).
    static platform::EventProperties LevelStartProperties(int world, int level, std::string_view comingFrom);
    /// Empty when the world and level do not address a defined level.
    static platform::EventProperties LevelEndProperties(int world, int level, int stars, float score, float maxScore);
    static platform::EventProperties AdWatchedProperties(int world, int level, std::string_view type);

private:
    platform::EventTracker* Tracker();
};

}  // namespace game
