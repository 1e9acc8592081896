#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/ui/PopupBase.h"

namespace game {

/// Shown after the last level of the last world: it empties the level scene and offers a link to
/// the game's store page. The back key (subscribed from Show to Hide) returns to the start screen.
///
/// Its animations (the panel popping in, the sunburst, the staged trophies) are built at the first
/// Show, played from their beginning on every Show and rewound on Hide.
class GameWinPopup : public PopupBase {
public:
    /// The store page's web address (the app setting "storeUrl").
    std::string storeUrl;
    engine::Ref<engine::GameObject> window;
    engine::Ref<engine::GameObject> sun;
    /// Pop in one after another once the window is open.
    std::vector<engine::Ref<engine::GameObject>> staged;

    void Show() override;
    void Hide() override;
    void OnDestroy() override;

    void OpenGameLink();
    /// Shows the start screen, raises startScreenSwap, hides this popup.
    void OnEscapeEvent();

private:
    void PlayAnimations();

    std::vector<engine::Tween> _animations;
    bool _animationsBuilt = false;
};

}  // namespace game
