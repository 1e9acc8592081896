#pragma once
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
}

namespace game {

class ShipBehavior;

/// The main camera's place under the camera rig, set every frame: far enough back that the swing
/// plane (z = 0) shows `frameHeight` units from top to bottom (and never less than `minFrameWidth`
/// across, for very narrow windows), centred at `frameCentreHeight` above the rig's port height.
/// In a window too narrow for the whole swing it follows the hanging piece sideways, in proportion
/// to the piece's distance from the rig so that the piece stays inside the frame, but never so far
/// that the ship's hull leaves it (the stack is what the player aims at; a piece at the far end of
/// its swing may leave the frame instead); during the departure it keeps up with the ship. The
/// rig's own moves and shakes act on top of this.
class CameraFraming : public engine::Component {
public:
    /// Scene units shown from the top of the frame to the bottom at z = 0.
    float frameHeight = 28.0f;
    float minFrameWidth = 13.0f;
    /// Height of the frame's middle at z = 0, relative to the rig (the rig stands at port height).
    float frameCentreHeight = -2.5f;
    /// Farthest a hanging piece gets from the rig along x, and the room kept between it and the
    /// frame's edge.
    float swingReach = 12.5f;
    float edgeRoom = 1.6f;
    /// Room kept between the ship's hull and the frame's edge while following a piece.
    float hullRoom = 0.4f;
    /// Smoothing times of the sideways offset (seconds of game time): following the hanging
    /// piece, and easing back or keeping up with the ship.
    float followSeconds = 0.08f;
    float settleSeconds = 0.35f;

    void Start() override;
    void LateUpdate() override;

    /// The camera's distance from the swing plane for a window of `aspect` (width / height).
    float DistanceFor(float aspect) const;
    /// Half the frame's width at z = 0 for a window of `aspect`.
    float HalfWidthFor(float aspect) const;
    /// The share of a hanging piece's offset from the rig that the camera follows, for `aspect`.
    float FollowShareFor(float aspect) const;
    /// `offset` moved as little as needed for a frame `halfWidth` either side of it to hold the
    /// span [`low`, `high`] (all relative to the rig); the span's middle when it is too wide.
    static float KeepSpanInFrame(float offset, float low, float high, float halfWidth);
    /// The sideways offset the camera is heading for now.
    float TargetOffset(float aspect) const;
    float offset() const { return _offset; }

private:
    /// The ship's hull along x, world units, from its solid colliders (found once per ship, so
    /// that following a piece allocates nothing); nothing when it has none.
    std::optional<std::pair<float, float>> HullSpan(const ShipBehavior& ship) const;
    void OnDeparture() { _departing = true; }
    void OnStageChanged() { _departing = false; }
    float _offset = 0.0f;
    bool _departing = false;
    mutable engine::Ref<ShipBehavior> _hullOf;
    mutable std::vector<engine::Ref<engine::Collider>> _hull;
};

}  // namespace game
