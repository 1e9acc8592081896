/*
 * Turns pointer drags, wheel steps and leftover velocity into new values of the content's
 * anchoredPosition. Each move goes through MoveContent, which also raises onValueChanged. The drag
 * handlers record where the press and the content started and place the content from those, while
 * LateUpdate measures the drag's velocity and, once the drag has ended, spends it as inertia,
 * spring or clamp. Edge handling rests on EdgeOffset, which compares the view's rectangle with the
 * content's bounds at a candidate position, so a move can be corrected before it is made.
 */
#include "engine/ui/ScrollView.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
/// How far the content goes when pulled `overStretch` past an edge of a view `viewSize` long.
float RubberDelta(float overStretch, float viewSize) {
    // An empty view would divide by zero below.
    if (viewSize <= 0.0f) return 0.0f;
    // The result grows ever more slowly and stays below viewSize, with the sign of the pull. In a
    // view 1000 long, a pull of 100 gives (1 - 1/1.055) * 1000, about 52.
    return (1.0f - 1.0f / (std::abs(overStretch) * 0.55f / viewSize + 1.0f)) * viewSize * (overStretch < 0 ? -1.0f : 1.0f);
}
constexpr float kStopSpeed = 1.0f;  // canvas units per second
}  // namespace

// The drag state, velocity and previous position are left at their defaults, so a copy made in
// mid-drag starts at rest.
ScrollView::ScrollView(const ScrollView& other)
    : Component(other),
      content(other.content.CopyFor(other.gameObject())),
      viewport(other.viewport.CopyFor(other.gameObject())),
      horizontal(other.horizontal),
      vertical(other.vertical),
      movementType(other.movementType),
      elasticity(other.elasticity),
      inertia(other.inertia),
      decelerationRate(other.decelerationRate),
      scrollSensitivity(other.scrollSensitivity),
      onValueChanged(other.onValueChanged) {}

RectTransform& ScrollView::viewRect() const {
    // With no viewport found, this object's own RectTransform is the view and must exist, which is
    // why Requires names it.
    if (RectTransform* view = viewport.Get(gameObject())) return *view;
    return *GetComponent<RectTransform>();
}

Vec2 ScrollView::contentPosition() const {
    RectTransform* rect = contentRect();
    return rect ? rect->anchoredPosition : Vec2(0.0f);
}

void ScrollView::SetContentPosition(const Vec2& position) { MoveContent(position); }

void ScrollView::MoveContent(const Vec2& position) {
    RectTransform* rect = contentRect();
    // LateUpdate calls this even when nothing moved, so an equal position must return before the
    // event is raised.
    if (!rect || rect->anchoredPosition == position) return;
    rect->anchoredPosition = position;
    onValueChanged.Invoke();
}

Rect ScrollView::ContentBoundsInView(const Vec2& position) const {
    RectTransform* rect = contentRect();
    if (!rect) return {};
    // ComputeLocalPosition answers for the current anchoredPosition. With fixed anchors the pivot
    // moves one for one with it, so adding the difference gives the candidate's place without
    // touching the content.
    Vec2 shift = position - rect->anchoredPosition;
    Vec2 pivotInView = rect->ComputeLocalPosition() + shift;
    Vec2 scale(rect->transform().localScale);
    Rect local = rect->rect();
    // The rectangle is relative to the pivot, so scaling its corner and size keeps the pivot
    // fixed. Rotation is not taken into account.
    return {pivotInView + local.min * scale, local.size * scale};
}

