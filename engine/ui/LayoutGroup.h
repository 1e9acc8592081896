#pragma once
#include <tuple>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine {

/// Inner margins of a layout group, in canvas units.
struct Padding {
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
};

/// Where a layout's block of children sits inside its rectangle when it does not fill it.
enum class LayoutAlignment { Start, Center, End };

/// Base of the layout helpers: a component that places the children of its object. The layout pass
/// calls Arrange on the group before it applies the children, every pass. The children it places get
/// point anchors at the parent's top-left and their size; their own pivots are kept.
class LayoutGroup : public Component {
public:
    using Requires = std::tuple<RectTransform>;

    Padding padding;
    /// Inactive children take no slot (a row of hearts closes up when one goes).
    bool ignoreInactive = true;

    virtual void Arrange() = 0;

protected:
    /// The children that take part, in sibling order (a buffer kept between passes).
    const std::vector<RectTransform*>& LaidOutChildren();
    /// Puts a child's rectangle at `topLeft` (relative to this rectangle's top-left, y down) with `size`.
    static void PlaceChild(RectTransform& child, const Vec2& topLeft, const Vec2& size);

private:
    std::vector<RectTransform*> _children;
};

}  // namespace engine
