#pragma once
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace game {

class LevelButton;

/// Moves through the interface as a player does: finds a shown panel's buttons by name, waits until
/// one can be pressed, and presses it with synthetic input at its place on the screen. It never
/// calls a panel's operations; everything it does goes through the engine's input queue, so a
/// recording of the run holds every move.
///
/// A button can be pressed when it is active, interactable, its captions have faded in, its
/// rectangle has kept its place and size for kStillFrames frames, and a hit test at its middle
/// finds the button itself (nothing lies over it, no mask hides it). A press goes down in one frame
/// and up in the next. With `observeOnly` it decides as usual but queues no input (a replay's
/// recorded input plays instead).
///
/// Call BeginFrame once per frame before asking for anything.
class InterfaceNavigator {
public:
    /// Frames a button must keep its place before it is pressed.
    static constexpr int kStillFrames = 6;
    /// Movement under this many window pixels per frame counts as keeping its place.
    static constexpr float kStillPixels = 0.5f;
    /// Captions under this opacity are still fading in.
    static constexpr float kLegibleAlpha = 0.95f;

    explicit InterfaceNavigator(bool observeOnly = false) : _observeOnly(observeOnly) {}

    /// Sends the next step of a gesture under way (the release of a press, the next move of a swipe).
    void BeginFrame();
    /// No gesture is under way and the last one has had a frame to take effect: a new one may start.
    bool idle() const { return _steps.empty() && _quietFrames > 0; }

    /// The active button named `name` at or below `panel`, or null.
    static engine::Button* FindButton(const engine::GameObject& panel, std::string_view name);
    /// The active level button of the start screen's grid for (world, level), or null.
    static LevelButton* FindLevelButton(int world, int level);
    /// Whether a press at `point` lands on `button` (on it or on a part of it that is not itself a control).
    static bool HitsButton(const engine::Button& button, const engine::Vec2& point);

    /// Presses `button` once it can be pressed; true on the frame the press starts. `what` names the
    /// move in the press log.
    bool PressWhenReady(engine::Button& button, const std::string& what);
    /// PressWhenReady on the button named `name` at or below `panel`; false while there is none.
    bool PressNamed(const engine::GameObject& panel, std::string_view name);
    /// As PressWhenReady, but a button at rest that its scroll view's mask hides is first dragged
    /// into view (one drag per call).
    bool PressOrReveal(engine::Button& button, const std::string& what);
    /// Turns the start screen's world list one page towards `page` by a fast swipe; false while the
    /// list is moving, a gesture is under way, or it shows that page already.
    bool SwipeTowardsPage(int page);
    /// The button has kept its place for kStillFrames frames (follows one button at a time).
    bool AtRest(const engine::Button& button);

    /// Every move made, in order, by the name given (the button's, or "swipe"/"scroll").
    const std::vector<std::string>& moves() const { return _moves; }
    int presses() const { return _presses; }

private:
    using Step = std::vector<engine::InputEvent>;

    /// Active, interactable, at rest and legible (the hit test is left to the caller).
    bool Ready(engine::Button& button);
    /// Drags the scroll view around `button` so that the button comes towards the view's middle.
    bool ScrollTowards(const engine::Button& button);
    /// A press and release at `point` over the next two frames.
    void Tap(const engine::Vec2& point);
    /// A drag from `from` by `offset` window pixels over `frames` frames of movement, released there.
    void Drag(const engine::Vec2& from, const engine::Vec2& offset, int frames);
    void Forget();
    /// Sends the first step of a gesture at once, so that it takes effect in the next frame.
    void SendStep();

    bool _observeOnly = false;
    std::deque<Step> _steps;
    int _quietFrames = 1;  // frames begun since the last step was sent
    engine::Ref<engine::GameObject> _watched;
    engine::Vec2 _lastCenter{0.0f};
    engine::Vec2 _lastSize{0.0f};
    int _stillFrames = 0;
    std::vector<std::string> _moves;
    int _presses = 0;
};

}  // namespace game
