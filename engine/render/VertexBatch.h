#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class Font;

/// Camera-facing quads for lines, particles and world text, built on the CPU each frame (headless
/// too, so the geometry is testable without a GPU). Triangles, two per quad, in UiVertex layout.
class VertexBatch {
public:
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;

    void Clear() {
        vertices.clear();
        indices.clear();
    }
    bool empty() const { return indices.empty(); }

    /// Corners in order around the quad, with their colours; uv (0,0) (0,1) (1,1) (1,0).
    void AddQuad(const Vec3 (&corners)[4], const Color (&colors)[4]);
    /// A ribbon from `start` to `end`, widths across it in scene units, turned to face `eye`.
    /// A line of zero length adds nothing.
    void AddLine(const Vec3& start, const Vec3& end, const Color& startColor, const Color& endColor, float startWidth,
                 float endWidth, const Vec3& eye);
    /// A square of side `size` centred on `center`, in the plane of the camera's right and up.
    void AddBillboard(const Vec3& center, float size, const Color& color, const Vec3& right, const Vec3& up);
    /// One line of text in the plane of `right` and `up` (unit vectors), its letters `capHeight`
    /// units tall, its baseline through `anchor` moved down by half the cap height so the text is
    /// centred on it; `alignment` −1 left, 0 centre, 1 right of the anchor. Uses the font's
    /// distance-field atlas (rasterising glyphs on first use). Returns the text's width.
    float AddText(Font& font, std::string_view text, const Vec3& anchor, float capHeight, int alignment, const Color& color,
                  const Vec3& right, const Vec3& up);
};

/// Decodes UTF-8; malformed bytes come out as U+FFFD.
std::vector<uint32_t> DecodeUtf8(std::string_view text);

}  // namespace engine
