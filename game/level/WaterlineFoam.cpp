/*
 * Rebuilds the object's world pose from its parent on each late update, so the hull's pitch and
 * roll do not carry over to it.
 */
#include "game/level/WaterlineFoam.h"

#include <cmath>

#include "engine/core/PrefabFields.h"
#include "engine/core/Transform.h"
#include "game/level/Floater.h"

namespace game {

void WaterlineFoam::ReadFields(const engine::PrefabFields& fields) { lift = fields.Float("lift", lift); }

void WaterlineFoam::LateUpdate() {
    const engine::Transform* hull = transform().parent();
    if (!hull) return;
    const engine::Vec3 at = hull->position();
    // The hull's length axis, flattened: its heading about the vertical, degrees.
    const engine::Vec3 length = hull->right();
    // A right axis of (0, 0, -1) gives atan2(1, 0), a heading of 90 degrees. Leaving y out keeps
    // the heading when the axis tilts.
    const float heading = glm::degrees(std::atan2(-length.z, length.x));
    const engine::Vec3 onWater(at.x, Floater::GetWaterLevel(at.x, at.z) + lift, at.z);
    transform().SetPositionAndRotation(onWater, engine::QuatFromEuler(engine::Vec3(0.0f, heading, 0.0f)));
}

}  // namespace game
