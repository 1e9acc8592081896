#include "game/ui/IngameScreenView.h"

#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/ShownSoon.h"
#include "game/level/LevelHelper.h"
#include "game/ui/IngameScreen.h"
#include "game/ui/kit/MenuView.h"
#include "game/ui/kit/ResultView.h"

namespace game {

void PulseBehavior::Update() {
    const double phase = engine::Time::unscaledTime() * frequency * 2.0 * std::numbers::pi;
    transform().localScale = engine::Vec3(1.0f + amplitude * static_cast<float>(std::sin(phase)));
}

namespace {

using namespace menu_view;
using namespace result_view;

constexpr int kHeartSlots = 5;
// Room between the score caption and its plate's rounded edge, canvas units.
constexpr float kScorePlatePadding = 10.0f;
// Two rows across the top, clear of the swinging piece below them: the caption, the hearts and the
// pause button; then the score and its bar.
constexpr float kHeartSize = 72.0f;
constexpr float kHeartPitch = 80.0f;
constexpr float kHeartFramePadding = 16.0f;
constexpr engine::Vec2 kScoreBarSize{700.0f, 84.0f};
constexpr float kStarMarkSize = 104.0f;

void AddCaption(engine::Transform& screen, IngameScreen& ingame) {
    engine::RectTransform* pill = Placed(screen, "LevelCaption", {0.0f, 1.0f}, {30.0f, -36.0f}, {380.0f, 112.0f});
    Sliced(*pill, "Panels/Panel", 44.0f)->color = kInk.WithAlpha(0.78f);
    pill->GetComponent<engine::Image>()->raycastTarget = false;
    engine::Text* text = Caption(pill->transform(), "LEVEL 1-1", 60.0f);
    text->rectTransform().anchoredPosition = {0.0f, 4.0f};
    text->wrap = false;
    ingame.currentLevelText = engine::MakeRef(text);
}

void AddScoreBar(engine::Transform& screen, IngameScreen& ingame) {
    engine::Image* frame = nullptr;
    engine::Slider* bar = AddBar(screen, "ScoreSlider", {1.0f, 1.0f}, {-70.0f, -186.0f}, kScoreBarSize, &frame);
    ingame.scoreSlider = engine::MakeRef(bar);
    ingame.borderImage = engine::MakeRef(frame);
    ingame.noStarBorder = frame->sprite;
    ingame.starBorder = Sprite("Panels/BarFrameStar", 30.0f);
    for (int i = 0; i < LevelHelper::kMaxStars; ++i) {
        const float x = kScoreBarSize.x * ((i + 1) / 3.0f - 0.5f);
        engine::RectTransform* empty = Placed(bar->transform(), "StarMark", {0.5f, 0.5f}, {x, 4.0f}, {kStarMarkSize, kStarMarkSize});
        Picture(*empty, "Panels/StarMarkEmpty")->raycastTarget = false;
        engine::RectTransform* lit = Placed(empty->transform(), "Lit", {0.5f, 0.5f}, {0.0f, 0.0f}, {kStarMarkSize, kStarMarkSize});
        Picture(*lit, "Panels/StarMark")->raycastTarget = false;
        lit->gameObject()->SetActive(false);
        ingame.starBorderImage.push_back(lit->gameObject()->ref());
    }
    engine::RectTransform* plate = Placed(screen, "ScorePlate", {0.0f, 1.0f}, {30.0f, -182.0f}, {250.0f, 92.0f});
    Sliced(*plate, "Panels/Panel", 40.0f)->color = kInk.WithAlpha(0.78f);
    plate->GetComponent<engine::Image>()->raycastTarget = false;
    engine::Text* score = Caption(plate->transform(), "0/0", 46.0f);
    score->rectTransform().Stretch(kScorePlatePadding);
    score->wrap = false;
    score->shrinkToFit = true;
    ingame.scoreText = engine::MakeRef(score);
}

/// Five heart slots left to right, and per heart count n a frame around the first n slots.
void AddHearts(engine::Transform& screen, IngameScreen& ingame) {
    engine::RectTransform* row = Placed(screen, "Hearts", {0.5f, 1.0f}, {125.0f, -44.0f}, {kHeartSlots * kHeartPitch, 100.0f});
    for (int count = 1; count <= kHeartSlots; ++count) {
        const float width = count * kHeartPitch + 2.0f * kHeartFramePadding;
        engine::RectTransform* frame =
            Placed(row->transform(), "HeartHolder", {0.5f, 0.5f}, {0.0f, 0.0f}, {width, kHeartSize + 2.0f * kHeartFramePadding});
        Sliced(*frame, "Panels/HeartHolder", 40.0f)->raycastTarget = false;
        frame->gameObject()->SetActive(false);
        ingame.heartHolders.push_back(frame->gameObject()->ref());
    }
    for (int i = 0; i < kHeartSlots; ++i) {
        engine::RectTransform* slot = Placed(row->transform(), "Heart", {0.5f, 0.5f}, {0.0f, 0.0f}, {kHeartSize, kHeartSize});
        Picture(*slot, "Icons/heart")->raycastTarget = false;
        slot->gameObject()->SetActive(false);
        ingame.hearts.push_back(slot->gameObject()->ref());
    }
}

}  // namespace

/// Centres the heart icons on the frame that is shown: with the frame of n hearts, slot i sits at
/// (i − (n − 1) / 2) pitches from the middle, so lost hearts leave their slots empty at the right.
class HeartRowCentering : public engine::Component {
public:
    IngameScreen* screen = nullptr;
    void LateUpdate() override {
        int framed = 0;
        for (int n = 0; n < static_cast<int>(screen->heartHolders.size()); ++n)
            if (engine::GameObject* frame = screen->heartHolders[n].Get(); frame && frame->activeSelf()) framed = n + 1;
        const float offset = (framed - 1) * 0.5f;
        for (int i = 0; i < static_cast<int>(screen->hearts.size()); ++i)
            if (engine::GameObject* heart = screen->hearts[i].Get())
                heart->GetComponent<engine::RectTransform>()->anchoredPosition = {(i - offset) * kHeartPitch, 0.0f};
    }
};

IngameScreen* BuildIngameScreen(engine::Transform& screens) {
    engine::RectTransform* root = Element(screens, "IngameScreen");
    root->Stretch();
    auto* ingame = root->gameObject()->AddComponent<IngameScreen>();
    AddCaption(root->transform(), *ingame);
    AddScoreBar(root->transform(), *ingame);
    AddHearts(root->transform(), *ingame);
    root->gameObject()->AddComponent<HeartRowCentering>()->screen = ingame;

    engine::Text* hint = ShadowedText(root->transform(), "TapToDropText", {0.5f, 0.0f}, {0.0f, 300.0f}, {900.0f, 140.0f},
                                      "TAP TO DROP", 96.0f, kWhite);
    hint->transform().parent()->gameObject().AddComponent<PulseBehavior>();
    ingame->TapToDropText = engine::MakeRef(hint);

    engine::Button* pause = IconButton(root->transform(), "PauseButton", "Blue", "pause", {1.0f, 1.0f}, {-30.0f, -30.0f}, 124.0f);
    pause->onClick.Add(ingame, &IngameScreen::OnSettingsButtonClicked);
    // Readied while the start screen waits for a tap, so that the level's first frames upload no
    // picture: the star frame the bar takes later, and the capitals and digits of the scores and of
    // the level's labels.
    auto* soon = root->gameObject()->AddComponent<engine::ShownSoon>();
    soon->swapped.push_back(ingame->starBorder);
    soon->letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+-./";
    root->gameObject()->SetActive(false);
    return ingame;
}

}  // namespace game
