#include "game/ui/LoadingPopup.h"

#include "engine/tween/Tweens.h"
#include "game/app/App.h"

namespace game {

void LoadingPopup::Show() {
    StopWaiting();
    App::playerLoggedIn.Add(this, &LoadingPopup::Hide);
    App::playerLoggedOut.Add(this, &LoadingPopup::Hide);
    gameObject()->SetActive(true);
    engine::GameObject* turning = spinner.Get();
    if (!turning) return;
    // Unscaled: the wait for a sign-in is real time, whatever the game's clock does.
    if (!_spin)
        _spin = engine::Tweens::RotateBy(turning->transform, {0.0f, 0.0f, -360.0f}, kSpinnerTurnSeconds)
                    .SetEase(engine::Ease::Linear)
                    .SetLoops(-1, engine::LoopType::Incremental)
                    .SetUnscaled()
                    .SetKept();
    else
        _spin.Restart();
}

void LoadingPopup::Hide() {
    StopWaiting();
    _spin.Rewind();
    gameObject()->SetActive(false);
}

void LoadingPopup::OnDestroy() { _spin.Kill(); }

void LoadingPopup::OnButtonClicked() { Show(); }

void LoadingPopup::StopWaiting() {
    App::playerLoggedIn.Remove(this, &LoadingPopup::Hide);
    App::playerLoggedOut.Remove(this, &LoadingPopup::Hide);
}

}  // namespace game
