#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/ui/ScreenBase.h"

namespace game {

class LevelManager;

/// "score/maxScore", each number rounded to hundredths in its shortest decimal form (120/300,
/// 12.5/300; a sum that came out as 229.34999 shows 229.35).
std::string ScoreCaption(float score, float maxScore);
/// One score as the captions show it: rounded to hundredths, in its shortest decimal form.
std::string ScoreNumber(float score);
/// The one-based caption of a level: world 1, level 4 reads "LEVEL 2-5".
std::string LevelCaption(int world, int level);

/// The screen of a level in play: the caption, the score as text and as a bar with three star
/// marks, the remaining hearts with their frame (heart mode), a tap hint until the first drop and a
/// pause button. It follows the level controller's events and changes no game state, except that
/// the pause button and the back key open the pause popup.
///
/// Each Show rebuilds the display from the level controller's current values. OnStageChange stays
/// subscribed from the first Show on (once per level controller, however often the screen shows).
class IngameScreen : public ScreenBase {
public:
    engine::Ref<engine::Text> scoreText;
    engine::Ref<engine::Text> TapToDropText;
    /// Heart icons, index 0 first; each carries an Image whose alpha is animated.
    std::vector<engine::Ref<engine::GameObject>> hearts;
    /// Element n − 1 frames a level with n hearts; at least as many as `hearts`.
    std::vector<engine::Ref<engine::GameObject>> heartHolders;
    engine::Ref<engine::Text> currentLevelText;
    /// 0 to the level's maximum score.
    engine::Ref<engine::Slider> scoreSlider;
    /// The bar's frame, showing `noStarBorder` or `starBorder`.
    engine::Ref<engine::Image> borderImage;
    std::shared_ptr<engine::Sprite> noStarBorder;
    std::shared_ptr<engine::Sprite> starBorder;
    /// The three lit star marks of the bar, one per star.
    std::vector<engine::Ref<engine::GameObject>> starBorderImage;

    /// The latest score-bar, heart-scale and heart-fade animations, kept so they can be rewound.
    engine::Tween sliderValueTween;
    engine::Tween heartsTween;
    engine::Tween fadeHeartsTween;

    static constexpr float kScoreBarSeconds = 0.5f;
    static constexpr float kHeartLossSeconds = 0.5f;
    /// A lost heart grows to this scale while it fades.
    static constexpr float kHeartLossScale = 2.0f;

    void Show() override;
    void Hide() override;
    void OnDestroy() override;

    /// Writes the caption ("LEVEL 2-5") and hides every heart icon and frame.
    void OnStageChange();
    /// Animates the bar to the score and writes "score/maxScore".
    void OnScoreChange();
    /// Lights the star marks and the frame for the score the bar has reached.
    void IsStarEarned();
    void HideTapToStackText();
    /// Animates the last remaining heart away; runs before the controller takes the heart.
    void DestroyHearth();
    /// Hides the icon the latest DestroyHearth animated and rewinds its animations.
    void DisableHeart();
    /// Opens the pause popup and hides this screen, unless the level is paused already.
    void OnSettingsButtonClicked();
    void OnEscapeEvent();

    /// The heart icon the latest DestroyHearth animated, or −1.
    int animatedHeart() const { return _animatedHeart; }

private:
    void SubscribeStageChangeOnce(LevelManager& level);
    void ShowHearts(const LevelManager& level);
    void OpenPause();

    /// The level controller OnStageChange is subscribed to (a new controller needs its own).
    engine::Ref<LevelManager> _stageChangeSource;
    int _animatedHeart = -1;
};

}  // namespace game
