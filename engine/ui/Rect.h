/*
 * A small value type for rectangles, stored as corner and extent, with the far corner derived on
 * demand.
 */
#pragma once
#include "engine/core/Math.h"

namespace engine {

/// An axis-aligned rectangle: `min` is the bottom-left corner, `size` its extent (y up).
struct Rect {
    Vec2 min{0.0f};
    Vec2 size{0.0f};

    // Expects ordered corners; swapped ones give a negative size.
    static Rect FromMinMax(const Vec2& minCorner, const Vec2& maxCorner) { return {minCorner, maxCorner - minCorner}; }

    Vec2 max() const { return min + size; }
    Vec2 center() const { return min + size * 0.5f; }
    float width() const { return size.x; }
    float height() const { return size.y; }
    /// Edges count as inside.
    bool Contains(const Vec2& point) const {
        return point.x >= min.x && point.y >= min.y && point.x <= min.x + size.x && point.y <= min.y + size.y;
    }
    // Rectangles that merely touch count as overlapping.
    bool Overlaps(const Rect& other) const {
        return min.x <= other.max().x && other.min.x <= max().x && min.y <= other.max().y && other.min.y <= max().y;
    }
    Rect Intersect(const Rect& other) const {
        Vec2 lo = glm::max(min, other.min);
        // Keeping hi at or above lo gives separate rectangles a zero size, not a negative one: 0
        // to 10 against 20 to 30 gives 20 to 20.
        Vec2 hi = glm::max(lo, glm::min(max(), other.max()));
        return FromMinMax(lo, hi);
    }
    bool operator==(const Rect&) const = default;
};

}  // namespace engine
