/*
 * Builds menu controls by layering small steps: a child object with a rect transform is made and
 * placed, then one picture or text component is added to that same object, and the button builders
 * combine these into complete controls. Sprites come from the shared UI assets and are copied only
 * when they need slice borders. Siblings are drawn in the order they are created, so the order of
 * calls decides what lies on top.
 */
#include "game/ui/kit/MenuView.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiAssets.h"
#include "game/ui/kit/PressedLook.h"

namespace game {

namespace menu_view {

engine::RectTransform* Element(engine::Transform& parent, const char* name) {
    return engine::GameObject::Create(name, &parent)->AddComponent<engine::RectTransform>();
}

engine::RectTransform* Placed(engine::Transform& parent, const char* name, const engine::Vec2& anchor,
                              const engine::Vec2& position, const engine::Vec2& size) {
    engine::RectTransform* rect = Element(parent, name);
    rect->Place(anchor, position, size);
    return rect;
}

// A border of zero or less returns the cached sprite itself, which other images may be showing
// too, so callers must not change its fields.
std::shared_ptr<engine::Sprite> Sprite(const std::string& name, float sliceBorder) {
    std::shared_ptr<engine::Sprite> loaded = engine::UiAssets::LoadSprite("UI/" + name);
    if (sliceBorder <= 0.0f) return loaded;
    // A copy: the cached sprite stays unsliced for every other user.
    auto sliced = std::make_shared<engine::Sprite>(*loaded);
    // One number serves all four sides: a border of 46 cuts 46 pixels off the left, right, top and
    // bottom alike.
    sliced->border = engine::Vec4(sliceBorder);
    return sliced;
}

engine::Image* Picture(engine::RectTransform& rect, const std::string& sprite, bool preserveAspect) {
    auto* image = rect.gameObject()->AddComponent<engine::Image>();
    image->sprite = Sprite(sprite);
    image->preserveAspect = preserveAspect;
    return image;
}

// The border goes straight to Sprite, so a border of 0 gives the shared, uncut sprite even though
// the image type is still set to Sliced.
engine::Image* Sliced(engine::RectTransform& rect, const std::string& sprite, float border, float sliceScale) {
    auto* image = rect.gameObject()->AddComponent<engine::Image>();
    image->sprite = Sprite(sprite, border);
    image->type = engine::Image::Type::Sliced;
    image->sliceScale = sliceScale;
    return image;
}

engine::Text* Label(engine::RectTransform& rect, const std::string& text, float size, const engine::Color& color) {
    auto* label = rect.gameObject()->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = size;
    label->color = color;
    return label;
}

// The text sits on its own stretched child, so it follows the parent's size, and a caller can
// inset or shift it through its rect without moving the parent.
engine::Text* Caption(engine::Transform& parent, const std::string& text, float size, const engine::Color& color) {
    engine::RectTransform* rect = Element(parent, "Caption");
    rect->Stretch();
    return Label(*rect, text, size, color);
}

engine::Button* FaceButton(engine::RectTransform& rect, const std::string& colour, bool round) {
    // The colour is part of the asset name: "Green" gives "Panels/ButtonGreen", or
    // "Panels/ButtonRoundGreen" when round. The pressed picture needs the same name with "Pressed"
    // at the end.
    const std::string face = std::string("Panels/Button") + (round ? "Round" : "") + colour;
    Sliced(rect, face, round ? 0.0f : 46.0f);
    // A round face has no slice borders, so the Sliced type that the call above set is replaced
    // and the picture is drawn whole.
    if (round) rect.GetComponent<engine::Image>()->type = engine::Image::Type::Simple;
    auto* button = rect.gameObject()->AddComponent<engine::Button>();
    // The pressed picture is the pressed state; the tint only marks a disabled button.
    button->pressedColor = engine::Color::Hex(0xF2F2F2);
    button->selectedColor = kWhite;
    auto* look = rect.gameObject()->AddComponent<PressedLook>();
    // Uses the same border as the released face, because PressedLook swaps only the sprite and
    // leaves the image's type and slice scale as they are.
    look->pressedSprite = Sprite(face + "Pressed", round ? 0.0f : 46.0f);
    return button;
}

engine::Button* IconButton(engine::Transform& parent, const char* name, const std::string& colour,
                           const std::string& icon, const engine::Vec2& anchor, const engine::Vec2& position,
                           float size, engine::Image** iconImage) {
    engine::RectTransform* rect = Placed(parent, name, anchor, position, {size, size});
    engine::Button* button = FaceButton(*rect, colour, true);
    // The icon takes 62% of the button, so a button of 100 gets an icon of 62, and it sits 4 units
    // above the centre.
    engine::RectTransform* iconRect = Placed(rect->transform(), "Icon", {0.5f, 0.5f}, {0.0f, 4.0f}, {size * 0.62f, size * 0.62f});
    engine::Image* image = Picture(*iconRect, "Icons/" + icon);
    // The icon covers the middle of the face; without this it would catch the taps meant for the
    // button beneath it.
    image->raycastTarget = false;
    if (iconImage) *iconImage = image;
    return button;
}

engine::Button* TextButton(engine::Transform& parent, const char* name, const std::string& colour,
                           const std::string& caption, const engine::Vec2& anchor, const engine::Vec2& position,
                           const engine::Vec2& size, float fontSize, engine::Text** captionText) {
    engine::RectTransform* rect = Placed(parent, name, anchor, position, size);
    engine::Button* button = FaceButton(*rect, colour);
    engine::RectTransform* textRect = Element(rect->transform(), "Caption");
    textRect->Stretch(12.0f);
    textRect->anchoredPosition = {0.0f, 6.0f};
    engine::Text* text = Label(*textRect, caption, fontSize);
    // Every button caption reads the same way: capitals, on one line, shrunk if it must.
    text->allCaps = true;
    text->wrap = false;
    text->shrinkToFit = true;
    if (captionText) *captionText = text;
    return button;
}

// The shadow is made before the face so that it is drawn beneath it, and its negative margin lets
// it reach 36 units past the panel's edges. Add the panel's contents after this call, or the face
// will cover them.
void ShadowedPanel(engine::RectTransform& rect, const engine::Color& color) {
    engine::RectTransform* shadow = Element(rect.transform(), "Shadow");
    shadow->Stretch(-36.0f);
    shadow->anchoredPosition = {0.0f, -14.0f};
    Sliced(*shadow, "Panels/PanelShadow", 62.0f)->raycastTarget = false;
    engine::RectTransform* face = Element(rect.transform(), "Face");
    face->Stretch();
    Sliced(*face, "Panels/Panel", 44.0f)->color = color;
}

}  // namespace menu_view

}  // namespace game
