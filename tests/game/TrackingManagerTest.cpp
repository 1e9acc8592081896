// The tracking manager: the consent gate, the event builders, stars and achievements; and the
// start-up flow of the "UI" scene with the bootstrap App.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "engine/services/Application.h"
#include "engine/services/Settings.h"
#include "engine/ui/UiAssets.h"
#include "engine/ui/EventSystem.h"
#include "game/level/LevelManager.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/UiScene.h"
#include "game/services/TrackingManager.h"
#include "game/ui/IngameScreen.h"
#include "game/ui/LoadingPopup.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PrivacyPolicyPopup.h"
#include "game/ui/ScreenManager.h"
#include "game/ui/StartScreen.h"
#include "platform/EventTracker.h"
#include "tests/game/CloudFixture.h"

namespace game_test {
namespace {

using game::App;
using platform::EventProperties;

// Stands in for the real tracker and keeps a copy of each event in call order, so a test can check
// afterwards what was sent. The name arrives as a view, so it is copied into a string that does
// not depend on the caller's buffer.
struct RecordingTracker : platform::EventTracker {
    std::vector<std::pair<std::string, EventProperties>> events;
    void Track(std::string_view name, const EventProperties& properties) override {
        events.emplace_back(std::string(name), properties);
    }
};

// Joins the keys in the order entries() yields them, so one string comparison catches a missing,
// extra or misplaced key at once. Setting "b" and then "a" gives "b,a"; no entries give an empty
// string.
std::string Keys(const EventProperties& properties) {
    std::string keys;
    for (const auto& [key, value] : properties.entries()) keys += (keys.empty() ? "" : ",") + key;
    return keys;
}
// Reads one property and demands the exact stored type: an int32_t entry asked for as float fails
// the test, with no conversion. The failure is not fatal, and T{} is returned for a missing key or
// a wrong type, so the remaining checks still run without touching a null pointer.
template <class T>
T Get(const EventProperties& properties, std::string_view key) {
    const EventProperties::Value* value = properties.Find(key);
    EXPECT_TRUE(value && std::holds_alternative<T>(*value)) << key;
    return value && std::holds_alternative<T>(*value) ? std::get<T>(*value) : T{};
}

class TrackingManagerTest : public DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        // A fixed version makes the expected "game_version" property independent of the build that
        // runs the tests.
        engine::Application::SetVersion("9.8.7");
    }
};

TEST_F(TrackingManagerTest, CountAllStarsSumsEveryWorld) {
    // Each string is one world and each digit a level's stars: 3 + 2 in the first world and 1 + 1
    // in the second make 7. The "u" entry adds no stars.
    Build(game::PlayerSession(true, Table({"32u", "11"}), 1));
    EXPECT_EQ(game::TrackingManager().CountAllStars(), 7);
}

TEST_F(TrackingManagerTest, LevelStartAndAdWatchedCarryTheirKeysInOrderWithTheirTypes) {
    Build();
    // Set before the properties are built, because the builders take no heart mode argument;
    // "heart_mode" is expected to be true below.
    App::heartVersion = true;
    const EventProperties start = game::TrackingManager::LevelStartProperties(1, 4, "fromMenuButton");
    EXPECT_EQ(Keys(start), "world,level,coming_from,game_version,heart_mode");
    // The level goes out as the zero-based index that was passed in, as an int32_t, not as the
    // number shown to players.
    EXPECT_EQ(Get<int32_t>(start, "level"), 4);
    EXPECT_EQ(Get<std::string>(start, "coming_from"), "fromMenuButton");
    EXPECT_EQ(Get<std::string>(start, "game_version"), "9.8.7");
    EXPECT_TRUE(Get<bool>(start, "heart_mode"));
    // The ad event names its first two keys "unlocked_world" and "unlocked_level", unlike the
    // "world" and "level" of the start event, so the two lists must not be merged.
    const EventProperties ad = game::TrackingManager::AdWatchedProperties(0, 2, "skip_level");
    EXPECT_EQ(Keys(ad), "unlocked_world,unlocked_level,type,game_version,heart_mode");
    EXPECT_EQ(Get<std::string>(ad, "type"), "skip_level");
}

