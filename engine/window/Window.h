#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/GlShader.h"
#include "engine/render/RenderTarget.h"

struct SDL_Window;

namespace engine {

struct WindowOptions {
    /// Window size in screen points (portrait by default).
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    /// Present in step with the display; false for uncapped frames (measuring).
    bool vsync = true;
    bool resizable = true;
    std::string title;
    /// Accept SDL's offscreen driver (no display: EGL pixel buffers) as a window nobody sees.
    bool allowOffscreen = false;
};

/// "WxH" (for example "540x960") into a width and height; false when it is not two positive numbers.
bool ParseWindowSize(const std::string& text, int& width, int& height);

/// An SDL2 window with an OpenGL 3.3 core context, functions loaded through libepoxy (in the browser:
/// an OpenGL ES 3.0 context on WebGL 2), high-DPI aware (the framebuffer may have more pixels than the
/// window has points).
class Window : public RenderTarget {
public:
    /// Null, with the reason in `error`, when no display or no GL 3.3 (ES 3.0) context can be had.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string* error = nullptr);
    ~Window() override;
    Window(const Window&) = delete;

    int pixelWidth() const override;
    int pixelHeight() const override;
    void Present() override;
    bool ShowsEveryDraw() const override;

    /// Window size in points (what SDL's mouse coordinates use).
    int pointWidth() const;
    int pointHeight() const;
    void ToggleFullscreen();
    /// The refresh rate of the display the window is on, in Hz; 0 when the display does not say.
    int refreshRate() const;
    bool fullscreen() const { return _fullscreen; }
    void SetVsync(bool vsync);
    /// The GLSL dialect of this platform's contexts.
    static GlShader::Dialect shaderDialect();
    SDL_Window* handle() const { return _window; }
    void* glContext() const { return _context; }

private:
    Window() = default;
    /// Leaves `_window` and `_context` set to the pair kept, or null where none could be made; the
    /// kept context may not be the current one (Open makes it current).
    void MakeWindowAndContext(const WindowOptions& options, uint32_t flags);
    /// Makes a window with `flags` and its context; false if either could not be made.
    bool TryWindowAndContext(const WindowOptions& options, uint32_t flags, bool multisampled);
    void CloseWindowAndContext();
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _fullscreen = false;
    int _windowedWidth = 0, _windowedHeight = 0;  // points, before full screen
};

}  // namespace engine
