#include "engine/render/RenderSystem.h"

#include "engine/core/Time.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

RenderSystem::RenderSystem(std::unique_ptr<Renderer> renderer, RenderTarget* target)
    : _renderer(renderer ? std::move(renderer) : std::make_unique<NullRenderer>()), _target(target) {}

void RenderSystem::OnRender() {
    if (_drawing) RenderFrame();
}

void RenderSystem::RenderFrame() {
    const int width = _target ? _target->pixelWidth() : 0;
    const int height = _target ? _target->pixelHeight() : 0;
    if (width <= 0 || height <= 0) return;
    // The first frame and a frame kept as a screenshot show every picture; later frames never
    // wait for a file.
    _renderer->WaitForPictures(_framesRendered == 0 || ScreenshotDue());
    _uiLists.clear();
    if (_uiSource) _uiSource(width, height, _uiLists);
    if (!_drawing) return;
    // Behind an opaque full-window picture (a menu's background) the scene cannot be seen.
    if (!UiDrawList::CoversWindow(_uiLists, width, height)) _renderer->DrawScene(width, height, Time::time());
    if (!_uiLists.empty()) _renderer->DrawUi(_uiLists, width, height);
    for (const Overlay& overlay : _overlays) overlay(width, height);
    TakeDueScreenshot(width, height);
    _target->Present();
    ++_framesRendered;
}

void RenderSystem::Detach() {
    _renderer = std::make_unique<NullRenderer>();
    _target = nullptr;
    _overlays.clear();
    _uiSource = {};
}

void RenderSystem::RequestScreenshot(std::filesystem::path path, double atGameTime) {
    _screenshot = ScreenshotRequest{std::move(path), atGameTime};
    _screenshotTaken = false;
}

bool RenderSystem::ScreenshotDue() const { return _screenshot && Time::time() + 1e-9 >= _screenshot->atGameTime; }

void RenderSystem::TakeDueScreenshot(int width, int height) {
    if (!ScreenshotDue()) return;
    _lastScreenshot = _renderer->ReadPixels(width, height);
    WritePng(_screenshot->path, _lastScreenshot);
    _screenshot.reset();
    _screenshotTaken = true;
}

}  // namespace engine
