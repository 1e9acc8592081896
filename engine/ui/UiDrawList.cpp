#include "engine/ui/UiDrawList.h"

namespace engine {

void UiDrawList::Clear() {
    canvas = nullptr;
    vertices.clear();
    indices.clear();
    commands.clear();
    _clipped = false;
    _clipRect = {};
}

void UiDrawList::SetClip(bool clipped, const Rect& clipRect) {
    _clipped = clipped;
    _clipRect = clipped ? clipRect : Rect{};
}

void UiDrawList::AddQuad(const Vec3 (&corners)[4], const Rect& uv, const UiTexture* texture, UiShader shader,
                         const Color& color) {
    if (color.a <= 0.0f) return;
    bool sameBatch = !commands.empty() && commands.back().texture == texture && commands.back().shader == shader &&
                     commands.back().clipped == _clipped && commands.back().clipRect == _clipRect;
    if (!sameBatch) {
        commands.push_back({texture, shader, _clipped, _clipRect, static_cast<uint32_t>(indices.size()), 0});
    }
    auto base = static_cast<uint32_t>(vertices.size());
    Vec2 lo = uv.min, hi = uv.max();
    vertices.push_back({corners[0], {lo.x, hi.y}, color});
    vertices.push_back({corners[1], {lo.x, lo.y}, color});
    vertices.push_back({corners[2], {hi.x, lo.y}, color});
    vertices.push_back({corners[3], {hi.x, hi.y}, color});
    for (uint32_t offset : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + offset);
    commands.back().indexCount += 6;
}

}  // namespace engine
