/*
 * Relays the level's requests to the screen manager, the popup manager, the world list and the
 * tracking manager. Each function looks its receiver up in App's static references again on every
 * call, so no pointer is kept here that could outlive its object. A request that finds no receiver
 * is dropped, not queued, and the caller gets no result to tell the difference. The functions
 * share no state and none calls another.
 */
#include "game/level/LevelPanels.h"

#include "game/app/App.h"
#include "game/services/TrackingManager.h"
#include "game/ui/FailPopup.h"
#include "game/ui/PagedWorldList.h"
#include "game/ui/GameWinPopup.h"
#include "game/ui/IngameScreen.h"
#include "game/ui/PopupManager.h"
#include "game/ui/ScreenManager.h"
#include "game/ui/StartScreen.h"
#include "game/ui/WinPopup.h"

namespace game {

// The paged world list arrives with the interface; until then that call only checks its registry
// field and passes.

void LevelPanels::ShowIngameScreen() {
    if (ScreenManager* screens = App::screenManager.Get()) screens->Show<IngameScreen>();
}

void LevelPanels::ShowFailPopup() {
    if (PopupManager* popups = App::popupManager.Get()) popups->Show<FailPopup>();
}

void LevelPanels::ShowWinPopup() {
    if (PopupManager* popups = App::popupManager.Get()) popups->Show<WinPopup>();
}

void LevelPanels::ShowGameWinPopup() {
    if (PopupManager* popups = App::popupManager.Get()) popups->Show<GameWinPopup>();
}

void LevelPanels::ShowStartScreen() {
    if (ScreenManager* screens = App::screenManager.Get()) screens->Show<StartScreen>();
}

// Only turns the list; the start screen is not opened by this, that takes ShowStartScreen. The
// page number is handed on without a range check.
void LevelPanels::SetWorldPage(int page) {
    if (PagedWorldList* worlds = App::scrollSnap.Get()) worlds->SetPage(page);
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
