#pragma once
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;

/// One pointer as the event system reports it to handlers. Positions are window pixels, origin
/// bottom-left. The mouse is pointer kMousePointerId; a touch is its finger id (0 and up).
struct PointerEventData {
    static constexpr int kMousePointerId = -1;

    int pointerId = kMousePointerId;
    Vec2 position{0.0f};
    /// Movement since the previous event of this pointer.
    Vec2 delta{0.0f};
    Vec2 pressPosition{0.0f};
    /// The topmost raycast target under the pointer now (null over nothing).
    GameObject* hovered = nullptr;
    /// The object that took the press (its pointer-down or click handler), null when none.
    GameObject* pressTarget = nullptr;
    bool dragging = false;
    /// For a scroll: wheel notches, +y up, +x right.
    Vec2 scrollDelta{0.0f};
};

}  // namespace engine
