/*
 * Flattens the UI state that decides a hit test into a list of 32-bit words and compares it with
 * the list from the call before. Take writes the canvases in order, AddNode adds their nodes depth
 * first, and the two buffers then swap roles. A mismatch starts a rest, during which nothing is
 * recorded.
 */
#include "engine/ui/UiHitInputs.h"

#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiNodeParts.h"

namespace engine {

bool UiHitInputs::Take(const std::vector<Canvas*>& canvases, const WorldToScreen* projector) {
    // With a mismatch on call 1, calls 2 to 31 only count down, call 32 records without comparing,
    // and call 33 is the first that can match.
    if (_resting > 0) {
        --_resting;
        _hasTaken = false;
        return false;
    }
    _taking.clear();
    bool knowable = true;
    for (const Canvas* canvas : canvases) {
        NodeWords words;
        words.AddPointer(canvas);
        words.Add(canvas->isScreenSpace() ? 1u : 0u);
        if (!canvas->isScreenSpace()) {
            // Not tested without a projector; with one, it is seen through a camera nothing here records.
            if (projector) knowable = false;
            Append(words);
            continue;
        }
        const Transform& root = canvas->transform();
        if (const Transform* above = root.parent()) {
            const Mat4 world = above->localToWorldMatrix();
            words.AddFloats(&world[0][0], 16);
            // The root's rectangle is placed in that of a rectangle above it, if there is one.
            const RectTransform* aboveRect = above->gameObject().GetComponent<RectTransform>();
            words.AddPointer(aboveRect);
            if (aboveRect) {
                const Rect placed = aboveRect->rect();
                words.AddFloats(&placed.min.x, 2);
                words.AddFloats(&placed.size.x, 2);
            }
        }
        Append(words);
        AddNode(root);
    }
    const bool compared = _hasTaken;
    const bool same = knowable && compared && _taking == _taken;
    // The new record becomes the reference and the old buffer is reused, which keeps the capacity
    // of both.
    std::swap(_taking, _taken);
    _hasTaken = true;
    // A take with nothing to compare against returns false too, but starts no rest; otherwise no
    // comparison would ever follow it.
    if (compared && !same) _resting = kRestFrames;
    return same;
}

void UiHitInputs::AddNode(const Transform& node) {
    const GameObject& object = node.gameObject();
    // A node needs at most 35 words, which must stay within the array's 48 when fields are added,
    // as Add does not check.
    NodeWords words;
    words.AddPointer(&object);
    words.Add(object.activeInHierarchy() ? 1u : 0u);
    // Nothing below an inactive object is recorded, so changes there do not spoil a match.
    if (!object.activeInHierarchy()) return Append(words);
    const UiNodeParts parts = UiNodeParts::Of(object);
    words.AddPointer(parts.group);
    // Flags are packed as bits: enabled alone gives 1, blocksRaycasts alone 2, both 3.
    if (parts.group) words.Add((parts.group->enabled() ? 1u : 0u) | (parts.group->blocksRaycasts ? 2u : 0u));
    words.AddPointer(parts.mask);
    if (parts.mask) words.Add(parts.mask->enabled() ? 1u : 0u);
    words.AddPointer(parts.graphic);
    if (parts.graphic) words.Add((parts.graphic->enabled() ? 1u : 0u) | (parts.graphic->raycastTarget ? 2u : 0u));
    words.AddPointer(parts.rect);
    if (const RectTransform* rect = parts.rect) {
        const Vec2 fields[] = {rect->anchorMin, rect->anchorMax, rect->pivot, rect->anchoredPosition, rect->sizeDelta};
        // Reads the five vectors as ten floats in a row, which relies on Vec2 being two floats
        // without padding.
        words.AddFloats(&fields[0].x, 10);
    }
    words.AddFloats(&node.localPosition.x, 3);
    // Copied by name, so that the record does not depend on how the quaternion orders its members
    // in memory.
    const float rotation[] = {node.localRotation.x, node.localRotation.y, node.localRotation.z, node.localRotation.w};
    words.AddFloats(rotation, 4);
    words.AddFloats(&node.localScale.x, 3);
    // The child count fixes the shape of the tree, so that a child and a sibling cannot produce
    // the same words.
    words.Add(static_cast<uint32_t>(node.children().size()));
    Append(words);
    for (const Transform* child : node.children()) AddNode(*child);
}

void UiHitInputs::NodeWords::AddPointer(const void* pointer) {
    const auto bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(pointer));
    Add(static_cast<uint32_t>(bits));
    Add(static_cast<uint32_t>(bits >> 32));
}

void UiHitInputs::NodeWords::AddFloats(const float* values, int n) {
    for (int i = 0; i < n; ++i) {
        uint32_t bits;
        std::memcpy(&bits, &values[i], sizeof bits);
        Add(bits);
    }
}

}  // namespace engine
