/*
 * Runs the popup that closes a level. Show copies the result from the LevelManager into the texts,
 * then restarts a set of kept animations that are built once. When the level information has
 * popped in, its tween calls ShowStars, which fills the score bar and, in heart mode, sends copies
 * of the heart template flying. Hide destroys those copies and rewinds the animations, so the next
 * Show starts from the same state. The button handlers pass the choice to the LevelManager and
 * then hide the popup. The free functions at the top hold no state and need no popup.
 */
#include "game/ui/WinPopup.h"

#include "engine/core/Coroutine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "game/app/App.h"
#include "game/definitions/Definitions.h"
#include "game/level/LevelHelper.h"
#include "game/level/LevelManager.h"
#include "game/level/SoundManager.h"
#include "game/ui/IngameScreen.h"
#include "game/ui/PopupManager.h"
#include "game/ui/ScreenManager.h"
#include "game/ui/StartScreen.h"

namespace game {

namespace {

constexpr float kPopupSeconds = 0.7f;
constexpr float kLevelInfoSeconds = 0.7f;
// The level information is in place 0.3 + 0.7 = 1.0 seconds after Show. The score bar then runs
// for 2 seconds and ends at 3.0, the moment at which kSmallButtonsDelay lets the small buttons
// appear.
constexpr float kLevelInfoDelay = 0.3f;
constexpr float kNextButtonScale = 1.5f;
constexpr float kNextButtonSeconds = 0.5f;
constexpr float kNextButtonDelay = 1.2f;
constexpr float kNewCargoSeconds = 0.8f;
constexpr float kNewCargoDelay = 1.5f;
constexpr float kSmallButtonsSeconds = 0.4f;
constexpr float kSmallButtonsDelay = 3.0f;
constexpr float kSunTurnSeconds = 10.0f;
constexpr int kSunTurns = 100;
constexpr float kHeartShowSeconds = 0.5f;
constexpr float kHeartFadeSeconds = 0.4f;
constexpr float kHeartFlightSeconds = 0.5f;

// A reference that yields no object is skipped, so a popup may leave out parts of its layout.
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* alive = object.Get()) alive->SetActive(active);
}

void SetActive(const engine::Ref<engine::Text>& text, bool active) {
    if (engine::Text* alive = text.Get()) alive->gameObject()->SetActive(active);
}

}  // namespace

// An index outside the table returns early and leaves the panel as it was. Otherwise the two
// distances set everything: next 2 and previous 3 give a bar at 3 of 5, while next 0 and previous
// 5 give a full bar together with the extra text. The definitions must be loaded before the call.
void ShowNewCargoProgress(const NewCargoProgress& view) {
    const auto& table = App::definitions->worldDefinitions.nextNewCargo;
    if (view.world < 0 || view.world >= static_cast<int>(table.size())) return;
    const auto& levels = table[view.world];
    if (view.level < 0 || view.level >= static_cast<int>(levels.size())) return;
    const int next = levels[view.level].nextCargoDist;
    const int previous = levels[view.level].previousCargoDist;
    SetActive(view.newCargo, next != -1);
    SetActive(view.extraText, next == 0);
    SetActive(view.comingSoonText, next == -1);
    if (engine::Slider* bar = view.bar.Get()) {
        bar->SetMaxValue(static_cast<float>(next + previous));
        bar->SetValue(static_cast<float>(previous));  // the maximum less the distance still to go
    }
}

// No start value is given, so the target must already have its small scale when the tween first
// starts. Being kept, the tween can be restarted and rewound after it has finished.
engine::Tween KeptPopIn(engine::GameObject& target, float endScale, float seconds, float delay) {
    return engine::Tweens::ScaleTo(target.transform, endScale, seconds).SetEase(engine::Ease::OutBack).SetDelay(delay).SetKept();
}

// The linear ease keeps the speed constant, so the joint between two turns does not show; an
// easing curve would make the sun slow down once per turn.
engine::Tween KeptSunTurn(engine::GameObject& sun, float secondsPerTurn, int loops) {
    return engine::Tweens::RotateBy(sun.transform, {0.0f, 0.0f, 360.0f}, secondsPerTurn)
        .SetEase(engine::Ease::Linear)
        .SetLoops(loops, engine::LoopType::Incremental)
        .SetKept();
}

std::string FinalScoreCaption(float score) { return "SCORE " + ScoreNumber(score); }

std::string HeartBonusCaption(int bonus) { return "HEART BONUS +" + std::to_string(bonus); }

