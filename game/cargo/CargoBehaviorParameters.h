#pragma once
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace game {

/// What the level controller hands a freshly spawned piece, by name.
struct CargoBehaviorParameters {
    /// Swing rate, radians per second; the ceiling of a rising swing is twice this.
    float speed = 0.0f;
    /// The piece's loss event.
    std::shared_ptr<engine::Event> onLost;
    /// Name of the landing effect "Particles/<name>"; empty or unknown: none.
    std::string particleType;
    engine::Vec3 cameraShake{0.0f};
    std::string fallSound;
    int value = 0;
    bool rotation = false;
    bool momentum = false;
    bool increasingSpeed = false;
    /// The level's first piece: its swing never speeds up.
    bool first = false;
    /// Vertical release factor: the piece starts falling at mass × this, units per second.
    float fallParameter = 0.0f;
    /// Length of the nice-stacking rays, scene units.
    float stackingThreshold = 1.0f;
    /// Nice-stacking angle tolerance, degrees.
    float angleStackingThreshold = 10.0f;
    int stackingReward = 10;
};

}  // namespace game
