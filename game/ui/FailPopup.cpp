/*
 * Runs the level-failed popup: Show works out which level comes next, fills in the texts, picks
 * the paid or the free skip button and starts the animations. Each way out goes through Hide,
 * which rewinds the animations and drops the ad listener. The paid skip takes a detour: the click
 * just requests a video, and UnlockLevel does the work when the ad manager raises OnAdShown. The
 * tweens are built at the first Show, reused afterwards and killed in OnDestroy.
 */
#include "game/ui/FailPopup.h"

#include "engine/ui/UiTweens.h"
#include "game/app/App.h"
#include "game/commands/UnlockNextLevelCommand.h"
#include "game/definitions/Definitions.h"
#include "game/level/LevelManager.h"
#include "game/level/SoundManager.h"
#include "game/models/Models.h"
#include "game/services/AdManager.h"
#include "game/services/TrackingManager.h"
#include "game/ui/IngameScreen.h"
#include "game/ui/ScreenManager.h"
#include "game/ui/StartScreen.h"
#include "game/ui/WinPopup.h"

namespace game {

namespace {

// Delays count from Show and stage the popup: the window pops in until 0.7 s, the skip button runs
// from 1.2 to 1.7 s, the cargo panel from 1.5 to 2.3 s, and the small buttons and the "no thanks"
// text start at 3 s.
constexpr float kPopupSeconds = 0.7f;
constexpr float kSkipButtonScale = 1.5f;
constexpr float kSkipButtonSeconds = 0.5f;
constexpr float kSkipButtonDelay = 1.2f;
constexpr float kSunTurnSeconds = 10.0f;
constexpr int kSunTurns = 100;
constexpr float kNewCargoSeconds = 0.8f;
constexpr float kNewCargoDelay = 1.5f;
constexpr float kSmallButtonsSeconds = 0.4f;
constexpr float kSmallButtonsDelay = 3.0f;
constexpr float kNoThanksSeconds = 1.0f;
constexpr float kNoThanksDelay = 3.0f;

// An unknown world counts as having 0 levels.
int LevelCount(int world) {
    const auto& worlds = App::definitions->worldDefinitions.worldDefinitions;
    const auto found = worlds.find(world);
    return found == worlds.end() ? 0 : static_cast<int>(found->second.levels.size());
}

}  // namespace

void FailPopup::Show() {
    if (const LevelManager* level = App::levelManager.Get()) {
        _world = level->currentWorld;
        _level = level->currentLevel;
    }
    _newWorld = _world;
    _newLevel = _level + 1;
    // Level indices start at 0. In a world of 10 levels, failing level 3 gives level 4 of the same
    // world, while failing level 9 gives 10 >= 10 and so level 0 of the next world. Whether that
    // world exists is not checked here.
    if (_newLevel >= LevelCount(_world)) {
        _newWorld = _world + 1;
        _newLevel = 0;
    }
    ShowNewCargoProgress({_world, _level, newCargo, extraText, comingSoonText, nextCargoSlider});
    gameObject()->SetActive(true);
    if (!_animationsBuilt) BuildAnimations();
    // The tweens outlive their first run, so a later Show replays them instead of building new
    // ones.
    for (engine::Tween* tween : Animations()) tween->Restart();
    if (ScreenManager* screens = App::screenManager.Get()) screens->Hide<IngameScreen>();
    if (engine::Text* caption = levelText.Get()) caption->SetText(ResultCaption(_world, _level));
    if (const LevelManager* level = App::levelManager.Get()) ShowFailReason(level->failReason);
    if (SoundManager* sound = App::soundManager.Get()) sound->PlaySound("levelFail");
    // Without player models the next level counts as locked, and the button with the video is
    // offered.
    const bool unlocked = App::models && App::models->playerModel.levelUnlocked(_newWorld, _newLevel);
    if (engine::Button* withAd = skipLevelButton.Get()) withAd->gameObject()->SetActive(!unlocked);
    if (engine::Button* free = skipLevelButtonNoAds.Get()) free->gameObject()->SetActive(unlocked);
    StopListeningToAds();  // a second Show keeps one listener: one video skips one level
    if (AdManager* ads = App::adManager.Get()) {
        ads->OnAdShown.Add(this, &FailPopup::UnlockLevel);
        // Remembers which manager was subscribed to, so the listener is removed from that one even
        // if App::adManager has changed since.
        _adSource = engine::MakeRef(ads);
    }
}

void FailPopup::Hide() {
    gameObject()->SetActive(false);
    // Puts the animated parts back to their starting scale and transparency, so the next Show does
    // not flash them at full size.
    for (engine::Tween* tween : Animations()) tween->Rewind();
    StopListeningToAds();
}

void FailPopup::OnDestroy() {
    for (engine::Tween* tween : Animations()) tween->Kill();
    StopListeningToAds();
}

// Can be called at any time, also twice in a row: once the reference is reset, there is nothing
// left to remove.
void FailPopup::StopListeningToAds() {
    if (AdManager* ads = _adSource.Get()) ads->OnAdShown.Remove(this, &FailPopup::UnlockLevel);
    _adSource.Reset();
}

// Show, Hide and OnDestroy all go through this list, so a new tween member must be added here as
// well. Tweens whose widget is unset are listed too, though BuildAnimations never assigned them.
std::vector<engine::Tween*> FailPopup::Animations() {
    return {&sunTween,          &popupTween,           &newCargoTween,
            &smallButtonsTween, &skipLevelButtonTween, &skipLevelButtonNoAdsTween,
            &noThanksTween};
}

void FailPopup::BuildAnimations() {
    _animationsBuilt = true;
    engine::GameObject* panel = window ? window.Get() : gameObject();
    popupTween = KeptPopIn(*panel, 1.0f, kPopupSeconds, 0.0f);
    if (engine::Button* withAd = skipLevelButton.Get())
        skipLevelButtonTween = KeptPopIn(*withAd->gameObject(), kSkipButtonScale, kSkipButtonSeconds, kSkipButtonDelay);
    if (engine::Button* free = skipLevelButtonNoAds.Get())
        skipLevelButtonNoAdsTween = KeptPopIn(*free->gameObject(), kSkipButtonScale, kSkipButtonSeconds, kSkipButtonDelay);
    if (engine::Image* sunburst = sun.Get()) sunTween = KeptSunTurn(*sunburst->gameObject(), kSunTurnSeconds, kSunTurns);
    if (engine::GameObject* cargo = newCargo.Get()) newCargoTween = KeptPopIn(*cargo, 1.0f, kNewCargoSeconds, kNewCargoDelay);
    if (engine::GameObject* buttons = smallButtons.Get())
        smallButtonsTween = KeptPopIn(*buttons, 1.0f, kSmallButtonsSeconds, kSmallButtonsDelay);
    if (engine::Button* decline = noThanksButton.Get())
        if (auto* caption = decline->gameObject()->GetComponentInChildren<engine::Text>(true))
            noThanksTween = engine::UiTweens::FadeTo(*caption, 1.0f, kNoThanksSeconds).SetDelay(kNoThanksDelay).SetKept();
}

void FailPopup::ShowFailReason(int reason) {
    if (reason < 0) return;  // no failure recorded: the picture and text stay as they are
    // Picture and text are checked separately, so a reason that has just one of them still updates
    // that one and leaves the other as it was.
    if (reason < static_cast<int>(failReasonSprites.size()))
        if (engine::Image* picture = failReasonImage.Get()) picture->sprite = failReasonSprites[reason];
    if (reason < static_cast<int>(failReasonTexts.size()))
        if (engine::Text* text = failReasonText.Get()) text->SetText(failReasonTexts[reason]);
}

// Replays the level that Show recorded, unlike RestartLevel, which asks the level manager for its
// current one.
void FailPopup::OnRestartLevelClicked() {
    if (LevelManager* level = App::levelManager.Get()) level->LevelSetup(_world, _level, "restartLevel");
    Hide();
}

void FailPopup::RestartLevel() {
    // The old level is cleared and the manager restarted before the setup, so the new level is not
    // built on top of the failed one.
    if (LevelManager* level = App::levelManager.Get()) {
        level->ClearScene();
        level->Restart();
        level->LevelSetup(level->currentWorld, level->currentLevel, "restartFromFailScreen");
    }
    Hide();
}

void FailPopup::ReturnToMainMenu() {
    if (LevelManager* level = App::levelManager.Get()) {
        level->ClearScene();
        level->Restart();
    }
    ScreenManager* screens = App::screenManager.Get();
    if (screens) screens->Hide<IngameScreen>();
    // Hidden even when there is no screen manager, so the popup cannot stay over a cleared level.
    Hide();
    if (!screens) return;
    screens->Show<StartScreen>();
    screens->startScreenSwap.Invoke();
}

void FailPopup::OnSkipLevelClickedWithAd() {
    if (AdManager* ads = App::adManager.Get()) ads->ShowRewardedVideo();
}

// The order matters: the unlock changes the player's data, the save then includes it, and only
// after that does the game move on. The command takes the failed level as the one done, while the
// tracking event reports the next level.
void FailPopup::UnlockLevel() {
    UnlockNextLevelCommand unlock;
    unlock.doneWorldId = _world;
    unlock.doneLevelId = _level;
    unlock.Call();
    if (TrackingManager* tracking = App::trackingManager.Get())
        tracking->CreateAdWatchedEvent(newWorld(), newLevel(), TrackingManager::kAdWatchedSkipLevel);
    // Saved at once: the unlock may open a world, and a phone may stop the game without a quit.
    App::SavePlayerStats();
    if (LevelManager* level = App::levelManager.Get()) level->LevelWin("fromSkipButtonAd");
    Hide();
}

// Needs no unlock or save of its own, because Show offers this button only when the next level is
// already unlocked.
void FailPopup::OnSkipLevelClickedWithoutAd() {
    if (LevelManager* level = App::levelManager.Get()) level->LevelWin("fromSkipButtonNoAd");
    Hide();
}

}  // namespace game