std::string ResultCaption(int world, int level) {
    return "Level: " + std::to_string(world + 1) + "-" + std::to_string(level + 1);
}

void WinPopup::Show() {
    const LevelManager* level = App::levelManager.Get();
    // Without a level manager the world and level of the previous Show stay in use, and the result
    // counts as zero stars.
    if (level) {
        _world = level->currentWorld;
        _level = level->currentLevel;
    }
    ShowNewCargoProgress({_world, _level, newCargo, extraText, comingSoonText, nextCargoSlider});
    // The star marks read the bar from the first frame on: it starts empty, at this level's scale.
    if (engine::Slider* bar = scoreSlider.Get()) {
        bar->SetMaxValue(level ? level->maxScore : 1.0f);
        bar->SetValue(0.0f);
    }
    ShowResultLines(level);
    gameObject()->SetActive(true);
    // The object is active by now, and the tweens exist before the loop below restarts them. That
    // loop also runs on the first Show, so first and later openings take the same path.
    if (!_animationsBuilt) BuildAnimations();
    for (engine::Tween* tween : ReplayedAnimations()) tween->Restart();
    if (ScreenManager* screens = App::screenManager.Get()) screens->Hide<IngameScreen>();
    if (engine::Text* caption = levelText.Get()) caption->SetText(ResultCaption(_world, _level));
    // The star count decides three things together: with none, the status reads "LEVEL FAILED",
    // the next-level button is hidden and the fail sound plays.
    const int stars = level ? LevelHelper::StarCount(level->score, level->maxScore, 1) : 0;
    if (engine::Text* status = statusText.Get()) status->SetText(stars > 0 ? "WELL DONE" : "LEVEL FAILED");
    if (engine::Button* next = nextLevelButton.Get()) next->gameObject()->SetActive(stars > 0);
    if (SoundManager* sound = App::soundManager.Get()) sound->PlaySound(stars > 0 ? "levelWin" : "levelFail");
}

// A missing level leaves both lines with their former text. A bonus of zero still writes its
// caption but hides the line.
void WinPopup::ShowResultLines(const LevelManager* level) {
    if (!level) return;
    if (engine::Text* score = finalScoreText.Get()) score->SetText(FinalScoreCaption(level->score));
    const int bonus = LevelHelper::HeartBonus(level->scorePerHeart, level->hearts);
    if (engine::Text* text = heartBonusText.Get()) {
        text->SetText(HeartBonusCaption(bonus));
        text->gameObject()->SetActive(bonus > 0);
    }
}

void WinPopup::Hide() {
    // Everything under the container is destroyed, so the heart template itself must be kept
    // outside it.
    if (engine::GameObject* parent = container.Get())
        for (engine::Transform* child : parent->transform.children()) engine::Object::Destroy(&child->gameObject());
    gameObject()->SetActive(false);
    // Rewinding puts the targets back to their starting scales, from which the next Show pops them
    // in again. The score bar's tween is handled separately because it is not in the list.
    for (engine::Tween* tween : ReplayedAnimations()) tween->Rewind();
    sliderValueTween.Rewind();
}

// Kept tweens do not end by themselves, and the one of the level information calls back into this
// popup, so they are killed before the popup is gone.
void WinPopup::OnDestroy() {
    for (engine::Tween* tween : ReplayedAnimations()) tween->Kill();
    sliderValueTween.Kill();
}

// The pointers lead to this popup's own members and are valid only as long as it lives. The score
// bar's tween is left out because ShowStars makes a new one on each run; restarting it from Show
// would fill the bar too early.
std::vector<engine::Tween*> WinPopup::ReplayedAnimations() {
    return {&sunTween, &popupTween, &buttonTween, &starsTween, &newCargoTween, &smallButtonsTween};
}

void WinPopup::BuildAnimations() {
    // Set at once, whatever parts are found below: a reference filled in after the first Show gets
    // no animation.
    _animationsBuilt = true;
    engine::GameObject* panel = window ? window.Get() : gameObject();
    popupTween = KeptPopIn(*panel, 1.0f, kPopupSeconds, 0.0f);
    if (engine::GameObject* info = levelInfo.Get()) {
        starsTween = KeptPopIn(*info, 1.0f, kLevelInfoSeconds, kLevelInfoDelay);
        starsTween.OnComplete([this] { ShowStars(); });
    }
    if (engine::Button* next = nextLevelButton.Get())
        buttonTween = KeptPopIn(*next->gameObject(), kNextButtonScale, kNextButtonSeconds, kNextButtonDelay);
    if (engine::GameObject* cargo = newCargo.Get()) newCargoTween = KeptPopIn(*cargo, 1.0f, kNewCargoSeconds, kNewCargoDelay);
    if (engine::GameObject* buttons = smallButtons.Get())
        smallButtonsTween = KeptPopIn(*buttons, 1.0f, kSmallButtonsSeconds, kSmallButtonsDelay);
    if (engine::Image* sunburst = sun.Get()) sunTween = KeptSunTurn(*sunburst->gameObject(), kSunTurnSeconds, kSunTurns);
}

