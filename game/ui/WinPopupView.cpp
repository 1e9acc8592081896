/*
 * Builds the win popup's object tree and lights the stars on its score bar. BuildWinPopup creates
 * the WinPopup component first, then fills its references while the helpers lay out the window,
 * the level information and the buttons. Parts that pop in are given a small or zero scale here,
 * which the popup's animations use as their starting point. BarStarMarks is not told about stars:
 * it watches the slider that WinPopup moves and reacts when the star count rises.
 */
#include "game/ui/WinPopupView.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "game/app/App.h"
#include "game/level/LevelHelper.h"
#include "game/level/SoundManager.h"
#include "game/ui/WinPopup.h"
#include "game/ui/kit/MenuView.h"
#include "game/ui/kit/ResultView.h"

namespace game {

// Compares the stars of the bar's present value with those of the last frame. If the count jumps
// from 1 to 3, stars 1 and 2 (counted from zero) are slammed in the same frame. When the bar is
// set back to zero the count falls with it, so the next filling slams the stars again.
void BarStarMarks::LateUpdate() {
    const engine::Slider* slider = bar.Get();
    if (!slider) return;
    // Uses the slider's own maximum, so the marks are right only if that maximum is the level's
    // top score; WinPopup sets it before the popup becomes active.
    const int lit = LevelHelper::StarCount(slider->value(), slider->maxValue(), 1);
    for (int i = 0; i < static_cast<int>(litMarks.size()); ++i)
        if (engine::GameObject* mark = litMarks[i].Get()) mark->SetActive(i < lit);
    for (int i = _lit; i < lit; ++i) Slam(i);
    _lit = lit;
}

// The mark shrinks onto its place, getting faster towards the end, and the burst waits
// kSlamSeconds so that it spreads at the moment of impact. An index beyond either list skips that
// part, but the chime still sounds.
void BarStarMarks::Slam(int star) {
    if (star < static_cast<int>(litMarks.size()))
        if (engine::GameObject* mark = litMarks[star].Get())
            engine::Tweens::ScaleTo(mark->transform, 1.0f, kSlamSeconds).From(engine::Vec3(kSlamScale)).SetEase(engine::Ease::InQuad);
    if (star < static_cast<int>(bursts.size()))
        if (engine::GameObject* burst = bursts[star].Get()) {
            burst->SetActive(true);
            // The explicit start values matter on a replay: the burst was left large and fully
            // faded, and From brings its scale back to 1 and its opacity to 0.9.
            engine::Tweens::ScaleTo(burst->transform, kBurstScale, kBurstSeconds).From(engine::Vec3(1.0f)).SetDelay(kSlamSeconds);
            if (auto* picture = burst->GetComponent<engine::Image>())
                engine::UiTweens::FadeTo(*picture, 0.0f, kBurstSeconds).From(0.9f).SetDelay(kSlamSeconds);
        }
    if (SoundManager* sound = App::soundManager.Get()) sound->PlaySound("starChime");
}

namespace {

using namespace menu_view;
using namespace result_view;

constexpr engine::Vec2 kWindowSize{900.0f, 1320.0f};
constexpr float kWindowY = -20.0f;
// The pop-in of the window grows from this scale to 1.
constexpr float kWindowStartScale = 0.4f;
constexpr engine::Vec2 kScoreBarSize{700.0f, 96.0f};
/// The next-level button is laid out at 1/1.5 of its shown size: it grows to scale 1.5.
constexpr engine::Vec2 kNextButtonSize{360.0f, 120.0f};
constexpr float kHeartSize = 110.0f;
const engine::Color kHeartBonusInk = engine::Color::Hex(0xD8435B);

/// The caption, the score bar with its star marks, the hearts' start point and the point they
/// fly to. Starts at scale 0 (it pops in before the bar fills).
engine::RectTransform* AddLevelInfo(engine::Transform& window, WinPopup& popup) {
    engine::RectTransform* info = Placed(window, "LevelInfo", {0.5f, 1.0f}, {0.0f, -140.0f}, {800.0f, 400.0f});
    engine::RectTransform* caption = Placed(info->transform(), "LevelText", {0.5f, 1.0f}, {0.0f, -10.0f}, {700.0f, 90.0f});
    popup.levelText = engine::MakeRef(Label(*caption, "Level: 1-1", 64.0f, kInk));
    // Shown in capitals by the text itself, so the popup can keep writing "Level: 2-5".
    popup.levelText->allCaps = true;

    engine::Slider* bar = AddBar(info->transform(), "ScoreSlider", {0.5f, 1.0f}, {0.0f, -200.0f}, kScoreBarSize);
    popup.scoreSlider = engine::MakeRef(bar);
    auto* marks = bar->gameObject()->AddComponent<BarStarMarks>();
    marks->bar = engine::MakeRef(bar);
    for (int i = 0; i < LevelHelper::kMaxStars; ++i) {
        // Places the marks at thirds of the bar, measured from its middle: star 0 at 700 * (1/3 -
        // 0.5), about -117, star 1 at about 117 and star 2 at 350, the right end.
        const float x = kScoreBarSize.x * ((i + 1) / 3.0f - 0.5f);
        engine::RectTransform* empty = Placed(bar->transform(), "StarMark", {0.5f, 0.5f}, {x, 6.0f}, {140.0f, 140.0f});
        Picture(*empty, "Panels/StarMarkEmpty")->raycastTarget = false;
        engine::RectTransform* burst = Placed(empty->transform(), "Burst", {0.5f, 0.5f}, {0.0f, 0.0f}, {140.0f, 140.0f});
        Picture(*burst, "Panels/StarMark")->raycastTarget = false;
        burst->gameObject()->SetActive(false);
        // Bursts and lit marks are added once per star in the same order, so one index finds both;
        // BarStarMarks relies on that. Both start hidden over the empty mark.
        marks->bursts.push_back(burst->gameObject()->ref());
        engine::RectTransform* lit = Placed(empty->transform(), "Lit", {0.5f, 0.5f}, {0.0f, 0.0f}, {140.0f, 140.0f});
        Picture(*lit, "Panels/StarMark")->raycastTarget = false;
        lit->gameObject()->SetActive(false);
        marks->litMarks.push_back(lit->gameObject()->ref());
    }

    engine::RectTransform* score = Placed(info->transform(), "FinalScoreText", {0.5f, 1.0f}, {0.0f, -322.0f}, {520.0f, 60.0f});
    popup.finalScoreText = engine::MakeRef(Label(*score, "SCORE 0", 54.0f, kInk));
    engine::RectTransform* bonus = Placed(info->transform(), "HeartBonusText", {0.5f, 1.0f}, {0.0f, -378.0f}, {520.0f, 56.0f});
    popup.heartBonusText = engine::MakeRef(Label(*bonus, "HEART BONUS +0", 46.0f, kHeartBonusInk));

    engine::RectTransform* hearts = Placed(info->transform(), "HeartContainer", {0.5f, 0.0f}, {-340.0f, 10.0f}, {kHeartSize, kHeartSize});
    popup.container = hearts->gameObject()->ref();
    // The template stands beside the heart container, not in it, because Hide destroys what the
    // container holds. It stays inactive and only its copies are seen.
    engine::RectTransform* templ = Placed(info->transform(), "FlyingHeart", {0.5f, 0.5f}, {0.0f, 0.0f}, {kHeartSize, kHeartSize});
    Picture(*templ, "Icons/heart")->raycastTarget = false;
    templ->gameObject()->SetActive(false);
    popup.heart = templ->gameObject()->ref();
    // Has the same anchor and height as the score bar and lies 300 units right of its middle, so
    // the hearts fly towards the bar's right part.
    engine::RectTransform* target = Placed(info->transform(), "HeartPositioner", {0.5f, 1.0f}, {300.0f, -200.0f}, {10.0f, 10.0f});
    popup.heartPositioner = target->gameObject()->ref();
    // The heart container shrinks along with its parent, but hearts are made only after this group
    // has popped in, when the scale is 1 again.
    info->transform().localScale = engine::Vec3(0.0f);
    return info;
}

// The two buttons are scaled through their common group, so a single tween brings them in
// together. The click handlers need the popup to exist already.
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
    // The ribbon's wording is a first value; each Show replaces it with the line for the result.
    popup->statusText = engine::MakeRef(AddRibbon(inside, "Orange", "WELL DONE", 680.0f));
    popup->levelInfo = AddLevelInfo(inside, *popup)->gameObject()->ref();

    engine::Text* nextCaption = nullptr;
    engine::Button* next = TextButton(inside, "NextLevelButton", "Green", "NEXT", {0.5f, 0.0f}, {0.0f, 560.0f},
                                      kNextButtonSize, 62.0f, &nextCaption);
    next->onClick.Add(popup, &WinPopup::OnNextLevelClicked);
    // Grows from nothing to scale 1.5, which turns the laid-out 360 by 120 into 540 by 180 on
    // screen.
    next->transform().localScale = engine::Vec3(0.0f);
    popup->nextLevelButton = engine::MakeRef(next);

    AddNewCargoPanelTo(inside, 190.0f, *popup);
    AddSmallButtons(inside, *popup);
    // The popup is returned switched off, with its starting scales in place for the first Show.
    root->gameObject()->SetActive(false);
    return popup;
}

}  // namespace game
