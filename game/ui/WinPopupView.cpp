#include "game/ui/WinPopupView.h"

#include "engine/core/GameObject.h"
#include "game/level/LevelHelper.h"
#include "game/ui/StartScreenView.h"
#include "game/ui/WinPopup.h"

namespace game {

void BarStarMarks::LateUpdate() {
    const engine::Slider* slider = bar.Get();
    if (!slider) return;
    const int lit = LevelHelper::StarCount(slider->value(), slider->maxValue(), 1);
    for (int i = 0; i < static_cast<int>(litMarks.size()); ++i)
        if (engine::GameObject* mark = litMarks[i].Get()) mark->SetActive(i < lit);
}

void TextShadow::LateUpdate() {
    const engine::Text* source = label.Get();
    engine::Text* copy = shadow.Get();
    if (!source || !copy) return;
    if (copy->text != source->text) copy->SetText(source->text);
    // The shadow is as visible as its text: hidden with it, faded with it.
    if (copy->gameObject()->activeSelf() != source->gameObject()->activeSelf())
        copy->gameObject()->SetActive(source->gameObject()->activeSelf());
    copy->color.a = _shadowAlpha * source->color.a;
}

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
    image->raycastTarget = false;
    return image;
}

engine::RectTransform* AddWindow(engine::Transform& root, const engine::Vec2& size, float offsetY, float startScale) {
    engine::RectTransform* window = Placed(root, "Window", {0.5f, 0.5f}, {0.0f, offsetY}, size);
    ShadowedPanel(*window);
    window->transform().localScale = engine::Vec3(startScale);
    return window;
}

engine::Text* AddRibbon(engine::Transform& window, const std::string& colour, const std::string& caption, float width) {
    engine::RectTransform* ribbon = Placed(window, "Ribbon", {0.5f, 1.0f}, {0.0f, 70.0f}, {width, 160.0f});
    Sliced(*ribbon, "Panels/Button" + colour, 46.0f)->raycastTarget = false;
    engine::Text* text = Caption(ribbon->transform(), caption, 82.0f);
    text->rectTransform().anchoredPosition = {0.0f, 8.0f};
    text->wrap = false;
    return text;
}

engine::Slider* AddBar(engine::Transform& parent, const char* name, const engine::Vec2& anchor, const engine::Vec2& position,
                       const engine::Vec2& size, engine::Image** frame) {
    engine::RectTransform* rect = Placed(parent, name, anchor, position, size);
    auto* slider = rect->gameObject()->AddComponent<engine::Slider>();
    engine::RectTransform* frameRect = Element(rect->transform(), "Frame");
    frameRect->Stretch();
    engine::Image* frameImage = Sliced(*frameRect, "Panels/BarFrame", 30.0f, size.y / 64.0f);
    frameImage->raycastTarget = false;
    engine::RectTransform* area = Element(rect->transform(), "FillArea");
    area->Stretch(size.y * 0.16f);
    engine::RectTransform* fill = Element(area->transform(), "Fill");
    fill->Stretch();
    Sliced(*fill, "Panels/BarFill", 20.0f, size.y / 64.0f)->raycastTarget = false;
    slider->fillRect.Set(fill);
    slider->SetValueWithoutNotify(0.0f);
    if (frame) *frame = frameImage;
    return slider;
}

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
    auto* sync = rect->gameObject()->AddComponent<TextShadow>();
    sync->SetShadowAlpha(shadow->color.a);
    sync->label = engine::MakeRef(label);
    sync->shadow = engine::MakeRef(shadow);
    return label;
}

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
    panel->transform().localScale = engine::Vec3(0.0f);
    engine::RectTransform* soon = Placed(window, "ComingSoonText", {0.5f, 0.0f}, {0.0f, y + 50.0f}, {760.0f, 110.0f});
    *comingSoonText = Label(*soon, "MORE CARGO COMING SOON!", 52.0f, kBarInk);
    return panel;
}

}  // namespace result_view

