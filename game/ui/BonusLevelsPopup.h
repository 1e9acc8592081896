#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Sprite.h"
#include "game/ui/PopupBase.h"

namespace game {

/// Lists the four challenge tiers, each with a name and an icon. No game logic shows it; the back
/// key (subscribed from Show to Hide) returns to the in-game screen.
class BonusLevelsPopup : public PopupBase {
public:
    /// One entry: its child 1 holds the picture, its child 2 the text. Kept inactive.
    engine::Ref<engine::GameObject> challengesPrefab;
    engine::Ref<engine::GameObject> container;
    /// Tier names by index; empty until AddChallengeNames.
    std::map<int, std::string> challengeNames;
    /// Tier icons by index; at least kTierCount.
    std::vector<std::shared_ptr<engine::Sprite>> icons;

    static constexpr int kTierCount = 4;

    void Show() override;
    void Hide() override;
    void OnDestroy() override;

    /// Adds "BRONZE", "SILVER", "GOLD" and "DIAMOND" at 0 to 3. Throws std::logic_error when an
    /// index is present already: it runs once per popup.
    void AddChallengeNames();
    /// Adds one entry per tier under `container`, keeping the template's local placement; entries
    /// already there stay (two runs make eight).
    void GenerateChallenges();
    /// Removes every entry (at the end of the frame, as every destroy).
    void DeleteChallenges();
    /// Shows the in-game screen and hides this popup.
    void OnEscapeEvent();
};

}  // namespace game
