#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine {

/// Places children in a grid of equal cells, row by row from the top-left (the level grid).
/// The block of cells is aligned horizontally by `alignment` and starts at the top padding.
/// With `fitHeight` the group's own height is set to hold every row (a scroll view's content).
class GridLayout : public LayoutGroup {
public:
    Vec2 cellSize{200.0f, 200.0f};
    Vec2 spacing{0.0f};
    /// Cells per row; 0 puts as many as fit the width (at least one).
    int columns = 0;
    LayoutAlignment alignment = LayoutAlignment::Center;
    bool fitHeight = false;

    void Arrange() override;
    /// Cells per row for the group's current width.
    int ColumnCount() const;
};

}  // namespace engine
