/*
 * Draws a string as quads, one for each visible glyph or inline sprite, placed by a cached
 * TextLayout. Populate asks layout() first, which compares the present fields with those of the
 * last build and lays out again only when they differ. That call also sets the font and
 * `_laidOutSize`, on which Populate and PopulateOutline rely. ShrinkToRect may follow a build with
 * a second one at a smaller size.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/ui/UiAssets.h"

namespace engine {
namespace {
// Font and sprite set are compared by address, so a change inside a set goes unnoticed here;
// layout() compares the set's version for that.
bool SameSettings(const TextLayoutSettings& a, const TextLayoutSettings& b) {
    return a.font == b.font && a.size == b.size && a.rect == b.rect && a.horizontal == b.horizontal &&
           a.vertical == b.vertical && a.wrap == b.wrap && a.lineSpacing == b.lineSpacing && a.spriteSet == b.spriteSet;
}
// Working on bytes is fine for UTF-8: the bytes of longer sequences are 0x80 or above, outside 'a'
// to 'z'.
std::string Capitals(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}
}  // namespace

Text::Text() { raycastTarget = false; }

// Stores the default font in `font`, which is why code that runs after layout() can dereference
// `font`.
Font* Text::ResolvedFont() {
    if (!font) font = UiAssets::DefaultFont();
    return font.get();
}

TextLayoutSettings Text::CurrentSettings() {
    TextLayoutSettings settings;
    settings.font = ResolvedFont();
    settings.size = fontSize;
    settings.rect = rectTransform().rect();
    settings.horizontal = horizontalAlignment;
    settings.vertical = verticalAlignment;
    settings.wrap = wrap;
    settings.lineSpacing = lineSpacing;
    settings.spriteSet = _spriteSet.get();
    return settings;
}

// Scales the size by the tighter of the two ratios and builds again. Without wrapping, a text
// needing 200 by 50 in a rectangle of 100 by 40 gets min(0.5, 0.8) = 0.5, so size 64 becomes 32.
// `settings` is a copy on purpose: layout() stores its own, with the unshrunk size, as the key for
// the next comparison.
void Text::ShrinkToRect(TextLayoutSettings settings) {
    const Vec2 needed = _layout.preferredSize;
    float factor = 1.0f;
    // A wrapped text is not scaled for width, as its lines are already broken to fit.
    if (!wrap && needed.x > settings.rect.size.x && needed.x > 0.0f) factor = settings.rect.size.x / needed.x;
    if (needed.y > settings.rect.size.y && needed.y > 0.0f) factor = std::min(factor, settings.rect.size.y / needed.y);
    if (factor >= 1.0f) return;
    settings.size *= factor;
    _layout.Build(allCaps ? Capitals(text) : text, settings);
    _laidOutSize = settings.size;
}

const TextLayout& Text::layout() {
    TextLayoutSettings settings = CurrentSettings();
    // 0 stands for no set; a set's version starts at 1.
    uint64_t setVersion = _spriteSet ? _spriteSet->version : 0;
    bool current = _hasLayout && _laidOutText == text && SameSettings(settings, _laidOutSettings) &&
                   _laidOutSetVersion == setVersion && _laidOutStyle == Style();
    if (!current) {
        _layout.Build(allCaps ? Capitals(text) : text, settings);
        _laidOutSize = settings.size;
        if (shrinkToFit) ShrinkToRect(settings);
        _laidOutStyle = Style();
        _laidOutText = text;
        _laidOutSettings = settings;
        _laidOutSetVersion = setVersion;
        _hasLayout = true;
    }
    return _layout;
}

void Text::Populate(UiDrawList& list, float groupAlpha) {
    // Must come before `font` and `_laidOutSize` are used, since it sets both.
    const TextLayout& laidOut = layout();
    Font& usedFont = *font;
    Mat4 toWorld = transform().localToWorldMatrix();
    Color textColor = FinalColor(groupAlpha);
    // Untinted sprites still take the text's alpha, so they fade with it.
    Color spriteColor = tintSprites ? textColor : Color{1.0f, 1.0f, 1.0f, textColor.a};
    if (outlineWidth > 0.0f) PopulateOutline(list, toWorld, textColor.a);
    // Converts glyph measures from the atlas's raster size to the size drawn.
    const float rasterScale = _laidOutSize / Font::kRasterSize;
    for (const TextLayoutItem& item : laidOut.items) {
        Vec3 corners[4];
        if (item.kind == TextLayoutItem::Kind::Sprite) {
            const Sprite* sprite = _spriteSet ? _spriteSet->Get(item.spriteIndex) : nullptr;
            if (!sprite) continue;
            WorldCorners(toWorld, item.box, corners);
            list.AddQuad(corners, sprite->uvRect, sprite->texture.get(), UiShader::Sprite, spriteColor);
            continue;
        }
        const Font::AtlasGlyph& glyph = usedFont.Glyph(item.codepoint);
        // A glyph without a picture needs no quad; its advance is already part of the layout.
        if (glyph.size.x <= 0.0f) continue;
        // The offset leads from the pen to the glyph's top left corner. As y points up, the
        // rectangle's `min` is the bottom left, hence the height is subtracted below.
        Vec2 topLeft = item.pen + glyph.offset * rasterScale;
        Vec2 size = glyph.size * rasterScale;
        WorldCorners(toWorld, {topLeft - Vec2(0.0f, size.y), size}, corners);
        list.AddQuad(corners, glyph.uvRect, &usedFont.atlas(), UiShader::DistanceField, textColor);
    }
}

// Copies byte by byte, so longer UTF-8 sequences, spaces and line breaks come through whole. A '<'
// that does not begin a valid tag is copied like any other character.
std::string Text::DrawnLetters() const {
    const std::string shown = allCaps ? Capitals(text) : text;
    std::string letters;
    for (size_t at = 0; at < shown.size();) {
        int spriteIndex = -1;
        size_t length = 1;
        if (shown[at] == '<' && TextLayout::ParseSpriteTag(shown, at, spriteIndex, length)) {
            at += length;
            continue;
        }
        letters += shown[at++];
    }
    return letters;
}

void Text::PopulateOutline(UiDrawList& list, const Mat4& toWorld, float alpha) {
    // Eight offset copies of the letters: a ring of outlineWidth around each stroke.
    constexpr float kDiagonal = 0.7071f;
    // kDiagonal is about 1/√2, which puts the diagonal copies at the same distance as the straight
    // ones.
    const Vec2 directions[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {kDiagonal, kDiagonal}, {-kDiagonal, kDiagonal},
                               {kDiagonal, -kDiagonal}, {-kDiagonal, -kDiagonal}};
    const Color ink = outlineColor.WithAlpha(outlineColor.a * alpha);
    Font& usedFont = *font;
    const float rasterScale = _laidOutSize / Font::kRasterSize;
    // The outline shrinks with the letters: width 4 at fontSize 64 becomes 2 when the text is
    // drawn at 32. The lower limit avoids a division by zero.
    const float width = outlineWidth * _laidOutSize / std::max(fontSize, 1e-3f);
    for (const Vec2& direction : directions)
        for (const TextLayoutItem& item : _layout.items) {
            if (item.kind == TextLayoutItem::Kind::Sprite) continue;
            const Font::AtlasGlyph& glyph = usedFont.Glyph(item.codepoint);
            if (glyph.size.x <= 0.0f) continue;
            const Vec2 size = glyph.size * rasterScale;
            const Vec2 topLeft = item.pen + glyph.offset * rasterScale + direction * width;
            Vec3 corners[4];
            WorldCorners(toWorld, {topLeft - Vec2(0.0f, size.y), size}, corners);
            list.AddQuad(corners, glyph.uvRect, &usedFont.atlas(), UiShader::DistanceField, ink);
        }
}

// Most absent fields keep their present value, but the two alignments do not: an absent or unknown
// name sets Center or Middle.
void Text::ReadFields(const PrefabFields& fields) {
    Graphic::ReadFields(fields);
    text = fields.String("text", text);
    if (fields.Has("font")) font = UiAssets::LoadFont(fields.String("font"));
    fontSize = fields.Float("fontSize", fontSize);
    shrinkToFit = fields.Bool("shrinkToFit", shrinkToFit);
    std::string horizontal = fields.String("alignment", "Center");
    horizontalAlignment = horizontal == "Left"    ? HorizontalAlignment::Left
                          : horizontal == "Right" ? HorizontalAlignment::Right
                                                  : HorizontalAlignment::Center;
    std::string vertical = fields.String("verticalAlignment", "Middle");
    verticalAlignment = vertical == "Top"      ? VerticalAlignment::Top
                        : vertical == "Bottom" ? VerticalAlignment::Bottom
                                               : VerticalAlignment::Middle;
    wrap = fields.Bool("wrap", wrap);
    lineSpacing = fields.Float("lineSpacing", lineSpacing);
}

}  // namespace engine
