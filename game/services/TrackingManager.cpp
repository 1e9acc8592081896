/*
 * Opens the first panel of the game and reports play to the outside services: analytics events,
 * achievements, the leaderboard and the social SDK. Each event goes through a builder that fills
 * the properties and then through CreateTrackEvent, which finds the tracker on first use. The
 * helpers at the top look up levels in the definitions and the models and return null for a world
 * or level that does not exist, so callers test the pointer instead of the indices. Most of the
 * state is read from App's registry at the moment of the call.
 */
#include "game/services/TrackingManager.h"

#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/services/Application.h"
#include "game/app/App.h"
#include "game/app/GameServicesGlue.h"
#include "game/definitions/Definitions.h"
#include "game/level/LevelManager.h"
#include "game/models/Models.h"
#include "game/ui/LoadingPopup.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PrivacyPolicyPopup.h"
#include "game/ui/ScreenManager.h"
#include "game/ui/StartScreen.h"
#include "platform/PlatformServices.h"

namespace game {
namespace {

using platform::EventProperties;

// The text is moved into the returned function, which therefore stays valid however late the
// service reports its result.
std::function<void(bool)> LogResult(std::string text) {
    return [text = std::move(text)](bool success) { engine::Log::Info(text + (success ? "True" : "False")); };
}

// Also serves as the completion callback of the social SDK, so it takes no arguments and looks the
// services up again.
void ActivateSocialApp() {
    platform::PlatformServices* services = GameServicesGlue::services();
    if (!services || !services->social) return;
    services->social->ActivateApp();
    services->social->EnableAutoLogAppEvents();
}

// Changes the object it is given and returns that same object, so the builders can end with it and
// return a copy.
EventProperties& AddVersionAndMode(EventProperties& properties) {
    return properties.Set("game_version", engine::Application::version()).Set("heart_mode", App::heartVersion);
}

// The pointer refers into App::definitions and is not owned by the caller. An unknown world, a
// negative level and a level at or past the end of the list all give null.
const LevelDefinition* FindLevelDefinition(int world, int level) {
    if (!App::definitions) return nullptr;
    const auto& worlds = App::definitions->worldDefinitions.worldDefinitions;
    const auto found = worlds.find(world);
    if (found == worlds.end() || level < 0 || level >= static_cast<int>(found->second.levels.size())) return nullptr;
    return &found->second.levels[level];
}

/// The current world's level model at `level`, or null.
const LevelModel* FindCurrentLevelModel(int level) {
    if (!App::models || !App::models->worldModels.currentWorld) return nullptr;
    const std::vector<LevelModel>& levels = App::models->worldModels.currentWorld->levels;
    return level >= 0 && level < static_cast<int>(levels.size()) ? &levels[level] : nullptr;
}

/// World `world`'s level model at `level`, or null. A world's last win makes the next world current
/// before the level's end is tracked, so the counters are read from the level's own world.
const LevelModel* FindLevelModel(int world, int level) {
    const WorldModel* model = App::models ? App::models->worldModels.Find(world) : nullptr;
    if (!model) return nullptr;
    return level >= 0 && level < static_cast<int>(model->levels.size()) ? &model->levels[level] : nullptr;
}

/// The sum of the values of the cargo types of a level's queue.
float CargoMaxValue(const LevelDefinition& definition) {
    const auto& cargos = App::definitions->cargoDefinitions.cargoDefinitions;
    float sum = 0.0f;
    for (int id : definition.cargoStack)
        if (auto cargo = cargos.find(id); cargo != cargos.end()) sum += static_cast<float>(cargo->second.Value);
    return sum;
}

/// Unscaled seconds since LevelSetup, on the clock LevelSetup read.
float LevelPlayTime() {
    const LevelManager* level = App::levelManager.Get();
    if (!level || !engine::Engine::IsRunning()) return 0.0f;
    // Despite its name, the level's `levelPlayTime` is the moment the level was set up, not a
    // duration: a clock at 95 and a stored 65 give 30 seconds.
    return static_cast<float>(engine::Time::fixedUnscaledTime()) - level->levelPlayTime;
}

}  // namespace

// A tracker already set on the component is kept. Otherwise the platform's is taken and
// remembered, and while there is none each call looks again.
platform::EventTracker* TrackingManager::Tracker() {
    if (!eventTracker)
        if (platform::PlatformServices* services = GameServicesGlue::services()) eventTracker = services->eventTracker.get();
    return eventTracker;
}

void TrackingManager::Start() {
    App::trackingManager = engine::MakeRef(this);
    if (platform::PlatformServices* services = GameServicesGlue::services(); services && services->secondaryAnalytics)
        services->secondaryAnalytics->Initialize();
    ShowStartScreen();
}

void TrackingManager::ShowStartScreen() {
    PopupManager* popups = App::popupManager.Get();
    ScreenManager* screens = App::screenManager.Get();
    // Missing models count as not agreed. This branch returns before the login and the social SDK,
    // so neither is started from here until the privacy policy has been agreed to.
    if (!App::models || !App::models->playerModel.privacyPolicyAgreed) {
        if (popups) popups->Show<PrivacyPolicyPopup>();
        return;
    }
    if (popups) popups->Show<LoadingPopup>();
    App::LogIn();
    if (screens) screens->Show<StartScreen>();
    SocialInit();
}

void TrackingManager::SocialInit() {
    platform::PlatformServices* services = GameServicesGlue::services();
    if (!services || !services->social) return;
    // An SDK that is already initialised is activated directly; otherwise the activation is passed
    // on as the callback of Initialize.
    if (services->social->IsInitialized()) return ActivateSocialApp();
    services->social->Initialize(&ActivateSocialApp);
}

// Does nothing unless a player is signed in. The delivered cargo of the current level is added to
// all three stacking achievements, so 7 pieces add 7 steps to each, and 0 when the level has no
// model. Each call adds again, so a second call for the same win would count its cargo twice.
void TrackingManager::AchievementsIncrease() {
    platform::GameServices* client = GameServicesGlue::gameServices();
    if (!client || !client->IsSignedIn()) return;
    const LevelManager* level = App::levelManager.Get();
    const LevelModel* model = level ? FindCurrentLevelModel(level->currentLevel) : nullptr;
    const int steps = model ? model->cargoDelivered : 0;
    using Id = std::string;
    const Id stacked10 = GameServicesGlue::AccountId("achievement_10_cargo_stacked");
    const Id stacked100 = GameServicesGlue::AccountId("achievement_100_cargo_stacked");
    const Id stacked1000 = GameServicesGlue::AccountId("achievement_1000_cargo_stacked");
    const Id oneLevel = GameServicesGlue::AccountId("achievement_one_level_beaten");
    const Id fiftyLevels = GameServicesGlue::AccountId("achievement_50_levels_done");
    const Id maxStars = GameServicesGlue::AccountId("leaderboard_max_stars_collected");
    client->IncrementAchievement(stacked10, steps, LogResult("10 Stacker Increment: "));
    client->IncrementAchievement(stacked100, steps, LogResult("100 Stacker Increment: "));
    client->IncrementAchievement(stacked1000, steps, LogResult("1000 Stacker Increment: "));
    // Sent as full progress in each call, unlike its neighbours, which add steps.
    client->ReportAchievementProgress(oneLevel, 100.0, LogResult("First level beaten: "));
    client->IncrementAchievement(fiftyLevels, 1, LogResult("50 levels done Increment: "));
    client->ReportLeaderboardScore(CountAllStars(), maxStars, LogResult("Leaderboard update success: "));
}

// World numbers are tried from 0 up to one less than the number of entries, and a number without
// an entry is passed over. The total is worked out from the progress table on each call, so there
// is no separate counter to keep in step.
int TrackingManager::CountAllStars() const {
    if (!App::models || !App::models->playerModel.progress) return 0;
    const ProgressTable& progress = *App::models->playerModel.progress;
    int stars = 0;
    for (int world = 0; world < static_cast<int>(progress.size()); ++world) {
        const auto entry = progress.find(world);
        if (entry == progress.end()) continue;
        for (const LevelDataDefinition& record : entry->second) stars += record.stars;
    }
    return stars;
}

EventProperties TrackingManager::LevelStartProperties(int world, int level, std::string_view comingFrom) {
    EventProperties properties;
    properties.Set("world", world).Set("level", level).Set("coming_from", comingFrom);
    return AddVersionAndMode(properties);
}

// Empty properties are the signal that the level has no definition; a defined level always sets
// some, which is what CreateLevelEndEvent relies on.
EventProperties TrackingManager::LevelEndProperties(int world, int level, int stars, float score, float maxScore) {
    EventProperties properties;
    const LevelDefinition* definition = FindLevelDefinition(world, level);
    if (!definition) return properties;
    // May be null even though the definition exists; the two earned values are then sent as 0.
    const LevelModel* model = FindLevelModel(world, level);
    // Taken away from `maxScore` below to get the part that nice stacking can earn: a maximum of
    // 150 with cargo worth 110 leaves 40.
    const float cargoMaxValue = CargoMaxValue(*definition);
    properties.Set("world", world).Set("level", level).Set("stars", stars).Set("score", score).Set("maxScore", maxScore);
    properties.Set("cargo_count", static_cast<int32_t>(definition->cargoStack.size()))
        .Set("ship_id", definition->shipId)
        .Set("rotation", definition->rotation)
        .Set("momentum", definition->momentum)
        .Set("increasing_speed", definition->increasingSpeed)
        .Set("speed", definition->speed)
        .Set("ship_speed", definition->shipSpeed)
        .Set("play_time", LevelPlayTime())
        .Set("cargo_max_value", cargoMaxValue)
        .Set("cargo_earned_value", model ? model->cargoValue : 0)
        .Set("nice_stacking_max_value", maxScore - cargoMaxValue)
        .Set("nice_stacking_earned_value", model ? model->niceStackingValue : 0);
    return AddVersionAndMode(properties);
}

EventProperties TrackingManager::AdWatchedProperties(int world, int level, std::string_view type) {
    EventProperties properties;
    properties.Set("unlocked_world", world).Set("unlocked_level", level).Set("type", type);
    return AddVersionAndMode(properties);
}

// Unlike the end event, this one is sent without checking that the level is defined.
void TrackingManager::CreateLevelStartEvent(int world, int level, std::string_view comingFrom) {
    CreateTrackEvent("level_start", LevelStartProperties(world, level, comingFrom));
}

void TrackingManager::CreateLevelEndEvent(int world, int level, int stars, float score, float maxScore) {
    EventProperties properties = LevelEndProperties(world, level, stars, score, maxScore);
    if (properties.size() == 0) {
        engine::Log::Warning("stage_end names no defined level: world " + std::to_string(world) + ", level " +
                             std::to_string(level));
        return;
    }
    CreateTrackEvent("stage_end", properties);
}

void TrackingManager::CreateAdWatchedEvent(int world, int level, std::string_view type) {
    CreateTrackEvent("ad_watched", AdWatchedProperties(world, level, type));
}

// The three event methods above all send through here. With no tracker the event is dropped, not
// kept for later.
void TrackingManager::CreateTrackEvent(std::string_view type, const EventProperties& properties) {
    if (platform::EventTracker* tracker = Tracker()) tracker->Track(type, properties);
}

}  // namespace game
