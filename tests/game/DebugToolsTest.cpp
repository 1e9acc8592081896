/*
 * Tests the debug tools on a bare engine, without booting the game. Each test builds the few
 * objects it needs, then either runs engine frames or calls the component's methods directly. The
 * overlay looks for its toggle when its panel becomes active, so the toggle tests have the
 * children in place before they switch the panel on. The toggle reference and the app registry are
 * static and outlive a single test, which is why the teardown clears them.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/app/App.h"
#include "game/level/DebugButton.h"
#include "game/level/DebugManager.h"
#include "game/level/SandboxButtons.h"
#include "game/scenes/GameScenes.h"
#include "tests/support/EngineFixture.h"

namespace {

using game::DebugManager;

/// A headless engine whose frames are 20 ms long.
class DebugToolsTest : public testing_support::EngineFixture {
protected:
    // The average-time test depends on this length: its expected texts are worked out for 20 ms
    // frames.
    engine::EngineConfig MakeConfig() override {
        engine::EngineConfig config;
        config.frameTime = 0.02f;
        return config;
    }
    void TearDown() override {
        // The statics are cleared first and the base fixture's own teardown runs last.
        DebugManager::rotationToggle.Reset();
        game::App::ResetRegistry();
        EngineFixture::TearDown();
    }
    // Counts by name because copies keep the name of their original. Empty slots and destroyed
    // objects are left out.
    int CountObjects(const std::string& name) const {
        int count = 0;
        for (const auto& object : engine->objects())
            if (object && object->IsAlive() && object->name == name) ++count;
        return count;
    }
};

TEST_F(DebugToolsTest, TheFrameTimeTextHasOneDecimalOfMillisecondsAndWholeFramesPerSecond) {
    struct Case {
        float seconds;
        const char* text;
    };
    // The rate is worked out from the unrounded time: 0.00126 s shows as 1.3 ms, yet gives 794 fps
    // and not the 769 that 1.3 ms would. A time of zero must give 0 fps instead of a division by
    // zero.
    const Case cases[] = {
        {0.02f, "20.0 ms (50 fps)"},    {0.0166667f, "16.7 ms (60 fps)"}, {0.013026f, "13.0 ms (77 fps)"},
        {0.00126f, "1.3 ms (794 fps)"}, {0.0f, "0.0 ms (0 fps)"},
    };
    for (const Case& c : cases) EXPECT_EQ(DebugManager::FrameTimeText(c.seconds), c.text) << c.seconds;
}

TEST_F(DebugToolsTest, TheOverlaySettlesOnTheFrameTimeOfALongRunOf20MsFrames) {
    struct Case {
        int frames;
        const char* text;
    };
    // The average after n frames is 20 ms × (1 − 0.9^n).
    const Case cases[] = {{1, "2.0 ms (500 fps)"}, {10, "13.0 ms (77 fps)"}, {300, "20.0 ms (50 fps)"}};
    // A new panel for each case starts the average at zero again. After 10 frames, 0.9^10 is about
    // 0.349, so the average is 20 × 0.651 = 13.0 ms, or 77 fps.
    for (const Case& c : cases) {
        auto* panel = engine::GameObject::Create("DebugPanel");
        auto* manager = panel->AddComponent<DebugManager>();
        auto* text = engine::GameObject::Create("FpsText", &panel->transform)->AddComponent<engine::Text>();
        // Set before the first frame, so that the manager has a text to write to from the start.
        manager->fpsText = engine::MakeRef(text);
        Frames(c.frames);
        EXPECT_EQ(text->text, c.text) << c.frames << " frames";
        engine::Object::Destroy(panel);
        Frames(0);
    }
}

TEST_F(DebugToolsTest, TheOverlayFindsItsFirstToggleAndUnwiresItWhenHidden) {
    auto* canvas = engine::GameObject::Create("Canvas")->AddComponent<engine::Canvas>();
    DebugManager* manager = DebugManager::CreateOverlay(canvas->gameObject()->transform);
    EXPECT_FALSE(manager->gameObject()->activeSelf());
    // CreateOverlay hands the panel over inactive; switching it on is what fills rotationToggle.
    manager->gameObject()->SetActive(true);
    auto* toggle = manager->gameObject()->GetComponentInChildren<engine::Toggle>();
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(DebugManager::rotationToggle.Get(), toggle);
    EXPECT_TRUE(manager->fpsText);

    int changes = 0;
    // This listener belongs to the test, not to the manager. Once the panel is hidden, a flip of
    // the toggle must no longer reach even this one.
    toggle->onValueChanged.Add([&changes] { ++changes; });
    // Sets the opposite of the current value, so it is a real change whatever the toggle started
    // with.
    toggle->SetIsOn(!toggle->isOn());
    EXPECT_EQ(changes, 1);
    manager->gameObject()->SetActive(false);
    toggle->SetIsOn(!toggle->isOn());
    EXPECT_EQ(changes, 1);
}

TEST_F(DebugToolsTest, AHiddenToggleIsPassedOver) {
    auto* panel = engine::GameObject::Create("DebugPanel");
    // Kept inactive while the children are added, so that the search runs once, with both toggles
    // in place.
    panel->SetActive(false);
    // Created ahead of the visible toggle, so a search that ignored the active state would pick
    // this one and fail the test.
    auto* hidden = engine::GameObject::Create("Hidden", &panel->transform);
    hidden->AddComponent<engine::Toggle>();
    hidden->SetActive(false);
    auto* shown = engine::GameObject::Create("Shown", &panel->transform)->AddComponent<engine::Toggle>();
    panel->AddComponent<DebugManager>();
    panel->SetActive(true);
    EXPECT_EQ(DebugManager::rotationToggle.Get(), shown);
}

TEST_F(DebugToolsTest, TheDebugButtonShowsThePanelOnTheFirstPressAndHidesItOnTheNext) {
    auto* canvas = engine::GameObject::Create("Canvas")->AddComponent<engine::Canvas>();
    DebugManager* manager = DebugManager::CreateOverlay(canvas->gameObject()->transform);
    game::DebugButton* button = game::DebugButton::CreateButton(canvas->gameObject()->transform, *manager->gameObject());
    // Starts with true because the overlay begins hidden. After each press canOpen matches the
    // panel: true while it is open.
    const bool expected[] = {true, false, true};
    for (bool shown : expected) {
        button->SetButtonState();
        EXPECT_EQ(button->canOpen, shown);
        EXPECT_EQ(manager->gameObject()->activeSelf(), shown);
    }
}

TEST_F(DebugToolsTest, RestartGameReplacesTheLevelSceneAndLeavesTheOthers) {
    int builds = 0;
    engine->scenes().RegisterBuilder(game::kLevelScene, [&builds](engine::Scene&) {
        ++builds;
        engine::GameObject::Create("LevelThing");
    });
    engine->scenes().LoadSceneAdditive(game::kLevelScene);
    // Kept only to compare addresses after the restart; the object may be gone by then, so it must
    // not be dereferenced.
    engine::GameObject* first = engine::GameObject::Find("LevelThing");
    auto* panel = engine::GameObject::Create("DebugPanel");
    auto* manager = panel->AddComponent<DebugManager>();
    Frames(1);

    manager->RestartGame();
    // The restart is checked a frame after the call. The builder has then run twice, once for the
    // first load and once for the restart, but only one LevelThing is left alive.
    Frames(1);
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(CountObjects("LevelThing"), 1);
    EXPECT_NE(engine::GameObject::Find("LevelThing"), first);
    EXPECT_TRUE(panel->IsAlive());
    EXPECT_NE(engine->scenes().GetSceneByName(game::kLevelScene), nullptr);
}

TEST_F(DebugToolsTest, SpawnShipKeepsEveryCopyAndNamesTheLastOne) {
    auto* sandbox = engine::GameObject::Create("Sandbox")->AddComponent<game::SandboxButtons>();
    engine::GameObject* ship = engine::GameObject::Create("TestShip");
    sandbox->testShipObject = ship->ref();
    sandbox->SpawnShip();
    sandbox->SpawnShip();
    sandbox->SpawnShip();
    // The original and three copies: a new copy doesn't replace the one before, although clone
    // refers only to the latest.
    EXPECT_EQ(CountObjects("TestShip"), 4);
    ASSERT_TRUE(sandbox->clone);
    EXPECT_NE(sandbox->clone.Get(), ship);
    EXPECT_EQ(sandbox->clone->name, "TestShip");
    // The newest object stands at the end of the engine's list, which shows that clone is the last
    // copy and not an earlier one.
    EXPECT_EQ(engine->objects().back().get(), sandbox->clone.Get());
}

TEST_F(DebugToolsTest, TheSandboxHasNoBackKey) {
    int escapes = 0;
    game::App::OnEscape.Add([&escapes] { ++escapes; });
    auto* object = engine::GameObject::Create("Sandbox");
    game::SandboxButtons* sandbox = object->AddComponent<game::SandboxButtons>();
    game::App* app = object->AddComponent<game::App>();
    // The queued key becomes readable at BeginFrame and stays so for both updates below. The
    // sandbox runs first and must leave the count at 0; the app then raises it to 1, which proves
    // that the key press was there to be seen.
    engine->input().Queue({engine::InputEvent::Type::KeyDown, {}, 0, 0, engine::Key::Escape});
    // Only the per-frame steps: neither start-up runs here.
    engine->input().BeginFrame();
    sandbox->Update();
    EXPECT_EQ(escapes, 0);
    app->Update();
    EXPECT_EQ(escapes, 1);
}

}  // namespace
