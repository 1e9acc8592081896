#include "engine/window/Window.h"

#include <SDL2/SDL.h>
#include "engine/render/GlApi.h"
#include "engine/render/ShadowQuality.h"

#include <cstdio>
#include <string>
#include <utility>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {
namespace {
constexpr int kMultisamples = 4;
}  // namespace

namespace {

#if defined(__EMSCRIPTEN__)
// WebGL 2 is OpenGL ES 3.0; the browser made the context, so it has every function.
constexpr int kContextMinorVersion = 0;
constexpr int kContextProfile = SDL_GL_CONTEXT_PROFILE_ES;
constexpr const char* kContextName = "OpenGL ES 3.0 (WebGL 2)";
bool ContextIsUsable() { return true; }
#else
constexpr int kContextMinorVersion = 3;
constexpr int kContextProfile = SDL_GL_CONTEXT_PROFILE_CORE;
constexpr const char* kContextName = "OpenGL 3.3 core";
bool ContextIsUsable() { return epoxy_gl_version() >= 33; }
#endif

/// The current context draws on the CPU.
bool IsSoftwareContext() {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return renderer && ShadowQuality::IsSoftwareRenderer(renderer);
}

}  // namespace

GlShader::Dialect Window::shaderDialect() {
#if defined(__EMSCRIPTEN__)
    return GlShader::Dialect::Es300;
#else
    return GlShader::Dialect::Desktop330;
#endif
}

bool ParseWindowSize(const std::string& text, int& width, int& height) {
    int w = 0, h = 0;
    char rest = 0;
    if (std::sscanf(text.c_str(), "%dx%d%c", &w, &h, &rest) != 2 || w <= 0 || h <= 0) return false;
    width = w;
    height = h;
    return true;
}

namespace {

/// A drawing process keeps up to 64 MiB freed at the top of its heap instead of handing it back to
/// the system at once: a software rasteriser frees its frame's buffers and takes them again every
/// frame, and each hand-back cost about a hundred page faults a frame on the drawing thread (with
/// the rasteriser threads' address-space flushes).
void KeepFreedHeap() {
#if defined(__GLIBC__)
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string* error) {
    KeepFreedHeap();
    auto fail = [&](const std::string& why) -> std::unique_ptr<Window> {
        if (error) *error = why;
        return nullptr;
    };
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return fail(std::string("no display: ") + SDL_GetError());
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!options.allowOffscreen && (driver == "offscreen" || driver == "dummy"))
        return fail("no display (SDL fell back to its " + driver + " video driver)");
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kContextMinorVersion);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kContextProfile);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    std::unique_ptr<Window> window(new Window());
    // Smooth edges where the display offers multisampling; without, the plain window. The window
    // shows once it is the one kept.
    flags |= SDL_WINDOW_HIDDEN;
    window->MakeWindowAndContext(options, flags);
    if (!window->_window) return fail(std::string("no window: ") + SDL_GetError());
    if (!window->_context) return fail(std::string("no ") + kContextName + " context: " + SDL_GetError());
    SDL_GL_MakeCurrent(window->_window, window->_context);
    if (!ContextIsUsable()) return fail(std::string(kContextName) + " is not available");
    SDL_ShowWindow(window->_window);
    window->_fullscreen = options.fullscreen;
    window->SetVsync(options.vsync);
    return window;
}

bool Window::TryWindowAndContext(const WindowOptions& options, uint32_t flags, bool multisampled) {
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, multisampled ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, multisampled ? kMultisamples : 0);
    _window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, flags);
    if (!_window) return false;
    _context = SDL_GL_CreateContext(_window);
    return _context != nullptr;
}

void Window::CloseWindowAndContext() {
    if (_context) SDL_GL_DeleteContext(_context);
    if (_window) SDL_DestroyWindow(_window);
    _context = nullptr;
    _window = nullptr;
}

void Window::MakeWindowAndContext(const WindowOptions& options, uint32_t flags) {
#if defined(__EMSCRIPTEN__)
    // The browser gives a canvas one context, made with the first attributes asked for: the
    // multisampled one is asked first. Where the page's GL draws on the CPU, the plain one.
    if (TryWindowAndContext(options, flags, true) && !IsSoftwareContext()) return;
    CloseWindowAndContext();
    TryWindowAndContext(options, flags, false);
#else
    // The plain window first: a software rasteriser keeps it (multisampling would double its frame,
    // and the renderer smooths the edges itself), and making a multisampled window it then let go
    // cost it about 150 ms of its start. A GPU's window is made again, multisampled where the
    // display offers it; the plain one stays where it does not.
    if (!TryWindowAndContext(options, flags, false) || IsSoftwareContext()) return;
    SDL_Window* plainWindow = std::exchange(_window, nullptr);
    void* plainContext = std::exchange(_context, nullptr);
    if (TryWindowAndContext(options, flags, true)) {
        SDL_GL_DeleteContext(plainContext);
        SDL_DestroyWindow(plainWindow);
        return;
    }
    CloseWindowAndContext();
    _window = plainWindow;
    _context = plainContext;
#endif
}

Window::~Window() {
    if (_context) SDL_GL_DeleteContext(_context);
    if (_window) SDL_DestroyWindow(_window);
    // SDL's video stays initialised: shutting it down unloads the GL driver, and a later window
    // in the same process (tests) would load it again.
}

int Window::pixelWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    return w;
}

int Window::pixelHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    return h;
}

int Window::pointWidth() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    return w;
}

int Window::pointHeight() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    return h;
}

void Window::Present() { SDL_GL_SwapWindow(_window); }

bool Window::ShowsEveryDraw() const {
#if defined(__EMSCRIPTEN__)
    return true;
#else
    return false;
#endif
}

int Window::refreshRate() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(_window);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

void Window::ToggleFullscreen() {
    _fullscreen = !_fullscreen;
    if (_fullscreen) SDL_GetWindowSize(_window, &_windowedWidth, &_windowedHeight);
    SDL_SetWindowFullscreen(_window, _fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // Without a window manager (a virtual X server) the window keeps the screen's size after full
    // screen: it is given its own back.
    if (!_fullscreen && _windowedWidth > 0 && _windowedHeight > 0) SDL_SetWindowSize(_window, _windowedWidth, _windowedHeight);
}

void Window::SetVsync(bool vsync) {
#if defined(__EMSCRIPTEN__)
    // The browser presents the canvas with its display; a swap interval would retime the page's loop.
    (void)vsync;
#else
    // Adaptive vsync first where the driver has it, then plain vsync.
    if (vsync) {
        if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    } else {
        SDL_GL_SetSwapInterval(0);
    }
#endif
}

}  // namespace engine