TEST_F(TrackingManagerTest, StageEndSplitsTheMaximumIntoCargoAndNiceStacking) {
    // World 0, level 0 holds cargo 1, 1 (10 each); a level of 10, 10 and 20 is made here.
    App::definitions = std::make_shared<game::Definitions>(
        R"([{"worldId":0,"portName":"SunnyHarbor","levels":[{"id":0,"cargoStack":[1,1,2],"shipId":0,"hearts":3,"speed":2.5,"rotation":true}]}])",
        kShips, kCargos);
    // The order matters here: Models is built from the dereferenced session and definitions, so
    // both must exist first, and SetCurrentWorld must run before currentWorld is used.
    App::_localStats = std::make_shared<game::PlayerSession>(true, Table({"u"}), 0);
    App::models = std::make_shared<game::Models>(*App::_localStats, *App::definitions, App::unlockLevels);
    App::models->worldModels.SetCurrentWorld(0);
    // The earned values are put straight into the level model, with no level played. They add up
    // to 40 while the score passed in is 45, so the checks can tell a score taken from the
    // argument from one summed up here.
    App::models->worldModels.currentWorld->levels[0].cargoValue = 30;
    App::models->worldModels.currentWorld->levels[0].niceStackingValue = 10;
    const EventProperties end = game::TrackingManager::LevelEndProperties(0, 0, 2, 45.0f, 60.0f);
    EXPECT_EQ(Keys(end),
              "world,level,stars,score,maxScore,cargo_count,ship_id,rotation,momentum,increasing_speed,speed,ship_speed,"
              "play_time,cargo_max_value,cargo_earned_value,nice_stacking_max_value,nice_stacking_earned_value,"
              "game_version,heart_mode");
    // The two maxima together make up the 60 passed as the maximum score: the cargo gives 10 + 10
    // + 20 = 40, which leaves 20 for nice stacking. Both maxima are floats, while the earned
    // values below are int32_t.
    EXPECT_FLOAT_EQ(Get<float>(end, "cargo_max_value"), 40.0f);
    EXPECT_FLOAT_EQ(Get<float>(end, "nice_stacking_max_value"), 20.0f);
    // The count is the length of cargoStack, [1,1,2], so a repeated cargo type counts each time.
    EXPECT_EQ(Get<int32_t>(end, "cargo_count"), 3);
    EXPECT_EQ(Get<int32_t>(end, "cargo_earned_value"), 30);
    EXPECT_EQ(Get<int32_t>(end, "nice_stacking_earned_value"), 10);
    EXPECT_FLOAT_EQ(Get<float>(end, "score"), 45.0f);
    EXPECT_TRUE(Get<bool>(end, "rotation"));
    EXPECT_FLOAT_EQ(Get<float>(end, "speed"), 2.5f);
}

TEST_F(TrackingManagerTest, EventsGoThroughTheTrackerAndAnUnknownLevelSendsNoStageEnd) {
    Build();
    RecordingTracker tracker;
    game::TrackingManager tracking;
    // The manager is handed the address of a local. The tracker is declared before the manager, so
    // it is destroyed after it and the pointer stays valid for the manager's whole life.
    tracking.eventTracker = &tracker;
    engine::Log::SetEcho(false);
    // World 7 is the unknown one. The call must return without an event and without failing on the
    // lookup; the count of two below, after three calls, proves that it sent nothing.
    tracking.CreateLevelEndEvent(7, 0, 0, 0.0f, 0.0f);
    engine::Log::SetEcho(true);
    tracking.CreateLevelStartEvent(0, 1, "nextLevel");
    EventProperties custom;
    // The keys are set against alphabetical order on purpose: "b,a" below shows that insertion
    // order survives and that nothing sorts them on the way.
    custom.Set("b", 1).Set("a", true);
    tracking.CreateTrackEvent("custom", custom);
    ASSERT_EQ(tracker.events.size(), 2u);
    EXPECT_EQ(tracker.events[0].first, "level_start");
    EXPECT_EQ(tracker.events[1].first, "custom");
    EXPECT_EQ(Keys(tracker.events[1].second), "b,a");
}

