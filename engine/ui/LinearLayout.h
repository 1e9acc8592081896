#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine {

/// Places children one after another along a row (or a column), each at its own size, centred
/// across the row: the hearts row, a row of small buttons. The block of children is aligned along
/// the row by `alignment`.
class LinearLayout : public LayoutGroup {
public:
    enum class Direction { Horizontal, Vertical };

    Direction direction = Direction::Horizontal;
    float spacing = 0.0f;
    LayoutAlignment alignment = LayoutAlignment::Center;

    void Arrange() override;
};

}  // namespace engine
