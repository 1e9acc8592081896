/*
 * Holds a value within a range and expresses it as anchors of the fill and handle. Pointer input
 * becomes a fraction of an area, then a value through SetNormalizedValue and SetValue, which
 * redraws before raising onValueChanged, so listeners see the new look.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

Slider::Slider(const Slider& other)
    : Selectable(other),
      onValueChanged(other.onValueChanged),
      fillRect(other.fillRect.CopyFor(other.gameObject())),
      handleRect(other.handleRect.CopyFor(other.gameObject())),
      direction(other.direction),
      wholeNumbers(other.wholeNumbers),
      _minValue(other._minValue),
      _maxValue(other._maxValue),
      _value(other._value) {}

float Slider::Clamp(float value) const {
    // The limits may be given in reverse, but std::clamp needs them in order.
    float low = std::min(_minValue, _maxValue), high = std::max(_minValue, _maxValue);
    float clamped = std::clamp(value, low, high);
    return wholeNumbers ? std::round(clamped) : clamped;
}

void Slider::SetMinValue(float minimum) {
    _minValue = minimum;
    SetValue(_value);
    // SetValue returns early when the value stays the same, yet its fraction of the new range has
    // changed.
    RefreshVisuals();
}

void Slider::SetMaxValue(float maximum) {
    _maxValue = maximum;
    SetValue(_value);
    RefreshVisuals();
}

void Slider::SetValue(float value) {
    float clamped = Clamp(value);
    if (clamped == _value) return;
    SetValueWithoutNotify(clamped);
    onValueChanged.Invoke();
}

void Slider::SetValueWithoutNotify(float value) {
    _value = Clamp(value);
    RefreshVisuals();
}

float Slider::normalizedValue() const {
    if (_maxValue == _minValue) return 0.0f;
    // Reversed limits work too: from 10 to 0, the value 7.5 gives -2.5 / -10 = 0.25.
    return std::clamp((_value - _minValue) / (_maxValue - _minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float fraction) { SetValue(_minValue + (_maxValue - _minValue) * fraction); }

void Slider::RefreshVisuals() {
    const int axis = isHorizontal() ? 0 : 1;
    const float fraction = normalizedValue();
    if (RectTransform* fill = fillRect.Get(gameObject())) {
        Vec2 low(0.0f), high(1.0f);
        // Reversed sliders fill from the far end: a fraction of 0.3 spans 0.7 to 1.
        if (isReversed()) low[axis] = 1.0f - fraction;
        else high[axis] = fraction;
        fill->anchorMin = low;
        fill->anchorMax = high;
    }
    if (RectTransform* handle = handleRect.Get(gameObject())) {
        Vec2 low(0.0f), high(1.0f);
        // Equal anchors along the axis keep the handle's own length there, while across it the
        // handle stretches with its parent.
        low[axis] = high[axis] = isReversed() ? 1.0f - fraction : fraction;
        handle->anchorMin = low;
        handle->anchorMax = high;
    }
}

void Slider::SetFromPointer(const Vec2& screenPosition) {
    RectTransform* area = nullptr;
    // The fill's parent is measured, not the fill, whose own size changes with the value.
    if (RectTransform* fill = fillRect.Get(gameObject())) area = fill->parentRect();
    if (!area) if (RectTransform* handle = handleRect.Get(gameObject())) area = handle->parentRect();
    if (!area) area = &rectTransform();
    const int axis = isHorizontal() ? 0 : 1;
    Rect rect = area->rect();
    if (rect.size[axis] <= 0.0f) return;
    // The local point is relative to the pivot, so the area's start is subtracted: 200 wide with a
    // centred pivot, a point at -50 gives (-50 + 100) / 200 = 0.25.
    float fraction = (area->WorldToLocal(Vec3(screenPosition, 0.0f))[axis] - rect.min[axis]) / rect.size[axis];
    // A drag that leaves the area holds the value at the nearer end.
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    SetNormalizedValue(isReversed() ? 1.0f - fraction : fraction);
}

void Slider::OnPointerDown(const PointerEventData& pointer) {
    Selectable::OnPointerDown(pointer);
    if (IsInteractable()) SetFromPointer(pointer.position);
}

void Slider::OnDrag(const PointerEventData& pointer) {
    if (IsInteractable()) SetFromPointer(pointer.position);
}

}  // namespace engine
