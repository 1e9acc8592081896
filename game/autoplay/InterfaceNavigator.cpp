/*
 * Turns requests to press, swipe or scroll into pointer events spread over frames. A request is
 * refused unless the navigator is idle; once its checks pass, Tap or Drag fills the step queue and
 * sends the first step at once, and BeginFrame sends one more each frame until the queue is empty.
 * The press functions return false while a button is not ready, so the caller repeats them frame
 * after frame, and the stillness count builds up across those calls.
 */
#include "game/autoplay/InterfaceNavigator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/app/App.h"
#include "game/ui/LevelButton.h"
#include "game/ui/PagedWorldList.h"

namespace game {

namespace {

constexpr const char* kLevelButtonTag = "LevelButton";
constexpr const char* kWorldListName = "WorldList";
// A fast swipe of the world list: this many canvas units in this many frames (under its 0.3 s).
constexpr float kSwipeCanvasUnits = 150.0f;
constexpr int kSwipeFrames = 6;
// A slow drag of the level grid, so that it carries little momentum.
constexpr int kGridDragFrames = 30;
constexpr float kGridDragShare = 0.4f;  // of the view's height at most per drag
constexpr float kReferenceWidth = 1080.0f;

engine::Rect BoundsOf(const engine::GameObject& object) {
    const auto* rect = object.GetComponent<engine::RectTransform>();
    return rect ? rect->WorldBounds() : engine::Rect{};
}

engine::InputEvent PointerEvent(engine::InputEvent::Type type, const engine::Vec2& position) {
    engine::InputEvent event;
    event.type = type;
    event.position = position;
    return event;
}

// Searches depth first, parent before children, and skips everything below an inactive object. The
// first match wins, even if it carries no button, in which case FindButton returns null.
const engine::GameObject* FindActiveNamed(const engine::GameObject& at, std::string_view name) {
    if (!at.activeInHierarchy()) return nullptr;
    if (at.name == name) return &at;
    for (int i = 0; i < at.transform.childCount(); ++i)
        if (const engine::GameObject* found = FindActiveNamed(at.transform.GetChild(i)->gameObject(), name)) return found;
    return nullptr;
}

// One faded caption is enough to hold the press back; a button without text passes.
bool CaptionsLegible(const engine::Button& button) {
    for (const engine::Text* text : button.gameObject()->GetComponentsInChildren<engine::Text>())
        if (text->color.a < InterfaceNavigator::kLegibleAlpha) return false;
    return true;
}

}  // namespace

void InterfaceNavigator::BeginFrame() {
    if (_steps.empty()) {
        // After a tap the release goes out one frame later and the first quiet frame is the one
        // after that, so a new gesture can start two frames after the press.
        ++_quietFrames;
        return;
    }
    SendStep();
}

// Needs a non-empty queue. When observing, steps are still removed at the same pace, so the
// navigator's timing matches a run that sends them.
void InterfaceNavigator::SendStep() {
    if (!_observeOnly)
        for (const engine::InputEvent& event : _steps.front()) engine::Engine::Get().input().Queue(event);
    _steps.pop_front();
    _quietFrames = 0;
}

engine::Button* InterfaceNavigator::FindButton(const engine::GameObject& panel, std::string_view name) {
    const engine::GameObject* found = FindActiveNamed(panel, name);
    return found ? found->GetComponent<engine::Button>() : nullptr;
}

LevelButton* InterfaceNavigator::FindLevelButton(int world, int level) {
    for (engine::GameObject* object : engine::GameObject::FindGameObjectsWithTag(kLevelButtonTag)) {
        if (!object->activeInHierarchy()) continue;
        LevelButton* button = object->GetComponent<LevelButton>();
        if (button && button->worldId == world && button->levelId == level) return button;
    }
    return nullptr;
}

bool InterfaceNavigator::HitsButton(const engine::Button& button, const engine::Vec2& point) {
    const engine::EventSystem* ui = engine::EventSystem::Current();
    const engine::GameObject* hit = ui ? ui->RaycastAt(point) : nullptr;
    // The hit object may be a caption or image inside the button, so the search climbs to the
    // nearest button above it before comparing.
    return hit && hit->GetComponentInParent<engine::Button>() == &button;
}

// Compares with the previous call rather than with a clock, so it should run once a frame for one
// button. The first call only stores the rectangle; six still calls after it make the seventh
// return true. Asking about another button in between starts the count again.
bool InterfaceNavigator::AtRest(const engine::Button& button) {
    const engine::Rect bounds = BoundsOf(*button.gameObject());
    if (_watched.Get() != button.gameObject()) {
        _watched = engine::MakeRef(const_cast<engine::GameObject*>(button.gameObject()));
        _stillFrames = 0;
    } else {
        const bool still = glm::length(bounds.center() - _lastCenter) < kStillPixels &&
                           glm::length(bounds.size - _lastSize) < kStillPixels;
        _stillFrames = still ? _stillFrames + 1 : 0;
    }
    _lastCenter = bounds.center();
    _lastSize = bounds.size;
    return _stillFrames >= kStillFrames;
}

bool InterfaceNavigator::Ready(engine::Button& button) {
    if (!button.gameObject()->activeInHierarchy() || !button.IsInteractable()) return false;
    // AtRest runs only after the checks above pass, so frames in which the button is inactive or
    // not interactable add nothing to its count.
    if (!AtRest(button) || !CaptionsLegible(button)) return false;
    const engine::Rect bounds = BoundsOf(*button.gameObject());
    return bounds.size.x > 1.0f && bounds.size.y > 1.0f;
}

bool InterfaceNavigator::PressWhenReady(engine::Button& button, const std::string& what) {
    if (!idle() || !Ready(button)) return false;
    const engine::Vec2 middle = BoundsOf(*button.gameObject()).center();
    // Leaves the stillness count alone, so the press can follow as soon as whatever covers the
    // middle is gone.
    if (!HitsButton(button, middle)) return false;
    Tap(middle);
    _moves.push_back(what);
    ++_presses;
    // Makes the next press wait for a fresh spell of rest, even on the same button.
    Forget();
    return true;
}

bool InterfaceNavigator::PressOrReveal(engine::Button& button, const std::string& what) {
    if (!idle() || !Ready(button)) return false;
    const engine::Vec2 middle = BoundsOf(*button.gameObject()).center();
    if (!HitsButton(button, middle)) {
        // Returns false even when a drag has started: the caller asks again, and the press follows
        // once the button has come to rest in its new place.
        ScrollTowards(button);
        return false;
    }
    Tap(middle);
    _moves.push_back(what);
    ++_presses;
    Forget();
    return true;
}

bool InterfaceNavigator::PressNamed(const engine::GameObject& panel, std::string_view name) {
    engine::Button* button = FindButton(panel, name);
    return button && PressWhenReady(*button, std::string(name));
}

bool InterfaceNavigator::SwipeTowardsPage(int page) {
    const PagedWorldList* list = App::scrollSnap.Get();
    const engine::GameObject* surface = engine::GameObject::Find(kWorldListName);
    // Waiting for the snap to end keeps the page comparison from using a page that is still
    // changing.
    if (!idle() || !list || !surface || list->isSnapping() || list->currentPage == page) return false;
    // The finger moves left to bring the next page in.
    const float direction = page > list->currentPage ? -1.0f : 1.0f;
    // Scales the distance with the window: a width of 540 gives 150 * 540 / 1080 = 75 pixels.
    const float pixels = kSwipeCanvasUnits * static_cast<float>(engine::Screen::width()) / kReferenceWidth;
    Drag(BoundsOf(*surface).center(), {direction * pixels, 0.0f}, kSwipeFrames);
    _moves.emplace_back("swipe");
    return true;
}

bool InterfaceNavigator::ScrollTowards(const engine::Button& button) {
    const engine::ScrollView* view = button.gameObject()->GetComponentInParent<engine::ScrollView>();
    if (!view) return false;
    const engine::Rect viewBounds = view->viewRect().WorldBounds();
    const float limit = viewBounds.size.y * kGridDragShare;
    // Moving the finger up carries the content up: a button below the middle comes up.
    const float offset = std::clamp(viewBounds.center().y - BoundsOf(*button.gameObject()).center().y, -limit, limit);
    // The button is already at the middle's height, so dragging would not uncover it.
    if (std::fabs(offset) < 1.0f) return false;
    // Starts half the offset before the middle and ends half beyond it, so the whole drag stays
    // within the view.
    Drag(viewBounds.center() - engine::Vec2(0.0f, 0.5f * offset), {0.0f, offset}, kGridDragFrames);
    _moves.emplace_back("scroll");
    // The content is about to move, so stillness counted before the drag no longer holds.
    Forget();
    return true;
}

void InterfaceNavigator::Tap(const engine::Vec2& point) {
    _steps.push_back({PointerEvent(engine::InputEvent::Type::PointerDown, point)});
    _steps.push_back({PointerEvent(engine::InputEvent::Type::PointerUp, point)});
    SendStep();
}

// Takes frames + 2 steps, with the press and release in frames of their own: a swipe of 6 spans 8.
// The last move already reaches the end point, so the release adds no jump.
void InterfaceNavigator::Drag(const engine::Vec2& from, const engine::Vec2& offset, int frames) {
    _steps.push_back({PointerEvent(engine::InputEvent::Type::PointerDown, from)});
    for (int i = 1; i <= frames; ++i)
        _steps.push_back({PointerEvent(engine::InputEvent::Type::PointerMove, from + offset * (float(i) / float(frames)))});
    _steps.push_back({PointerEvent(engine::InputEvent::Type::PointerUp, from + offset)});
    SendStep();
}

void InterfaceNavigator::Forget() {
    _watched.Reset();
    _stillFrames = 0;
}

}  // namespace game
