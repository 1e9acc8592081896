/*
 * Translates single SDL events into engine input events. Resize stores the window size in points
 * and in pixels, and Translate uses both to place mouse events and the pixel size alone to place
 * touches. An event with no counterpart gives an empty result. Translate changes no members, so
 * positions are right only if Resize has been called after each change of window size.
 */
#include "engine/window/SdlInput.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace engine {

namespace {

std::optional<Key> KeyOf(SDL_Keycode code) {
    switch (code) {
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_AC_BACK: return Key::Back;
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN: return Key::Enter;
        // Both Enter keys give the same Key, so the receiver cannot tell them apart.
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_F11: return Key::F11;
        case SDLK_F12: return Key::F12;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_TAB: return Key::Tab;
        default: return std::nullopt;
    }
}

std::optional<int> ButtonOf(Uint8 button) {
    switch (button) {
        // SDL numbers the buttons left 1, middle 2, right 3, so the engine's order needs a mapping
        // and not just a subtraction.
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return std::nullopt;
    }
}

}  // namespace

void SdlInput::Resize(int pointWidth, int pointHeight, int pixelWidth, int pixelHeight) {
    // At least 1 on each axis: FromPoints divides by the point size, and a window may report 0.
    _points = {static_cast<float>(std::max(1, pointWidth)), static_cast<float>(std::max(1, pointHeight))};
    _pixels = {static_cast<float>(std::max(1, pixelWidth)), static_cast<float>(std::max(1, pixelHeight))};
}

Vec2 SdlInput::FromPoints(int x, int y) const {
    // SDL counts y down from the top, so it is subtracted from the height. With 800 x 600 points
    // on 1600 x 1200 pixels the scale is 2, and the point (100, 50) becomes (200, 1100).
    const Vec2 scale = _pixels / _points;
    return {static_cast<float>(x) * scale.x, _pixels.y - static_cast<float>(y) * scale.y};
}

std::optional<InputEvent> SdlInput::Translate(const SDL_Event& event) const {
    // Each case fills in just the fields its event type has; the others keep their defaults.
    InputEvent out;
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL also reports touches as mouse events; letting these through would deliver one
            // tap twice, as a pointer and as a touch.
            if (event.button.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            auto button = ButtonOf(event.button.button);
            if (!button) return std::nullopt;
            out.type = event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp;
            out.button = *button;
            out.position = FromPoints(event.button.x, event.button.y);
            return out;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            out.type = InputEvent::Type::PointerMove;
            out.position = FromPoints(event.motion.x, event.motion.y);
            return out;
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            // SDL marks the direction as flipped under natural scrolling; the sign undoes that, so
            // a flipped y of 1 comes out as -1.
            const float sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            out.type = InputEvent::Type::Scroll;
            out.scrollDelta = {sign * static_cast<float>(event.wheel.x), sign * static_cast<float>(event.wheel.y)};
            int x = 0, y = 0;
            // The position comes from SDL's current mouse state, in window points like the other
            // mouse coordinates, and so goes through the same conversion.
            SDL_GetMouseState(&x, &y);
            out.position = FromPoints(x, y);
            return out;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            out.type = event.type == SDL_FINGERDOWN   ? InputEvent::Type::TouchDown
                       : event.type == SDL_FINGERUP ? InputEvent::Type::TouchUp
                                                    : InputEvent::Type::TouchMove;
            // SDL's finger ids are 64-bit and arbitrary; the low bits keep them apart.
            out.fingerId = static_cast<int>(event.tfinger.fingerId & 0x7FFFFFFF);
            // Finger coordinates are fractions of the window with y down, so they need no point
            // size: (0.25, 0.25) on 1600 x 1200 pixels becomes (400, 900).
            out.position = {event.tfinger.x * _pixels.x, (1.0f - event.tfinger.y) * _pixels.y};
            return out;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key thus gives one KeyDown, followed by a KeyUp on release.
            if (event.key.repeat) return std::nullopt;
            auto key = KeyOf(event.key.keysym.sym);
            if (!key) return std::nullopt;
            out.type = event.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
            out.key = *key;
            return out;
        }
        default:
            return std::nullopt;
    }
}

}  // namespace engine