void WinPopup::ShowStars() {
    const LevelManager* level = App::levelManager.Get();
    if (!level) return;
    if (engine::Slider* bar = scoreSlider.Get()) {
        bar->SetMaxValue(level->maxScore);
        // Runs from the zero that Show has set up to the final score; the star marks follow the
        // moving value.
        sliderValueTween = engine::UiTweens::ValueTo(*bar, level->score, kScoreBarSeconds).SetKept();
    }
    engine::GameObject* original = heart.Get();
    engine::GameObject* parent = container.Get();
    // The bar fills in both modes; the hearts need heart mode, a template and a parent.
    if (!App::heartVersion || !original || !parent) return;
    float delay = kFirstHeartDelay;
    // With three hearts the delays are 0.5, 0.7 and 0.9 seconds. Growing takes 0.5 seconds, so the
    // first heart has its full size just as it leaves. The fade of 0.4 seconds is shorter than the
    // flight of 0.5, so a heart has vanished before it arrives.
    for (int i = 0; i < level->hearts; ++i) {
        engine::GameObject* copy = engine::Object::Instantiate(*original, &parent->transform);
        // The copy takes over the template's inactive state in the win popup's layout, so it has
        // to be switched on.
        copy->SetActive(true);
        heartsShowing = engine::Tweens::ScaleTo(copy->transform, 1.0f, kHeartShowSeconds).From(engine::Vec3(0.0f)).SetKept();
        if (auto* image = copy->GetComponent<engine::Image>())
            heartsFading = engine::UiTweens::FadeTo(*image, 0.0f, kHeartFadeSeconds).From(1.0f).SetDelay(delay).SetKept();
        StartCoroutine(SetPosition(engine::MakeRef(copy), delay));
        delay += kHeartGap;
    }
}

// Takes a reference instead of a pointer, because Hide may destroy the copy while the coroutine
// waits; both ends are therefore looked up again after the wait. The target position is read once,
// so a positioner that moves later does not bend the flight.
engine::Coroutine WinPopup::SetPosition(engine::Ref<engine::GameObject> clone, float delay) {
    co_await engine::EndOfFrame{};
    engine::GameObject* copy = clone.Get();
    engine::GameObject* target = heartPositioner.Get();
    if (!copy || !target) co_return;
    heartsMoving = engine::Tweens::MoveTo(copy->transform, target->transform.position(), kHeartFlightSeconds)
                       .SetDelay(delay)
                       .SetKept();
}

int WinPopup::heartCopies() const {
    const engine::GameObject* parent = container.Get();
    return parent ? parent->transform.childCount() : 0;
}

void WinPopup::OnNextLevelClicked() {
    if (LevelManager* level = App::levelManager.Get()) level->LevelWin("nextLevel");
    Hide();
}

void WinPopup::OnRestartLevelClicked() {
    // Uses the world and level remembered by Show, whereas RestartLevel clears the scene first and
    // takes the manager's current ones.
    if (LevelManager* level = App::levelManager.Get()) level->LevelSetup(_world, _level, "restartLevel");
    Hide();
}

void WinPopup::RestartLevel() {
    if (LevelManager* level = App::levelManager.Get()) {
        level->ClearScene();
        level->Restart();
        level->LevelSetup(level->currentWorld, level->currentLevel, "restartFromWinScreen");
    }
    Hide();
}

// The level is cleared and reset before the screens change. Without a popup manager the popup
// hides itself, and without a screen manager the method ends there.
void WinPopup::ReturnToMainMenu() {
    if (LevelManager* level = App::levelManager.Get()) {
        level->ClearScene();
        level->Restart();
    }
    ScreenManager* screens = App::screenManager.Get();
    if (screens) screens->Hide<IngameScreen>();
    if (PopupManager* popups = App::popupManager.Get())
        popups->Hide<WinPopup>();
    else
        Hide();
    if (!screens) return;
    screens->Show<StartScreen>();
    // The swap has to come after Show: the start screen subscribes to it while being shown, and an
    // earlier signal would not build its level grid.
    screens->startScreenSwap.Invoke();
}

}  // namespace game
