/*
 * Mirrors the level controller's values on the in-game display. Show subscribes to the
 * controller's events and calls the same handlers once by hand, so the display is right before the
 * first event arrives. A score change moves the bar, and the end of that movement updates the star
 * marks; a lost heart runs a scale and a fade whose completion hides the icon. Hide takes back the
 * subscriptions made by Show, except the one for stage changes, which is held once per controller.
 * Tweens are kept in members because Hide, ShowHearts and OnDestroy have to rewind or kill them.
 */
#include "game/ui/IngameScreen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/ShortestDecimal.h"
#include "engine/ui/UiTweens.h"
#include "game/app/App.h"
#include "game/level/LevelHelper.h"
#include "game/level/LevelManager.h"
#include "game/ui/PausePopup.h"
#include "game/ui/PopupManager.h"

namespace game {

namespace {

void SetText(const engine::Ref<engine::Text>& text, std::string value) {
    if (engine::Text* alive = text.Get()) alive->SetText(std::move(value));
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* alive = object.Get()) alive->SetActive(active);
}

}  // namespace

// Scores are sums of values and shares with at most two decimals; summing them in single
// precision leaves noise in the last digits (229.35 comes out as 229.34999), so the caption rounds
// to hundredths before it prints the shortest form.
std::string ScoreNumber(float score) {
    // For example 229.34999 becomes about 22934.999, rounds to 22935 and returns as 229.35.
    const double hundredths = std::round(static_cast<double>(score) * 100.0);
    return engine::ShortestDecimal(static_cast<float>(hundredths / 100.0));
}

std::string ScoreCaption(float score, float maxScore) { return ScoreNumber(score) + "/" + ScoreNumber(maxScore); }

std::string LevelCaption(int world, int level) {
    return "LEVEL " + std::to_string(world + 1) + "-" + std::to_string(level + 1);
}

void IngameScreen::Show() {
    LevelManager* level = App::levelManager.Get();
    // Without a level controller the screen still appears, but it subscribes to nothing and keeps
    // its old texts.
    if (!level) {
        ScreenBase::Show();
        return;
    }
    // The range has to fit this level before OnScoreChange below starts moving the bar within it.
    if (engine::Slider* slider = scoreSlider.Get()) slider->SetMaxValue(level->maxScore);
    ScreenBase::Show();
    SubscribeStageChangeOnce(*level);
    level->onScoreChange.Add(this, &IngameScreen::OnScoreChange);
    App::OnEscape.Add(this, &IngameScreen::OnEscapeEvent);
    level->onCargoDropped.Add(this, &IngameScreen::HideTapToStackText);
    if (engine::Text* hint = TapToDropText.Get()) hint->gameObject()->SetActive(true);
    // This must run before ShowHearts, because it hides all heart icons and would otherwise blank
    // the ones just shown.
    OnStageChange();
    OnScoreChange();
    if (App::heartVersion) {
        level->onHeartLost.Add(this, &IngameScreen::DestroyHearth);
        ShowHearts(*level);
    }
}

void IngameScreen::Hide() {
    // The rewind comes before the bar is set to zero, since rewinding puts back the value the
    // tween started from and would overwrite the zero.
    sliderValueTween.Rewind();
    if (engine::Slider* slider = scoreSlider.Get()) slider->SetValue(0.0f);
    if (LevelManager* level = App::levelManager.Get()) {
        level->onCargoDropped.Remove(this, &IngameScreen::HideTapToStackText);
        if (App::heartVersion) level->onHeartLost.Remove(this, &IngameScreen::DestroyHearth);
        level->onScoreChange.Remove(this, &IngameScreen::OnScoreChange);
    }
    App::OnEscape.Remove(this, &IngameScreen::OnEscapeEvent);
    ScreenBase::Hide();
}

void IngameScreen::OnDestroy() {
    // The completion callbacks capture this screen, so no tween may finish after it is gone.
    sliderValueTween.Kill();
    heartsTween.Kill();
    fadeHeartsTween.Kill();
}

void IngameScreen::SubscribeStageChangeOnce(LevelManager& level) {
    // The comparison is by controller, so a repeated Show adds nothing while a new controller gets
    // its own subscription.
    if (_stageChangeSource.Get() == &level) return;
    level.onStageChanged.Add(this, &IngameScreen::OnStageChange);
    _stageChangeSource = engine::MakeRef(&level);
}

