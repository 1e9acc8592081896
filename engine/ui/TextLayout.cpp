/*
 * Turns a string into positioned glyphs and sprites in three passes, which Build runs in order.
 * MakeAtoms measures each character or tag into `_atoms`, BreakLines divides these into index
 * ranges in `_lineAtoms`, and PlaceLines aligns the ranges and fills the public `items` and
 * `lines`. Each pass reads what the one before it left in the members, so none can run alone.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <charconv>

#include "engine/ui/Font.h"
#include "engine/ui/SpriteSet.h"

namespace engine {
namespace {
constexpr std::string_view kSpriteTag = "<sprite=";
constexpr uint32_t kReplacement = 0xFFFD;
}  // namespace

// For "<sprite=12>" at 0 the digits start at 8 and '>' is at 10, giving index 12 and length 11. On
// failure both outputs keep their values, so callers can go on to treat the '<' as a plain
// character.
bool TextLayout::ParseSpriteTag(std::string_view text, size_t at, int& index, size_t& length) {
    if (text.substr(at, kSpriteTag.size()) != kSpriteTag) return false;
    size_t digitsAt = at + kSpriteTag.size();
    size_t close = text.find('>', digitsAt);
    // At least one and at most six characters may stand before the '>'.
    if (close == std::string_view::npos || close == digitsAt || close - digitsAt > 6) return false;
    int value = 0;
    auto [end, error] = std::from_chars(text.data() + digitsAt, text.data() + close, value);
    // The number must reach right up to the '>', which rejects "12a"; "-1" parses but is refused
    // as negative.
    if (error != std::errc() || end != text.data() + close || value < 0) return false;
    index = value;
    length = close + 1 - at;
    return true;
}

// A malformed sequence uses up one byte only, so decoding resumes at the very next byte and the
// caller's loop always advances. `at` must lie inside the text.
uint32_t TextLayout::DecodeUtf8(std::string_view text, size_t at, size_t& length) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(at);
    // The lead byte's high bits give the number of bytes that follow; -1 marks a byte that cannot
    // start a sequence.
    int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
    length = 1;
    if (extra < 0) return kReplacement;
    // The sequence is cut off by the end of the text; reading on would leave the buffer.
    if (at + extra >= text.size() && extra > 0) return kReplacement;
    // The mask keeps the lead byte's payload bits. For C3 A9, 0xC3 & 0x1F is 3, and the loop makes
    // (3 << 6) | 0x29 = 0xE9, an "é".
    uint32_t codepoint = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return kReplacement;
        codepoint = (codepoint << 6) | (byte(at + i) & 0x3F);
    }
    length = static_cast<size_t>(extra) + 1;
    return codepoint;
}

void TextLayout::Build(std::string_view text, const TextLayoutSettings& settings) {
    items.clear();
    lines.clear();
    preferredSize = Vec2(0.0f);
    // Without a font or a positive size the layout stays empty, with a preferred size of zero.
    if (!settings.font || settings.size <= 0.0f) return;
    MakeAtoms(text, settings);
    BreakLines(settings);
    PlaceLines(settings);
}

void TextLayout::MakeAtoms(std::string_view text, const TextLayoutSettings& settings) {
    _atoms.clear();
    const Font& font = *settings.font;
    const float size = settings.size;
    const float ascent = font.Ascent(size), descent = font.Descent(size);
    uint32_t previous = 0;
    for (size_t at = 0; at < text.size();) {
        Atom atom;
        int spriteIndex = -1;
        size_t length = 1;
        if (text[at] == '<' && ParseSpriteTag(text, at, spriteIndex, length)) {
            const Sprite* sprite = settings.spriteSet ? settings.spriteSet->Get(spriteIndex) : nullptr;
            // `descent` is below the baseline and so negative, which makes this the full height of
            // the line box.
            float height = ascent - descent;
            // A sprite missing from the set still takes up a square.
            float width = height * (sprite ? sprite->aspect() : 1.0f);
            atom.item.kind = TextLayoutItem::Kind::Sprite;
            atom.item.spriteIndex = spriteIndex;
            atom.item.advance = width;
            atom.item.box = {Vec2(0.0f, descent), Vec2(width, height)};
            // 0 means no left neighbour, so no kerning is applied across a sprite or a line break.
            previous = 0;
        } else {
            uint32_t codepoint = DecodeUtf8(text, at, length);
            // Dropped, so that "\r\n" breaks the line once.
            if (codepoint == '\r') {
                at += length;
                continue;
            }
            atom.isNewline = codepoint == '\n';
            atom.isSpace = codepoint == ' ' || codepoint == '\t';
            if (codepoint == '\t') codepoint = ' ';
            atom.item.codepoint = codepoint;
            if (!atom.isNewline) {
                float kerning = previous ? font.Kerning(previous, codepoint, size) : 0.0f;
                // Kerning belongs to the gap between two glyphs, so it goes onto the earlier one's
                // advance and moves the pen for this one. The earlier one's box keeps its unkerned
                // width.
                if (!_atoms.empty() && !_atoms.back().isNewline) _atoms.back().item.advance += kerning;
                atom.item.advance = font.Advance(codepoint, size);
                atom.item.box = {Vec2(0.0f, descent), Vec2(atom.item.advance, ascent - descent)};
            }
            previous = atom.isNewline ? 0 : codepoint;
        }
        _atoms.push_back(atom);
        at += length;
    }
}

// Breaks after the last space that fits. With advances of 10 and a width of 50, "aaa bbb"
// overflows at the second b: the line ends after the space, the first b is counted again as width
// 10, and the second brings it to 20.
void TextLayout::BreakLines(const TextLayoutSettings& settings) {
    _lineAtoms.clear();
    const float maxWidth = settings.rect.width();
    size_t lineStart = 0;
    float width = 0.0f;
    size_t breakAfterSpace = std::string_view::npos;  // first atom of the word after the last space
    auto endLine = [&](size_t end, size_t nextStart) {
        _lineAtoms.emplace_back(lineStart, end);
        lineStart = nextStart;
        width = 0.0f;
        breakAfterSpace = std::string_view::npos;
    };
    for (size_t i = 0; i < _atoms.size(); ++i) {
        const Atom& atom = _atoms[i];
        if (atom.isNewline) {
            endLine(i, i + 1);
            continue;
        }
        // Spaces never overflow, as they are trimmed from the line's end later. `i > lineStart`
        // gives every wrapped line at least one atom, even in a rectangle of no width. The
        // tolerance absorbs rounding when a text exactly fits.
        bool overflows = settings.wrap && !atom.isSpace && i > lineStart && width + atom.item.advance > maxWidth + 1e-3f;
        if (overflows) {
            if (breakAfterSpace != std::string_view::npos && breakAfterSpace > lineStart) {
                endLine(breakAfterSpace, breakAfterSpace);
                for (size_t j = lineStart; j < i; ++j) width += _atoms[j].item.advance;
            } else {
                // No space on this line to break at, so the word itself is split here.
                endLine(i, i);
            }
        }
        if (atom.isSpace) breakAfterSpace = i + 1;
        width += atom.item.advance;
    }
    // Adds the last line, even an empty one: an empty text has one line and so the height of one.
    _lineAtoms.emplace_back(lineStart, _atoms.size());
}

void TextLayout::PlaceLines(const TextLayoutSettings& settings) {
    const Font& font = *settings.font;
    const float ascent = font.Ascent(settings.size), descent = font.Descent(settings.size);
    const float lineHeight = font.LineHeight(settings.size) * settings.lineSpacing;
    const int lineCount = static_cast<int>(_lineAtoms.size());
    // Line spacing counts only between lines. With ascent 40, descent -10 and line height 60,
    // three lines take 50 + 120 = 170; centred on y = 0 they start at 85, with baselines at 45,
    // -15 and -75, and end at -85.
    const float blockHeight = (ascent - descent) + lineHeight * (lineCount - 1);
    const Rect& rect = settings.rect;
    float top = settings.vertical == VerticalAlignment::Top      ? rect.max().y
                : settings.vertical == VerticalAlignment::Middle ? rect.center().y + blockHeight * 0.5f
                                                                 : rect.min.y + blockHeight;
    for (int lineIndex = 0; lineIndex < lineCount; ++lineIndex) {
        auto [first, end] = _lineAtoms[lineIndex];
        size_t trimmedEnd = end;
        while (trimmedEnd > first && _atoms[trimmedEnd - 1].isSpace) --trimmedEnd;
        size_t trimmedFirst = first;
        // Only a line begun by wrapping loses leading spaces; after a "\n" or at the text's start
        // they stay as an indent.
        bool wrapped = lineIndex > 0 && first > 0 && !_atoms[first - 1].isNewline;
        if (wrapped)
            while (trimmedFirst < trimmedEnd && _atoms[trimmedFirst].isSpace) ++trimmedFirst;
        float width = 0.0f;
        for (size_t i = trimmedFirst; i < trimmedEnd; ++i) width += _atoms[i].item.advance;
        float x = settings.horizontal == HorizontalAlignment::Left     ? rect.min.x
                  : settings.horizontal == HorizontalAlignment::Center ? rect.center().x - width * 0.5f
                                                                       : rect.max().x - width;
        TextLine line;
        line.firstItem = static_cast<int>(items.size());
        line.width = width;
        line.baseline = top - ascent - lineHeight * lineIndex;
        for (size_t i = trimmedFirst; i < trimmedEnd; ++i) {
            TextLayoutItem item = _atoms[i].item;
            item.pen = Vec2(x, line.baseline);
            item.box.min += item.pen;
            item.line = lineIndex;
            x += item.advance;
            // A space moves the pen but yields no item.
            if (!_atoms[i].isSpace) items.push_back(item);
        }
        line.itemCount = static_cast<int>(items.size()) - line.firstItem;
        lines.push_back(line);
        preferredSize.x = std::max(preferredSize.x, width);
    }
    preferredSize.y = blockHeight;
}

// Starts from the first item rather than from zero, which would stretch the bounds to the origin.
Rect TextLayout::Bounds() const {
    if (items.empty()) return {};
    Vec2 lo = items.front().box.min, hi = items.front().box.max();
    for (const TextLayoutItem& item : items) {
        lo = glm::min(lo, item.box.min);
        hi = glm::max(hi, item.box.max());
    }
    return Rect::FromMinMax(lo, hi);
}

}  // namespace engine
