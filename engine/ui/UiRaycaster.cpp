/*
 * Searches canvas trees in reverse drawing order and returns the first object whose graphic takes
 * the point. Raycast chooses the canvases, HitIn recurses through the children before trying the
 * node's own graphic, and GraphicHits makes the final test: in the rectangle's local space on a
 * screen canvas, against the projected corners on a world one.
 */
#include "engine/ui/UiRaycaster.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiNodeParts.h"

namespace engine {
namespace {
float Cross(const Vec2& a, const Vec2& b) { return a.x * b.y - a.y * b.x; }

/// Point inside a convex quad given in order (either winding).
bool InQuad(const Vec2 (&quad)[4], const Vec2& point) {
    bool anyPositive = false, anyNegative = false;
    for (int i = 0; i < 4; ++i) {
        // The sign tells on which side of the edge the point lies, and mixed signs mean outside.
        // For the square (0,0), (2,0), (2,2), (0,2), the point (1,1) gives +2 at every edge, while
        // (3,1) gives +2 and then -2. A point on an edge gives 0 there, which sets neither flag.
        float side = Cross(quad[(i + 1) % 4] - quad[i], point - quad[i]);
        anyPositive |= side > 0.0f;
        anyNegative |= side < 0.0f;
    }
    return !(anyPositive && anyNegative);
}

bool GraphicHits(const Graphic& graphic, const Vec2& point, bool screenSpace, const WorldToScreen* projector) {
    const RectTransform& rect = graphic.rectTransform();
    if (screenSpace) return graphic.HitsLocalPoint(rect.WorldToLocal(Vec3(point, 0.0f)));
    if (!projector) return false;
    std::array<Vec3, 4> corners = rect.GetWorldCorners();
    Vec2 quad[4];
    // A single corner that cannot be projected rejects the whole graphic, since the quad would be
    // incomplete.
    for (int i = 0; i < 4; ++i)
        if (!(*projector)(corners[i], quad[i])) return false;
    return InQuad(quad, point);
}
}  // namespace

GameObject* UiRaycaster::Raycast(const std::vector<Canvas*>& canvases, const Vec2& screenPoint,
                                 const WorldToScreen* projector) {
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas& canvas = **it;
        if (!canvas.isScreenSpace() && !projector) continue;
        if (GameObject* hit = HitIn(canvas.transform(), screenPoint, canvas.isScreenSpace(), projector)) return hit;
    }
    return nullptr;
}

GameObject* UiRaycaster::HitIn(const Transform& node, const Vec2& point, bool screenSpace, const WorldToScreen* projector) {
    GameObject& object = node.gameObject();
    if (!object.activeInHierarchy()) return nullptr;
    const UiNodeParts parts = UiNodeParts::Of(object);
    // Returning before the children are visited takes the whole subtree out of the search; a
    // disabled group has no such effect.
    if (parts.group && parts.group->enabled() && !parts.group->blocksRaycasts) return nullptr;
    bool insideMask = true;
    if (parts.mask && parts.mask->enabled() && screenSpace) insideMask = parts.rect->WorldBounds().Contains(point);
    if (insideMask) {
        const auto& children = node.children();
        // Later siblings are drawn over earlier ones, so they are asked first.
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            if (GameObject* hit = HitIn(**child, point, screenSpace, projector)) return hit;
    }
    Graphic* graphic = parts.graphic;
    if (insideMask && graphic && graphic->enabled() && graphic->raycastTarget && GraphicHits(*graphic, point, screenSpace, projector))
        return &object;
    return nullptr;
}

}  // namespace engine
