#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/ui/ScreenBase.h"

namespace game {

/// The main menu: the paged world list (one entry per world, built once at start), the level grid
/// of the selected world (rebuilt on every `startScreenSwap` while shown), the star counter, and
/// the settings, achievements and leaderboard buttons. Holds no progress of its own.
///
/// The back key quits the game while the screen is shown, unless the settings popup lies over it:
/// the popup takes that press and the screen stays.
class StartScreen : public ScreenBase {
public:
    /// Parent of the level buttons: the content of the grid's scroll view.
    engine::Ref<engine::GameObject> levelContent;
    /// One level button (carries a LevelButton and the tag "LevelButton").
    engine::Ref<engine::GameObject> levelImagePrefab;
    engine::Ref<engine::Text> starText;
    int worldIndex = 0;
    engine::Ref<engine::GameObject> levelButtonClone;
    /// The level grid's vertical scroll view.
    engine::Ref<engine::ScrollView> scrollRect;
    /// The kept automatic scroll of the grid.
    engine::Tween scrollTween;
    /// One world entry: a button with an image and a child text.
    engine::Ref<engine::GameObject> worldPrefab;
    /// Parent of the world entries: the content of the paged world list.
    engine::Ref<engine::GameObject> container;
    /// Shown under the grid while the selected world is locked.
    engine::Ref<engine::GameObject> lockedWorldNote;
    /// Tints of the world entries' pictures: open and locked worlds.
    engine::Color openWorldTint = engine::Color::Hex(0xFFFFFF);
    engine::Color lockedWorldTint = engine::Color::Hex(0x8A93A8);

    /// The highest level index the grid opens on without scrolling to it (the tenth level).
    static constexpr int kLevelsInView = 9;

    void Start() override;
    /// Subscribes AddLevels to startScreenSwap, OnEscapeEvent to the back key and OnProgressMerged
    /// to CloudSave::progressMerged, empties the level scene, shows.
    void Show() override;
    /// Clears the grid, drops every OnAdShown listener and its own subscriptions, rewinds the
    /// automatic scroll, hides.
    void Hide() override;

    void AddWorlds();
    void AddLevels();
    void CountStars();
    void ClearButtons();
    void OnWorldClicked();
    void OnSettingsButtonClicked();
    void ShowAchievements();
    void ShowLeaderboards();
    void SignInCallback(bool success);
    void OnEscapeEvent();
    /// Follows CloudSave::progressMerged while shown: raises startScreenSwap.
    void OnProgressMerged();

private:
    void AddWorldEntry(int worldId);
    engine::GameObject* AddLevelButton();
    void AddUnlockedWorldLevels(int worldId);
    void AddLockedWorldLevel(int worldId);
    /// Brings button `levelIndex` of a grid of `count` buttons into the middle of the view, at once.
    void ScrollToLevel(int levelIndex, int count);
    /// Greys the pictures of the worlds that are not open, and shows the note while this one is not.
    void ShowWorldLocks(int selectedWorld);
    void SignInThen(void (*openView)());
    void Unsubscribe();
};

}  // namespace game
