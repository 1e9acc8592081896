#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/ui/PopupBase.h"

namespace game {

/// Covers the screen while the player is being signed in; hides at the next sign-in result. It does
/// not react to the back key.
///
/// A sign-in that answers at once should not flash a popup: from Show the popup takes presses at
/// once, but its picture (`content`) appears only after kRevealSeconds, and once it has appeared it
/// stays at least kMinimumVisibleSeconds, so that it can be read. Both on unscaled time.
class LoadingPopup : public PopupBase {
public:
    /// Turns while the picture is shown (optional).
    engine::Ref<engine::GameObject> spinner;
    /// The popup's picture (scene); without one the popup shows and hides at once.
    engine::Ref<engine::GameObject> content;

    static constexpr float kSpinnerTurnSeconds = 1.2f;
    static constexpr float kRevealSeconds = 0.4f;
    static constexpr float kMinimumVisibleSeconds = 1.0f;

    /// Shows the popup; the next raising of App::playerLoggedIn or App::playerLoggedOut hides it.
    /// Showing it again keeps one wait, not two.
    void Show() override;
    /// Stops waiting for a sign-in result and hides the popup: at once, or when its picture has
    /// been up for kMinimumVisibleSeconds.
    void Hide() override;
    void Update() override;
    void OnDestroy() override;
    /// The popup's button: shows the popup again, until the next sign-in result.
    void OnButtonClicked();

    bool pictureShown() const;

private:
    void StopWaiting();
    void Reveal();
    void Close();

    engine::Tween _spin;
    float _shownSeconds = 0.0f;
    float _visibleSeconds = 0.0f;
    bool _closing = false;
};

}  // namespace game
