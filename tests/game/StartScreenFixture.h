#pragma once
// The booted game on a chosen session, with helpers that press, drag and read the menu's controls
// by name at their screen positions.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "game/app/App.h"
#include "game/ui/LevelButton.h"
#include "game/ui/PagedWorldList.h"
#include "game/ui/PopupManager.h"
#include "game/ui/ScreenManager.h"
#include "game/ui/StartScreen.h"
#include "tests/harness/GameHarness.h"

namespace menu_test {

/// One world of a stored progress: how many of its 12 levels are unlocked, and their stars.
struct WorldProgress {
    int unlocked = 1;
    std::vector<int> stars;
};

constexpr int kLevelsPerWorld = 12;

/// A session document with consent given and the worlds' progress, world i at key i.
inline std::string Session(const std::vector<WorldProgress>& worlds) {
    std::string progress;
    for (size_t w = 0; w < worlds.size(); ++w) {
        if (w) progress += ",";
        progress += "\"" + std::to_string(w) + "\":[";
        for (int l = 0; l < kLevelsPerWorld; ++l) {
            const int stars = l < static_cast<int>(worlds[w].stars.size()) ? worlds[w].stars[size_t(l)] : 0;
            if (l) progress += ",";
            progress += "{\"worldId\":" + std::to_string(w) + ",\"levelId\":" + std::to_string(l) +
                        ",\"stars\":" + std::to_string(stars) + ",\"unlocked\":" +
                        (l < worlds[w].unlocked ? "true" : "false") + ",\"skipped\":false}";
        }
        progress += "]";
    }
    return "{\"privacyPolicyAgreed\":true,\"progress\":{" + progress + "},\"version\":1}";
}

class MenuFixture : public ::testing::Test {
protected:
    /// Boots on `worlds` and waits until the start screen is shown with its grid.
    void Boot(const std::vector<WorldProgress>& worlds) {
        testing_support::GameHarness::Config config;
        config.session = Session(worlds);
        game = std::make_unique<testing_support::GameHarness>(config);
        ASSERT_TRUE(game->Until([] { return Screens() && Screens()->IsShown<game::StartScreen>() && game::App::scrollSnap; }, 3.0));
        // The silent sign-in and the cloud comparison rebuild the grid once more; then it stays.
        game->Seconds(0.5);
    }
    void TearDown() override { game.reset(); }

    static game::ScreenManager* Screens() { return game::App::screenManager.Get(); }
    static game::PopupManager* Popups() { return game::App::popupManager.Get(); }
    static game::PagedWorldList* List() { return game::App::scrollSnap.Get(); }
    static bool StartShown() { return Screens()->IsShown<game::StartScreen>(); }

    /// The centre of an active control, in window pixels.
    static engine::Vec2 PlaceOf(const engine::GameObject& object) {
        return object.GetComponent<engine::RectTransform>()->WorldBounds().center();
    }
    /// Presses and releases the active object named `name`; then two frames.
    void PressNamed(const std::string& name) {
        engine::GameObject* control = engine::GameObject::Find(name);
        ASSERT_NE(control, nullptr) << name;
        game->Press(PlaceOf(*control));
        game->Frames(2);
    }
    void PressLevel(int levelIndex) {
        game::LevelButton* button = LevelButtons().at(size_t(levelIndex));
        game->Press(PlaceOf(*button->gameObject()));
        game->Frames(2);
    }
    /// The grid's buttons in grid order.
    static std::vector<game::LevelButton*> LevelButtons() {
        std::vector<game::LevelButton*> found;
        for (engine::GameObject* object : engine::GameObject::FindGameObjectsWithTag("LevelButton"))
            if (auto* button = object->GetComponent<game::LevelButton>()) found.push_back(button);
        std::sort(found.begin(), found.end(), [](auto* a, auto* b) { return a->levelId < b->levelId; });
        return found;
    }
    /// A drag across the world list by `canvasUnits` (negative: to the left) over `frames` frames
    /// of movement, released where it ends.
    void DragWorldList(float canvasUnits, int frames) {
        engine::GameObject* list = engine::GameObject::Find("WorldList");
        ASSERT_NE(list, nullptr);
        const engine::Vec2 start = PlaceOf(*list);
        const float pixels = canvasUnits * engine::Screen::width() / 1080.0f;
        auto& input = engine::Engine::Get().input();
        input.QueuePress(start);
        game->Frames(1);
        for (int i = 1; i <= frames; ++i) {
            engine::InputEvent move;
            move.type = engine::InputEvent::Type::PointerMove;
            move.position = start + engine::Vec2(pixels * i / frames, 0.0f);
            input.Queue(move);
            game->Frames(1);
        }
        input.QueueRelease(start + engine::Vec2(pixels, 0.0f));
        game->Frames(1);
    }
    /// The back key goes down in the next frame and up in the one after (the harness's Back
    /// leaves it held, and a held key does not go down again).
    void BackKey() {
        game->Back();
        game->Frames(1);
        engine::InputEvent up;
        up.type = engine::InputEvent::Type::KeyUp;
        up.key = engine::Key::Back;
        engine::Engine::Get().input().Queue(up);
        game->Frames(1);
    }
    std::string StarText() const {
        return engine::GameObject::Find("StarText")->GetComponent<engine::Text>()->text;
    }

    std::unique_ptr<testing_support::GameHarness> game;
};

}  // namespace menu_test
