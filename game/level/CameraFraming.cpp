/*
 * Places the camera relative to its rig each frame, from the window's shape and from what is in
 * play. The shape gives the distance, and from it the half width and the share of a piece's swing
 * to follow. TargetOffset turns these into a sideways goal, limited by the hull's span, or follows
 * the ship once spawning has ended and until the stage changes. LateUpdate eases the kept offset
 * towards that goal and writes the local position.
 */
#include "game/level/CameraFraming.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Camera.h"
#include "game/app/App.h"
#include "game/cargo/CargoBehavior.h"
#include "game/level/LevelManager.h"
#include "game/level/ShipBehavior.h"

namespace game {
namespace {

float HalfTangent(const engine::Camera& camera) { return std::tan(glm::radians(camera.fieldOfView) * 0.5f); }

// Pitch of the camera below the horizon, radians (its object's local x rotation).
float Pitch(const engine::Transform& transform) { return glm::radians(transform.localEulerAngles().x); }

}  // namespace

void CameraFraming::Start() {
    if (LevelManager* level = App::levelManager.Get()) {
        level->onSpawningEnded.Add(this, &CameraFraming::OnDeparture);
        level->onStageChanged.Add(this, &CameraFraming::OnStageChanged);
    }
}

// The larger distance wins, so both minimum sizes fit. With the default sizes the height decides
// down to an aspect of 13 / 28, about 0.46; narrower windows push the camera back.
float CameraFraming::DistanceFor(float aspect) const {
    const engine::Camera* camera = GetComponent<engine::Camera>();
    const float tangent = camera ? HalfTangent(*camera) : 0.5f;
    const float forHeight = frameHeight * 0.5f / tangent;
    const float forWidth = minFrameWidth * 0.5f / (tangent * std::max(aspect, 1e-3f));
    return std::max(forHeight, forWidth);
}

std::optional<std::pair<float, float>> CameraFraming::HullSpan(const ShipBehavior& ship) const {
    // Colliders are gathered again only when the ship differs from the last one. Their bounds are
    // read on each call, since the ship moves.
    if (_hullOf.Get() != &ship) {
        _hullOf = engine::MakeRef(const_cast<ShipBehavior*>(&ship));
        _hull.clear();
        for (engine::Collider* collider : ship.gameObject()->GetComponentsInChildren<engine::Collider>())
            if (!collider->isTrigger()) _hull.push_back(engine::MakeRef(collider));
    }
    std::optional<std::pair<float, float>> span;
    for (const engine::Ref<engine::Collider>& held : _hull) {
        const engine::Collider* collider = held.Get();
        if (!collider || !collider->enabled()) continue;
        const engine::Aabb bounds = collider->bounds();
        // The first usable collider seeds the span, so no invented zero widens it.
        if (!span) span = std::pair{bounds.min.x, bounds.max.x};
        span->first = std::min(span->first, bounds.min.x);
        span->second = std::max(span->second, bounds.max.x);
    }
    return span;
}

float CameraFraming::HalfWidthFor(float aspect) const {
    const engine::Camera* camera = GetComponent<engine::Camera>();
    const float tangent = camera ? HalfTangent(*camera) : 0.5f;
    return DistanceFor(aspect) * tangent * aspect;
}

float CameraFraming::FollowShareFor(float aspect) const {
    return std::clamp(1.0f - (HalfWidthFor(aspect) - edgeRoom) / swingReach, 0.0f, 1.0f);
}

float CameraFraming::KeepSpanInFrame(float offset, float low, float high, float halfWidth) {
    const float lowest = high - halfWidth;
    const float highest = low + halfWidth;
    // The limits cross when the span is wider than the frame, and std::clamp must not be called
    // with crossed limits. For a span of −3 to 3 and a half width of 6.6, an offset of 7.1 becomes
    // 3.6.
    if (lowest > highest) return (low + high) * 0.5f;
    return std::clamp(offset, lowest, highest);
}

float CameraFraming::TargetOffset(float aspect) const {
    const engine::Transform* rig = transform().parent();
    const LevelManager* level = App::levelManager.Get();
    if (!rig || !level) return 0.0f;
    const float rigX = rig->position().x;
    if (_departing) {
        const ShipBehavior* ship = level->actualShip.Get();
        // A ship that has not yet passed the rig gives 0, so the camera never moves backwards to
        // meet it.
        return ship ? std::max(0.0f, ship->transform().position().x - rigX) : 0.0f;
    }
    const CargoBehavior* piece = level->actualCargo.Get();
    if (!piece || !piece->canMove) return 0.0f;
    const float following = FollowShareFor(aspect) * (piece->transform().position().x - rigX);
    const ShipBehavior* ship = level->actualShip.Get();
    const auto hull = ship ? HullSpan(*ship) : std::nullopt;
    // A zero offset skips the hull limit, so a window wide enough for the whole swing stays
    // centred on the rig.
    if (!hull || following == 0.0f) return following;
    return KeepSpanInFrame(following, hull->first - rigX, hull->second - rigX, HalfWidthFor(aspect) - hullRoom);
}

void CameraFraming::LateUpdate() {
    const engine::Camera* camera = GetComponent<engine::Camera>();
    if (!camera) return;
    const float aspect = camera->aspect();
    const float target = TargetOffset(aspect);
    const LevelManager* level = App::levelManager.Get();
    const bool following = !_departing && level && level->actualCargo.Get() && level->actualCargo->canMove;
    const float seconds = following ? followSeconds : settleSeconds;
    const float dt = engine::Time::deltaTime();
    // The exponential makes the easing independent of the frame rate: for a still target, two half
    // steps equal one whole step. A smoothing time of zero or less jumps straight to the target.
    _offset += (target - _offset) * (seconds > 0.0f ? 1.0f - std::exp(-dt / seconds) : 1.0f);
    const float distance = DistanceFor(aspect);
    // Looking down by the pitch, the view's middle meets z = 0 this far below the camera.
    const float drop = distance * std::tan(Pitch(transform()));
    transform().localPosition = engine::Vec3(_offset, frameCentreHeight + drop, -distance);
}

}  // namespace game