// Gives each test its own temporary directory, so achievement counts start from nothing. The
// clean-up sits in TearDown because that runs even when a fatal check ends the test early, and the
// installed services and the App registry would otherwise reach the next test.
class AchievementsTest : public ::testing::Test {
protected:
    void TearDown() override {
        game::GameServicesGlue::Uninstall();
        App::ResetRegistry();
    }
    testing_support::TempDirectory directory;
};

TEST_F(AchievementsTest, AWonLevelAdvancesTheAchievementsAndReportsTheStoredStars) {
    Phone phone(directory.path() / "a", directory.path() / "cloud");
    phone.Start(game::PlayerSession(true, Table({"32u", "11"}), 1));
    game::TrackingManager tracking;
    // If this early call were kept and replayed after the sign-in, the step counts below would
    // come out higher than two calls can explain.
    tracking.AchievementsIncrease();  // not signed in: nothing, and nothing later
    phone.Frames(4);
    App::LogIn();
    phone.Frames(8);
    // AchievementsIncrease takes no arguments, so the won level has to be reachable through App:
    // the current world, the delivered count of its level 0, and a level manager whose
    // currentLevel is 0.
    App::models->worldModels.SetCurrentWorld(0);
    App::models->worldModels.currentWorld->levels[0].cargoDelivered = 7;
    engine::Engine running;
    game::LevelManager* level = engine::GameObject::Create("Level")->AddComponent<game::LevelManager>();
    level->currentLevel = 0;
    App::levelManager = engine::MakeRef(level);
    // Two calls stand for winning the same level twice. With 7 cargo each time, the cargo
    // achievements reach 7 + 7 = 14 steps and the level achievement reaches 2.
    tracking.AchievementsIncrease();
    tracking.AchievementsIncrease();
    phone.Frames(4);
    // The results are read from the file in the cloud directory, not from memory, so the check
    // covers the whole way to storage. The frames before it give the reports time to get there.
    const auto achievements = nlohmann::json::parse(
        engine::FileSystem::ReadFile(phone.config.CloudDirectory() / "achievements.json").value_or("{}"));
    auto id = [](const char* name) { return game::GameServicesGlue::AccountId(name); };
    EXPECT_EQ(achievements[id("achievement_10_cargo_stacked")]["steps"], 14);
    EXPECT_EQ(achievements[id("achievement_1000_cargo_stacked")]["steps"], 14);
    EXPECT_EQ(achievements[id("achievement_50_levels_done")]["steps"], 2) << "a level won again counts";
    EXPECT_EQ(achievements[id("achievement_one_level_beaten")]["percent"], 100.0);
    const auto boards = nlohmann::json::parse(
        engine::FileSystem::ReadFile(phone.config.CloudDirectory() / "leaderboards.json").value_or("{}"));
    // The reported total is the stored stars of both worlds, 3 + 2 + 1 + 1 = 7. The second win
    // does not add to it.
    EXPECT_EQ(boards[id("leaderboard_max_stars_collected")]["last"], 7);
    EXPECT_TRUE(engine::Log::Contains("10 Stacker Increment: True"));
    EXPECT_TRUE(engine::Log::Contains("Leaderboard update success: True"));
}

