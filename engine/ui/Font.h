#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/ui/Rect.h"
#include "engine/ui/UiTexture.h"

struct stbtt_fontinfo;

namespace engine {

/// A TrueType font read with stb_truetype. Metrics come from the font file, so text lays out
/// headless; glyph pictures are rasterised on first use into a signed-distance-field atlas (R8,
/// one raster size for every text size, so text stays crisp when scaled). The atlas has a fixed size,
/// so coordinates handed out never change.
///
/// Sizes are in the text's units: `size` is the height from the lowest descender to the highest
/// ascender (stb_truetype's pixel height). Metrics are y up, relative to the baseline.
class Font {
public:
    /// Raster height of the atlas glyphs, in atlas pixels, and the distance-field spread.
    static constexpr float kRasterSize = 48.0f;
    static constexpr int kSdfPadding = 6;
    /// Atlas value at the glyph's edge (0 to 255); the shader thresholds at 128/255.
    static constexpr int kSdfEdgeValue = 128;

    /// A glyph's picture in the atlas and where it sits relative to the pen, at raster size.
    struct AtlasGlyph {
        Rect uvRect;       // in atlas texture coordinates (y down)
        Vec2 offset{0.0f};  // top-left of the bitmap from the pen, y up, at kRasterSize
        Vec2 size{0.0f};    // bitmap size at kRasterSize; zero for blanks
    };

    /// Reads a .ttf file; throws std::runtime_error naming the file when it cannot.
    static std::shared_ptr<Font> LoadFile(const std::string& path, const std::string& name = {});
    static std::shared_ptr<Font> FromBytes(std::vector<uint8_t> bytes, const std::string& name);
    ~Font();
    Font(const Font&) = delete;

    const std::string& name() const { return _name; }
    float Ascent(float size) const { return _ascent * Scale(size); }
    /// Below the baseline: a negative number.
    float Descent(float size) const { return _descent * Scale(size); }
    /// Baseline to baseline.
    float LineHeight(float size) const { return (_ascent - _descent + _lineGap) * Scale(size); }
    float Advance(uint32_t codepoint, float size) const;
    float Kerning(uint32_t left, uint32_t right, float size) const;
    bool HasGlyph(uint32_t codepoint) const;

    /// The glyph's atlas entry, rasterising it on first use (the atlas's version rises then).
    const AtlasGlyph& Glyph(uint32_t codepoint);
    /// Rasterises up to `most` of the letters of a UTF-8 string that are not rasterised yet (not
    /// spaces or line breaks); how many it rasterised.
    int RasteriseLetters(std::string_view letters, int most);
    const UiTexture& atlas() const { return *_atlas; }

private:
    Font() = default;
    float Scale(float size) const { return size / (_ascent - _descent); }
    bool PlaceInAtlas(AtlasGlyph& glyph, const unsigned char* bitmap, int width, int height);

    std::string _name;
    std::vector<uint8_t> _bytes;
    std::unique_ptr<stbtt_fontinfo> _info;
    float _ascent = 0.0f, _descent = 0.0f, _lineGap = 0.0f;  // font units
    std::unordered_map<uint32_t, AtlasGlyph> _glyphs;
    std::unique_ptr<UiTexture> _atlas;
    int _shelfX = 0, _shelfY = 0, _shelfHeight = 0;  // atlas packing cursor
};

}  // namespace engine
