// --debug: the game opens with the frame-time overlay and its button over every screen, and the
// overlay leads to the sandbox level, whose ship button copies its test ship.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "game/app/App.h"
#include "game/level/DebugButton.h"
#include "game/level/DebugManager.h"
#include "game/level/LevelManager.h"
#include "game/level/SandboxButtons.h"
#include "game/scenes/GameScenes.h"
#include "game/ui/ScreenManager.h"
#include "game/ui/StartScreen.h"
#include "tests/harness/GameHarness.h"

namespace {

// Consent is already given, so the boot reaches the start screen without stopping at the consent
// popup.
constexpr const char* kConsented = R"({"privacyPolicyAgreed":true,"progress":{},"version":0})";

class DebugOptionTest : public ::testing::Test {
protected:
    void Boot(bool debug) {
        testing_support::GameHarness::Config config;
        config.session = kConsented;
        config.debug = debug;
        game = std::make_unique<testing_support::GameHarness>(config);
        ASSERT_TRUE(game->Until([] { return StartShown(); }, 3.0));
    }
    // The game goes first, then the static toggle reference, which would otherwise carry over into
    // the next test.
    void TearDown() override {
        game.reset();
        game::DebugManager::rotationToggle.Reset();
    }
    // Polled while the game is still starting, when there may be no screen manager yet; that
    // counts as not shown.
    static bool StartShown() {
        const game::ScreenManager* screens = game::App::screenManager.Get();
        return screens && screens->IsShown<game::StartScreen>();
    }
    // Finds a control by name and presses the centre of its bounds, then runs two frames so that
    // the effect can be checked right after the call.
    void Press(const char* name) {
        engine::GameObject* control = engine::GameObject::Find(name);
        ASSERT_NE(control, nullptr) << name;
        engine::UiLayout::UpdateAll();  // headless, nothing has laid the debug canvas out before its first press
        game->Press(control->GetComponent<engine::RectTransform>()->WorldBounds().center());
        game->Frames(2);
    }
    // Passes over empty slots and destroyed objects that are still in the engine's list.
    static int Count(const std::string& name) {
        int count = 0;
        for (const auto& object : engine::Engine::Get().objects())
            if (object && object->IsAlive() && object->name == name) ++count;
        return count;
    }

    std::unique_ptr<testing_support::GameHarness> game;
};

TEST_F(DebugOptionTest, WithoutTheOptionThereAreNoDebugTools) {
    Boot(false);
    EXPECT_EQ(engine::GameObject::Find("DebugPanel"), nullptr);
    EXPECT_EQ(engine::GameObject::Find("DebugButton"), nullptr);
}

TEST_F(DebugOptionTest, TheGameOpensWithTheFrameTimeAndTheButtonHidesAndShowsIt) {
    Boot(true);
    engine::GameObject* panel = engine::GameObject::Find("DebugPanel");
    ASSERT_NE(panel, nullptr) << "shown from the start";
    // The shown time is a running average that climbs from zero. After 60 frames of 16.67 ms it
    // has reached about 16.64 ms, which rounds to 60 fps; after a few frames the rate would read
    // far too high.
    game->Frames(60);
    const std::string frameTime = panel->GetComponent<game::DebugManager>()->fpsText->text;
    EXPECT_NE(frameTime.find(" ms ("), std::string::npos) << frameTime;
    EXPECT_NE(frameTime.find("60 fps"), std::string::npos) << "a headless frame is 1/60 s: " << frameTime;
    // Hiding only deactivates the panel, so the pointer found above stays good for the second
    // press.
    Press("DebugButton");
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(StartShown()) << "the press was the button's, not the screen's";
    Press("DebugButton");
    EXPECT_TRUE(panel->activeSelf());
}

TEST_F(DebugOptionTest, TheSandboxLevelIsReachedFromTheOverlayAndSpawnsShips) {
    Boot(true);
    Press("SandboxButton");
    // Waits for both conditions, because the start screen is already up before the press and would
    // end the wait at once if it were the only one.
    ASSERT_TRUE(game->Until([] { return engine::GameObject::Find("Sandbox") && StartShown(); }, 3.0))
        << "the sandbox starts the game up again";
    EXPECT_EQ(engine::Engine::Get().scenes().GetSceneByName(game::kBootstrapScene), nullptr);
    engine::GameObject* sandboxObject = engine::GameObject::Find("Sandbox");
    ASSERT_NE(sandboxObject, nullptr);
    auto* sandbox = sandboxObject->GetComponent<game::SandboxButtons>();
    ASSERT_NE(sandbox, nullptr);
    ASSERT_TRUE(sandbox->testShipObject);
    EXPECT_TRUE(game::App::levelManager) << "the sandbox's level scene has its controller";
    EXPECT_NE(engine::GameObject::Find("DebugPanel"), nullptr) << "the overlay comes with the interface again";
    sandbox->SpawnShip();
    sandbox->SpawnShip();
    game->Frames(2);
    // The original ship and its two copies, which share its name.
    EXPECT_EQ(Count("TestShip"), 3);
    game->Back();
    game->Frames(2);
    EXPECT_FALSE(engine::Engine::Get().quitRequested()) << "the sandbox has no back key";
}

}  // namespace
