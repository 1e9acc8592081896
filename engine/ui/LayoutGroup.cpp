/*
 * Gathers the children that take a slot and converts slots measured down from the top-left into
 * anchored positions.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"

namespace engine {

const std::vector<RectTransform*>& LayoutGroup::LaidOutChildren() {
    std::vector<RectTransform*>& children = _children;
    children.clear();
    for (Transform* child : transform().children()) {
        if (ignoreInactive && !child->gameObject().activeSelf()) continue;
        if (auto* rect = child->gameObject().GetComponent<RectTransform>()) children.push_back(rect);
    }
    return children;
}

void LayoutGroup::PlaceChild(RectTransform& child, const Vec2& topLeft, const Vec2& size) {
    child.anchorMin = child.anchorMax = Vec2(0.0f, 1.0f);
    child.sizeDelta = size;
    // The y sign flips because rectangles run upwards: size (100, 40), a centred pivot and topLeft
    // (10, 20) give (60, -40).
    child.anchoredPosition = Vec2(topLeft.x + child.pivot.x * size.x, -topLeft.y - (1.0f - child.pivot.y) * size.y);
}

}  // namespace engine
