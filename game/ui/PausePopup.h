#pragma once
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "game/ui/PopupBase.h"

namespace game {

/// The pop-in of a popup, built paused and kept, on unscaled time: the window scales in with an
/// overshoot, the sunburst turns for ever, the staged buttons pop in one after another.
std::vector<engine::Tween> BuildPopInAnimations(engine::RectTransform* window, engine::RectTransform* sunburst,
                                                const std::vector<engine::Ref<engine::RectTransform>>& staged);

/// Freezes a running level: time scale 0 and the level controller's `pause`, with resume, restart,
/// main menu, the sound switch and the log console. Every way out clears `pause`; all but the
/// resume button put the stored time scale back only when it was not 0.
///
/// Its animations run on unscaled time (game time stands still while it is open); they are built at
/// the first Show, played from their beginning on every Show and rewound on Hide.
class PausePopup : public PopupBase {
public:
    std::shared_ptr<engine::Sprite> onSprite;
    std::shared_ptr<engine::Sprite> offSprite;
    engine::Ref<engine::Image> soundToggle;

    /// The parts that animate in: the window pops in, the sunburst turns behind it, the buttons
    /// follow one after another.
    engine::Ref<engine::RectTransform> window;
    engine::Ref<engine::RectTransform> sunburst;
    std::vector<engine::Ref<engine::RectTransform>> stagedButtons;

    void Show() override;
    void Hide() override;
    void OnDestroy() override;

    void HidePause();
    void RestartLevel();
    void ReturnToMainMenu();
    void ChangeSoundSettings();
    void OpenInGameConsole();
    void OnEscapeEvent();

    /// The time scale when the popup opened.
    float storedTimeScale() const { return _storedTimeScale; }

private:
    void ShowSoundState();
    void PlayAnimations();
    void RewindAnimations();

    float _storedTimeScale = 1.0f;
    std::vector<engine::Tween> _animations;
    bool _animationsBuilt = false;
};

}  // namespace game
