/*
 * Lays children out with one routine for rows and columns, by indexing vectors with an along axis
 * and an across axis. It totals the sizes and gaps first, then moves a cursor from the aligned
 * start.
 */
#include "engine/ui/LinearLayout.h"

#include <algorithm>

namespace engine {

void LinearLayout::Arrange() {
    RectTransform& self = *GetComponent<RectTransform>();
    const std::vector<RectTransform*>& children = LaidOutChildren();
    const bool horizontal = direction == Direction::Horizontal;
    const int along = horizontal ? 0 : 1;
    const int across = horizontal ? 1 : 0;

    float total = 0.0f;
    for (RectTransform* child : children) total += child->size()[along];
    total += spacing * std::max(0, static_cast<int>(children.size()) - 1);

    Vec2 inner = self.size() - Vec2(padding.left + padding.right, padding.top + padding.bottom);
    // Negative when the children do not fit: Center then overflows equally at both ends, and End
    // overflows before the start.
    float free = inner[along] - total;
    float start = alignment == LayoutAlignment::Start ? 0.0f : alignment == LayoutAlignment::Center ? free * 0.5f : free;
    float cursor = start;
    for (size_t i = 0; i < children.size(); ++i) {
        Vec2 size = children[i]->size();
        Vec2 topLeft;
        topLeft[along] = cursor;
        topLeft[across] = (inner[across] - size[across]) * 0.5f;
        topLeft += Vec2(padding.left, padding.top);
        PlaceChild(*children[i], topLeft, size);
        cursor += size[along] + spacing;
    }
}

}  // namespace engine
