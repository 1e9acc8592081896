#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/ui/Rect.h"

namespace engine {

class Font;
class SpriteSet;

enum class HorizontalAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Middle, Bottom };

/// What a text lays out with. Units are the text's own (canvas units).
struct TextLayoutSettings {
    const Font* font = nullptr;
    float size = 48.0f;
    /// The rectangle to lay out in (the text element's local rectangle).
    Rect rect;
    HorizontalAlignment horizontal = HorizontalAlignment::Left;
    VerticalAlignment vertical = VerticalAlignment::Top;
    /// Breaks lines at spaces to fit the rectangle's width (a word wider than it breaks anywhere).
    bool wrap = true;
    /// Multiplies the font's line height.
    float lineSpacing = 1.0f;
    /// For the width of inline sprites (each is `size` high and as wide as its aspect); may be null.
    const SpriteSet* spriteSet = nullptr;
};

/// One laid-out piece of a text: a glyph or an inline sprite.
struct TextLayoutItem {
    enum class Kind : uint8_t { Glyph, Sprite };
    Kind kind = Kind::Glyph;
    uint32_t codepoint = 0;
    int spriteIndex = -1;
    /// Pen position on the baseline, in the rectangle's space (y up).
    Vec2 pen{0.0f};
    float advance = 0.0f;
    /// The item's box: a glyph's advance from descender to ascender, a sprite's picture.
    Rect box;
    int line = 0;
};

struct TextLine {
    int firstItem = 0;
    int itemCount = 0;
    float width = 0.0f;
    float baseline = 0.0f;
};

/// Lays out a string: UTF-8, "\n" breaks a line, "<sprite=N>" puts picture N of the sprite set
/// inline (any other '<' is shown as it is). Spaces are not items; a line's width leaves out the
/// spaces at its end.
class TextLayout {
public:
    std::vector<TextLayoutItem> items;
    std::vector<TextLine> lines;
    /// Width of the widest line and height of all lines (ascender of the first to descender of the last).
    Vec2 preferredSize{0.0f};

    /// Reuses this object's buffers.
    void Build(std::string_view text, const TextLayoutSettings& settings);
    /// The bounds of every item, or an empty rect at the layout's origin.
    Rect Bounds() const;

    /// Reads "<sprite=N>" at `text[at]`; on success sets `index` and `length`.
    static bool ParseSpriteTag(std::string_view text, size_t at, int& index, size_t& length);
    /// Decodes one UTF-8 sequence at `text[at]` (invalid bytes read as U+FFFD); sets `length`.
    static uint32_t DecodeUtf8(std::string_view text, size_t at, size_t& length);

private:
    struct Atom {
        TextLayoutItem item;
        bool isSpace = false;
        bool isNewline = false;
    };
    void MakeAtoms(std::string_view text, const TextLayoutSettings& settings);
    void BreakLines(const TextLayoutSettings& settings);
    void PlaceLines(const TextLayoutSettings& settings);

    std::vector<Atom> _atoms;
    std::vector<std::pair<size_t, size_t>> _lineAtoms;  // [first, end) of the atoms of each line
};

}  // namespace engine
