/*
 * Wraps stb_truetype: loading checks the font data and reads its vertical metrics, and text
 * measuring then works straight from the font tables. Glyph pictures are made one at a time on
 * first request and packed in rows into a single fixed-size atlas held in memory. Each picture
 * added raises the atlas version, from which a user of the texture can tell that the pixels
 * changed.
 */
#include "engine/ui/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/ui/TextLayout.h"

namespace engine {
namespace {
constexpr int kAtlasWidth = 1024;
constexpr int kAtlasHeight = 1024;
constexpr int kAtlasGap = 1;
}  // namespace

std::shared_ptr<Font> Font::LoadFile(const std::string& path, const std::string& name) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("font '" + path + "' cannot be opened");
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return FromBytes(std::move(bytes), name.empty() ? path : name);
}

std::shared_ptr<Font> Font::FromBytes(std::vector<uint8_t> bytes, const std::string& name) {
    std::shared_ptr<Font> font(new Font());
    font->_name = name;
    // The bytes move into the font before stb_truetype sees them, because its font info keeps
    // pointing into this buffer and needs it for every later call.
    font->_bytes = std::move(bytes);
    font->_info = std::make_unique<stbtt_fontinfo>();
    int offset = font->_bytes.empty() ? -1 : stbtt_GetFontOffsetForIndex(font->_bytes.data(), 0);
    if (offset < 0 || !stbtt_InitFont(font->_info.get(), font->_bytes.data(), offset))
        throw std::runtime_error("font '" + name + "' is not a TrueType font");
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(font->_info.get(), &ascent, &descent, &lineGap);
    // Scale divides by this difference, so it must be positive. An ascent of 800 and a descent of
    // -200 give 1000 units, and a size of 50 then scales by 0.05.
    if (ascent - descent <= 0) throw std::runtime_error("font '" + name + "' has no vertical metrics");
    font->_ascent = static_cast<float>(ascent);
    font->_descent = static_cast<float>(descent);
    font->_lineGap = static_cast<float>(lineGap);
    font->_atlas = std::make_unique<UiTexture>();
    font->_atlas->name = name + " atlas";
    font->_atlas->width = kAtlasWidth;
    font->_atlas->height = kAtlasHeight;
    font->_atlas->channels = 1;
    font->_atlas->pixels.assign(static_cast<size_t>(kAtlasWidth) * kAtlasHeight, 0);
    return font;
}

// Defined here because the unique_ptr needs the complete stbtt_fontinfo type to delete it.
Font::~Font() = default;

float Font::Advance(uint32_t codepoint, float size) const {
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(_info.get(), static_cast<int>(codepoint), &advance, &bearing);
    return advance * Scale(size);
}

float Font::Kerning(uint32_t left, uint32_t right, float size) const {
    return stbtt_GetCodepointKernAdvance(_info.get(), static_cast<int>(left), static_cast<int>(right)) * Scale(size);
}

bool Font::HasGlyph(uint32_t codepoint) const { return stbtt_FindGlyphIndex(_info.get(), static_cast<int>(codepoint)) != 0; }

const Font::AtlasGlyph& Font::Glyph(uint32_t codepoint) {
    auto found = _glyphs.find(codepoint);
    if (found != _glyphs.end()) return found->second;
    // The entry is stored before rasterising, so a blank, or a glyph that finds no room, is
    // remembered with zero size and not tried again.
    AtlasGlyph& glyph = _glyphs[codepoint];
    int width = 0, height = 0, xoff = 0, yoff = 0;
    // Makes the value drop from 128 at the edge to 0 at the padding's full 6 pixels, about 21.3
    // per pixel.
    const float pixelDistanceScale = static_cast<float>(kSdfEdgeValue) / kSdfPadding;
    unsigned char* bitmap = stbtt_GetCodepointSDF(_info.get(), stbtt_ScaleForPixelHeight(_info.get(), kRasterSize),
                                                  static_cast<int>(codepoint), kSdfPadding, kSdfEdgeValue,
                                                  pixelDistanceScale, &width, &height, &xoff, &yoff);
    if (bitmap && width > 0 && height > 0) {
        if (PlaceInAtlas(glyph, bitmap, width, height)) {
            // stb_truetype measures y downwards, so the sign flips: a bitmap top at -40 becomes 40
            // above the baseline.
            glyph.offset = Vec2(xoff, -yoff);
            glyph.size = Vec2(width, height);
        }
    }
    if (bitmap) stbtt_FreeSDF(bitmap, nullptr);
    return glyph;
}

// Letters already in the atlas cost nothing against `most`, so repeated calls with the same text
// work through it in small portions.
int Font::RasteriseLetters(std::string_view letters, int most) {
    int rasterised = 0;
    for (size_t at = 0; at < letters.size() && rasterised < most;) {
        size_t length = 1;
        const uint32_t codepoint = TextLayout::DecodeUtf8(letters, at, length);
        at += length;
        const bool blank = codepoint == ' ' || codepoint == '\t' || codepoint == '\n' || codepoint == '\r';
        if (blank || _glyphs.contains(codepoint)) continue;
        Glyph(codepoint);
        ++rasterised;
    }
    return rasterised;
}

bool Font::PlaceInAtlas(AtlasGlyph& glyph, const unsigned char* bitmap, int width, int height) {
    if (width > _atlas->width) return false;
    // Starts a new row when the glyph would cross the right edge: at x = 1000 a width of 40 needs
    // 1040 of 1024.
    if (_shelfX + width > _atlas->width) {
        _shelfX = 0;
        _shelfY += _shelfHeight + kAtlasGap;
        _shelfHeight = 0;
    }
    if (_shelfY + height > _atlas->height) return false;  // full: the glyph draws blank (room for ~350)
    for (int row = 0; row < height; ++row)
        std::copy_n(bitmap + row * width, width, _atlas->pixels.begin() + (_shelfY + row) * _atlas->width + _shelfX);
    Vec2 atlasSize(_atlas->width, _atlas->height);
    glyph.uvRect = {Vec2(_shelfX, _shelfY) / atlasSize, Vec2(width, height) / atlasSize};
    _shelfX += width + kAtlasGap;
    // The tallest glyph sets the row's height, so the next row clears all of them.
    _shelfHeight = std::max(_shelfHeight, height);
    ++_atlas->version;
    return true;
}

}  // namespace engine
