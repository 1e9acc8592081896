#pragma once

namespace engine {

/// A square depth texture the sun's view is drawn into, sampled with comparison (hardware 2 × 2
/// filtering) for soft percentage-closer shadows.
class GlShadowMap {
public:
    explicit GlShadowMap(int size);
    ~GlShadowMap();
    GlShadowMap(const GlShadowMap&) = delete;

    /// Binds the map's framebuffer and viewport and clears its depth.
    void BeginDraw();
    void BindTexture(int unit) const;
    int size() const { return _size; }

private:
    int _size;
    unsigned _framebuffer = 0;
    unsigned _texture = 0;
};

}  // namespace engine
