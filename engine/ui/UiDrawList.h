#pragma once
// The UI's drawing interface: what the renderer consumes.
//
// Each frame the renderer calls UiDrawListBuilder::Build (after LateUpdate, in its OnRender), which
// runs the layout pass and fills one UiDrawList per active root canvas, in drawing order: world
// canvases first, then screen canvases by rising sort order. A list is triangles, two per quad,
// batched into commands in painter's order (draw the commands in order, later ones on top):
//
//  - Positions are world coordinates. For a screen canvas (`screenSpace`) they are window pixels,
//    origin bottom-left, z = 0: draw with an orthographic projection of (0..width, 0..height), no
//    depth test, alpha blending (straight alpha: src-alpha, one-minus-src-alpha).
//    For a world canvas they are scene coordinates: draw with the scene camera, depth test on,
//    depth writes off, after the opaque geometry.
//  - `texture` null means plain colour (sample white). Otherwise `texture->channels` says its format
//    (UiTexture.h), rows top to bottom, texture coordinate (0,0) at the first row. Upload when
//    `texture->version` differs from what you uploaded; keep your id in `rendererHandle`.
//  - `shader` Sprite: colour = vertex colour × texel (RGBA). DistanceField: the texel's red channel
//    is a signed distance (edge at Font::kSdfEdgeValue / 255); coverage = smoothstep(0.5 - w,
//    0.5 + w, d) with w from the screen-space derivative of d (fwidth), colour = vertex colour with
//    alpha × coverage. Linear filtering for both.
//  - `clipped` commands are scissored to `clipRect`, in the same coordinates as the positions (window
//    pixels for screen canvases; renderers may ignore clipping for world canvases).
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiTexture.h"

namespace engine {

class Canvas;

struct UiVertex {
    Vec3 position{0.0f};
    Vec2 uv{0.0f};
    Color color;
};

enum class UiShader : uint8_t { Sprite, DistanceField };

struct UiDrawCommand {
    const UiTexture* texture = nullptr;
    UiShader shader = UiShader::Sprite;
    bool clipped = false;
    Rect clipRect;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

/// The quads of one canvas; buffers keep their capacity between frames.
class UiDrawList {
public:
    const Canvas* canvas = nullptr;
    bool screenSpace = true;
    /// A world canvas whose quads the scene's depth does not hide.
    bool drawOnTop = false;
    int sortOrder = 0;
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UiDrawCommand> commands;

    void Clear();
    /// The clip of the quads added from now on; `clipped` false for none.
    void SetClip(bool clipped, const Rect& clipRect);
    /// One quad. Corners in order bottom-left, top-left, top-right, bottom-right; `uv` is the
    /// texture region (y down: its min is the top-left corner's coordinate). Merges into the last
    /// command when texture, shader and clip match.
    void AddQuad(const Vec3 (&corners)[4], const Rect& uv, const UiTexture* texture, UiShader shader, const Color& color);
    int quadCount() const { return static_cast<int>(indices.size() / 6); }
    /// Whether one of these lists draws an opaque picture over the whole `width` × `height` window
    /// (one unclipped, upright quad of opaque colour and, if textured, an opaque texture): the scene
    /// behind the interface cannot be seen then.
    static bool CoversWindow(const std::vector<const UiDrawList*>& lists, int width, int height);

private:
    bool _clipped = false;
    Rect _clipRect;
};

}  // namespace engine
