#pragma once
#include <optional>

#include "engine/core/Input.h"

union SDL_Event;

namespace engine {

/// Turns SDL events into the engine's input events. Positions become framebuffer pixels with the
/// origin bottom-left: mouse coordinates (window points) are scaled by pixels / points, touch
/// coordinates (0 to 1) by the framebuffer size.
///
/// Left mouse button = button 0 (the primary pointer), right = 1, middle = 2; mouse events that SDL
/// makes up from touches are dropped (the touch itself arrives). Escape → Key::Escape, the Android
/// back key (AC_Back) → Key::Back; key repeats are dropped. Everything else gives nothing.
class SdlInput {
public:
    SdlInput(int pointWidth, int pointHeight, int pixelWidth, int pixelHeight) {
        Resize(pointWidth, pointHeight, pixelWidth, pixelHeight);
    }
    void Resize(int pointWidth, int pointHeight, int pixelWidth, int pixelHeight);
    std::optional<InputEvent> Translate(const SDL_Event& event) const;

private:
    Vec2 FromPoints(int x, int y) const;
    Vec2 _points{1.0f};
    Vec2 _pixels{1.0f};
};

}  // namespace engine
