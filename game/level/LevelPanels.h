#pragma once
#include <string>

namespace game {

/// The level's call sites into the interface and the analytics: the screens and popups it shows
/// and the events it raises. Each call goes through the registry and does nothing while the
/// registry field is empty, so a level plays to its end without an interface.
class LevelPanels {
public:
    static void ShowIngameScreen();
    static void ShowFailPopup();
    static void ShowWinPopup();
    static void ShowGameWinPopup();
    static void ShowStartScreen();
    /// Turns the start screen's paged world list to `page`.
    static void SetWorldPage(int page);
    /// Analytics "level_start", at each level set-up.
    static void TrackLevelStart(int world, int level, const std::string& comingFrom);
    /// Analytics "stage_end", at every end of an attempt.
    static void TrackStageEnd(int world, int level, int stars, float score, float maxScore);
    static void AchievementsIncrease();
};

}  // namespace game
