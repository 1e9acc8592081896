#pragma once
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace game {

class IngameScreen;

/// The in-game screen as the "UI" scene holds it, built under the screen manager's object: the level
/// caption, the score bar with its frame and three star marks and the score text, five heart icons
/// with one frame per heart count, the tap hint and the pause button. Only the pause button takes
/// taps; the rest lets them through to the level. Starts hidden.
IngameScreen* BuildIngameScreen(engine::Transform& screens);

/// Breathes the scale of its object gently while it is active (the tap hint), on unscaled time.
class PulseBehavior : public engine::Component {
public:
    /// Largest growth, as a fraction of the scale.
    float amplitude = 0.06f;
    /// Breaths per second.
    float frequency = 1.1f;
    void Update() override;
};

}  // namespace game
