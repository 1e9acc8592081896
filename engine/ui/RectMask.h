#pragma once
#include <tuple>

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine {

/// Clips the elements below this object to its rectangle (the axis-aligned bounds of its world
/// corners), for drawing and for hit testing: a scroll view's viewport.
class RectMask : public Component {
public:
    using Requires = std::tuple<RectTransform>;
};

}  // namespace engine
