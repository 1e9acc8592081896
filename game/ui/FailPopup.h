#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/ui/PopupBase.h"

namespace game {

class AdManager;

/// Shown when a level fails (no star, the ship sank, all hearts lost). Replaces the in-game screen:
/// the caption, the reason as a picture and a text, the bar towards the next level that brings a
/// new cargo type, and buttons to replay, to return to the main menu or to skip the level. Skipping
/// costs a rewarded video while the next level is locked and is free once it is unlocked. It does
/// not react to the back key.
///
/// From Show to Hide it listens to OnAdShown once (a second Show does not add a second listener),
/// so one finished video skips one level; the level it unlocks is saved at once.
class FailPopup : public PopupBase {
public:
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Text> failReasonText;
    engine::Ref<engine::Text> extraText;
    engine::Ref<engine::Text> comingSoonText;
    engine::Ref<engine::Image> failReasonImage;
    /// Indexed by the level controller's failReason: 0 no star, 1 the ship sank, 2 all hearts lost.
    std::vector<std::shared_ptr<engine::Sprite>> failReasonSprites;
    std::vector<std::string> failReasonTexts;
    engine::Ref<engine::Button> skipLevelButton;
    engine::Ref<engine::Button> skipLevelButtonNoAds;
    engine::Ref<engine::Button> noThanksButton;
    engine::Ref<engine::Image> sun;
    /// The panel that pops in (the popup's own object when unset).
    engine::Ref<engine::GameObject> window;
    engine::Ref<engine::GameObject> newCargo;
    engine::Ref<engine::GameObject> smallButtons;
    engine::Ref<engine::Slider> nextCargoSlider;

    engine::Tween popupTween;
    engine::Tween sunTween;
    engine::Tween newCargoTween;
    engine::Tween smallButtonsTween;
    engine::Tween skipLevelButtonTween;
    engine::Tween noThanksTween;
    engine::Tween skipLevelButtonNoAdsTween;

    void Show() override;
    void Hide() override;
    void OnDestroy() override;

    void OnRestartLevelClicked();
    void RestartLevel();
    void ReturnToMainMenu();
    /// Asks for a rewarded video; the popup stays until it has been watched to the end.
    void OnSkipLevelClickedWithAd();
    void OnSkipLevelClickedWithoutAd();
    /// A rewarded video was watched to the end: unlocks and saves the next level, moves on, hides.
    void UnlockLevel();

    int newWorld() const { return _newWorld; }
    int newLevel() const { return _newLevel; }

private:
    void BuildAnimations();
    void ShowFailReason(int reason);
    std::vector<engine::Tween*> Animations();
    void StopListeningToAds();

    int _world = 0;
    int _level = 0;
    int _newWorld = 0;
    int _newLevel = 0;
    bool _animationsBuilt = false;
    /// The advertising manager UnlockLevel is subscribed to, if any.
    engine::Ref<AdManager> _adSource;
};

}  // namespace game
