/*
 * Stops the game while the popup is open and puts it back on the way out. Show saves the time
 * scale, sets it to 0, pauses the level and plays the pop-in; Hide and HidePause undo this.
 * Restart and main menu do their own work first and then go through Hide, as the escape event
 * does. The tween builder is a free function that takes its parts as arguments and needs no popup.
 */
#include "game/ui/PausePopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "game/app/App.h"
#include "game/level/LevelManager.h"
#include "game/level/SoundManager.h"
#include "game/ui/IngameScreen.h"
#include "game/ui/PopupManager.h"
#include "game/ui/ScreenManager.h"
#include "game/ui/StartScreen.h"
#include "game/ui/WinPopup.h"

namespace game {

namespace {

constexpr float kPopSeconds = 0.35f;
constexpr float kStageSeconds = 0.25f;
constexpr float kStageGap = 0.07f;
constexpr float kSunburstTurnSeconds = 30.0f;

}  // namespace

std::vector<engine::Tween> BuildPopInAnimations(engine::RectTransform* window, engine::RectTransform* sunburst,
                                                const std::vector<engine::Ref<engine::RectTransform>>& staged) {
    std::vector<engine::Tween> animations;
    // Pausing each tween here means building starts nothing; the caller plays them with Restart.
    auto keep = [&animations](engine::Tween tween) {
        tween.SetKept().SetUnscaled().Pause();
        animations.push_back(tween);
    };
    if (window)
        keep(engine::Tweens::ScaleTo(window->transform(), 1.0f, kPopSeconds).From(engine::Vec3(0.0f)).SetEase(engine::Ease::OutBack));
    if (sunburst)
        keep(engine::Tweens::RotateBy(sunburst->transform(), {0.0f, 0.0f, -360.0f}, kSunburstTurnSeconds)
                 .SetEase(engine::Ease::Linear)
                 .SetLoops(-1));
    // The buttons begin once the window is mostly open, each a little after the one before.
    float delay = kPopSeconds * 0.6f;
    // The first delay is 0.35 * 0.6 = 0.21 s, then 0.28, 0.35 and so on in list order.
    for (const engine::Ref<engine::RectTransform>& button : staged) {
        if (engine::RectTransform* alive = button.Get())
            keep(engine::Tweens::ScaleTo(alive->transform(), 1.0f, kStageSeconds)
                     .From(engine::Vec3(0.0f))
                     .SetEase(engine::Ease::OutBack)
                     .SetDelay(delay));
        // Grows for a dead reference too, so the later buttons keep their places in time.
        delay += kStageGap;
    }
    return animations;
}

void PausePopup::Show() {
    App::OnEscape.Remove(this, &PausePopup::OnEscapeEvent);  // a second Show keeps one subscription
    App::OnEscape.Add(this, &PausePopup::OnEscapeEvent);
    // Has to be read before the scale is set to 0, or the popup would store its own freeze.
    _storedTimeScale = engine::Time::timeScale();
    engine::Time::SetTimeScale(0.0f);
    if (LevelManager* level = App::levelManager.Get()) level->pause = true;
    ShowSoundState();
    gameObject()->SetActive(true);
    PlayAnimations();
}

void PausePopup::Hide() {
    App::OnEscape.Remove(this, &PausePopup::OnEscapeEvent);
    // A stored 0 (opened while time stood still) leaves time stopped.
    if (_storedTimeScale != 0.0f) engine::Time::SetTimeScale(_storedTimeScale);
    if (LevelManager* level = App::levelManager.Get()) level->pause = false;
    RewindAnimations();
    gameObject()->SetActive(false);
}

void PausePopup::OnDestroy() {
    for (engine::Tween& tween : _animations) tween.Kill();
}

// Resume: unlike Hide, it brings the in-game screen back and writes the stored scale even when
// that is 0.
void PausePopup::HidePause() {
    if (ScreenManager* screens = App::screenManager.Get()) screens->Show<IngameScreen>();
    App::OnEscape.Remove(this, &PausePopup::OnEscapeEvent);
    engine::Time::SetTimeScale(_storedTimeScale);
    if (LevelManager* level = App::levelManager.Get()) level->pause = false;
    RewindAnimations();
    gameObject()->SetActive(false);
}

void PausePopup::OnEscapeEvent() {
    if (ScreenManager* screens = App::screenManager.Get()) screens->Show<IngameScreen>();
    Hide();
}

void PausePopup::ChangeSoundSettings() {
    if (SoundManager* sound = App::soundManager.Get()) sound->ChangeSoundSettings();
    // Runs after the switch, so the icon shows the new state.
    ShowSoundState();
}

void PausePopup::ShowSoundState() {
    engine::Image* toggle = soundToggle.Get();
    SoundManager* sound = App::soundManager.Get();
    // Without a sound manager the toggle shows the "on" picture.
    if (toggle) toggle->sprite = !sound || sound->canPlay ? onSprite : offSprite;
}

void PausePopup::RestartLevel() {
    if (LevelManager* level = App::levelManager.Get()) {
        level->ClearScene();
        level->Restart();
        // Sets up the same world and level again, as the level manager holds them after Restart.
        level->LevelSetup(level->currentWorld, level->currentLevel, "restartFromPause");
    }
    Hide();
}

void PausePopup::ReturnToMainMenu() {
    if (LevelManager* level = App::levelManager.Get()) level->Restart();
    ScreenManager* screens = App::screenManager.Get();
    if (screens) screens->Hide<IngameScreen>();
    if (PopupManager* popups = App::popupManager.Get()) popups->Hide<WinPopup>();
    // Comes before the check for screens, so time and the pause flag are restored even when there
    // is no screen manager.
    Hide();
    if (!screens) return;
    screens->Show<StartScreen>();
    // Raised once the start screen is shown, so what follows this event, such as the menu
    // background, is refreshed.
    screens->startScreenSwap.Invoke();
}

void PausePopup::OpenInGameConsole() { App::OpenInGameConsole(); }

void PausePopup::PlayAnimations() {
    // The parts are read only at the first Show; changing them afterwards has no effect on the
    // animations. The separate flag also keeps a popup without parts from building again.
    if (!_animationsBuilt) _animations = BuildPopInAnimations(window.Get(), sunburst.Get(), stagedButtons);
    _animationsBuilt = true;
    for (engine::Tween& tween : _animations) tween.Restart();
}

void PausePopup::RewindAnimations() {
    for (engine::Tween& tween : _animations) tween.Rewind();
}

}  // namespace game
