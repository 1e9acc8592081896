#include "game/level/LevelPanels.h"

#include "game/app/App.h"

namespace game {

// The screen manager, popup manager, paged world list and tracking manager arrive with the
// interface and the analytics; until then their registry fields stay empty and these calls pass.

void LevelPanels::ShowIngameScreen() {
    if (!App::screenManager) return;
}

void LevelPanels::ShowFailPopup() {
    if (!App::popupManager) return;
}

void LevelPanels::ShowWinPopup() {
    if (!App::popupManager) return;
}

void LevelPanels::ShowGameWinPopup() {
    if (!App::popupManager) return;
}

void LevelPanels::ShowStartScreen() {
    if (!App::screenManager) return;
}

void LevelPanels::SetWorldPage(int) {
    if (!App::scrollSnap) return;
}

void LevelPanels::TrackLevelStart() {
    if (!App::trackingManager) return;
}

void LevelPanels::TrackStageEnd() {
    if (!App::trackingManager) return;
}

void LevelPanels::AchievementsIncrease() {
    if (!App::trackingManager) return;
}

}  // namespace game
