#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/RenderCosts.h"

namespace engine {

class UiDrawList;
struct UiTexture;

/// A picture read back from the renderer: RGBA8, rows top to bottom.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    /// The pixel at (x, y) with y counted from the top; RGBA.
    const uint8_t* At(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
};

/// Draws the running engine's scene: the active cameras' view of every enabled MeshRenderer,
/// LineRenderer, ParticleSystem and TextMesh, lit by Light::main(), then screen-space UI lists on
/// top. The OpenGL backend is GlRenderer; NullRenderer draws nothing (headless).
class Renderer {
public:
    virtual ~Renderer() = default;
    /// Draws one frame into the current framebuffer of `width` × `height` pixels. `time` is the
    /// game time in seconds (drives the water's waves).
    virtual void DrawScene(int width, int height, double time) = 0;
    /// Draws UI lists over the scene, in order (screen lists with a pixel projection, world lists
    /// with the scene camera).
    virtual void DrawUi(const std::vector<const UiDrawList*>& lists, int width, int height) = 0;
    /// The framebuffer as drawn so far (before presenting). Empty for the null renderer.
    virtual Picture ReadPixels(int width, int height) = 0;
    /// Whether the next frames wait for pictures whose pixels are still in their files (a first
    /// frame, a screenshot), or leave such a picture out until a background read has it.
    virtual void WaitForPictures(bool) {}
    /// Before a frame that waits for pictures: reads, side by side, the files of every picture the
    /// lists show, so that what they cover (UiDrawList::CoversWindow) is known before the scene is
    /// drawn.
    virtual void ReadPictures(const std::vector<const UiDrawList*>&, int, int) {}
    /// The last DrawUi left out a picture whose pixels were still in its file: a later frame
    /// shows it.
    virtual bool leftOutPictures() const { return false; }
    /// Readies one program and state the scene draws with, ahead of the scene's first draw with it,
    /// where that first draw would cost the frame (a software rasteriser compiles its code for a
    /// program and state there): called after frames whose scene is hidden. Nothing on screen
    /// changes. False once nothing is left to ready.
    virtual bool WarmNext(int /*width*/, int /*height*/) { return false; }
    /// Uploads one of `pictures` that is not uploaded yet, ahead of its first draw; those whose
    /// pixels are still in their files are asked of the loader's thread, to be uploaded by a later
    /// call: called after frames whose scene is hidden, once nothing is left to warm. Nothing on
    /// screen changes. False once every one is uploaded.
    virtual bool UploadAhead(const std::vector<const UiTexture*>& /*pictures*/) { return false; }
    /// Where the last drawn frame's time went; the render system starts each frame's record.
    RenderCosts& costs() { return _costs; }
    const RenderCosts& costs() const { return _costs; }

protected:
    RenderCosts _costs;
};

class NullRenderer : public Renderer {
public:
    void DrawScene(int, int, double) override {}
    void DrawUi(const std::vector<const UiDrawList*>&, int, int) override {}
    Picture ReadPixels(int, int) override { return {}; }
};

}  // namespace engine