Vec2 ScrollView::EdgeOffset(const Vec2& position) const {
    Rect view = viewRect().rect();
    Rect bounds = ContentBoundsInView(position);
    Vec2 offset(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        float viewMin = view.min[axis], viewMax = view.max()[axis];
        float lo = bounds.min[axis], hi = bounds.max()[axis];
        if (bounds.size[axis] <= view.size[axis]) {
            // Content smaller than the view rests at the view's start edge (left, or top).
            offset[axis] = axis == 0 ? viewMin - lo : viewMax - hi;
        } else if (lo > viewMin) {
            // With a view from 0 to 500 and longer content starting at 30, the offset is -30: the
            // gap at the start edge closes when it is added.
            offset[axis] = viewMin - lo;
        } else if (hi < viewMax) {
            offset[axis] = viewMax - hi;
        }
    }
    return offset;
}

void ScrollView::OnScroll(const PointerEventData& pointer) {
    if (scrollSensitivity <= 0.0f || _dragging) return;
    Vec2 delta = pointer.scrollDelta;
    // The sign is turned so that wheel down, a negative y, moves sideways content left: y = -1
    // gives x = 1, and the position changes by -scrollSensitivity.
    if (horizontal && !vertical && delta.x == 0.0f) delta.x = -delta.y;
    if (!horizontal) delta.x = 0.0f;
    if (!vertical) delta.y = 0.0f;
    // Turning the wheel down shows what lies below: the content moves up.
    Vec2 position = contentPosition() + Vec2(-delta.x, -delta.y) * scrollSensitivity;
    // Corrected before the move, so listeners never see the position past the edge.
    if (movementType != MovementType::Unrestricted) position += EdgeOffset(position);
    StopMovement();
    MoveContent(position);
}

Vec2 ScrollView::normalizedPosition() const {
    Rect view = viewRect().rect();
    Rect bounds = ContentBoundsInView(contentPosition());
    Vec2 result(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        float travel = bounds.size[axis] - view.size[axis];
        // An axis without travel keeps 0, which also avoids dividing by zero. Content stretched
        // past an edge gives values below 0 or above 1.
        if (travel > 0.0f) result[axis] = (view.min[axis] - bounds.min[axis]) / travel;
    }
    return result;
}

void ScrollView::SetNormalizedPosition(const Vec2& target) {
    Rect view = viewRect().rect();
    Vec2 position = contentPosition();
    Rect bounds = ContentBoundsInView(position);
    for (int axis = 0; axis < 2; ++axis) {
        float travel = bounds.size[axis] - view.size[axis];
        if (travel <= 0.0f) continue;
        // For a view starting at 0 and 1000 units of travel, a target of 0.25 puts the content's
        // start at -250. Targets outside 0 to 1 are not clamped and land past the edges.
        float wantedMin = view.min[axis] - target[axis] * travel;
        position[axis] += wantedMin - bounds.min[axis];
    }
    MoveContent(position);
}

Vec2 ScrollView::PointerInView(const Vec2& screenPosition) const {
    // Measuring in the view's local plane gives distances in the units of anchoredPosition,
    // whatever scale the canvas has.
    return viewRect().WorldToLocal(Vec3(screenPosition, 0.0f));
}

Vec2 ScrollView::RestrictAxes(const Vec2& position, const Vec2& reference) const {
    return {horizontal ? position.x : reference.x, vertical ? position.y : reference.y};
}

void ScrollView::OnBeginDrag(const PointerEventData& pointer) {
    if (!isActiveAndEnabled() || !contentRect()) return;
    _dragging = true;
    _velocity = Vec2(0.0f);
    _pointerStart = PointerInView(pointer.pressPosition);  // the content keeps to the finger from the press
    _contentStart = contentPosition();
}

