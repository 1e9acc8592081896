#pragma once
#include <tuple>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/HierarchyRef.h"
#include "engine/ui/RectTransform.h"

namespace engine {

/// Scrolls a content rectangle inside a viewport by dragging, horizontally, vertically or both.
/// `content` must be a direct child of the viewport (the viewport is this object unless set), with
/// no rotation. Content position is the content's anchoredPosition (canvas units).
///
/// While dragged the content follows the pointer; past the edges it is held back (Elastic: it
/// stretches and springs back after the release; Clamped: it stops; Unrestricted: no edges).
/// After the release it keeps the drag's velocity (canvas units per second, unscaled time) and
/// slows by `decelerationRate` per second (the fraction of velocity left after one second) until
/// StopMovement or an edge stops it. A press on the view stops it too. The motion runs in
/// LateUpdate, after the event system's drags of the frame.
///
/// Begin-drag, drag and end-drag reach every component on this object that implements the
/// handler interfaces (a paged list beside the scroll view hears them too).
class ScrollView : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    using Requires = std::tuple<RectTransform>;
    enum class MovementType { Unrestricted, Elastic, Clamped };

    HierarchyRef<RectTransform> content;
    HierarchyRef<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    /// Seconds the elastic spring takes to bring the content back, roughly.
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    /// Canvas units the content moves per wheel notch; 0 leaves the wheel to others.
    float scrollSensitivity = 60.0f;
    /// Raised whenever the content position changes.
    Event onValueChanged;

    ScrollView() = default;
    ScrollView(const ScrollView& other);

    Vec2 velocity() const { return _velocity; }
    void SetVelocity(const Vec2& velocity) { _velocity = velocity; }
    /// Stops the inertial (and elastic) motion at once.
    void StopMovement() { _velocity = Vec2(0.0f); }
    bool isDragging() const { return _dragging; }

    Vec2 contentPosition() const;
    void SetContentPosition(const Vec2& position);
    /// Per axis 0 at the content's start (left, or bottom) and 1 at its end; 0 when it fits.
    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(const Vec2& position);
    /// How far the content lies past the viewport's edges (what moving it by this would fix).
    Vec2 EdgeOffset(const Vec2& contentPosition) const;

    RectTransform* contentRect() const { return content.Get(gameObject()); }
    RectTransform& viewRect() const;

    void OnInitializePotentialDrag(const PointerEventData& pointer) override { StopMovement(); }
    void OnBeginDrag(const PointerEventData& pointer) override;
    void OnDrag(const PointerEventData& pointer) override;
    void OnEndDrag(const PointerEventData& pointer) override;
    /// Moves the content by the wheel (on a view that scrolls one way only, the wheel's y moves it
    /// that way), kept within the edges: a wheel never stretches it past them.
    void OnScroll(const PointerEventData& pointer) override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    Vec2 PointerInView(const Vec2& screenPosition) const;
    Vec2 RestrictAxes(const Vec2& position, const Vec2& reference) const;
    Rect ContentBoundsInView(const Vec2& contentPosition) const;
    void MoveContent(const Vec2& position);

    Vec2 _velocity{0.0f};
    bool _dragging = false;
    Vec2 _pointerStart{0.0f};
    Vec2 _contentStart{0.0f};
    Vec2 _previousPosition{0.0f};
    bool _hasPrevious = false;
};

}  // namespace engine
