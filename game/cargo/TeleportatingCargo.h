#pragma once
#include "engine/core/Component.h"

namespace game {

/// A piece that jumps straight down at its release: from its start it listens to
/// `LevelManager::onCargoDropped`, and each raise places it at (its x, the y of its own
/// `CargoBehavior::hit` point + 1, 0), orientation and velocity unchanged. The controller raises
/// the event right after releasing the piece, so it lands one unit above where its indicator
/// pointed; every later release of the level moves it there again, until it is removed.
class TeleportatingCargo : public engine::Component {
public:
    /// Height above the indicator's hit point, scene units.
    static constexpr float kHeightAboveHit = 1.0f;

    void Teleport();

    void Start() override;
};

}  // namespace game
