#pragma once

namespace engine {

/// Where frames go: the window (or anything with a framebuffer and a present).
class RenderTarget {
public:
    virtual ~RenderTarget() = default;
    /// Framebuffer size in pixels (high-DPI aware).
    virtual int pixelWidth() const = 0;
    virtual int pixelHeight() const = 0;
    virtual void Present() = 0;
    /// Whatever is drawn reaches the screen, presented or not: a browser shows its canvas after
    /// every frame that drew into it, from a picture cleared since it was last shown.
    virtual bool ShowsEveryDraw() const { return false; }
};

}  // namespace engine