/// The bootstrap App and the "UI" scene in a headless engine with the local stand-ins.
class ShellStartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        App::ResetRegistry();
        engine::Application::SetDataDirectory(directory.path());
        engine::Resources::SetRoot(QS_RESOURCE_DIR);
        engine::UiAssets::SetResourceRoot(QS_RESOURCE_DIR);
        engine::Settings::Open(directory.path());
        // Some tests check that a line is absent from the log, so lines left by earlier tests have
        // to go first.
        engine::Log::Clear();
    }
    void TearDown() override {
        // A test may already have quit by itself, which leaves the pointer null. Otherwise the
        // engine is shut down here, before the settings are closed and the registry is reset.
        if (running) Quit();
        if (engine::Settings::IsOpen()) engine::Settings::Close();
        App::ResetRegistry();
    }
    // Builds the engine, installs the local services and loads the bootstrap scene, but runs no
    // frame. Whatever a test wants start-up to find, such as a stored session or an account file,
    // must be on disk before this call.
    void Boot() {
        running = std::make_unique<engine::Engine>();
        engine::EventSystem::Install(*running);
        platform::PlatformConfig config;
        config.dataDir = directory.path();
        config.resourceDir = QS_RESOURCE_DIR;
        config.headless = true;
        game::GameServicesGlue::InstallLocal(*running, config);
        running->scenes().RegisterBuilder("Bootstrap", [](engine::Scene&) {
            engine::GameObject::Create("App")->AddComponent<App>()->saveProgress = true;
        });
        // The "UI" scene is only registered by name here; Boot itself loads nothing but
        // "Bootstrap".
        running->scenes().RegisterBuilder(game::kUiScene, [](engine::Scene& scene) { game::BuildUiScene(scene, {}); });
        running->scenes().LoadSceneAdditive("Bootstrap");
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) running->Step();
    }
    // The engine quits while the services are still installed, because the quit writes the
    // session; only then are the services removed and the engine destroyed. The null pointer left
    // behind tells TearDown that nothing remains to be stopped.
    void Quit() {
        running->Quit();
        game::GameServicesGlue::Uninstall();
        running.reset();
    }
    // The fatal check leaves only this helper: after a failed write the test is marked as failed,
    // but its body goes on.
    void StoreSession(const std::string& text) {
        ASSERT_TRUE(engine::FileSystem::WriteFileAtomically(SessionPath(), text));
    }
    std::filesystem::path SessionPath() const { return directory.path() / "playerSession.json"; }
    // Needs App::popupManager, so the tests ask only after Boot and at least one frame.
    template <class T>
    bool PopupShown() const {
        return App::popupManager->IsShown<T>();
    }
    template <class T>
    bool ScreenShown() const {
        return App::screenManager->IsShown<T>();
    }

    // Declared before the engine and so destroyed after it: the directory must still exist when
    // the quit save is written.
    testing_support::TempDirectory directory;
    std::unique_ptr<engine::Engine> running;
};

TEST_F(ShellStartupTest, WithoutConsentOnlyTheConsentPopupShowsAndNothingIsWrittenUntilQuit) {
    Boot();
    Frames(30);
    EXPECT_TRUE(PopupShown<game::PrivacyPolicyPopup>());
    EXPECT_FALSE(PopupShown<game::LoadingPopup>());
    EXPECT_FALSE(ScreenShown<game::StartScreen>());
    EXPECT_FALSE(App::IsSignedIn()) << "no sign-in before consent";
    EXPECT_FALSE(std::filesystem::exists(SessionPath())) << "nothing is written during start-up";
    // Quitting is what writes the file. A fresh session is stored without consent, with version 1
    // and with one world of progress.
    Quit();
    const auto stored = game::SessionDocument::Read(engine::FileSystem::ReadFile(SessionPath()).value_or(""));
    ASSERT_TRUE(stored) << "the quit save writes the fresh session";
    EXPECT_FALSE(stored->privacyPolicyAgreed);
    EXPECT_EQ(stored->version, 1);
    EXPECT_EQ(stored->progress->size(), 1u);
}

