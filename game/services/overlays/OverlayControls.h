#pragma once
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Sprite;
class Text;
class Transform;
}  // namespace engine

namespace game {

/// The UI-toolkit pieces the platform overlays are built from, in one look: the game's panel and
/// button sprites (a drawn rounded rectangle where the resources have none), its font, its ink.
/// Sizes and positions are canvas units of the 1080×1920 reference.
class OverlayControls {
public:
    static constexpr engine::Color kInk = engine::Color::Hex(0x3A2E5C);
    static constexpr engine::Color kPaper = engine::Color::Hex(0xFFF6E5);
    static constexpr engine::Color kWhite = engine::Color::Hex(0xFFFFFF);
    static constexpr engine::Color kShade = engine::Color::Hex(0x10142A);

    /// An empty element under `parent`.
    static engine::RectTransform* Element(engine::Transform& parent, const char* name);
    /// A colour filling the parent; a raycast target, so nothing behind it takes a press.
    static engine::Image* Backdrop(engine::Transform& parent, const char* name, const engine::Color& color);
    /// A rounded panel with a soft shadow: the returned image is the hit area, its first children
    /// draw the shadow and the face, and children added later draw over both.
    static engine::Image* Panel(engine::Transform& parent, const char* name, const engine::Color& tint);
    /// Text filling its own element, which is placed by the caller.
    static engine::Text* Label(engine::Transform& parent, const char* name, const std::string& text, float size,
                               const engine::Color& color);
    /// A rounded button with a centred caption. `look` is a sprite of "UI/Panels" ("ButtonGreen").
    static engine::Button* TextButton(engine::Transform& parent, const char* name, const char* look,
                                      const std::string& caption);
    /// A sprite of the game's resources ("UI/Icons/close"), or null when the resources have none.
    static std::shared_ptr<engine::Sprite> TrySprite(const std::string& name);

private:
    /// The resource sprite sliced at `border` pixels (a copy: the cached one stays unsliced), or a
    /// drawn rounded rectangle.
    static std::shared_ptr<engine::Sprite> SlicedOr(const std::string& name, float border);
};

}  // namespace game
