#include "game/ui/StartScreen.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/services/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiAssets.h"
#include "engine/ui/UiTweens.h"
#include "game/app/App.h"
#include "game/app/CloudSave.h"
#include "game/app/GameServicesGlue.h"
#include "game/definitions/Definitions.h"
#include "game/level/LevelManager.h"
#include "game/models/Models.h"
#include "game/services/AdManager.h"
#include "game/ui/LevelButton.h"
#include "game/ui/PagedWorldList.h"
#include "game/ui/PopupManager.h"
#include "game/ui/ScreenManager.h"
#include "game/ui/SettingsPopup.h"
#include "platform/GameServices.h"

namespace game {

namespace {

constexpr const char* kLevelButtonTag = "LevelButton";

int CurrentPage() {
    PagedWorldList* list = App::scrollSnap.Get();
    return list ? list->currentPage : 0;
}

}  // namespace

void StartScreen::Start() { AddWorlds(); }

void StartScreen::Show() {
    // Showing a shown screen must not subscribe twice: one more AddLevels would outlive Hide.
    Unsubscribe();
    if (ScreenManager* screens = App::screenManager.Get()) screens->startScreenSwap.Add(this, &StartScreen::AddLevels);
    App::OnEscape.Add(this, &StartScreen::OnEscapeEvent);
    CloudSave::progressMerged.Add(this, &StartScreen::OnProgressMerged);
    if (LevelManager* level = App::levelManager.Get()) level->ClearScene();
    ScreenBase::Show();
}

void StartScreen::Hide() {
    ClearButtons();
    if (AdManager* ads = App::adManager.Get()) ads->OnAdShown.RemoveAllListeners();
    Unsubscribe();
    scrollTween.Rewind();
    ScreenBase::Hide();
}

void StartScreen::Unsubscribe() {
    if (ScreenManager* screens = App::screenManager.Get()) screens->startScreenSwap.Remove(this, &StartScreen::AddLevels);
    App::OnEscape.Remove(this, &StartScreen::OnEscapeEvent);
    CloudSave::progressMerged.Remove(this, &StartScreen::OnProgressMerged);
}

void StartScreen::AddWorlds() {
    if (!App::definitions || !worldPrefab || !container) return;
    // The table is ordered by world id, so page i shows world i.
    for (const auto& [worldId, world] : App::definitions->worldDefinitions.worldDefinitions) AddWorldEntry(worldId);
}

void StartScreen::AddWorldEntry(int worldId) {
    const WorldDefinition& world = App::definitions->worldDefinitions.worldDefinitions.at(worldId);
    std::shared_ptr<engine::Sprite> picture = engine::UiAssets::LoadSprite("UI/MiniWorlds/" + world.portName);
    engine::GameObject* entry = engine::Object::Instantiate(*worldPrefab, &container->transform);
    entry->SetActive(true);
    if (auto* button = entry->GetComponent<engine::Button>()) button->onClick.Add(this, &StartScreen::OnWorldClicked);
    if (auto* image = entry->GetComponent<engine::Image>()) image->sprite = picture;
    if (auto* caption = entry->GetComponentInChildren<engine::Text>()) caption->SetText(world.portDisplayName);
}

void StartScreen::ClearButtons() {
    for (engine::GameObject* object : engine::GameObject::FindGameObjectsWithTag(kLevelButtonTag)) {
        if (LevelButton* button = object->GetComponent<LevelButton>())
            if (AdManager* ads = App::adManager.Get()) ads->OnAdShown.Remove(button, &LevelButton::UnlockLevel);
        // Inactive until the end-of-frame destroy: the grid closes up and no later search finds it.
        object->SetActive(false);
        engine::Object::Destroy(object);
    }
}

void StartScreen::AddLevels() {
    ClearButtons();
    scrollTween.Rewind();
    scrollTween.Kill();
    worldIndex = CurrentPage();
    if (!App::models || !App::definitions || !levelContent || !levelImagePrefab) return;
    if (App::models->worldModels.WorldUnlocked(worldIndex))
        AddUnlockedWorldLevels(worldIndex);
    else
        AddLockedWorldLevel(worldIndex);
    ShowWorldLocks(worldIndex);
    CountStars();
}

engine::GameObject* StartScreen::AddLevelButton() {
    engine::GameObject* button = engine::Object::Instantiate(*levelImagePrefab, &levelContent->transform);
    button->SetActive(true);
    levelButtonClone = button->ref();
    return button;
}

void StartScreen::AddUnlockedWorldLevels(int w) {
    const ProgressTable& progress = *App::models->playerModel.progress;
    const ProgressTable::Levels& levels = progress.at(w);
    const int n = static_cast<int>(App::definitions->worldDefinitions.worldDefinitions.at(w).levels.size());
    for (int i = 0; i < n; ++i) {
        engine::GameObject* object = AddLevelButton();
        const bool unlocked = App::models->playerModel.levelUnlocked(w, i);
        const bool lastUnlocked = i + 1 < n ? levels.at(size_t(i)).unlocked && !levels.at(size_t(i + 1)).unlocked
                                            : levels.at(size_t(n - 1)).unlocked && !progress.contains(w + 1);
        const bool adButton = i > 0 && !levels.at(size_t(i)).unlocked && levels.at(size_t(i - 1)).unlocked;
        if (LevelButton* button = object->GetComponent<LevelButton>())
            button->ButtonSetup(unlocked, lastUnlocked, adButton, w, i, levels.at(size_t(i)).stars);
    }
    const int target = App::models->playerModel.maxLevelInWorld(w);
    if (target > kLevelsInView) ScrollToLevel(target, n);
}

void StartScreen::AddLockedWorldLevel(int w) {
    engine::Log::Info("WORLD LOCKED");
    engine::GameObject* object = AddLevelButton();
    const ProgressTable& progress = *App::models->playerModel.progress;
    const auto previous = progress.find(w - 1);
    const bool adButton = previous != progress.end() && !previous->second.empty() && previous->second.back().unlocked;
    if (LevelButton* button = object->GetComponent<LevelButton>()) button->ButtonSetup(false, false, adButton, w, 0, 0);
}

void StartScreen::ShowWorldLocks(int selectedWorld) {
    const WorldModels& worlds = App::models->worldModels;
    if (container)
        for (int i = 0; i < container->transform.childCount(); ++i)
            if (auto* picture = container->transform.GetChild(i)->gameObject().GetComponent<engine::Image>())
                picture->color = worlds.WorldUnlocked(i) ? openWorldTint : lockedWorldTint;
    if (engine::GameObject* note = lockedWorldNote.Get()) note->SetActive(!worlds.WorldUnlocked(selectedWorld));
}

void StartScreen::ScrollToLevel(int levelIndex, int count) {
    engine::ScrollView* view = scrollRect.Get();
    engine::GridLayout* grid = levelContent ? levelContent->GetComponent<engine::GridLayout>() : nullptr;
    if (!view || !grid) return;
    const int columns = std::max(grid->columns, 1);
    const int rows = (count + columns - 1) / columns;
    const float pitch = grid->cellSize.y + grid->spacing.y;
    const float contentHeight = grid->padding.top + grid->padding.bottom + rows * pitch - grid->spacing.y;
    const float viewHeight = view->viewRect().size().y;
    // The button's row ends up in the middle of the view, as far as the content reaches.
    const float rowMiddle = grid->padding.top + (levelIndex / columns) * pitch + grid->cellSize.y * 0.5f;
    const float y = std::clamp(rowMiddle - viewHeight * 0.5f, 0.0f, std::max(contentHeight - viewHeight, 0.0f));
    scrollTween = engine::UiTweens::ContentTo(*view, {view->contentPosition().x, y}, 0.0f).SetKept();
}

void StartScreen::CountStars() {
    engine::Text* text = starText.Get();
    if (!text || !App::models) return;
    const int page = CurrentPage();
    const PlayerModel& player = App::models->playerModel;
    if (player.GetMaxWorld() < page || !player.progress->contains(page)) {
        text->SetText("???" "/???");  // split: "??/" would read as a trigraph
        return;
    }
    int sum = 0;
    const ProgressTable::Levels& levels = player.progress->at(page);
    for (const LevelDataDefinition& level : levels) sum += level.stars;
    text->SetText(std::to_string(sum) + "/" + std::to_string(3 * levels.size()));
}

void StartScreen::OnWorldClicked() {
    const int page = CurrentPage();
    // The world as it is now: a video or a win may have opened it since start-up.
    if (!App::models || !App::models->worldModels.WorldUnlocked(page)) return;
    const int level = App::models->playerModel.maxLevelInWorld(page);
    if (LevelManager* manager = App::levelManager.Get()) {
        manager->ClearScene();
        manager->LevelSetup(page, level, "fromWorldButton");
    }
    Hide();
}

void StartScreen::OnSettingsButtonClicked() {
    if (PopupManager* popups = App::popupManager.Get()) popups->Show<SettingsPopup>();
}

void StartScreen::ShowAchievements() {
    SignInThen([] { GameServicesGlue::gameServices()->ShowAchievementsView(); });
}

void StartScreen::ShowLeaderboards() {
    SignInThen([] { GameServicesGlue::gameServices()->ShowLeaderboardView(); });
}

void StartScreen::SignInThen(void (*openView)()) {
    platform::GameServices* client = GameServicesGlue::gameServices();
    if (!client) return;
    if (App::IsSignedIn()) {
        openView();
        return;
    }
    // The view is not opened after the sign-in: the player taps again.
    client->SignInInteractively([screen = engine::MakeRef(this)](bool success) {
        if (StartScreen* alive = screen.Get()) alive->SignInCallback(success);
    });
}

void StartScreen::SignInCallback(bool success) {
    if (!success) return;
    App::LoadPlayerStats();
    App::CompareLocalAndGlobalSave();
}

void StartScreen::OnProgressMerged() {
    if (ScreenManager* screens = App::screenManager.Get()) screens->startScreenSwap.Invoke();
}

void StartScreen::OnEscapeEvent() {
    // With the settings popup over the screen, the popup's own handler takes the back key.
    if (PopupManager* popups = App::popupManager.Get(); popups && popups->IsShown<SettingsPopup>()) return;
    engine::Application::Quit();
}

}  // namespace game
