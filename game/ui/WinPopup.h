#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ui/PopupBase.h"

namespace game {

class LevelManager;

/// A kept scale animation of all three axes to `endScale`, with the overshooting out-back ease. It
/// starts from the scale the target has when it first starts (the scene value).
engine::Tween KeptPopIn(engine::GameObject& target, float endScale, float seconds, float delay);
/// A kept full turn of the sunburst about the screen normal, `loops` times, each turn continuing
/// from where the last ended.
engine::Tween KeptSunTurn(engine::GameObject& sun, float secondsPerTurn, int loops);
/// The bar towards the next level that brings a new cargo type, of the win and fail popups.
struct NewCargoProgress {
    int world = 0;
    int level = 0;
    engine::Ref<engine::GameObject> newCargo;
    engine::Ref<engine::Text> extraText;
    engine::Ref<engine::Text> comingSoonText;
    engine::Ref<engine::Slider> bar;
};
/// From the new-cargo table entry of the level (next and previous distance): the panel shows
/// exactly when next ≠ −1, the extra text when next = 0, the coming-soon text when next = −1; the
/// bar's maximum is next + previous and its value the maximum less next.
void ShowNewCargoProgress(const NewCargoProgress& view);
/// "SCORE 106.4" and "HEART BONUS +20", the win popup's result lines.
std::string FinalScoreCaption(float score);
std::string HeartBonusCaption(int bonus);
/// "Level: 2-5" for world 1, level 4 (the result popups' caption).
std::string ResultCaption(int world, int level);

/// Shown when a level ends with at least one star (the next level is unlocked by then). Replaces
/// the in-game screen: the caption, a status line, the score bar filling up, the remaining hearts
/// flying off (heart mode) and the bar towards the next level that brings a new cargo type, with
/// next level, replay and main-menu buttons. It does not react to the back key.
///
/// Its animations are built at the first Show, played from their beginning on every Show and
/// rewound on Hide; the heart copies live from ShowStars to the next Hide.
class WinPopup : public PopupBase {
public:
    engine::Ref<engine::Text> levelText;
    /// "SCORE 106.4": the final score, the heart bonus included.
    engine::Ref<engine::Text> finalScoreText;
    /// "HEART BONUS +20": what the hearts left added; hidden when they added nothing.
    engine::Ref<engine::Text> heartBonusText;
    engine::Ref<engine::Text> statusText;
    /// Shown when the next level brings the new cargo (distance 0).
    engine::Ref<engine::Text> extraText;
    /// Shown when no level ahead brings a new cargo (distance −1).
    engine::Ref<engine::Text> comingSoonText;
    engine::Ref<engine::Button> nextLevelButton;
    engine::Ref<engine::Image> sun;
    /// The panel that pops in (the popup's own object when unset).
    engine::Ref<engine::GameObject> window;
    engine::Ref<engine::GameObject> levelInfo;
    engine::Ref<engine::GameObject> newCargo;
    engine::Ref<engine::GameObject> smallButtons;
    engine::Ref<engine::Slider> nextCargoSlider;
    engine::Ref<engine::Slider> scoreSlider;
    /// Template of one flying heart (with an Image); the copies go under `container`.
    engine::Ref<engine::GameObject> heart;
    engine::Ref<engine::GameObject> heartPositioner;
    engine::Ref<engine::GameObject> container;

    engine::Tween popupTween;
    engine::Tween starsTween;
    engine::Tween buttonTween;
    engine::Tween sunTween;
    engine::Tween newCargoTween;
    engine::Tween smallButtonsTween;
    engine::Tween sliderValueTween;
    engine::Tween heartsShowing;
    engine::Tween heartsMoving;
    engine::Tween heartsFading;

    static constexpr float kScoreBarSeconds = 2.0f;
    /// The first heart leaves this long after the score bar starts, each next one kHeartGap later.
    static constexpr float kFirstHeartDelay = 0.5f;
    static constexpr float kHeartGap = 0.2f;

    void Show() override;
    void Hide() override;
    void OnDestroy() override;

    void OnNextLevelClicked();
    void OnRestartLevelClicked();
    void RestartLevel();
    void ReturnToMainMenu();
    /// Fills the score bar and sends the hearts off; runs when the level information has popped in.
    void ShowStars();

    int world() const { return _world; }
    int level() const { return _level; }
    /// The heart copies alive now.
    int heartCopies() const;

private:
    void BuildAnimations();
    void ShowResultLines(const LevelManager* level);
    void ShowNextCargo();
    engine::Coroutine SetPosition(engine::Ref<engine::GameObject> clone, float delay);
    std::vector<engine::Tween*> ReplayedAnimations();

    int _world = 0;
    int _level = 0;
    bool _animationsBuilt = false;
};

}  // namespace game