namespace {

using namespace menu_view;
using namespace result_view;

constexpr engine::Vec2 kWindowSize{900.0f, 1320.0f};
constexpr float kWindowY = -20.0f;
constexpr float kWindowStartScale = 0.4f;
constexpr engine::Vec2 kScoreBarSize{700.0f, 96.0f};
/// The next-level button is laid out at 1/1.5 of its shown size: it grows to scale 1.5.
constexpr engine::Vec2 kNextButtonSize{360.0f, 120.0f};
constexpr float kHeartSize = 110.0f;

/// The caption, the score bar with its star marks, the hearts' start point and the point they
/// fly to. Starts at scale 0 (it pops in before the bar fills).
engine::RectTransform* AddLevelInfo(engine::Transform& window, WinPopup& popup) {
    engine::RectTransform* info = Placed(window, "LevelInfo", {0.5f, 1.0f}, {0.0f, -140.0f}, {800.0f, 400.0f});
    engine::RectTransform* caption = Placed(info->transform(), "LevelText", {0.5f, 1.0f}, {0.0f, -10.0f}, {700.0f, 90.0f});
    popup.levelText = engine::MakeRef(Label(*caption, "Level: 1-1", 64.0f, kInk));

    engine::Slider* bar = AddBar(info->transform(), "ScoreSlider", {0.5f, 1.0f}, {0.0f, -200.0f}, kScoreBarSize);
    popup.scoreSlider = engine::MakeRef(bar);
    auto* marks = bar->gameObject()->AddComponent<BarStarMarks>();
    marks->bar = engine::MakeRef(bar);
    for (int i = 0; i < LevelHelper::kMaxStars; ++i) {
        const float x = kScoreBarSize.x * ((i + 1) / 3.0f - 0.5f);
        engine::RectTransform* empty = Placed(bar->transform(), "StarMark", {0.5f, 0.5f}, {x, 6.0f}, {140.0f, 140.0f});
        Picture(*empty, "Panels/StarMarkEmpty")->raycastTarget = false;
        engine::RectTransform* lit = Placed(empty->transform(), "Lit", {0.5f, 0.5f}, {0.0f, 0.0f}, {140.0f, 140.0f});
        Picture(*lit, "Panels/StarMark")->raycastTarget = false;
        lit->gameObject()->SetActive(false);
        marks->litMarks.push_back(lit->gameObject()->ref());
    }

    engine::RectTransform* hearts = Placed(info->transform(), "HeartContainer", {0.5f, 0.0f}, {-230.0f, 10.0f}, {kHeartSize, kHeartSize});
    popup.container = hearts->gameObject()->ref();
    engine::RectTransform* templ = Placed(info->transform(), "FlyingHeart", {0.5f, 0.5f}, {0.0f, 0.0f}, {kHeartSize, kHeartSize});
    Picture(*templ, "Icons/heart")->raycastTarget = false;
    templ->gameObject()->SetActive(false);
    popup.heart = templ->gameObject()->ref();
    engine::RectTransform* target = Placed(info->transform(), "HeartPositioner", {0.5f, 1.0f}, {300.0f, -200.0f}, {10.0f, 10.0f});
    popup.heartPositioner = target->gameObject()->ref();
    info->transform().localScale = engine::Vec3(0.0f);
    return info;
}

void AddSmallButtons(engine::Transform& window, WinPopup& popup) {
    engine::RectTransform* group = Placed(window, "SmallButtons", {0.5f, 0.0f}, {0.0f, -60.0f}, {420.0f, 170.0f});
    engine::Button* restart = IconButton(group->transform(), "RestartButton", "Blue", "restart", {0.0f, 0.5f}, {20.0f, 0.0f}, 160.0f);
    restart->onClick.Add(&popup, &WinPopup::OnRestartLevelClicked);
    engine::Button* home = IconButton(group->transform(), "HomeButton", "Orange", "home", {1.0f, 0.5f}, {-20.0f, 0.0f}, 160.0f);
    home->onClick.Add(&popup, &WinPopup::ReturnToMainMenu);
    group->transform().localScale = engine::Vec3(0.0f);
    popup.smallButtons = group->gameObject()->ref();
}

}  // namespace

WinPopup* BuildWinPopup(engine::Transform& popups) {
    engine::RectTransform* root = Element(popups, "WinPopup");
    root->Stretch();
    auto* popup = root->gameObject()->AddComponent<WinPopup>();
    AddDim(root->transform());
    popup->sun = engine::MakeRef(AddSunburst(root->transform(), 420.0f, engine::Color::Hex(0xFFE08A).WithAlpha(0.55f)));

    engine::RectTransform* window = AddWindow(root->transform(), kWindowSize, kWindowY, kWindowStartScale);
    popup->window = window->gameObject()->ref();
    engine::Transform& inside = window->transform();
    popup->statusText = engine::MakeRef(AddRibbon(inside, "Orange", "WELL DONE", 680.0f));
    popup->levelInfo = AddLevelInfo(inside, *popup)->gameObject()->ref();

    engine::Text* nextCaption = nullptr;
    engine::Button* next = TextButton(inside, "NextLevelButton", "Green", "NEXT", {0.5f, 0.0f}, {0.0f, 560.0f},
                                      kNextButtonSize, 62.0f, &nextCaption);
    next->onClick.Add(popup, &WinPopup::OnNextLevelClicked);
    next->transform().localScale = engine::Vec3(0.0f);
    popup->nextLevelButton = engine::MakeRef(next);

    AddNewCargoPanelTo(inside, 190.0f, *popup);
    AddSmallButtons(inside, *popup);
    root->gameObject()->SetActive(false);
    return popup;
}

}  // namespace game
