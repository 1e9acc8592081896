/*
 * Runs the sign-in cover on two clocks. Show subscribes to both sign-in results and starts the
 * clocks; Update reveals the picture once the first clock is up, then counts how long it has been
 * visible. A result calls Hide, which either closes at once or only marks the popup as closing and
 * leaves the rest to Update.
 */
#include "game/ui/LoadingPopup.h"

#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "game/app/App.h"

namespace game {

void LoadingPopup::Show() {
    StopWaiting();
    App::playerLoggedIn.Add(this, &LoadingPopup::Hide);
    App::playerLoggedOut.Add(this, &LoadingPopup::Hide);
    // Cancels a close that Hide had put off, so a new wait keeps the popup up.
    _closing = false;
    if (gameObject()->activeSelf()) return;  // shown already: the picture keeps its clock
    _shownSeconds = 0.0f;
    _visibleSeconds = 0.0f;
    if (engine::GameObject* picture = content.Get()) picture->SetActive(false);
    gameObject()->SetActive(true);
    if (!content) Reveal();
}

void LoadingPopup::Hide() {
    StopWaiting();
    // With the picture up for 0.2 s, Update closes it about 0.8 s later; a result before the
    // reveal, say at 0.3 s, closes at once and no picture is seen.
    if (pictureShown() && content && _visibleSeconds < kMinimumVisibleSeconds) {
        _closing = true;
        return;
    }
    Close();
}

void LoadingPopup::Update() {
    // Unscaled: the wait for a sign-in is real time, whatever the game's clock does.
    const float step = engine::Time::unscaledDeltaTime();
    _shownSeconds += step;
    if (!pictureShown()) {
        if (_shownSeconds >= kRevealSeconds) Reveal();
        return;
    }
    _visibleSeconds += step;
    if (_closing && _visibleSeconds >= kMinimumVisibleSeconds) Close();
}

bool LoadingPopup::pictureShown() const {
    const engine::GameObject* picture = content.Get();
    return gameObject()->activeSelf() && (!picture || picture->activeSelf());
}

void LoadingPopup::Reveal() {
    if (engine::GameObject* picture = content.Get()) picture->SetActive(true);
    engine::GameObject* turning = spinner.Get();
    if (!turning) return;
    // The endless turn is built at the first reveal and kept; later reveals only restart it.
    if (!_spin)
        _spin = engine::Tweens::RotateBy(turning->transform, {0.0f, 0.0f, -360.0f}, kSpinnerTurnSeconds)
                    .SetEase(engine::Ease::Linear)
                    .SetLoops(-1, engine::LoopType::Incremental)
                    .SetUnscaled()
                    .SetKept();
    else
        _spin.Restart();
}

void LoadingPopup::Close() {
    _closing = false;
    _spin.Rewind();
    if (engine::GameObject* picture = content.Get()) picture->SetActive(false);
    gameObject()->SetActive(false);
}

void LoadingPopup::OnDestroy() { _spin.Kill(); }

void LoadingPopup::OnButtonClicked() { Show(); }

void LoadingPopup::StopWaiting() {
    App::playerLoggedIn.Remove(this, &LoadingPopup::Hide);
    App::playerLoggedOut.Remove(this, &LoadingPopup::Hide);
}

}  // namespace game
