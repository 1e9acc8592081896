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
};

}  // namespace engine
