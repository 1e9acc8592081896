// The booted game with its interface, driven by presses on the real controls found by name.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/app/App.h"
#include "game/level/LevelManager.h"
#include "game/ui/LoadingPopup.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PrivacyPolicyPopup.h"
#include "game/ui/ScreenManager.h"
#include "game/ui/StartScreen.h"
#include "engine/core/Engine.h"
#include "game/app/GameRunner.h"
#include "tests/harness/GameHarness.h"

namespace game_test {

/// A session with consent given; `version` 1 is heart mode, 0 star mode.
inline std::string AgreedSession(int version) {
    return "{\"privacyPolicyAgreed\":true,\"progress\":{},\"version\":" + std::to_string(version) + "}";
}

class IngameFlowFixture : public ::testing::Test {
protected:
    void TearDown() override { game.reset(); }

    /// Boots with `session` (empty: a first start) and runs until the first panel is up.
    void Boot(const std::string& session = {}) {
        testing_support::GameHarness::Config config;
        config.session = session;
        game = std::make_unique<testing_support::GameHarness>(config);
        game->Frames(3);
    }

    /// Boots with consent given and waits until the loading popup has gone and the start screen shows.
    void BootToStartScreen(int version) {
        Boot(AgreedSession(version));
        ASSERT_TRUE(game->Until([] { return !Popups().IsShown<game::LoadingPopup>(); }, 5.0)) << "the sign-in ended";
        ASSERT_TRUE(Screens().IsShown<game::StartScreen>());
    }

    /// Starts a level the way a level button does: the start screen goes, then the level is set up.
    void StartLevel(int world, int level) {
        Screens().Hide<game::StartScreen>();
        Level().LevelSetup(world, level, "fromMenuButton");
        game->Frames(2);
    }

    /// The active object of that name below `root` (any depth), or null.
    static engine::GameObject* FindUnder(engine::GameObject& root, const std::string& name) {
        for (engine::Transform* child : root.transform.children()) {
            engine::GameObject& object = child->gameObject();
            if (!object.activeSelf()) continue;
            if (object.name == name) return &object;
            if (engine::GameObject* found = FindUnder(object, name)) return found;
        }
        return nullptr;
    }

    /// Presses and releases at the middle of the active control `name` of `panel`, then runs two frames
    /// (the press is applied at the next frame's start, the click on its release). False when the
    /// control is not shown.
    bool PressControl(const engine::Component& panel, const std::string& name) {
        engine::GameObject* control = FindUnder(*panel.gameObject(), name);
        if (!control || !control->activeInHierarchy()) return false;
        const auto* rect = control->GetComponent<engine::RectTransform>();
        if (!rect) return false;
        game->Press(rect->WorldBounds().center());
        game->Frames(2);
        return true;
    }

    /// The back key goes down (one frame) and comes up again (one frame), as a real key press does.
    void BackKey() {
        game->Back();
        game->Frames(1);
        engine::InputEvent up;
        up.type = engine::InputEvent::Type::KeyUp;
        up.key = engine::Key::Back;
        engine::Engine::Get().input().Queue(up);
        game->Frames(1);
    }

    static game::ScreenManager& Screens() { return *game::App::screenManager.Get(); }
    static game::PopupManager& Popups() { return *game::App::popupManager.Get(); }
    static game::LevelManager& Level() { return *game::App::levelManager.Get(); }
    template <class T>
    static T& Popup() {
        return *Popups().Find<T>();
    }
    template <class T>
    static T& Screen() {
        return *Screens().Find<T>();
    }

    /// Ends the attempt in play as the ship leaving does, with `score`.
    void EndWithScore(float score) {
        Level().score = score;
        Level().onShipOutOfScene.Invoke();
        game->Frames(1);
    }

    std::unique_ptr<testing_support::GameHarness> game;
};

}  // namespace game_test
