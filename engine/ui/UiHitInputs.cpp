#include "engine/ui/UiHitInputs.h"

#include <bit>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiNodeParts.h"

namespace engine {

bool UiHitInputs::Take(const std::vector<Canvas*>& canvases, const WorldToScreen* projector) {
    _taking.clear();
    bool knowable = true;
    for (const Canvas* canvas : canvases) {
        AddPointer(canvas);
        AddWord(canvas->isScreenSpace() ? 1u : 0u);
        if (!canvas->isScreenSpace()) {
            // Not tested without a projector; with one, it is seen through a camera nothing here records.
            if (projector) knowable = false;
            continue;
        }
        const Transform& root = canvas->transform();
        if (const Transform* above = root.parent()) {
            const Mat4 world = above->localToWorldMatrix();
            AddFloats(&world[0][0], 16);
            // The root's rectangle is placed in that of a rectangle above it, if there is one.
            const RectTransform* aboveRect = above->gameObject().GetComponent<RectTransform>();
            AddPointer(aboveRect);
            if (aboveRect) {
                const Rect placed = aboveRect->rect();
                AddFloats(&placed.min.x, 2);
                AddFloats(&placed.size.x, 2);
            }
        }
        AddNode(root);
    }
    const bool same = knowable && _hasTaken && _taking == _taken;
    std::swap(_taking, _taken);
    _hasTaken = true;
    return same;
}

void UiHitInputs::AddNode(const Transform& node) {
    const GameObject& object = node.gameObject();
    AddPointer(&object);
    AddWord(object.activeInHierarchy() ? 1u : 0u);
    if (!object.activeInHierarchy()) return;
    const UiNodeParts parts = UiNodeParts::Of(object);
    AddPointer(parts.group);
    if (parts.group) AddWord((parts.group->enabled() ? 1u : 0u) | (parts.group->blocksRaycasts ? 2u : 0u));
    AddPointer(parts.mask);
    if (parts.mask) AddWord(parts.mask->enabled() ? 1u : 0u);
    AddPointer(parts.graphic);
    if (parts.graphic) AddWord((parts.graphic->enabled() ? 1u : 0u) | (parts.graphic->raycastTarget ? 2u : 0u));
    AddPointer(parts.rect);
    if (const RectTransform* rect = parts.rect) {
        const Vec2 fields[] = {rect->anchorMin, rect->anchorMax, rect->pivot, rect->anchoredPosition, rect->sizeDelta};
        AddFloats(&fields[0].x, 10);
    }
    AddFloats(&node.localPosition.x, 3);
    const float rotation[] = {node.localRotation.x, node.localRotation.y, node.localRotation.z, node.localRotation.w};
    AddFloats(rotation, 4);
    AddFloats(&node.localScale.x, 3);
    AddWord(static_cast<uint32_t>(node.children().size()));
    for (const Transform* child : node.children()) AddNode(*child);
}

void UiHitInputs::AddPointer(const void* pointer) {
    const auto bits = reinterpret_cast<uintptr_t>(pointer);
    AddWord(static_cast<uint32_t>(bits));
    AddWord(static_cast<uint32_t>(static_cast<uint64_t>(bits) >> 32));
}

void UiHitInputs::AddFloats(const float* values, int count) {
    for (int i = 0; i < count; ++i) AddWord(std::bit_cast<uint32_t>(values[i]));
}

}  // namespace engine
