/*
 * Turns an image into textured quads for the draw list. Populate computes the tint, world matrix
 * and drawn rectangle once, then either hands over to PopulateSliced for up to nine quads or emits
 * a single quad. Without a sprite the quad has a null texture and the full 0 to 1 coordinates.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/ui/UiAssets.h"

namespace engine {

Rect Image::DrawnRect() const {
    Rect rect = rectTransform().rect();
    if (!preserveAspect || !sprite || rect.size.x <= 0.0f || rect.size.y <= 0.0f) return rect;
    float spriteAspect = sprite->aspect();
    Vec2 size = rect.size;
    // Only the side that is too long shrinks: a square sprite (aspect 1) in a 100 x 50 rectangle
    // has 2 > 1, so the width becomes 50.
    if (size.x / size.y > spriteAspect) size.x = size.y * spriteAspect;
    else size.y = size.x / spriteAspect;
    return {rect.center() - size * 0.5f, size};
}

void Image::Populate(UiDrawList& list, float groupAlpha) {
    Color finalColor = FinalColor(groupAlpha);
    Mat4 toWorld = transform().localToWorldMatrix();
    Rect rect = DrawnRect();
    const UiTexture* texture = sprite ? sprite->texture.get() : nullptr;
    Rect uv = sprite ? sprite->uvRect : Rect{{0.0f, 0.0f}, {1.0f, 1.0f}};
    // A sliced image whose sprite has no borders falls through to the single stretched quad.
    if (type == Type::Sliced && sprite && sprite->isSliced()) {
        PopulateSliced(list, toWorld, rect, finalColor);
        return;
    }
    if (type == Type::Filled) {
        float amount = std::clamp(fillAmount, 0.0f, 1.0f);
        if (amount <= 0.0f) return;
        // Rectangle and texture coordinates shrink by the same factor with their low edge fixed,
        // so the sprite is cut off and not squeezed: 0.25 of a 200 wide bar draws 50.
        rect.size.x *= amount;
        uv.size.x *= amount;
    }
    Vec3 corners[4];
    WorldCorners(toWorld, rect, corners);
    list.AddQuad(corners, uv, texture, UiShader::Sprite, finalColor);
}

void Image::PopulateSliced(UiDrawList& list, const Mat4& toWorld, const Rect& rect, const Color& color) {
    // Borders: x = left, y = bottom, z = right, w = top (pixels of the sprite).
    Vec4 border = sprite->border;
    Vec2 lowBorder = Vec2(border.x, border.y) * sliceScale;
    Vec2 highBorder = Vec2(border.z, border.w) * sliceScale;
    for (int axis = 0; axis < 2; ++axis) {
        float needed = lowBorder[axis] + highBorder[axis];
        if (needed > rect.size[axis] && needed > 0.0f) {
            // Both borders shrink in proportion until they just meet: 30 + 30 in a width of 40
            // gives a factor of 2/3, so 20 each.
            float shrink = rect.size[axis] / needed;
            lowBorder[axis] *= shrink;
            highBorder[axis] *= shrink;
        }
    }
    const float xs[4] = {rect.min.x, rect.min.x + lowBorder.x, rect.max().x - highBorder.x, rect.max().x};
    const float ys[4] = {rect.min.y, rect.min.y + lowBorder.y, rect.max().y - highBorder.y, rect.max().y};
    // Texture coordinates run top to bottom: the bottom border is at the high v end.
    const Rect& uv = sprite->uvRect;
    Vec2 texel = uv.size / sprite->pixelSize;
    // These use the unscaled border, so sliceScale and shrinking change how large a corner is
    // drawn, not which part of the sprite it shows.
    const float us[4] = {uv.min.x, uv.min.x + border.x * texel.x, uv.max().x - border.z * texel.x, uv.max().x};
    const float vs[4] = {uv.max().y, uv.max().y - border.y * texel.y, uv.min.y + border.w * texel.y, uv.min.y};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            Rect cell = Rect::FromMinMax({xs[column], ys[row]}, {xs[column + 1], ys[row + 1]});
            // A zero border, or borders that meet, leave cells without area.
            if (cell.size.x <= 0.0f || cell.size.y <= 0.0f) continue;
            // vs falls as the row rises, so row + 1 holds the smaller v.
            Rect cellUv = Rect::FromMinMax({us[column], vs[row + 1]}, {us[column + 1], vs[row]});
            Vec3 corners[4];
            WorldCorners(toWorld, cell, corners);
            list.AddQuad(corners, cellUv, sprite->texture.get(), UiShader::Sprite, color);
        }
    }
}

void Image::ReadFields(const PrefabFields& fields) {
    Graphic::ReadFields(fields);
    if (fields.Has("sprite")) sprite = UiAssets::LoadSprite(fields.String("sprite"));
    std::string typeName = fields.String("type", "Simple");
    // An absent or unknown type name gives Simple.
    type = typeName == "Sliced" ? Type::Sliced : typeName == "Filled" ? Type::Filled : Type::Simple;
    preserveAspect = fields.Bool("preserveAspect", preserveAspect);
    sliceScale = fields.Float("sliceScale", sliceScale);
    fillAmount = fields.Float("fillAmount", fillAmount);
}

}  // namespace engine