void ScrollView::OnDrag(const PointerEventData& pointer) {
    if (!_dragging || !contentRect()) return;
    // Worked out from the start of the drag instead of added up per event, so content held at an
    // edge meets the finger again when the pointer comes back.
    Vec2 wanted = RestrictAxes(_contentStart + (PointerInView(pointer.position) - _pointerStart), contentPosition());
    Vec2 offset = EdgeOffset(wanted);
    if (movementType == MovementType::Clamped) {
        // The correction is dropped on a locked axis, which would otherwise be moved by the clamp.
        wanted += RestrictAxes(offset, Vec2(0.0f));
    } else if (movementType == MovementType::Elastic) {
        // Adding the offset returns the content to the edge, and subtracting the rubber distance
        // lets it out again by less. Pulled 100 past the start of a view 1000 long, the offset is
        // -100 and about 52 of the pull remains.
        Vec2 viewSize = viewRect().rect().size;
        for (int axis = 0; axis < 2; ++axis)
            if (offset[axis] != 0.0f) wanted[axis] += offset[axis] - RubberDelta(offset[axis], viewSize[axis]);
    }
    MoveContent(wanted);
}

// The velocity gathered during the drag is kept, and the next LateUpdate carries on with it.
void ScrollView::OnEndDrag(const PointerEventData& pointer) { _dragging = false; }

void ScrollView::OnDisable() {
    _dragging = false;
    // Forgetting the previous position keeps a move made while disabled from counting as one
    // frame's velocity.
    _hasPrevious = false;
    StopMovement();
}

void ScrollView::LateUpdate() {
    if (!contentRect()) return;
    const float dt = Time::unscaledDeltaTime();
    Vec2 position = contentPosition();
    if (!_dragging && dt > 0.0f) {
        Vec2 offset = movementType == MovementType::Unrestricted ? Vec2(0.0f) : EdgeOffset(position);
        for (int axis = 0; axis < 2; ++axis) {
            // The spring is tested before inertia, so a fling that crosses an edge loses its
            // velocity on that axis in the next frame.
            if (movementType == MovementType::Elastic && offset[axis] != 0.0f) {
                // Spring back: close the gap exponentially, with no inertia past the edge.
                float closed = offset[axis] * (1.0f - std::exp(-dt / std::max(elasticity, 1e-3f) * 3.0f));
                // An exponential never quite arrives, so the last half unit is closed at once.
                // With elasticity 0.1, a frame of 1/60 s closes 1 - exp(-0.5), about 39% of the
                // gap.
                if (std::abs(offset[axis] - closed) < 0.5f) closed = offset[axis];
                position[axis] += closed;
                _velocity[axis] = 0.0f;
            } else if (inertia && _velocity[axis] != 0.0f) {
                // Raising the rate to dt makes the slowing independent of the frame rate: at
                // 0.135, a speed of 600 is down to 81 after one second, however many frames that
                // took.
                _velocity[axis] *= std::pow(decelerationRate, dt);
                if (std::abs(_velocity[axis]) < kStopSpeed) _velocity[axis] = 0.0f;
                position[axis] += _velocity[axis] * dt;
            } else {
                _velocity[axis] = 0.0f;
            }
        }
        if (movementType == MovementType::Clamped) {
            // Measured again because inertia may have carried the position over an edge since the
            // first offset was taken.
            Vec2 clampOffset = EdgeOffset(position);
            for (int axis = 0; axis < 2; ++axis)
                if (clampOffset[axis] != 0.0f) {
                    position[axis] += clampOffset[axis];
                    _velocity[axis] = 0.0f;
                }
        }
        // Spring, inertia and clamp worked on both axes; a locked axis gets its present value back
        // here.
        position = RestrictAxes(position, contentPosition());
        MoveContent(position);
    }
    if (_dragging && inertia && _hasPrevious && dt > 0.0f) {
        Vec2 frameVelocity = (position - _previousPosition) / dt;
        // Blending evens out jerky pointer steps: at 60 frames per second each frame counts for
        // about a sixth. The cap at 1 keeps a long frame from overshooting its own velocity.
        _velocity = glm::mix(_velocity, frameVelocity, std::min(dt * 10.0f, 1.0f));
    }
    // Read back instead of using the local position, since a listener of onValueChanged may have
    // moved the content again.
    _previousPosition = contentPosition();
    _hasPrevious = true;
}

}  // namespace engine
