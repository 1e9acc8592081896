#pragma once
#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiAssets.h"
#include "engine/ui/UiLayout.h"
#include "tests/support/EngineFixture.h"

namespace ui_test {

/// The game's font as the build copies it, else straight from its Debian package.
inline std::string FontPath() {
    std::filesystem::path copied = std::filesystem::path(QS_RESOURCE_DIR) / "Fonts/Comfortaa-Bold.ttf";
    if (std::filesystem::exists(copied)) return copied.string();
    return "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
}

/// A headless engine (540 × 960 window: one canvas unit is half a pixel) with an event system.
class UiFixture : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        events = &engine::EventSystem::Install(*engine);
        engine::UiAssets::SetPathResolver([](const std::string& name, const std::string& extension) {
            if (name == "Fonts/Comfortaa-Bold" && extension == ".ttf") return FontPath();
            return (std::filesystem::path(QS_RESOURCE_DIR) / (name + extension)).string();
        });
    }
    void TearDown() override {
        EngineFixture::TearDown();
        engine::UiAssets::SetPathResolver(nullptr);
    }

    engine::Canvas* MakeCanvas(int sortOrder = 0, const std::string& name = "Canvas") {
        auto* canvas = engine::GameObject::Create(name)->AddComponent<engine::Canvas>();
        canvas->sortOrder = sortOrder;
        return canvas;
    }
    /// A child element anchored and pivoted at `anchor` of its parent, at `position`, `size` canvas units.
    engine::RectTransform* MakeRect(engine::Transform& parent, const std::string& name, engine::Vec2 anchor,
                                    engine::Vec2 position, engine::Vec2 size) {
        auto* object = engine::GameObject::Create(name, &parent);
        auto* rect = object->AddComponent<engine::RectTransform>();
        rect->Place(anchor, position, size);
        return rect;
    }
    /// The same with an Image (a raycast target).
    engine::Image* MakePanel(engine::Transform& parent, const std::string& name, engine::Vec2 anchor,
                             engine::Vec2 position, engine::Vec2 size) {
        return MakeRect(parent, name, anchor, position, size)->gameObject()->AddComponent<engine::Image>();
    }

    void Layout() { engine::UiLayout::UpdateAll(); }
    void Press(engine::Vec2 pixels) {
        engine->input().QueuePress(pixels);
        Frames(1);
    }
    void Release(engine::Vec2 pixels) {
        engine->input().QueueRelease(pixels);
        Frames(1);
    }
    void MoveMouse(engine::Vec2 pixels) {
        engine->input().Queue({engine::InputEvent::Type::PointerMove, pixels, 0, 0, engine::Key::Escape});
        Frames(1);
    }
    void Touch(engine::InputEvent::Type type, int finger, engine::Vec2 pixels) {
        engine->input().Queue({type, pixels, 0, finger, engine::Key::Escape});
    }
    void Key(engine::Key key) {
        engine->input().Queue({engine::InputEvent::Type::KeyDown, {}, 0, 0, key});
        Frames(1);
        engine->input().Queue({engine::InputEvent::Type::KeyUp, {}, 0, 0, key});
        Frames(1);
    }
    /// Canvas units to window pixels for a full-window canvas at the fixture's 540 × 960 window.
    static engine::Vec2 Pixels(engine::Vec2 canvasUnits) { return canvasUnits * 0.5f; }

    engine::EventSystem* events = nullptr;
};

}  // namespace ui_test
