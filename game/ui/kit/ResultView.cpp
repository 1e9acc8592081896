/*
 * Assembles the large parts of the result popups from the shared menu pieces: backdrop, sunburst,
 * window, ribbon, bar, shadowed text and new-cargo panel. Each builder creates its objects under
 * the given transform and hands back the part the caller goes on to animate or fill in. Later
 * siblings are drawn over earlier ones, so a popup should add its backdrop first, then the
 * sunburst, then the window and its contents. Only starting scales and values are set here; no
 * animation is run.
 */
#include "game/ui/kit/ResultView.h"

#include "game/ui/kit/MenuView.h"
#include "game/ui/kit/TextShadow.h"

namespace game {

namespace result_view {

using namespace menu_view;

constexpr engine::Color kDim = engine::Color::Hex(0x0B1530).WithAlpha(0.74f);
constexpr engine::Color kBarInk = engine::Color::Hex(0x5A6482);

void AddDim(engine::Transform& root) {
    engine::RectTransform* dim = Element(root, "Dim");
    dim->Stretch();
    dim->gameObject()->AddComponent<engine::Image>()->color = kDim;
}

engine::Image* AddSunburst(engine::Transform& root, float offsetY, const engine::Color& tint) {
    engine::RectTransform* burst = Placed(root, "Sunburst", {0.5f, 0.5f}, {0.0f, offsetY}, {1700.0f, 1700.0f});
    engine::Image* image = Picture(*burst, "Sunburst");
    image->color = tint;
    // The burst is larger than the window it sits behind, so it lets taps through to whatever lies
    // below, such as the dim.
    image->raycastTarget = false;
    return image;
}

engine::RectTransform* AddWindow(engine::Transform& root, const engine::Vec2& size, float offsetY, float startScale) {
    engine::RectTransform* window = Placed(root, "Window", {0.5f, 0.5f}, {0.0f, offsetY}, size);
    ShadowedPanel(*window);
    // The scale is put on the window's own transform, so the shadow, the face and all that is
    // added to the window later grow together with it.
    window->transform().localScale = engine::Vec3(startScale);
    return window;
}

// The ribbon's rounded ends, which its caption keeps clear of.
constexpr float kRibbonEnds = 50.0f;

// The ribbon hangs from its top centre. With a height of 160 and an offset of 70, it rises 70
// units above the window's top edge and covers 90 units below it.
engine::Text* AddRibbon(engine::Transform& window, const std::string& colour, const std::string& caption, float width) {
    engine::RectTransform* ribbon = Placed(window, "Ribbon", {0.5f, 1.0f}, {0.0f, 70.0f}, {width, 160.0f});
    Sliced(*ribbon, "Panels/Button" + colour, 46.0f)->raycastTarget = false;
    engine::Text* text = Caption(ribbon->transform(), caption, 82.0f);
    // The caption is stretched over the ribbon, so its size is given relative to it: a ribbon 800
    // wide leaves 700 for the text, 50 clear at each end.
    text->rectTransform().sizeDelta = {-2.0f * kRibbonEnds, 0.0f};
    text->rectTransform().anchoredPosition = {0.0f, 8.0f};
    text->wrap = false;
    text->shrinkToFit = true;
    return text;
}

engine::Slider* AddBar(engine::Transform& parent, const char* name, const engine::Vec2& anchor, const engine::Vec2& position,
                       const engine::Vec2& size, engine::Image** frame) {
    engine::RectTransform* rect = Placed(parent, name, anchor, position, size);
    auto* slider = rect->gameObject()->AddComponent<engine::Slider>();
    engine::RectTransform* frameRect = Element(rect->transform(), "Frame");
    frameRect->Stretch();
    // The slice scale follows the bar's height, 1 at 64 and 0.5 at 32, so the cut corners keep
    // their proportion to the bar. The fill below uses the same ratio.
    engine::Image* frameImage = Sliced(*frameRect, "Panels/BarFrame", 30.0f, size.y / 64.0f);
    frameImage->raycastTarget = false;
    engine::RectTransform* area = Element(rect->transform(), "FillArea");
    // Insets the fill by 16% of the height to keep it inside the frame: a bar 64 high gets a
    // margin of 10.24 on each side, which leaves 43.52 for the fill.
    area->Stretch(size.y * 0.16f);
    engine::RectTransform* fill = Element(area->transform(), "Fill");
    fill->Stretch();
    Sliced(*fill, "Panels/BarFill", 20.0f, size.y / 64.0f)->raycastTarget = false;
    slider->fillRect.Set(fill);
    slider->SetValueWithoutNotify(0.0f);
    if (frame) *frame = frameImage;
    return slider;
}

// Callers change the returned label only, and TextShadow carries its text, active state and alpha
// over to the copy. Font size and position are set once here, so a later change to those must be
// made on both texts.
engine::Text* ShadowedText(engine::Transform& parent, const char* name, const engine::Vec2& anchor,
                           const engine::Vec2& position, const engine::Vec2& size, const std::string& text, float fontSize,
                           const engine::Color& color) {
    engine::RectTransform* rect = Placed(parent, name, anchor, position, size);
    engine::RectTransform* shadowRect = Element(rect->transform(), "Shadow");
    shadowRect->Stretch();
    shadowRect->anchoredPosition = {0.0f, -fontSize * 0.07f};
    engine::Text* shadow = Label(*shadowRect, text, fontSize, kShadowInk.WithAlpha(0.5f));
    // A sibling after the shadow: children are drawn in order, the later on top.
    engine::RectTransform* labelRect = Element(rect->transform(), "Label");
    labelRect->Stretch();
    engine::Text* label = Label(*labelRect, text, fontSize, color);
    // The sync component sits on the parent, which stays active when a caller hides just the
    // label.
    auto* sync = rect->gameObject()->AddComponent<TextShadow>();
    // Hands over the shadow's own alpha of 0.5, which is multiplied by the label's: a label faded
    // to 0.5 has a shadow at 0.25.
    sync->SetShadowAlpha(shadow->color.a);
    sync->label = engine::MakeRef(label);
    sync->shadow = engine::MakeRef(shadow);
    return label;
}

// The three out parameters are written without a check and must not be null. The bar and the extra
// text share the same place right of the icon and both start active, so the caller decides which
// one shows.
engine::RectTransform* AddNewCargoPanel(engine::Transform& window, float y, engine::Slider** bar, engine::Text** extraText,
                                        engine::Text** comingSoonText) {
    engine::RectTransform* panel = Placed(window, "NewCargo", {0.5f, 0.0f}, {0.0f, y}, {760.0f, 210.0f});
    Sliced(*panel, "Panels/PanelInset", 40.0f)->raycastTarget = false;
    engine::RectTransform* icon = Placed(panel->transform(), "NewCargoIcon", {0.0f, 0.5f}, {20.0f, 0.0f}, {170.0f, 170.0f});
    Picture(*icon, "Icons/new_cargo")->raycastTarget = false;
    engine::RectTransform* title = Placed(panel->transform(), "NewCargoTitle", {0.0f, 1.0f}, {210.0f, -18.0f}, {520.0f, 70.0f});
    engine::Text* caption = Label(*title, "NEW CARGO", 54.0f, kInk);
    caption->horizontalAlignment = engine::HorizontalAlignment::Left;
    *bar = AddBar(panel->transform(), "NextCargoSlider", {0.0f, 0.0f}, {210.0f, 34.0f}, {510.0f, 64.0f});
    engine::RectTransform* extra = Placed(panel->transform(), "ExtraText", {0.0f, 0.0f}, {210.0f, 24.0f}, {510.0f, 84.0f});
    *extraText = Label(*extra, "IN THE NEXT LEVEL!", 46.0f, engine::Color::Hex(0xE8742A));
    (*extraText)->wrap = false;
    (*extraText)->shrinkToFit = true;
    // Scale 0 hides the panel with all its children until something scales it up.
    panel->transform().localScale = engine::Vec3(0.0f);
    // A child of the window, not of the panel, so the panel's zero scale does not hide it. It
    // spans y + 50 to y + 160, the middle of the panel's 210 units.
    engine::RectTransform* soon = Placed(window, "ComingSoonText", {0.5f, 0.0f}, {0.0f, y + 50.0f}, {760.0f, 110.0f});
    *comingSoonText = Label(*soon, "MORE CARGO COMING SOON!", 52.0f, kBarInk);
    (*comingSoonText)->wrap = false;
    (*comingSoonText)->shrinkToFit = true;
    return panel;
}

}  // namespace result_view

}  // namespace game
