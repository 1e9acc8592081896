/*
 * Gathers quads into shared vertex and index buffers, cut into commands that can each be drawn in
 * one go, and tests whether finished lists hide what lies behind them. The order of calls is
 * Clear, then SetClip, then AddQuad in painter's order, since a quad takes the clip last set.
 */
#include "engine/ui/UiDrawList.h"

namespace engine {

namespace {
// Leans towards false: two half-window quads merged into one command have 12 indices and do not
// count, even if together they fill the window.
bool CoversWindow(const UiDrawList& list, const UiDrawCommand& command, int width, int height) {
    if (command.indexCount != 6 || command.clipped || command.shader != UiShader::Sprite) return false;
    if (command.texture && !command.texture->opaque) return false;
    Vec2 lo(1e30f), hi(-1e30f);
    for (uint32_t i = command.firstIndex; i < command.firstIndex + 6; ++i) {
        const UiVertex& vertex = list.vertices[list.indices[i]];
        if (vertex.color.a < 1.0f) return false;
        lo = glm::min(lo, Vec2(vertex.position));
        hi = glm::max(hi, Vec2(vertex.position));
    }
    // Upright: every corner sits on the bounds' edges in both x and y.
    for (uint32_t i = command.firstIndex; i < command.firstIndex + 6; ++i) {
        // Exact comparison is sound because the bounds were copied from these same corners. A quad
        // turned by 45 degrees has corners midway along its bounds and fails.
        const Vec3& at = list.vertices[list.indices[i]].position;
        if ((at.x != lo.x && at.x != hi.x) || (at.y != lo.y && at.y != hi.y)) return false;
    }
    return lo.x <= 0.0f && lo.y <= 0.0f && hi.x >= static_cast<float>(width) && hi.y >= static_cast<float>(height);
}
}  // namespace

bool UiDrawList::CoversWindow(const std::vector<const UiDrawList*>& lists, int width, int height) {
    for (const UiDrawList* list : lists) {
        if (!list || !list->screenSpace) continue;
        for (const UiDrawCommand& command : list->commands)
            if (engine::CoversWindow(*list, command, width, height)) return true;
    }
    return false;
}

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
    // An unclipped state stores an empty rectangle, so a leftover one cannot split batches in
    // AddQuad's comparison.
    _clipRect = clipped ? clipRect : Rect{};
}

void UiDrawList::AddQuad(const Vec3 (&corners)[4], const Rect& uv, const UiTexture* texture, UiShader shader,
                         const Color& color) {
    if (color.a <= 0.0f) return;
    // Only the last command may grow; joining an earlier one would change what is drawn on top.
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
    // Two triangles share the diagonal from corner 0 to corner 2: with 4 vertices already present,
    // the indices are 4, 5, 6 and 4, 6, 7.
    for (uint32_t offset : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + offset);
    commands.back().indexCount += 6;
}

}  // namespace engine
