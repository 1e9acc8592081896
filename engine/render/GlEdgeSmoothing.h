#pragma once
#include <memory>

#include "engine/render/GlShader.h"

namespace engine {

/// Smooths the edges of the scene drawn into the window when the window has no multisampling (a
/// software rasteriser, where 4× multisampling would double the frame): the scene is copied to a
/// texture of the window's size and drawn back through the edge-smoothing program. Needs a current
/// context; the UI is drawn afterwards, unsmoothed.
class GlEdgeSmoothing {
public:
    explicit GlEdgeSmoothing(GlShader::Dialect dialect);
    ~GlEdgeSmoothing();
    GlEdgeSmoothing(const GlEdgeSmoothing&) = delete;

    /// Smooths the bound framebuffer's `width` × `height` colour in place; leaves depth as it was.
    /// Blending, depth test and scissor are off afterwards.
    void Apply(int width, int height, unsigned emptyVertexArray);
    /// Copies one pixel and draws the pass clipped to it: what a software rasteriser compiles for
    /// the copy and the pass is ready before the first Apply. The window's picture is the bound
    /// framebuffer's, and its pixel (0, 0) is left smoothed; scissor is off afterwards.
    void Warm(int width, int height, unsigned emptyVertexArray);
    unsigned program() const { return _shader->program(); }

private:
    /// Binds the copy of the scene to unit 0, made `width` × `height` if it is not.
    void BindPicture(int width, int height);
    /// The full-window pass reading the copy.
    void Draw(int width, int height, unsigned emptyVertexArray);
    std::unique_ptr<GlShader> _shader;
    unsigned _texture = 0;
    int _width = 0, _height = 0;
};

}  // namespace engine
