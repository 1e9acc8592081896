#include "game/level/LevelPanels.h"

#include "game/app/App.h"
#include "game/services/TrackingManager.h"
#include "game/ui/IngameScreen.h"
#include "game/ui/PopupManager.h"
#include "game/ui/ScreenManager.h"
#include "game/ui/StartScreen.h"

namespace game {

// The fail, win and game-complete popups and the paged world list arrive with the interface; until
// then those calls only check their registry field and pass.

void LevelPanels::ShowIngameScreen() {
    if (ScreenManager* screens = App::screenManager.Get()) screens->Show<IngameScreen>();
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
    if (ScreenManager* screens = App::screenManager.Get()) screens->Show<StartScreen>();
}

void LevelPanels::SetWorldPage(int) {
    if (!App::scrollSnap) return;
}

void LevelPanels::TrackLevelStart(int world, int level, const std::string& comingFrom) {
    if (TrackingManager* tracking = App::trackingManager.Get()) tracking->CreateLevelStartEvent(world, level, comingFrom);
}

void LevelPanels::TrackStageEnd(int world, int level, int stars, float score, float maxScore) {
    if (TrackingManager* tracking = App::trackingManager.Get()) tracking->CreateLevelEndEvent(world, level, stars, score, maxScore);
}

void LevelPanels::AchievementsIncrease() {
    if (TrackingManager* tracking = App::trackingManager.Get()) tracking->AchievementsIncrease();
}

}  // namespace game
