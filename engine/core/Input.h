#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class Key : uint8_t { Escape, Back, Space, Enter, F11, F12, Left, Right, Up, Down, Tab, Count };

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen; positions in window pixels, origin bottom-left.
struct Touch {
    int fingerId = 0;
    Vec2 position{0.0f};
    Vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

/// One raw input event as a backend (SDL, the bot, a test) reports it.
struct InputEvent {
    enum class Type : uint8_t { PointerDown, PointerUp, PointerMove, KeyDown, KeyUp, TouchDown, TouchMove, TouchUp, Scroll };
    Type type = Type::PointerMove;
    Vec2 position{0.0f};  // window pixels, origin bottom-left
    int button = 0;       // mouse button, 0 is the primary one
    int fingerId = 0;
    Key key = Key::Escape;
    /// Scroll: wheel notches, +y away from the user (up), +x to the right; at `position`.
    Vec2 scrollDelta{0.0f};
};

/// Input as of this frame: what is held, and what went down or up since the last frame. Events
/// queued during a frame take effect at the start of the next one.
class Input {
public:
    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vec2 mousePosition();
    static int touchCount();
    static Touch GetTouch(int index);
    /// True when anything went down this frame: the back key, a mouse button or a touch.
    static bool anyPressDown();
};

/// The state behind Input, kept by the engine.
class InputState {
public:
    static constexpr int kMouseButtons = 3;

    void Queue(const InputEvent& event) { _queued.push_back(event); }
    /// Applies queued events; called first thing in a frame.
    void BeginFrame();
    /// Frame-local conveniences for tests and the bot: press and release at a point.
    void QueuePress(const Vec2& position);
    void QueueRelease(const Vec2& position);
    void QueueKey(Key key);

    bool keyHeld[static_cast<int>(Key::Count)] = {};
    bool keyDown[static_cast<int>(Key::Count)] = {};
    bool keyUp[static_cast<int>(Key::Count)] = {};
    bool mouseHeld[kMouseButtons] = {};
    bool mouseDown[kMouseButtons] = {};
    bool mouseUp[kMouseButtons] = {};
    Vec2 mousePosition{0.0f};
    std::vector<Touch> touches;
    /// Events applied in this frame, in order (the UI and the recorder read them).
    std::vector<InputEvent> thisFrame;

private:
    void Apply(const InputEvent& event);
    std::vector<InputEvent> _queued;
    std::vector<int> _endedFingers;
};

/// The window's size in pixels (headless: the configured size).
class Screen {
public:
    static int width();
    static int height();
};

}  // namespace engine
