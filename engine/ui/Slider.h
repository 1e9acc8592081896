#pragma once
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

/// A value between a minimum and a maximum, shown by a fill rectangle (and an optional handle).
/// The fill's anchors span the value's fraction of its parent (the fill area), along `direction`.
/// Pressing or dragging on the slider sets the value at the pointer. `onValueChanged` is raised
/// after every change of value(); a new minimum or maximum clamps the value (raising it if it moved).
class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Event onValueChanged;
    HierarchyRef<RectTransform> fillRect;
    HierarchyRef<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    /// Values snap to integers.
    bool wholeNumbers = false;

    Slider() = default;
    Slider(const Slider& other);

    float minValue() const { return _minValue; }
    float maxValue() const { return _maxValue; }
    float value() const { return _value; }
    void SetMinValue(float minimum);
    void SetMaxValue(float maximum);
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    /// 0 at the minimum, 1 at the maximum (0 when they are equal).
    float normalizedValue() const;
    void SetNormalizedValue(float fraction);
    /// Puts the fill and handle where the value says (done by every change; call after re-wiring).
    void RefreshVisuals();

    void OnPointerDown(const PointerEventData& pointer) override;
    void OnInitializePotentialDrag(const PointerEventData& pointer) override {}
    void OnDrag(const PointerEventData& pointer) override;
    void Start() override { RefreshVisuals(); }

private:
    float Clamp(float value) const;
    void SetFromPointer(const Vec2& screenPosition);
    bool isHorizontal() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft; }
    bool isReversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }

    float _minValue = 0.0f;
    float _maxValue = 1.0f;
    float _value = 0.0f;
};

}  // namespace engine
