#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/ui/PopupBase.h"

namespace game {

/// Covers the screen while the player is being signed in; hides at the next sign-in result. It does
/// not react to the back key.
class LoadingPopup : public PopupBase {
public:
    /// Turns while the popup is shown (optional).
    engine::Ref<engine::GameObject> spinner;

    static constexpr float kSpinnerTurnSeconds = 1.2f;

    /// Shows the popup; the next raising of App::playerLoggedIn or App::playerLoggedOut hides it.
    /// Showing it again keeps one wait, not two.
    void Show() override;
    /// Hides the popup and stops waiting for a sign-in result.
    void Hide() override;
    void OnDestroy() override;
    /// Shows the popup again, until the next sign-in result.
    void OnButtonClicked();

private:
    void StopWaiting();

    engine::Tween _spin;
};

}  // namespace game
