#pragma once
#include <cstdint>

namespace engine {

/// Easing curves: each maps the progress t of a tween, 0 to 1, to the fraction of the way from the
/// start value to the end value. Every curve gives exactly 0 at t <= 0 and exactly 1 at t >= 1; the
/// back and elastic curves leave [0, 1] in between.
enum class Ease : uint8_t {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    /// 4t³ for t < 0.5, otherwise 1 − (2 − 2t)³ / 2.
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InBack,
    /// Overshoots slightly (by about 10 %) before settling at the end.
    OutBack,
    InBounce,
    /// Bounces against the end value, like a ball dropped onto it.
    OutBounce,
    InElastic,
    OutElastic,
};

/// The eased fraction of `ease` at progress t.
float EaseValue(Ease ease, float t);

}  // namespace engine
