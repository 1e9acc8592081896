#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiDrawListRecord.h"

namespace engine {

class UiDrawList;

/// Joins the frame after LateUpdate (EngineSystem::OnRender, never called headless): draws the
/// scene, then the UI lists, then the overlays (the developer GUI), takes a due screenshot of the
/// finished picture, and presents.
///
/// A frame that would draw what the window shows already is neither drawn nor presented (the
/// window keeps its picture): the scene hidden behind an opaque full-window picture of the UI in
/// this frame and the last one presented, the UI lists drawing the same (UiDrawListRecord), the
/// window's size the same, every overlay quiet, no picture left out of the last frame for want of
/// its pixels, no screenshot due and no Redraw asked. The first frame is always drawn.
///
/// After each frame whose scene is hidden (a menu over it), drawn or kept, but the first, the
/// renderer readies one more of the programs and states the scene will draw with
/// (Renderer::WarmNext), so that the first frame of a level does not wait for them; not on a
/// target that shows every draw (a browser's canvas). Then, a few at a time, it rasterises the
/// letters of the UI shown soon and uploads its pictures (ShownSoon, Renderer::UploadAhead), and
/// looks for more after the next frame that shows the scene.
class RenderSystem : public EngineSystem {
public:
    /// Fills `lists` with this frame's UI draw lists, in drawing order.
    using UiSource = std::function<void(int width, int height, std::vector<const UiDrawList*>& lists)>;
    using Overlay = std::function<void(int width, int height)>;
    /// Runs every frame before anything is drawn (drawn or kept); true when its overlay will draw
    /// something this frame.
    using OverlayPrepare = std::function<bool(int width, int height)>;

    RenderSystem(std::unique_ptr<Renderer> renderer, RenderTarget* target);

    void OnRender() override;

    /// Renders a frame now, outside the engine's frame (a test, a loading picture).
    void RenderFrame();
    /// Writes the picture of the first frame whose game time is at least `atGameTime` to `path`.
    /// A new request replaces a pending one.
    void RequestScreenshot(std::filesystem::path path, double atGameTime);
    /// The last screenshot request has been written (or failed: see the log).
    bool screenshotTaken() const { return _screenshotTaken; }
    /// The picture of the last screenshot taken.
    const Picture& lastScreenshot() const { return _lastScreenshot; }

    void SetUiSource(UiSource source) { _uiSource = std::move(source); }
    /// An overlay drawn over the UI. Without `prepare` it counts as drawing every frame, so no
    /// frame is kept.
    void AddOverlay(Overlay draw, OverlayPrepare prepare = {}) { _overlays.push_back({std::move(draw), std::move(prepare)}); }
    Renderer& renderer() { return *_renderer; }
    /// Drops the renderer (for the null one) and the target: the window is going.
    void Detach();
    /// Frames drawn and presented.
    uint64_t framesRendered() const { return _framesRendered; }
    /// When the first frame was presented (steady clock; the epoch until then). A screenshot of that
    /// frame is written after.
    std::chrono::steady_clock::time_point firstPresentedAt() const { return _firstPresentedAt; }
    /// Frames that drew what the window showed already, so were neither drawn nor presented.
    uint64_t framesKept() const { return _framesKept; }
    /// The next frame is drawn whatever it shows (the window's picture was lost: exposed again).
    void Redraw() { _drawn.Forget(); }
    /// While off, frames lay out the UI's lists but draw and present nothing (a benchmark
    /// fast-forwarding play).
    void SetDrawing(bool drawing) { _drawing = drawing; }

private:
    struct ScreenshotRequest {
        std::filesystem::path path;
        double atGameTime;
    };
    struct OverlayEntry {
        Overlay draw;
        OverlayPrepare prepare;
    };
    void WriteDueScreenshot();
    bool ScreenshotDue() const;
    /// Prepares every overlay; true when one of them will draw.
    bool PrepareOverlays(int width, int height);
    /// Whether this frame would draw what the last presented one did (see the class comment).
    bool ShowsLastFrame(bool sceneHidden, bool overlaysDraw, bool screenshot, int width, int height) const;
    /// Lets the renderer ready one more program and state, or readies a few more letters or one
    /// more picture shown soon, counted in the renderer's costs.
    void ReadyAhead(int width, int height);

    std::unique_ptr<Renderer> _renderer;
    RenderTarget* _target;
    UiSource _uiSource;
    std::vector<OverlayEntry> _overlays;
    std::vector<const UiDrawList*> _uiLists;
    std::optional<ScreenshotRequest> _screenshot;
    bool _screenshotTaken = false;
    Picture _lastScreenshot;
    uint64_t _framesRendered = 0;
    std::chrono::steady_clock::time_point _firstPresentedAt{};
    uint64_t _framesKept = 0;
    /// The UI lists of the last presented frame, kept while its scene was hidden.
    UiDrawListRecord _drawn;
    int _drawnWidth = 0, _drawnHeight = 0;
    bool _drawing = true;
    /// The renderer has more to ready ahead of the scene.
    bool _warming = true;
    /// The UI shown soon may have letters or pictures left to ready: it had at the last look, or
    /// the scene has been drawn since.
    bool _shownSoonLeft = true;
};

}  // namespace engine
