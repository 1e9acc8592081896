/*
 * Keeps the level caption and the score text in step with the level manager while the screen is
 * used. Show subscribes to the manager's events and then calls both handlers once, so the texts
 * are right before any event fires. Each handler reads the current values from the manager and
 * does nothing when the manager or its text is missing.
 */
#include "game/ui/BonusIngameScreen.h"

#include "game/app/App.h"
#include "game/level/LevelManager.h"
#include "game/ui/IngameScreen.h"
#include "game/ui/PausePopup.h"
#include "game/ui/PopupManager.h"

namespace game {

void BonusIngameScreen::Show() {
    ScreenBase::Show();
    LevelManager* level = App::levelManager.Get();
    if (!level) return;
    // Hide leaves the stage subscription in place, so adding it on each Show would pile up
    // handlers. A different manager has not been subscribed to yet and gets its own.
    if (_stageChangeSource.Get() != level) {
        level->onStageChanged.Add(this, &BonusIngameScreen::OnStageChange);
        _stageChangeSource = engine::MakeRef(level);
    }
    level->onScoreChange.Add(this, &BonusIngameScreen::OnScoreChange);
    OnStageChange();
    OnScoreChange();
}

void BonusIngameScreen::Hide() {
    if (LevelManager* level = App::levelManager.Get()) level->onScoreChange.Remove(this, &BonusIngameScreen::OnScoreChange);
    ScreenBase::Hide();
}

void BonusIngameScreen::OnStageChange() {
    const LevelManager* level = App::levelManager.Get();
    engine::Text* caption = currentLevelText.Get();
    if (level && caption) caption->SetText(LevelCaption(level->currentWorld, level->currentLevel));
}

void BonusIngameScreen::OnScoreChange() {
    const LevelManager* level = App::levelManager.Get();
    engine::Text* text = scoreText.Get();
    if (level && text) text->SetText(ScoreCaption(level->score, level->maxScore));
}

void BonusIngameScreen::OnSettingsButtonClicked() {
    const LevelManager* level = App::levelManager.Get();
    if (level && level->pause) return;
    if (PopupManager* popups = App::popupManager.Get()) popups->Show<PausePopup>();
}

}  // namespace game
