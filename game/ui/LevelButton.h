#pragma once
#include <array>
#include <memory>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/HierarchyRef.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace game {

/// One button of the start screen's level grid (a copy of the screen's template, tagged
/// "LevelButton"). `ButtonSetup` makes it one of four kinds: a played level, the level to play next
/// (selected), an ad level (a rewarded video unlocks and starts it) or a locked level.
///
/// The references point below the button's own object, so a copy of the template points into the copy.
class LevelButton : public engine::Component {
public:
    int worldId = 0;
    int levelId = 0;
    bool isAdButton = false;
    engine::HierarchyRef<engine::Text> levelText;
    std::array<engine::HierarchyRef<engine::Image>, 3> stars;
    /// The ad badge.
    engine::HierarchyRef<engine::Image> adImage;
    std::shared_ptr<engine::Sprite> activeStar;
    std::shared_ptr<engine::Sprite> emptyStar;
    engine::HierarchyRef<engine::Button> button;
    /// The new-cargo marker.
    engine::HierarchyRef<engine::RectTransform> newCargo;
    /// The kept pop-in of the button's scale, built at start.
    engine::Tween buttonTween;

    /// The button's face, and its pictures per kind: played, next, locked (an ad level is locked).
    engine::HierarchyRef<engine::Image> face;
    std::shared_ptr<engine::Sprite> openSprite;
    std::shared_ptr<engine::Sprite> nextSprite;
    std::shared_ptr<engine::Sprite> lockedSprite;

    /// Scale the start animation ends at, and its seconds.
    static constexpr float kShownScale = 0.8f;
    static constexpr float kPopSeconds = 0.5f;

    LevelButton() = default;
    LevelButton(const LevelButton& other);

    /// Binds ButtonClicked to the button's click (a copy's button has no listeners of its own).
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void ButtonSetup(bool unlocked, bool lastUnlocked, bool adButton, int wId, int lId, int starCount);
    void ButtonClicked();
    /// Runs when a rewarded video has been watched to the end: unlocks this level, saves, starts it.
    void UnlockLevel();
    void PrepareLevel();

private:
    void ShowStars(bool unlocked, bool lastUnlocked, int starCount);
    void ShowFace(bool unlocked, bool lastUnlocked);
    bool BringsNewCargo(int wId, int lId) const;
    void StopListeningForAd();
};

}  // namespace game
