/*
 * Turns ribbons, flat squares and lines of text into indexed triangles appended to the batch's two
 * arrays. Ribbons and squares go through AddQuad, while text writes its own vertices because each
 * glyph needs its own atlas rectangle. Indices are absolute positions in the vertex array, so
 * shapes can be mixed freely as long as both arrays are cleared together.
 */
#include "engine/render/VertexBatch.h"

#include "engine/ui/Font.h"

namespace engine {

void VertexBatch::AddQuad(const Vec3 (&corners)[4], const Color (&colors)[4]) {
    static constexpr Vec2 kUv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    const auto base = static_cast<uint32_t>(vertices.size());
    for (int i = 0; i < 4; ++i) vertices.push_back({corners[i], kUv[i], colors[i]});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void VertexBatch::AddLine(const Vec3& start, const Vec3& end, const Color& startColor, const Color& endColor,
                          float startWidth, float endWidth, const Vec3& eye) {
    const Vec3 along = end - start;
    if (glm::length(along) < 1e-6f) return;
    // The cross product with the direction to the eye lies across the line, so the ribbon shows
    // its broad face. It vanishes when the eye is on the line's own axis; world up then stands in,
    // and for a vertical line the x axis.
    Vec3 side = glm::cross(along, eye - (start + end) * 0.5f);
    if (glm::length(side) < 1e-6f) side = glm::cross(along, Vec3(0.0f, 1.0f, 0.0f));
    if (glm::length(side) < 1e-6f) side = Vec3(1.0f, 0.0f, 0.0f);
    side = glm::normalize(side);
    const Vec3 a = side * (startWidth * 0.5f), b = side * (endWidth * 0.5f);
    AddQuad({start - a, start + a, end + b, end - b}, {startColor, startColor, endColor, endColor});
}

void VertexBatch::AddBillboard(const Vec3& center, float size, const Color& color, const Vec3& right, const Vec3& up) {
    const Vec3 r = right * (size * 0.5f), u = up * (size * 0.5f);
    AddQuad({center - r - u, center - r + u, center + r + u, center + r - u}, {color, color, color, color});
}

float VertexBatch::AddText(Font& font, std::string_view text, const Vec3& anchor, float capHeight, int alignment,
                           const Color& color, const Vec3& right, const Vec3& up) {
    const std::vector<uint32_t> codepoints = DecodeUtf8(text);
    // A capital letter is about 0.7 of the font's ascender-to-descender size.
    const float size = capHeight / 0.7f;
    const float rasterScale = size / Font::kRasterSize;
    // This pass must add the same advances and kerning as the drawing loop below, or centred and
    // right-aligned text would shift. A width of 4 starts the pen at −2 when centred and −4 when
    // right-aligned.
    float width = 0.0f;
    for (size_t i = 0; i < codepoints.size(); ++i) {
        width += font.Advance(codepoints[i], size);
        if (i + 1 < codepoints.size()) width += font.Kerning(codepoints[i], codepoints[i + 1], size);
    }
    float pen = alignment < 0 ? 0.0f : alignment == 0 ? -width * 0.5f : -width;
    const Vec3 baseline = anchor - up * (capHeight * 0.5f);
    for (size_t i = 0; i < codepoints.size(); ++i) {
        const Font::AtlasGlyph& glyph = font.Glyph(codepoints[i]);
        // A glyph without area adds no quad but still moves the pen.
        if (glyph.size.x > 0.0f && glyph.size.y > 0.0f) {
            const Vec2 topLeft = Vec2(pen, 0.0f) + glyph.offset * rasterScale;
            const Vec2 extent = glyph.size * rasterScale;
            const Vec3 tl = baseline + right * topLeft.x + up * topLeft.y;
            const Vec3 bl = tl - up * extent.y;
            const Vec3 tr = tl + right * extent.x;
            const Vec3 br = bl + right * extent.x;
            const Rect& uv = glyph.uvRect;  // y down: min is the top-left
            const auto base = static_cast<uint32_t>(vertices.size());
            vertices.push_back({bl, {uv.min.x, uv.max().y}, color});
            vertices.push_back({tl, {uv.min.x, uv.min.y}, color});
            vertices.push_back({tr, {uv.max().x, uv.min.y}, color});
            vertices.push_back({br, {uv.max().x, uv.max().y}, color});
            indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
        pen += font.Advance(codepoints[i], size);
        if (i + 1 < codepoints.size()) pen += font.Kerning(codepoints[i], codepoints[i + 1], size);
    }
    return width;
}

std::vector<uint32_t> DecodeUtf8(std::string_view text) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        // A byte that cannot lead, or a sequence cut off by the end of the text, gives one U+FFFD
        // and moves on by one byte.
        if (length == 0 || i + length > text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07 for two, three or four
        // bytes. E2 82 AC gives 2, then 130, then 8364 (U+20AC).
        uint32_t codepoint = length == 1 ? lead : lead & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) valid = false;
            codepoint = (codepoint << 6) | (next & 0x3F);
        }
        out.push_back(valid ? codepoint : 0xFFFD);
        // After a bad continuation byte only the lead is skipped, so C3 41 gives U+FFFD and then
        // 'A'.
        i += valid ? length : 1;
    }
    return out;
}

}  // namespace engine
