#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"

namespace engine {

class UiDrawList;

/// Joins the frame after LateUpdate (EngineSystem::OnRender, never called headless): draws the
/// scene, then the UI lists, then the overlays (the developer GUI), takes a due screenshot of the
/// finished picture, and presents.
class RenderSystem : public EngineSystem {
public:
    /// Fills `lists` with this frame's UI draw lists, in drawing order.
    using UiSource = std::function<void(int width, int height, std::vector<const UiDrawList*>& lists)>;
    using Overlay = std::function<void(int width, int height)>;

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
    void AddOverlay(Overlay overlay) { _overlays.push_back(std::move(overlay)); }
    Renderer& renderer() { return *_renderer; }
    /// Drops the renderer (for the null one) and the target: the window is going.
    void Detach();
    uint64_t framesRendered() const { return _framesRendered; }
    /// While off, frames lay out the UI's lists but draw and present nothing (a benchmark
    /// fast-forwarding play).
    void SetDrawing(bool drawing) { _drawing = drawing; }

private:
    struct ScreenshotRequest {
        std::filesystem::path path;
        double atGameTime;
    };
    void WriteDueScreenshot();
    bool ScreenshotDue() const;

    std::unique_ptr<Renderer> _renderer;
    RenderTarget* _target;
    UiSource _uiSource;
    std::vector<Overlay> _overlays;
    std::vector<const UiDrawList*> _uiLists;
    std::optional<ScreenshotRequest> _screenshot;
    bool _screenshotTaken = false;
    Picture _lastScreenshot;
    uint64_t _framesRendered = 0;
    bool _drawing = true;
};

}  // namespace engine
