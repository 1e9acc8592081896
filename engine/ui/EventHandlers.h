#pragma once
#include "engine/ui/PointerEventData.h"

namespace engine {

// Interfaces a component implements (besides deriving from Component) to hear the event system.
// Every component on the receiving object that implements one is called, in component order.
// The receiver is the nearest object, from the hit graphic up through its parents, that has a
// handler of the kind: a button inside a scroll view takes clicks, the scroll view takes drags.

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& pointer) = 0;
};

/// Sent to the object that took the press, when the pointer is released or a drag takes over.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& pointer) = 0;
};

/// Press and release over the same object, with no drag in between.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& pointer) = 0;
};

/// At the press, on the object that would be dragged (a scroll view stops its inertia here).
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(const PointerEventData& pointer) = 0;
};

/// Once the pointer has moved the drag threshold from the press; then OnDrag each frame it moves;
/// OnEndDrag at the release. Always in that order, and OnEndDrag only after OnBeginDrag.
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& pointer) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& pointer) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& pointer) = 0;
};

/// The mouse wheel turned over the object (its nearest ancestor with a handler, as for a drag).
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(const PointerEventData& pointer) = 0;
};

/// Enter or Space on the selected control.
class ISubmitHandler {
public:
    virtual ~ISubmitHandler() = default;
    virtual void OnSubmit() = 0;
};

}  // namespace engine
