/*
 * Follows the world list: when startScreenSwap is raised, ChangeBackground reads the list's
 * current page and puts the matching sprite on the holder; Start subscribes and OnDestroy
 * unsubscribes.
 */
#include "game/ui/MenuBackgroundChanger.h"

#include "game/app/App.h"
#include "game/ui/PagedWorldList.h"
#include "game/ui/ScreenManager.h"

namespace game {

void MenuBackgroundChanger::Start() {
    if (ScreenManager* screens = App::screenManager.Get())
        screens->startScreenSwap.Add(this, &MenuBackgroundChanger::ChangeBackground);
}

void MenuBackgroundChanger::OnDestroy() {
    if (ScreenManager* screens = App::screenManager.Get())
        screens->startScreenSwap.Remove(this, &MenuBackgroundChanger::ChangeBackground);
}

void MenuBackgroundChanger::ChangeBackground() {
    PagedWorldList* list = App::scrollSnap.Get();
    engine::Image* holder = backgroundHolder.Get();
    if (!list || !holder) return;
    const int page = list->currentPage;
    // A page without a background leaves the former sprite in place.
    if (page >= 0 && page < static_cast<int>(backgrounds.size())) holder->sprite = backgrounds[size_t(page)];
}

}  // namespace game
