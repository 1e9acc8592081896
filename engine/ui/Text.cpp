#include "engine/ui/Text.h"

#include "engine/core/Transform.h"
#include "engine/ui/UiAssets.h"

namespace engine {
namespace {
bool SameSettings(const TextLayoutSettings& a, const TextLayoutSettings& b) {
    return a.font == b.font && a.size == b.size && a.rect == b.rect && a.horizontal == b.horizontal &&
           a.vertical == b.vertical && a.wrap == b.wrap && a.lineSpacing == b.lineSpacing && a.spriteSet == b.spriteSet;
}
}  // namespace

Text::Text() { raycastTarget = false; }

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

const TextLayout& Text::layout() {
    TextLayoutSettings settings = CurrentSettings();
    uint64_t setVersion = _spriteSet ? _spriteSet->version : 0;
    bool current = _hasLayout && _laidOutText == text && SameSettings(settings, _laidOutSettings) &&
                   _laidOutSetVersion == setVersion;
    if (!current) {
        _layout.Build(text, settings);
        _laidOutText = text;
        _laidOutSettings = settings;
        _laidOutSetVersion = setVersion;
        _hasLayout = true;
    }
    return _layout;
}

void Text::Populate(UiDrawList& list, float groupAlpha) {
    const TextLayout& laidOut = layout();
    Font& usedFont = *font;
    Mat4 toWorld = transform().localToWorldMatrix();
    Color textColor = FinalColor(groupAlpha);
    Color spriteColor = tintSprites ? textColor : Color{1.0f, 1.0f, 1.0f, textColor.a};
    const float rasterScale = fontSize / Font::kRasterSize;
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
        if (glyph.size.x <= 0.0f) continue;
        Vec2 topLeft = item.pen + glyph.offset * rasterScale;
        Vec2 size = glyph.size * rasterScale;
        WorldCorners(toWorld, {topLeft - Vec2(0.0f, size.y), size}, corners);
        list.AddQuad(corners, glyph.uvRect, &usedFont.atlas(), UiShader::DistanceField, textColor);
    }
}

void Text::ReadFields(const PrefabFields& fields) {
    Graphic::ReadFields(fields);
    text = fields.String("text", text);
    if (fields.Has("font")) font = UiAssets::LoadFont(fields.String("font"));
    fontSize = fields.Float("fontSize", fontSize);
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
