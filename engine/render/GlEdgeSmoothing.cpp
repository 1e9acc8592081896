/*
 * Copies the bound framebuffer's colour into a texture and draws it back through a filtering
 * shader. Apply and Warm share one path: BindPicture makes the texture fit, a copy fills it, then
 * Draw reads it with a single triangle. The caller lends an empty vertex array, as the triangle
 * has no vertex buffer.
 */
#include "engine/render/GlEdgeSmoothing.h"

#include "engine/render/GlApi.h"
#include "engine/render/ShaderSources.h"

namespace engine {

GlEdgeSmoothing::GlEdgeSmoothing(GlShader::Dialect dialect)
    : _shader(std::make_unique<GlShader>("edge smoothing", shaders::kFullScreenVertex, shaders::kEdgeSmoothingFragment, dialect)) {
    glGenTextures(1, &_texture);
    glBindTexture(GL_TEXTURE_2D, _texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
}

GlEdgeSmoothing::~GlEdgeSmoothing() { glDeleteTextures(1, &_texture); }

void GlEdgeSmoothing::Apply(int width, int height, unsigned emptyVertexArray) {
    BindPicture(width, height);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    Draw(width, height, emptyVertexArray);
}

void GlEdgeSmoothing::Warm(int width, int height, unsigned emptyVertexArray) {
    BindPicture(width, height);
    // One pixel is copied, yet BindPicture has allocated the full size, so an Apply of the same
    // size reuses the storage.
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, 1, 1);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    Draw(width, height, emptyVertexArray);
    glDisable(GL_SCISSOR_TEST);
}

void GlEdgeSmoothing::BindPicture(int width, int height) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _texture);
    // glCopyTexSubImage2D writes only into existing storage, so it must be allocated before the
    // copy and again when the window's size changes.
    if (width != _width || height != _height) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        _width = width;
        _height = height;
    }
}

void GlEdgeSmoothing::Draw(int width, int height, unsigned emptyVertexArray) {
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    _shader->Use();
    _shader->Set("uPicture", 0);
    _shader->Set("uTexel", Vec2(1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height)));
    glBindVertexArray(emptyVertexArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace engine
