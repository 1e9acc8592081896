#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Material;
}

namespace game {

/// A mini piece of a nested burst. It has no `CargoBehavior`: it is neither scored, lost nor
/// counted as delivered. Over the finish line it flashes white and chimes. It leaves with the
/// level: it listens to the level controller's `canDestroyCargo` from its start and removes itself
/// below y = −30, as pieces do.
class NestedCargoBehavior : public engine::Component {
public:
    static constexpr float kRemovalDepth = -30.0f;
    static constexpr float kBlinkSeconds = 0.1f;
    static constexpr float kBlinkHoldSeconds = 0.2f;

    /// The finish-line flash and sound.
    void CheckFinish();
    /// Removes the mini piece at the end of the frame.
    void DestroyMini();

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void ResetColor(engine::Material* material, engine::Color oldColor);

    /// The colour a flash returns to, taken at the first flash, so that a flash during a flash
    /// does not leave the piece white.
    engine::Color _blinkColor;
    bool _hasBlinkColor = false;
};

}  // namespace game
