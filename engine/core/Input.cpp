/*
 * Turns queued raw events into per-frame held, down and up state and answers polls from it.
 * InputState::BeginFrame clears the one-frame flags, settles the touches and then runs the queue
 * in order through Apply. The static getters of Input read the InputState that Engine holds.
 * Events queued after BeginFrame wait for its next call, so the answers stay the same for the
 * whole frame.
 */
#include "engine/core/Input.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {
namespace {
InputState& S() { return Engine::Get().input(); }
int K(Key key) { return static_cast<int>(key); }
// Guards the three-element mouse arrays: in the getters a button outside 0 to 2 reads as not
// pressed, and in Apply such an event still moves the pointer but sets no flag.
bool ValidButton(int button) { return button >= 0 && button < InputState::kMouseButtons; }
}  // namespace

bool Input::GetKey(Key key) { return S().keyHeld[K(key)]; }
bool Input::GetKeyDown(Key key) { return S().keyDown[K(key)]; }
bool Input::GetKeyUp(Key key) { return S().keyUp[K(key)]; }
bool Input::GetMouseButton(int button) { return ValidButton(button) && S().mouseHeld[button]; }
bool Input::GetMouseButtonDown(int button) { return ValidButton(button) && S().mouseDown[button]; }
bool Input::GetMouseButtonUp(int button) { return ValidButton(button) && S().mouseUp[button]; }
Vec2 Input::mousePosition() { return S().mousePosition; }
int Input::touchCount() { return static_cast<int>(S().touches.size()); }
// Valid indices are 0 to touchCount() - 1; at() throws std::out_of_range for others, including
// negative ones, which convert to huge unsigned values.
Touch Input::GetTouch(int index) { return S().touches.at(index); }

// Every key in keyDown counts here, not just Back. A touch counts through its Began phase, which
// BeginFrame replaces on the following frame.
bool Input::anyPressDown() {
    const InputState& s = S();
    if (std::any_of(std::begin(s.keyDown), std::end(s.keyDown), [](bool down) { return down; })) return true;
    if (std::any_of(std::begin(s.mouseDown), std::end(s.mouseDown), [](bool down) { return down; })) return true;
    return std::any_of(s.touches.begin(), s.touches.end(), [](const Touch& t) { return t.phase == TouchPhase::Began; });
}

int Screen::width() { return Engine::Get().screenWidth(); }
int Screen::height() { return Engine::Get().screenHeight(); }

void InputState::BeginFrame() {
    std::fill(std::begin(keyDown), std::end(keyDown), false);
    std::fill(std::begin(keyUp), std::end(keyUp), false);
    std::fill(std::begin(mouseDown), std::end(mouseDown), false);
    std::fill(std::begin(mouseUp), std::end(mouseUp), false);
    // Fingers that ended last frame are gone; the others rest unless they move now.
    std::erase_if(touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& touch : touches) {
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = Vec2(0.0f);
    }
    // Cleared here rather than at the end of a frame, so readers can go through the applied events
    // until the next BeginFrame.
    thisFrame.clear();
    for (const InputEvent& event : _queued) {
        Apply(event);
        thisFrame.push_back(event);
    }
    _queued.clear();
}

void InputState::Apply(const InputEvent& event) {
    using Type = InputEvent::Type;
    auto findTouch = [&](int id) {
        return std::find_if(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == id; });
    };
    switch (event.type) {
        case Type::PointerDown:
            mousePosition = event.position;
            if (ValidButton(event.button)) {
                // Tested before mouseHeld is set: a PointerDown in a later frame for a button
                // still held is not a new press.
                mouseDown[event.button] = !mouseHeld[event.button];
                mouseHeld[event.button] = true;
            }
            break;
        case Type::PointerUp:
            mousePosition = event.position;
            // A release without a held press reports nothing. A press and release in the same
            // frame leave mouseDown and mouseUp both true and mouseHeld false, so a quick click is
            // still seen.
            if (ValidButton(event.button) && mouseHeld[event.button]) {
                mouseHeld[event.button] = false;
                mouseUp[event.button] = true;
            }
            break;
        case Type::PointerMove: mousePosition = event.position; break;
        case Type::Scroll: break;  // the event system reads it from thisFrame
        case Type::KeyDown:
            // Same order as for the mouse: an auto-repeated KeyDown in a later frame finds the key
            // held and leaves keyDown false.
            keyDown[K(event.key)] = !keyHeld[K(event.key)];
            keyHeld[K(event.key)] = true;
            break;
        case Type::KeyUp:
            if (keyHeld[K(event.key)]) keyUp[K(event.key)] = true;
            keyHeld[K(event.key)] = false;
            break;
        case Type::TouchDown: touches.push_back({event.fingerId, event.position, Vec2(0.0f), TouchPhase::Began}); break;
        case Type::TouchMove:
            if (auto it = findTouch(event.fingerId); it != touches.end()) {
                // Uses the old position, so it must come before the assignment below. Moves within
                // a frame add up: x going 10, 14, 20 gives 4 + 6 = 10.
                it->deltaPosition += event.position - it->position;
                it->position = event.position;
                // A finger that lands and moves in one frame keeps Began, otherwise its landing
                // would go unnoticed.
                if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
            }
            break;
        case Type::TouchUp:
            if (auto it = findTouch(event.fingerId); it != touches.end()) {
                it->position = event.position;
                // The touch stays listed as Ended for this frame; the next BeginFrame removes it.
                it->phase = TouchPhase::Ended;
            }
            break;
    }
}

// Goes through the queue, so it shows from the next BeginFrame on. Button 0 is pressed; the key is
// a filler that Apply ignores for pointer events.
void InputState::QueuePress(const Vec2& position) {
    Queue({InputEvent::Type::PointerDown, position, 0, 0, Key::Escape});
}

void InputState::QueueRelease(const Vec2& position) {
    Queue({InputEvent::Type::PointerUp, position, 0, 0, Key::Escape});
}

// Queues only the down event, so the key stays held until a KeyUp is queued. The current
// mousePosition just fills the field.
void InputState::QueueKey(Key key) {
    Queue({InputEvent::Type::KeyDown, mousePosition, 0, 0, key});
}

}  // namespace engine
