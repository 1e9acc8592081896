/*
 * Builds tweens for UI values on top of Tweens. The shortcuts for component values hand Tweens::To
 * a target, a getter, a setter, the end value and the duration; ScaleTo and RotateZTo forward to
 * the Transform's own tweens instead. The target names the component and the address that stands
 * for the animated value.
 */
#include "engine/ui/UiTweens.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"

namespace engine {

Tween UiTweens::FadeTo(Graphic& graphic, float endAlpha, float duration) {
    // The lambdas outlive this call, so they capture a copy of this pointer; the graphic has to
    // stay at the same address while they are in use.
    Graphic* g = &graphic;
    // The starting alpha is not captured here: the getter reads the graphic's value at the moment
    // it is called.
    return Tweens::To(TweenTarget::Of(graphic, &graphic.color.a), [g] { return g->color.a; },
                      [g](float alpha) { g->color.a = alpha; }, endAlpha, duration);
}

Tween UiTweens::ColorTo(Graphic& graphic, const Color& end, float duration) {
    Graphic* g = &graphic;
    return Tweens::To(TweenTarget::Of(graphic, &graphic.color), [g] { return g->color; },
                      [g](const Color& color) { g->color = color; }, end, duration);
}

Tween UiTweens::FadeTo(CanvasGroup& group, float endAlpha, float duration) {
    CanvasGroup* g = &group;
    return Tweens::To(TweenTarget::Of(group, &group.alpha), [g] { return g->alpha; },
                      [g](float alpha) { g->alpha = alpha; }, endAlpha, duration);
}

Tween UiTweens::ValueTo(Slider& slider, float end, float duration) {
    Slider* s = &slider;
    // The slider itself stands for its one value.
    return Tweens::To(TweenTarget::Of(slider, &slider), [s] { return s->value(); }, [s](float value) { s->SetValue(value); },
                      end, duration);
}

Tween UiTweens::FillTo(Image& image, float endFillAmount, float duration) {
    Image* i = &image;
    return Tweens::To(TweenTarget::Of(image, &image.fillAmount), [i] { return i->fillAmount; },
                      [i](float amount) { i->fillAmount = amount; }, endFillAmount, duration);
}

Tween UiTweens::AnchorTo(RectTransform& rect, const Vec2& end, float duration) {
    RectTransform* r = &rect;
    return Tweens::To(TweenTarget::Of(rect, &rect.anchoredPosition), [r] { return r->anchoredPosition; },
                      [r](const Vec2& position) { r->anchoredPosition = position; }, end, duration);
}

Tween UiTweens::ContentTo(ScrollView& view, const Vec2& end, float duration) {
    // The position is reached through accessors and not a public field, so the view's own address
    // stands for it in the target.
    ScrollView* v = &view;
    return Tweens::To(TweenTarget::Of(view, &view), [v] { return v->contentPosition(); },
                      [v](const Vec2& position) { v->SetContentPosition(position); }, end, duration);
}

Tween UiTweens::ScaleTo(RectTransform& rect, float endScale, float duration) {
    return Tweens::ScaleTo(rect.transform(), endScale, duration);
}

Tween UiTweens::RotateZTo(RectTransform& rect, float endDegrees, float duration) {
    // The x and y angles are read once, at the call, and become part of the end value: from (10,
    // 20, 0), an endDegrees of 90 gives the end (10, 20, 90). Passing zeros for them would turn a
    // tilted element upright as it spins.
    Vec3 euler = rect.transform().localEulerAngles();
    return Tweens::LocalRotateTo(rect.transform(), {euler.x, euler.y, endDegrees}, duration);
}

}  // namespace engine
