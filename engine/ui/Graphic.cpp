/*
 * Works out the two things a graphic's quads need: its final colour, and the world-space corners
 * of a local rectangle.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Transform.h"

namespace engine {

Color Graphic::FinalColor(float groupAlpha) const {
    return {color.r * _stateTint.r, color.g * _stateTint.g, color.b * _stateTint.b, color.a * _stateTint.a * groupAlpha};
}

// Corners go bottom-left, top-left, top-right, bottom-right, the same order as
// RectTransform::GetWorldCorners.
void Graphic::WorldCorners(const Mat4& toWorld, const Rect& local, Vec3 (&corners)[4]) const {
    Vec2 lo = local.min, hi = local.max();
    auto world = [&](float x, float y) { return Vec3(toWorld * Vec4(x, y, 0.0f, 1.0f)); };
    corners[0] = world(lo.x, lo.y);
    corners[1] = world(lo.x, hi.y);
    corners[2] = world(hi.x, hi.y);
    corners[3] = world(hi.x, lo.y);
}

void Graphic::ReadFields(const PrefabFields& fields) {
    color = fields.Color("color", color);
    raycastTarget = fields.Bool("raycastTarget", raycastTarget);
}

}  // namespace engine