void IngameScreen::ShowHearts(const LevelManager& level) {
    // A loss still animating belongs to the display being replaced: its icon is hidden already
    // (OnStageChange) and the count no longer includes it.
    heartsTween.Rewind();
    fadeHeartsTween.Rewind();
    _animatedHeart = -1;
    // The smaller number wins: 7 hearts with 5 icons show 5, and 0 hearts show none.
    const int shown = std::min(level.hearts, static_cast<int>(hearts.size()));
    for (int i = 0; i < shown; ++i) {
        engine::GameObject* icon = hearts[i].Get();
        if (!icon) continue;
        icon->SetActive(true);
        // A loss drives the scale to 2 and the alpha to 0, so both are put back before the icon is
        // used again.
        icon->transform.localScale = engine::Vec3(1.0f);
        if (auto* image = icon->GetComponent<engine::Image>()) image->SetAlpha(1.0f);
    }
    // A frame only for a level with hearts left: element hearts − 1 does not exist at 0.
    if (level.hearts >= 1 && level.hearts <= static_cast<int>(heartHolders.size()))
        SetActive(heartHolders[level.hearts - 1], true);
}

void IngameScreen::OnStageChange() {
    const LevelManager* level = App::levelManager.Get();
    if (!level) return;
    SetText(currentLevelText, LevelCaption(level->currentWorld, level->currentLevel));
    for (size_t i = 0; i < hearts.size(); ++i) {
        SetActive(hearts[i], false);
        // The lists may differ in length, so a frame is touched only where its index exists.
        if (i < heartHolders.size()) SetActive(heartHolders[i], false);
    }
}

void IngameScreen::OnScoreChange() {
    const LevelManager* level = App::levelManager.Get();
    if (!level) return;
    if (engine::Slider* slider = scoreSlider.Get()) {
        sliderValueTween = engine::UiTweens::ValueTo(*slider, level->score, kScoreBarSeconds).SetKept();
        // The star marks wait for the bar to arrive, half a second after the change, while the
        // text below changes at once.
        sliderValueTween.OnComplete([this] { IsStarEarned(); });
    }
    SetText(scoreText, ScoreCaption(level->score, level->maxScore));
}

void IngameScreen::IsStarEarned() {
    const LevelManager* level = App::levelManager.Get();
    if (!level) return;
    const int count = LevelHelper::StarCount(level->score, level->maxScore, 1);
    if (engine::Image* border = borderImage.Get()) border->sprite = count > 0 ? starBorder : noStarBorder;
    // Marks at or above the count are switched off too, which clears those left from an earlier
    // level: a count of 2 lights 0 and 1 and darkens 2.
    for (int i = 0; i < static_cast<int>(starBorderImage.size()); ++i) SetActive(starBorderImage[i], i < count);
}

void IngameScreen::HideTapToStackText() {
    if (engine::Text* hint = TapToDropText.Get()) hint->gameObject()->SetActive(false);
}

void IngameScreen::DestroyHearth() {
    const LevelManager* level = App::levelManager.Get();
    if (!level) return;
    // The controller has not yet reduced its count, so with 3 hearts the one to remove is index 2;
    // with 0 hearts the index is -1 and nothing happens.
    const int index = level->hearts - 1;
    if (index < 0 || index >= static_cast<int>(hearts.size()) || !hearts[index]) return;
    engine::GameObject* icon = hearts[index].Get();
    _animatedHeart = index;
    engine::Tween fade;
    if (auto* image = icon->GetComponent<engine::Image>()) {
        fade = engine::UiTweens::FadeTo(*image, 0.0f, kHeartLossSeconds).From(1.0f).SetKept();
        // Both tweens are held until the completion is attached and the members are set, then
        // start together.
        fade.Pause();
    }
    engine::Tween scale =
        engine::Tweens::ScaleTo(icon->transform, kHeartLossScale, kHeartLossSeconds).From(engine::Vec3(1.0f)).SetKept();
    scale.Pause();
    // The completion names its own icon: a later loss may have replaced the latest animations.
    scale.OnComplete([this, index, scale, fade]() mutable {
        // If the hearts at 2 and 1 go within half a second, the first completion finds the members
        // already describing index 1. Putting back its own index and tweens makes DisableHeart
        // hide icon 2.
        _animatedHeart = index;
        heartsTween = scale;
        fadeHeartsTween = fade;
        DisableHeart();
    });
    heartsTween = scale;
    fadeHeartsTween = fade;
    heartsTween.Play();
    fadeHeartsTween.Play();
}

void IngameScreen::DisableHeart() {
    // The icon is hidden before the rewind, which returns it to full size and opacity; the other
    // way round the lost heart could flash up again.
    if (_animatedHeart >= 0 && _animatedHeart < static_cast<int>(hearts.size())) SetActive(hearts[_animatedHeart], false);
    heartsTween.Rewind();
    fadeHeartsTween.Rewind();
}

void IngameScreen::OnSettingsButtonClicked() { OpenPause(); }

void IngameScreen::OnEscapeEvent() { OpenPause(); }

void IngameScreen::OpenPause() {
    const LevelManager* level = App::levelManager.Get();
    // A level that is already paused ignores the request, so the popup is not shown a second time.
    if (level && level->pause) return;
    if (PopupManager* popups = App::popupManager.Get()) popups->Show<PausePopup>();
    Hide();
}

}  // namespace game
