#pragma once
#include "engine/tween/Tweens.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class ScrollView;
class Slider;

/// Tween shortcuts for UI targets, on top of Tweens (same handles, same rules: built playing, the
/// default ease, they die with their target, a new tween of a value overrides a running one).
/// Scale and rotation are the Transform's: use UiTweens::ScaleTo / RotateZTo or Tweens directly.
class UiTweens {
public:
    /// The alpha of an image's or a text's colour (red, green and blue untouched).
    static Tween FadeTo(Graphic& graphic, float endAlpha, float duration);
    /// The whole colour, alpha included.
    static Tween ColorTo(Graphic& graphic, const Color& end, float duration);
    static Tween FadeTo(CanvasGroup& group, float endAlpha, float duration);
    /// Through SetValue, so onValueChanged is raised as the value moves; clamped to the range.
    static Tween ValueTo(Slider& slider, float end, float duration);
    static Tween FillTo(Image& image, float endFillAmount, float duration);
    static Tween AnchorTo(RectTransform& rect, const Vec2& endAnchoredPosition, float duration);
    /// A scroll view's content position (a kept tween of it can be rewound).
    static Tween ContentTo(ScrollView& view, const Vec2& endPosition, float duration);
    /// Uniform local scale.
    static Tween ScaleTo(RectTransform& rect, float endScale, float duration);
    /// Local rotation about the screen normal, degrees, the full way from the current angle.
    static Tween RotateZTo(RectTransform& rect, float endDegrees, float duration);
};

}  // namespace engine
