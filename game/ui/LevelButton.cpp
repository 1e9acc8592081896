/*
 * Drives one level's button on the start screen, from its look to the start of the level.
 * ButtonSetup stores which level the button stands for and sets its stars, face and new-cargo
 * marker from the player's progress. A click on an ordinary button goes straight to PrepareLevel.
 * On an ad button it only requests a video, and the ad manager's event later reaches UnlockLevel,
 * which unlocks and saves before it calls PrepareLevel. That ad subscription must end when the
 * level starts or the button is destroyed.
 */
#include "game/ui/LevelButton.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/app/App.h"
#include "game/commands/UnlockNextLevelCommand.h"
#include "game/definitions/Definitions.h"
#include "game/level/LevelManager.h"
#include "game/services/AdManager.h"
#include "game/services/TrackingManager.h"
#include "game/ui/ScreenManager.h"
#include "game/ui/StartScreen.h"

namespace game {

// References to the button's parts go through CopyFor with the source's object, while the sprites
// are shared. The tween is left out, so a copy builds its own in Start.
LevelButton::LevelButton(const LevelButton& other)
    : Component(other),
      worldId(other.worldId),
      levelId(other.levelId),
      isAdButton(other.isAdButton),
      levelText(other.levelText.CopyFor(other.gameObject())),
      adImage(other.adImage.CopyFor(other.gameObject())),
      activeStar(other.activeStar),
      emptyStar(other.emptyStar),
      button(other.button.CopyFor(other.gameObject())),
      newCargo(other.newCargo.CopyFor(other.gameObject())),
      face(other.face.CopyFor(other.gameObject())),
      openSprite(other.openSprite),
      nextSprite(other.nextSprite),
      lockedSprite(other.lockedSprite) {
    for (size_t i = 0; i < stars.size(); ++i) stars[i] = other.stars[i].CopyFor(other.gameObject());
}

void LevelButton::Awake() {
    if (engine::Button* control = button.Get(gameObject())) control->onClick.Add(this, &LevelButton::ButtonClicked);
}

void LevelButton::Start() {
    buttonTween = engine::Tweens::ScaleTo(transform(), kShownScale, kPopSeconds).SetEase(engine::Ease::OutBounce).SetKept();
}

void LevelButton::OnDestroy() {
    buttonTween.Kill();
    // The ad manager can outlive this button, so its event must not keep a handler on a destroyed
    // object.
    StopListeningForAd();
}

void LevelButton::ButtonSetup(bool unlocked, bool lastUnlocked, bool adButton, int wId, int lId, int starCount) {
    // An ad button takes clicks although its level is locked, because the click is what starts the
    // video.
    if (engine::Button* control = button.Get(gameObject())) control->SetInteractable(unlocked || adButton);
    isAdButton = adButton;
    worldId = wId;
    levelId = lId;
    if (engine::RectTransform* marker = newCargo.Get(gameObject()))
        marker->gameObject()->SetActive(BringsNewCargo(wId, lId));
    // A locked button keeps the text it had. The number shown counts from one, so index 4 reads 5.
    if (unlocked)
        if (engine::Text* text = levelText.Get(gameObject())) text->SetText(std::to_string(lId + 1));
    ShowStars(unlocked, lastUnlocked, starCount);
    ShowFace(unlocked, lastUnlocked);
    if (lastUnlocked)
        if (engine::Button* control = button.Get(gameObject())) control->Select();
    if (adButton) {
        if (engine::Image* badge = adImage.Get(gameObject())) badge->gameObject()->SetActive(true);
        // From here until PrepareLevel or destruction, UnlockLevel runs whenever the ad manager
        // raises this event.
        if (AdManager* ads = App::adManager.Get()) ads->OnAdShown.Add(this, &LevelButton::UnlockLevel);
    }
}

void LevelButton::ShowStars(bool unlocked, bool lastUnlocked, int starCount) {
    for (size_t i = 0; i < stars.size(); ++i) {
        engine::Image* star = stars[i].Get(gameObject());
        if (!star) continue;
        star->sprite = static_cast<int>(i) < starCount ? activeStar : emptyStar;
        // Stars appear only on levels behind the newest one; locked levels and the newest unlocked
        // level hide them.
        star->gameObject()->SetActive(unlocked && !lastUnlocked);
    }
}

void LevelButton::ShowFace(bool unlocked, bool lastUnlocked) {
    engine::Image* image = face.Get(gameObject());
    if (!image) return;
    // Locked is tested first, so an ad button on a locked level has the locked face. A sprite that
    // was not set leaves the present picture.
    const std::shared_ptr<engine::Sprite>& sprite = !unlocked ? lockedSprite : lastUnlocked ? nextSprite : openSprite;
    if (sprite) image->sprite = sprite;
}

bool LevelButton::BringsNewCargo(int wId, int lId) const {
    if (!App::definitions) return false;
    const auto& table = App::definitions->worldDefinitions.nextNewCargo;
    if (wId < 0 || wId >= static_cast<int>(table.size())) return false;
    // Each world's row is checked by its own length, since worlds may have different numbers of
    // levels; an index outside the table counts as no new cargo.
    if (lId < 0 || lId >= static_cast<int>(table[size_t(wId)].size())) return false;
    return table[size_t(wId)][size_t(lId)].previousCargoDist == 1;
}

void LevelButton::ButtonClicked() {
    if (isAdButton) {
        if (AdManager* ads = App::adManager.Get()) ads->ShowRewardedVideo();
        return;
    }
    PrepareLevel();
}

void LevelButton::UnlockLevel() {
    UnlockNextLevelCommand unlock;
    unlock.doneWorldId = worldId;
    // The command is given the level that counts as done, which is the one before this button: to
    // open index 4 it passes 3.
    unlock.doneLevelId = levelId - 1;
    unlock.Call();
    if (TrackingManager* tracking = App::trackingManager.Get())
        tracking->CreateAdWatchedEvent(worldId, levelId, TrackingManager::kAdWatchedUnlockLevel);
    // The unlock may open a world, and phones stop apps without a quit: keep it at once.
    App::SavePlayerStats();
    PrepareLevel();
}

void LevelButton::PrepareLevel() {
    buttonTween.Rewind();
    if (ScreenManager* screens = App::screenManager.Get()) screens->Hide<StartScreen>();
    // The subscription ends before the level begins; otherwise an ad shown during play would run
    // UnlockLevel again and restart this level.
    StopListeningForAd();
    if (LevelManager* level = App::levelManager.Get()) level->LevelSetup(worldId, levelId, "fromMenuButton");
}

void LevelButton::StopListeningForAd() {
    if (AdManager* ads = App::adManager.Get()) ads->OnAdShown.Remove(this, &LevelButton::UnlockLevel);
}

}  // namespace game
