/*
 * Builds the overlays' elements from engine components. Each factory starts from Element, adds an
 * image or text to the new object and returns the component the caller places or wires up. Panel
 * and TextButton get their art through SlicedOr, which asks TrySprite and falls back to a drawn
 * shape, so an overlay can still be built when a resource is absent. The only state kept between
 * calls is that shared fallback sprite.
 */
#include "game/services/overlays/OverlayControls.h"

#include <exception>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAssets.h"
#include "engine/ui/ShapeSprites.h"

namespace game {

using engine::GameObject;

// The new object carries nothing but a RectTransform, and its size and place are left to the
// caller.
engine::RectTransform* OverlayControls::Element(engine::Transform& parent, const char* name) {
    return GameObject::Create(name, &parent)->AddComponent<engine::RectTransform>();
}

engine::Image* OverlayControls::Backdrop(engine::Transform& parent, const char* name, const engine::Color& color) {
    engine::RectTransform* rect = Element(parent, name);
    rect->Stretch();
    auto* image = rect->gameObject()->AddComponent<engine::Image>();
    image->color = color;
    return image;
}

namespace {
// Slice borders of the game's panel and button art, in sprite pixels (as the game's screens use them).
constexpr float kPanelBorder = 44.0f;
constexpr float kShadowBorder = 62.0f;
constexpr float kButtonBorder = 46.0f;
constexpr float kShadowSpread = 24.0f;  // canvas units the shadow reaches past the panel
}  // namespace

// An image draws beneath its children, so a shadow child would cover a panel drawn by the parent
// itself. The face is therefore a second child, created after the shadow, and the parent turns
// transparent. Without shadow art one image is both face and hit area.
engine::Image* OverlayControls::Panel(engine::Transform& parent, const char* name, const engine::Color& tint) {
    auto* image = Element(parent, name)->gameObject()->AddComponent<engine::Image>();
    if (std::shared_ptr<engine::Sprite> shadowSprite = TrySprite("UI/Panels/PanelShadow")) {
        auto* shadow = Element(image->transform(), "Shadow")->gameObject()->AddComponent<engine::Image>();
        shadow->sprite = SlicedOr("UI/Panels/PanelShadow", kShadowBorder);
        shadow->type = engine::Image::Type::Sliced;
        shadow->raycastTarget = false;
        // A negative inset grows the shadow 24 units past every side; the shift of -16 below then
        // leaves 8 units showing above the panel and 40 beneath it.
        shadow->rectTransform().Stretch(-kShadowSpread);
        shadow->rectTransform().anchoredPosition = {0.0f, -16.0f};
        auto* face = Element(image->transform(), "Face")->gameObject()->AddComponent<engine::Image>();
        face->sprite = SlicedOr("UI/Panels/Panel", kPanelBorder);
        face->type = engine::Image::Type::Sliced;
        face->color = tint;
        face->raycastTarget = false;
        face->rectTransform().Stretch();
        image->color = tint.WithAlpha(0.0f);  // the hit area; the children draw it
        return image;
    }
    image->sprite = SlicedOr("UI/Panels/Panel", kPanelBorder);
    image->type = engine::Image::Type::Sliced;
    image->color = tint;
    return image;
}

engine::Text* OverlayControls::Label(engine::Transform& parent, const char* name, const std::string& text, float size,
                                     const engine::Color& color) {
    auto* label = Element(parent, name)->gameObject()->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = size;
    label->color = color;
    // Text lets presses through, so a button's caption does not block the image under it.
    label->raycastTarget = false;
    return label;
}

engine::Button* OverlayControls::TextButton(engine::Transform& parent, const char* name, const char* look,
                                            const std::string& caption) {
    auto* image = Element(parent, name)->gameObject()->AddComponent<engine::Image>();
    // `look` is only the last part of the name: "ButtonOrange" loads "UI/Panels/ButtonOrange".
    image->sprite = SlicedOr(std::string("UI/Panels/") + look, kButtonBorder);
    image->type = engine::Image::Type::Sliced;
    auto* button = image->gameObject()->AddComponent<engine::Button>();
    engine::Text* label = Label(image->transform(), "Caption", caption, 72.0f, kWhite);
    label->rectTransform().Stretch();
    return button;
}

// Turns a failed load into null, which lets Panel and SlicedOr choose a fallback with a plain
// test. Only exceptions derived from std::exception are caught.
std::shared_ptr<engine::Sprite> OverlayControls::TrySprite(const std::string& name) {
    try {
        return engine::UiAssets::LoadSprite(name);
    } catch (const std::exception&) {
        return nullptr;
    }
}

std::shared_ptr<engine::Sprite> OverlayControls::SlicedOr(const std::string& name, float border) {
    if (std::shared_ptr<engine::Sprite> loaded = TrySprite(name)) {
        auto sliced = std::make_shared<engine::Sprite>(*loaded);
        sliced->border = engine::Vec4(border);
        return sliced;
    }
    // Created on first need and then shared by all later fallbacks, so changing it through one
    // image would change the others too. `border` plays no part in this case.
    static const std::shared_ptr<engine::Sprite> rounded = engine::ShapeSprites::Rounded(96, 36);
    return rounded;
}

}  // namespace game
