/*
 * Ends the running level and puts the closing congratulation in its place. Show clears the level
 * and hides the in-game screen and the win popup, then activates its own object and hands over to
 * PlayAnimations. The animations sit in one shared list that is filled once, restarted by later
 * Shows, rewound by Hide and killed on destruction. Leaving goes through OnEscapeEvent, which
 * brings up the start screen before it hides the popup.
 */
#include "game/ui/GameWinPopup.h"

#include "game/app/App.h"
#include "game/level/LevelManager.h"
#include "game/ui/IngameScreen.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PrivacyPolicyPopup.h"
#include "game/ui/ScreenManager.h"
#include "game/ui/StartScreen.h"
#include "game/ui/WinPopup.h"

namespace game {

namespace {

constexpr float kWindowSeconds = 0.7f;
constexpr float kSunTurnSeconds = 10.0f;
constexpr int kSunTurns = 100;
constexpr float kFirstStageDelay = 0.5f;
constexpr float kStageGap = 0.25f;
constexpr float kStageSeconds = 0.5f;

}  // namespace

void GameWinPopup::Show() {
    App::OnEscape.Remove(this, &GameWinPopup::OnEscapeEvent);  // a second Show keeps one subscription
    App::OnEscape.Add(this, &GameWinPopup::OnEscapeEvent);
    if (LevelManager* level = App::levelManager.Get()) {
        level->Restart();
        level->ClearScene();
    }
    if (ScreenManager* screens = App::screenManager.Get()) screens->Hide<IngameScreen>();
    if (PopupManager* popups = App::popupManager.Get()) popups->Hide<WinPopup>();
    gameObject()->SetActive(true);
    PlayAnimations();
}

void GameWinPopup::Hide() {
    App::OnEscape.Remove(this, &GameWinPopup::OnEscapeEvent);
    gameObject()->SetActive(false);
    for (engine::Tween& tween : _animations) tween.Rewind();
}

void GameWinPopup::OnDestroy() {
    App::OnEscape.Remove(this, &GameWinPopup::OnEscapeEvent);
    for (engine::Tween& tween : _animations) tween.Kill();
}

void GameWinPopup::OpenGameLink() { OpenInBrowser(storeUrl); }

void GameWinPopup::OnEscapeEvent() {
    if (ScreenManager* screens = App::screenManager.Get()) {
        screens->Show<StartScreen>();
        screens->startScreenSwap.Invoke();
    }
    Hide();
}

void GameWinPopup::PlayAnimations() {
    // A flag and not an empty list marks the first run, so parts assigned to the popup after that
    // run get no animation.
    if (_animationsBuilt) {
        for (engine::Tween& tween : _animations) tween.Restart();
        return;
    }
    _animationsBuilt = true;
    if (engine::GameObject* panel = window.Get()) _animations.push_back(KeptPopIn(*panel, 1.0f, kWindowSeconds, 0.0f));
    if (engine::GameObject* burst = sun.Get()) _animations.push_back(KeptSunTurn(*burst, kSunTurnSeconds, kSunTurns));
    // With three staged parts the delays are 0.5, 0.75 and 1.0 seconds; the first part starts
    // while the panel's 0.7 seconds are still running.
    float delay = kFirstStageDelay;
    for (const engine::Ref<engine::GameObject>& part : staged) {
        if (engine::GameObject* alive = part.Get()) _animations.push_back(KeptPopIn(*alive, 1.0f, kStageSeconds, delay));
        // The delay grows even when a part no longer exists, so the remaining parts keep their own
        // moments.
        delay += kStageGap;
    }
}

}  // namespace game
