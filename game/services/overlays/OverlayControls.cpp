#include "game/services/overlays/OverlayControls.h"

#include <exception>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAssets.h"
#include "engine/ui/UiSampleScreen.h"

namespace game {

using engine::GameObject;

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

engine::Image* OverlayControls::Panel(engine::Transform& parent, const char* name, const engine::Color& tint) {
    auto* image = Element(parent, name)->gameObject()->AddComponent<engine::Image>();
    image->sprite = RoundedOr("UI/Panels/Panel");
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
    label->raycastTarget = false;
    return label;
}

engine::Button* OverlayControls::TextButton(engine::Transform& parent, const char* name, const char* look,
                                            const std::string& caption) {
    auto* image = Element(parent, name)->gameObject()->AddComponent<engine::Image>();
    image->sprite = RoundedOr(std::string("UI/Panels/") + look);
    image->type = engine::Image::Type::Sliced;
    auto* button = image->gameObject()->AddComponent<engine::Button>();
    engine::Text* label = Label(image->transform(), "Caption", caption, 72.0f, kWhite);
    label->rectTransform().Stretch();
    return button;
}

std::shared_ptr<engine::Sprite> OverlayControls::TrySprite(const std::string& name) {
    try {
        return engine::UiAssets::LoadSprite(name);
    } catch (const std::exception&) {
        return nullptr;
    }
}

std::shared_ptr<engine::Sprite> OverlayControls::RoundedOr(const std::string& name) {
    if (std::shared_ptr<engine::Sprite> sprite = TrySprite(name)) return sprite;
    static const std::shared_ptr<engine::Sprite> rounded = engine::UiSampleScreen::RoundedSprite(96, 36);
    return rounded;
}

}  // namespace game
