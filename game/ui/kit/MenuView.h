#pragma once
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace game {

/// Pieces the menu panels share, so that every panel has the same look.
namespace menu_view {

constexpr engine::Color kInk = engine::Color::Hex(0x2A2F4A);
constexpr engine::Color kWhite = engine::Color::Hex(0xFFFFFF);
constexpr engine::Color kCream = engine::Color::Hex(0xFFF7E8);
constexpr engine::Color kShadowInk = engine::Color::Hex(0x16203F);

engine::RectTransform* Element(engine::Transform& parent, const char* name);
/// An element anchored (with its pivot) at `anchor` of the parent, at `position`, of `size`.
engine::RectTransform* Placed(engine::Transform& parent, const char* name, const engine::Vec2& anchor,
                              const engine::Vec2& position, const engine::Vec2& size);
/// "UI/" + name, with slice borders (pixels) when given.
std::shared_ptr<engine::Sprite> Sprite(const std::string& name, float sliceBorder = 0.0f);
engine::Image* Picture(engine::RectTransform& rect, const std::string& sprite, bool preserveAspect = true);
engine::Image* Sliced(engine::RectTransform& rect, const std::string& sprite, float border, float sliceScale = 1.0f);
engine::Text* Label(engine::RectTransform& rect, const std::string& text, float size,
                    const engine::Color& color = kWhite);
/// A label filling `parent`, on a child object.
engine::Text* Caption(engine::Transform& parent, const std::string& text, float size,
                      const engine::Color& color = kWhite);
/// A button on a sliced face ("Panels/Button<colour>", with its "Pressed" picture while held).
engine::Button* FaceButton(engine::RectTransform& rect, const std::string& colour, bool round = false);
/// A round button with an icon ("Icons/<icon>"); `iconImage` receives the icon's image.
engine::Button* IconButton(engine::Transform& parent, const char* name, const std::string& colour,
                           const std::string& icon, const engine::Vec2& anchor, const engine::Vec2& position,
                           float size, engine::Image** iconImage = nullptr);
/// A wide button with a caption; `captionText` receives its text.
engine::Button* TextButton(engine::Transform& parent, const char* name, const std::string& colour,
                           const std::string& caption, const engine::Vec2& anchor, const engine::Vec2& position,
                           const engine::Vec2& size, float fontSize, engine::Text** captionText = nullptr);
/// A rounded panel with a soft shadow below it, filling `rect`.
void ShadowedPanel(engine::RectTransform& rect, const engine::Color& color = kCream);

}  // namespace menu_view

}  // namespace game