TEST_F(ShellStartupTest, AgreeingShowsTheStartScreenSignsInAndStoresTheConsent) {
    Boot();
    Frames(2);
    // No frame runs between this call and the five checks after it, so Agree must switch the
    // screen and popups and save the consent before it returns. Only the sign-in result needs the
    // later frames.
    App::popupManager->Find<game::PrivacyPolicyPopup>()->Agree();
    EXPECT_TRUE(ScreenShown<game::StartScreen>());
    EXPECT_TRUE(PopupShown<game::LoadingPopup>());
    EXPECT_FALSE(PopupShown<game::PrivacyPolicyPopup>());
    const auto stored = game::SessionDocument::Read(engine::FileSystem::ReadFile(SessionPath()).value_or(""));
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->privacyPolicyAgreed);
    Frames(2);
    EXPECT_FALSE(PopupShown<game::LoadingPopup>()) << "hidden by the sign-in result";
    EXPECT_TRUE(App::IsSignedIn());
}

TEST_F(ShellStartupTest, WithConsentTheLoadingPopupSignInAndStartScreenFollow) {
    // Version 0 selects star mode, unlike the version 1 of a fresh session, so the checks show
    // that the stored choice is honoured. The progress is empty on purpose.
    StoreSession(R"({"privacyPolicyAgreed":true,"progress":{},"version":0})");
    Boot();
    Frames(1);
    EXPECT_TRUE(PopupShown<game::LoadingPopup>());
    EXPECT_TRUE(ScreenShown<game::StartScreen>());
    EXPECT_FALSE(PopupShown<game::PrivacyPolicyPopup>());
    EXPECT_TRUE(engine::Log::Contains("star mode, levels from Definitions/levels"));
    // The previous check would also match a path ending in "levels_hearts", since it looks for a
    // prefix of it; this one rules that out.
    EXPECT_FALSE(engine::Log::Contains("Definitions/levels_hearts"));
    EXPECT_FALSE(App::heartVersion);
    Frames(10);
    EXPECT_FALSE(PopupShown<game::LoadingPopup>());
    EXPECT_TRUE(std::filesystem::exists(directory.path() / "cloud" / "saves" / "playerSession.json.data"))
        << "the comparison at sign-in saves to both places";
    // The closing brace in the pattern pins version as the last field, still 0 after the sign-in
    // has saved the session again.
    EXPECT_NE(engine::FileSystem::ReadFile(SessionPath()).value_or("").find(R"("version":0})"), std::string::npos);
}

TEST_F(ShellStartupTest, TheBackKeyOnTheStartScreenQuits) {
    StoreSession(R"({"privacyPolicyAgreed":true})");
    Boot();
    Frames(2);
    // The key is only queued here and takes effect in the next frame. The quit is then requested,
    // not yet carried out, so the engine can still be asked.
    running->input().QueueKey(engine::Key::Escape);
    Frames(1);
    EXPECT_TRUE(running->quitRequested());
}

TEST_F(ShellStartupTest, AFailedSilentSignInHidesTheLoadingPopup) {
    StoreSession(R"({"privacyPolicyAgreed":true})");
    std::filesystem::create_directories(directory.path() / "cloud");
    // The account must be stored as signed out before Boot, so that the silent sign-in finds it
    // and fails. The popup is seen after one frame and must be gone two frames later, or the
    // player would be stuck behind it.
    ASSERT_TRUE(engine::FileSystem::WriteFileAtomically(directory.path() / "cloud" / "account.json",
                                                        R"({"userName":"Player","signedIn":false})"));
    Boot();
    Frames(1);
    EXPECT_TRUE(PopupShown<game::LoadingPopup>());
    Frames(2);
    EXPECT_FALSE(PopupShown<game::LoadingPopup>());
    EXPECT_FALSE(App::IsSignedIn());
    EXPECT_FALSE(ScreenShown<game::IngameScreen>());
}

}  // namespace
}  // namespace game_test
