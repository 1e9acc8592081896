#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class LineRenderer;
}

namespace game {

/// Draws the finish line across the water at x = 35; fades it in when stacking has ended and out
/// (then hides it) when the next level is set up.
class FinishLineBehavior : public engine::Component {
public:
    /// The line; its object is shown and hidden as a whole (scene).
    engine::Ref<engine::LineRenderer> lineRenderer;

    static constexpr float kFadeSeconds = 1.0f;

    void Start() override;
    void PrepareRenderer();
    void OnStageChanged();
    void OnSpawningEnded();
    void SetFinishState(bool state);

private:
    /// Tweens both line colours together from white at alpha `from` to white at alpha `to`.
    engine::Tween FadeLine(float from, float to);
};

}  // namespace game
