/*
 * Turns a list of children into rows and columns of fixed-size cells. Arrange gets the column
 * count first, derives the rows from it, may then resize its own rectangle, and finally gives each
 * child its slot through PlaceChild.
 */
#include "engine/ui/GridLayout.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
float AlignOffset(LayoutAlignment alignment, float free) {
    switch (alignment) {
        case LayoutAlignment::Start: return 0.0f;
        case LayoutAlignment::Center: return free * 0.5f;
        case LayoutAlignment::End: return free;
    }
    return 0.0f;
}
}  // namespace

int GridLayout::ColumnCount() const {
    if (columns > 0) return columns;
    float width = GetComponent<RectTransform>()->size().x - padding.left - padding.right;
    float pitch = cellSize.x + spacing.x;
    if (pitch <= 0.0f) return 1;
    // A row of n cells has n - 1 gaps, so one spacing is added before dividing: width 620, cells
    // 200 and spacing 10 give 630 / 210 = 3. The small term keeps rounding from losing an exact
    // fit.
    return std::max(1, static_cast<int>(std::floor((width + spacing.x) / pitch + 1e-4f)));
}

void GridLayout::Arrange() {
    RectTransform& self = *GetComponent<RectTransform>();
    const std::vector<RectTransform*>& children = LaidOutChildren();
    int columnCount = ColumnCount();
    // Rounds up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows.
    int rowCount = (static_cast<int>(children.size()) + columnCount - 1) / columnCount;
    if (fitHeight) {
        float height = padding.top + padding.bottom + rowCount * cellSize.y + std::max(0, rowCount - 1) * spacing.y;
        self.SetSize({self.size().x, height});
    }
    int usedColumns = std::min(columnCount, static_cast<int>(children.size()));
    float blockWidth = usedColumns * cellSize.x + std::max(0, usedColumns - 1) * spacing.x;
    float innerWidth = self.size().x - padding.left - padding.right;
    float left = padding.left + AlignOffset(alignment, innerWidth - blockWidth);
    for (size_t i = 0; i < children.size(); ++i) {
        int column = static_cast<int>(i) % columnCount;
        int row = static_cast<int>(i) / columnCount;
        Vec2 topLeft(left + column * (cellSize.x + spacing.x), padding.top + row * (cellSize.y + spacing.y));
        PlaceChild(*children[i], topLeft, cellSize);
    }
}

}  // namespace engine
