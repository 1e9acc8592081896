#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/ui/ScreenBase.h"

namespace game {

class LevelManager;

/// A reduced in-game screen: the level caption and the score text, following the same level
/// events as IngameScreen. No step of the game flow shows it; the screen manager shows it when asked.
/// It does not react to the back key.
class BonusIngameScreen : public ScreenBase {
public:
    engine::Ref<engine::Text> scoreText;
    engine::Ref<engine::Text> currentLevelText;

    void Show() override;
    /// Stops following the score; OnStageChange stays subscribed.
    void Hide() override;

    void OnStageChange();
    void OnScoreChange();
    /// Opens the pause popup unless the level is paused; this screen stays shown.
    void OnSettingsButtonClicked();

private:
    /// The level controller OnStageChange is subscribed to, so that it is subscribed once.
    engine::Ref<LevelManager> _stageChangeSource;
};

}  // namespace game
