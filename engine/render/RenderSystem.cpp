#include "engine/render/RenderSystem.h"

#include "engine/core/Time.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/ShownSoon.h"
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
    const bool waitForPictures = _framesRendered == 0 || ScreenshotDue();
    _renderer->WaitForPictures(waitForPictures);
    RenderCosts& costs = _renderer->costs();
    costs = {};
    _uiLists.clear();
    {
        RenderCosts::Timer timer(costs.uiLists);
        if (_uiSource) _uiSource(width, height, _uiLists);
    }
    if (!_drawing) return;
    // A picture's opacity is known once its pixels are read: the first frame would draw the scene
    // behind a menu's opaque background it has not read yet.
    if (waitForPictures) {
        RenderCosts::Timer timer(costs.pictureReads);
        _renderer->ReadPictures(_uiLists, width, height);
    }
    // Behind an opaque full-window picture (a menu's background) the scene cannot be seen.
    const bool sceneHidden = UiDrawList::CoversWindow(_uiLists, width, height);
    const bool overlaysDraw = PrepareOverlays(width, height);
    const bool screenshot = ScreenshotDue();
    if (ShowsLastFrame(sceneHidden, overlaysDraw, screenshot, width, height)) {
        ++_framesKept;
        if (sceneHidden) ReadyAhead(width, height);
        return;
    }
    if (!sceneHidden) {
        RenderCosts::Timer timer(costs.scene);
        _renderer->DrawScene(width, height, Time::time());
        _shownSoonLeft = true;
    }
    if (!_uiLists.empty()) {
        RenderCosts::Timer timer(costs.ui);
        _renderer->DrawUi(_uiLists, width, height);
    }
    for (const OverlayEntry& overlay : _overlays) overlay.draw(width, height);
    if (screenshot) _lastScreenshot = _renderer->ReadPixels(width, height);
    {
        RenderCosts::Timer timer(costs.present);
        _target->Present();
    }
    if (_framesRendered == 0) _firstPresentedAt = std::chrono::steady_clock::now();
    ++_framesRendered;
    // A picture left out for want of its pixels is drawn by a later frame: this one is not kept.
    if (sceneHidden && !_renderer->leftOutPictures()) _drawn.Keep(_uiLists);
    else _drawn.Forget();
    _drawnWidth = width;
    _drawnHeight = height;
    // Written after the frame is shown: the file takes longer than the frame.
    if (screenshot) WriteDueScreenshot();
    else if (sceneHidden) ReadyAhead(width, height);
}

namespace {
/// Letters rasterised ahead in one frame: each takes one to two milliseconds.
constexpr int kLettersAFrame = 1;
}  // namespace

void RenderSystem::ReadyAhead(int width, int height) {
    // Not after the first frame: start-up is counted to its end. No warm-up where a kept frame's
    // draws would be shown instead of the picture the window keeps.
    if (_framesRendered + _framesKept < 2) return;
    if (_target->ShowsEveryDraw()) _warming = false;
    if (!_warming && !_shownSoonLeft) return;
    RenderCosts& costs = _renderer->costs();
    RenderCosts::Timer timer(costs.warmUps);
    if (_warming) {
        _warming = _renderer->WarmNext(width, height);
        return;
    }
    // The letters first, since they change the fonts' atlases; a frame that rasterises uploads nothing.
    if (ShownSoon::RasteriseLetters(kLettersAFrame)) return;
    std::vector<const UiTexture*> pictures;
    ShownSoon::GatherPictures(pictures);
    _shownSoonLeft = _renderer->UploadAhead(pictures);
}

bool RenderSystem::PrepareOverlays(int width, int height) {
    bool draws = false;
    for (const OverlayEntry& overlay : _overlays) draws |= !overlay.prepare || overlay.prepare(width, height);
    return draws;
}

bool RenderSystem::ShowsLastFrame(bool sceneHidden, bool overlaysDraw, bool screenshot, int width, int height) const {
    // A kept record implies a presented frame whose scene was hidden and whose pictures were all drawn.
    return sceneHidden && !overlaysDraw && !screenshot && width == _drawnWidth && height == _drawnHeight &&
           _drawn.Matches(_uiLists);
}

void RenderSystem::Detach() {
    _renderer = std::make_unique<NullRenderer>();
    _target = nullptr;
    _overlays.clear();
    _uiSource = {};
    _drawn.Forget();
}

void RenderSystem::RequestScreenshot(std::filesystem::path path, double atGameTime) {
    _screenshot = ScreenshotRequest{std::move(path), atGameTime};
    _screenshotTaken = false;
}

bool RenderSystem::ScreenshotDue() const { return _screenshot && Time::time() + 1e-9 >= _screenshot->atGameTime; }

void RenderSystem::WriteDueScreenshot() {
    WritePng(_screenshot->path, _lastScreenshot);
    _screenshot.reset();
    _screenshotTaken = true;
}

}  // namespace engine
