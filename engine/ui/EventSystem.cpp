/*
 * Turns raw input into calls on UI handler components in two halves per frame. The input half
 * refreshes the layout, then records what lies under each pointer and under each press, release
 * and wheel turn at its own position. The later half replays those records in order through a
 * small press, move and release state machine kept per pointer, then handles the wheel and the
 * keyboard. The halves share the pointer list, and objects are held there as Ref handles that are
 * read again after callbacks, because a handler may destroy its target.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiLayout.h"

namespace engine {
namespace {
constexpr int kMouse = PointerEventData::kMousePointerId;

// Dead or disabled components do not count, so an object whose only handler is switched off lets
// the event pass on to its parents.
template <class Handler>
bool HasHandler(const GameObject& object) {
    for (const auto& component : object.components())
        if (component->IsAlive() && component->isActiveAndEnabled() && component->template As<Handler>()) return true;
    return false;
}

/// The object itself or its nearest ancestor with a live handler of this kind.
template <class Handler>
GameObject* FindHandlerObject(GameObject* from) {
    for (Transform* at = from ? &from->transform : nullptr; at; at = at->parent())
        if (HasHandler<Handler>(at->gameObject())) return &at->gameObject();
    return nullptr;
}

template <class Handler, class Call>
void Send(GameObject* target, Call&& call) {
    // A null target is an ordinary case here: it means that no object on the way up handles this
    // kind of event.
    if (!target || !target->IsAlive() || !target->activeInHierarchy()) return;
    // The loop runs over a copy of the list, so a component added by a handler neither disturbs it
    // nor hears the current event.
    std::vector<Component*> snapshot;
    for (const auto& component : target->components()) snapshot.push_back(component.get());
    Ref<GameObject> alive = target->ref();
    for (Component* component : snapshot) {
        // Checked again before each call, because the previous handler may have destroyed the
        // object or disabled the next component.
        if (!alive || !component->IsAlive() || !component->isActiveAndEnabled()) continue;
        if (auto* handler = component->template As<Handler>()) call(*handler);
    }
}

// Picks the object that owns a press. One with only a click handler qualifies too, since Release
// clicks only the object remembered here. Both candidates lie on the same chain of parents, so one
// is always at or below the other.
GameObject* PressHandlerObject(GameObject* hit) {
    GameObject* down = FindHandlerObject<IPointerDownHandler>(hit);
    GameObject* click = FindHandlerObject<IPointerClickHandler>(hit);
    if (!down) return click;
    if (!click) return down;
    // The nearer of the two to the hit.
    return click->transform.IsChildOf(down->transform) ? click : down;
}

// On a screen canvas world units are window pixels, so this centre can go straight into a hit
// test.
Vec2 CenterOf(const Selectable& selectable) { return selectable.rectTransform().WorldBounds().center(); }
}  // namespace

EventSystem& EventSystem::Install(Engine& engine) { return *engine.AddSystem(std::make_unique<EventSystem>()); }

EventSystem* EventSystem::Current() { return Engine::IsRunning() ? Engine::Get().GetSystem<EventSystem>() : nullptr; }

bool EventSystem::IsPointerOverGameObject() const {
    if (IsPointerOverGameObject(kMouse)) return true;
    if (Input::touchCount() > 0) {
        Touch first = Input::GetTouch(0);
        if (first.phase == TouchPhase::Began) return IsPointerOverGameObject(first.fingerId);
    }
    return false;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const { return HoveredObject(pointerId) != nullptr; }

GameObject* EventSystem::HoveredObject(int pointerId) const {
    const Pointer* pointer = FindPointer(pointerId);
    // Pointer records outlive the touch that made them, so an absent pointer has to be ruled out
    // here.
    return pointer && pointer->present ? pointer->hovered.Get() : nullptr;
}

GameObject* EventSystem::RaycastAt(const Vec2& screenPosition) const {
    std::vector<Canvas*> canvases;
    Canvas::CollectRootCanvases(canvases);
    return UiRaycaster::Raycast(canvases, screenPosition, _projector ? &_projector : nullptr);
}

void EventSystem::SetSelected(Selectable* selectable, bool fromKeyboard) {
    Selectable* previous = _selected.Get();
    // The new selection and its origin are stored before either control refreshes, so code that
    // asks for them during RefreshLook gets the new state.
    _selected = MakeRef(selectable);
    _selectionFromKeyboard = selectable && fromKeyboard;
    if (previous && previous != selectable) previous->RefreshLook();
    if (selectable) selectable->RefreshLook();
}

// Adding a pointer can reallocate the list, so a returned reference holds only until the next call
// with a new id.
EventSystem::Pointer& EventSystem::PointerFor(int id) {
    for (Pointer& pointer : _pointers)
        if (pointer.id == id) return pointer;
    _pointers.push_back({});
    _pointers.back().id = id;
    return _pointers.back();
}

const EventSystem::Pointer* EventSystem::FindPointer(int id) const {
    for (const Pointer& pointer : _pointers)
        if (pointer.id == id) return &pointer;
    return nullptr;
}

void EventSystem::OnInput() {
    // The layout must come first, since the hit tests read the rectangles it sets.
    UiLayout::UpdateAll();
    TakeHits();
}

void EventSystem::TakeHits() {
    Canvas::CollectRootCanvases(_canvases);
    const WorldToScreen* projector = _projector ? &_projector : nullptr;
    auto hitAt = [&](const Vec2& at) { return MakeRef(UiRaycaster::Raycast(_canvases, at, projector)); };
    const InputState& input = Engine::Get().input();
    // Only the per-frame parts are reset. A held press or a running drag carries over to the next
    // frame.
    for (Pointer& pointer : _pointers) {
        pointer.actions.clear();
        pointer.present = false;
    }
    using Type = InputEvent::Type;
    _scrolls.clear();
    for (const InputEvent& event : input.thisFrame) {
        if (event.type == Type::Scroll) _scrolls.push_back({event.position, event.scrollDelta, hitAt(event.position)});
        bool mouseEvent = event.type == Type::PointerDown || event.type == Type::PointerUp || event.type == Type::PointerMove;
        // Any button counts as a sign of the mouse, but only button 0 queues a press or release
        // below. A wheel turn alone does not make the mouse present.
        if (mouseEvent) _mouseSeen = true;
        if ((event.type == Type::PointerDown || event.type == Type::PointerUp) && event.button == 0)
            PointerFor(kMouse).actions.push_back({event.type == Type::PointerDown, event.position, hitAt(event.position)});
        if (event.type == Type::TouchDown || event.type == Type::TouchUp)
            PointerFor(event.fingerId).actions.push_back({event.type == Type::TouchDown, event.position, hitAt(event.position)});
    }
    if (_mouseSeen) {
        Pointer& mouse = PointerFor(kMouse);
        mouse.present = true;
        mouse.position = input.mousePosition;
        mouse.hovered = hitAt(mouse.position);
    }
    for (const Touch& touch : input.touches) {
        Pointer& finger = PointerFor(touch.fingerId);
        finger.present = true;
        finger.position = touch.position;
        finger.hovered = hitAt(touch.position);
    }
    for (Pointer& pointer : _pointers)
        if (!pointer.present) pointer.hovered.Reset();
}

// Pointers go before the keyboard, so Enter in the same frame as a press acts on the selection
// that the press left behind.
void EventSystem::OnAfterUpdate() {
    for (size_t i = 0; i < _pointers.size(); ++i) ProcessPointer(_pointers[i]);
    ProcessScrolls();
    ProcessKeyboard();
}

void EventSystem::ProcessScrolls() {
    for (const Scroll& scroll : _scrolls) {
        PointerEventData data;
        data.position = scroll.position;
        data.hovered = scroll.hit.Get();
        data.scrollDelta = scroll.delta;
        Send<IScrollHandler>(FindHandlerObject<IScrollHandler>(scroll.hit.Get()),
                             [&](IScrollHandler& handler) { handler.OnScroll(data); });
    }
    _scrolls.clear();
}

void EventSystem::ProcessPointer(Pointer& pointer) {
    for (const Action& action : pointer.actions) {
        // Moving to the action's position first lets a drag begin before the release is handled.
        // With a drag target and a threshold of 10, a finger that lands at x = 100 and lifts at x
        // = 130 within one frame begins a drag, drags and ends it, and does not click.
        MoveTo(pointer, action.position);
        if (action.press) Press(pointer, action);
        else Release(pointer, action);
    }
    pointer.actions.clear();
    // Covers the movement after the last action, up to where the pointer stands this frame.
    if (pointer.present) MoveTo(pointer, pointer.position);
}

// The position is taken from lastPosition, so callers update that before they build the data.
PointerEventData EventSystem::EventData(const Pointer& pointer, const Vec2& delta) const {
    PointerEventData data;
    data.pointerId = pointer.id;
    data.position = pointer.lastPosition;
    data.delta = delta;
    data.pressPosition = pointer.pressPosition;
    data.hovered = pointer.hovered.Get();
    data.pressTarget = pointer.pressTarget.Get();
    data.dragging = pointer.dragging;
    return data;
}

void EventSystem::Press(Pointer& pointer, const Action& action) {
    // A second press without a release between them first closes the old one, so its target still
    // gets its pointer up.
    if (pointer.down) Release(pointer, {false, action.position, action.hit});
    GameObject* hit = action.hit.Get();
    pointer.down = true;
    pointer.pressPosition = pointer.lastPosition = action.position;
    pointer.dragging = false;
    pointer.eligibleForClick = true;
    // The two targets are searched separately: a button can own the press while the list around it
    // owns the drag.
    pointer.pressTarget = MakeRef(PressHandlerObject(hit));
    pointer.dragTarget = MakeRef(FindHandlerObject<IDragHandler>(hit));
    PointerEventData data = EventData(pointer, Vec2(0.0f));
    Send<IPointerDownHandler>(pointer.pressTarget.Get(), [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    // Read again because the pointer down handler may have destroyed the object.
    GameObject* pressed = pointer.pressTarget.Get();
    Selectable* selectable = pressed ? pressed->GetComponent<Selectable>() : nullptr;
    // A press on empty space, or on a control that is not interactable, clears the selection.
    SetSelected(selectable && selectable->IsInteractable() ? selectable : nullptr);
    Send<IInitializePotentialDragHandler>(pointer.dragTarget.Get(),
                                          [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

void EventSystem::MoveTo(Pointer& pointer, const Vec2& position) {
    if (!pointer.down) {
        pointer.lastPosition = position;
        return;
    }
    Vec2 delta = position - pointer.lastPosition;
    pointer.lastPosition = position;
    GameObject* dragTarget = pointer.dragTarget.Get();
    // With nothing to drag, movement never cancels the click; the release only has to land on the
    // same object.
    if (!dragTarget) return;
    // Distance is measured from the press, not from the last step. With a press at x = 100 and
    // moves to 106 and then 112, the drag begins at 112 (12 >= 10) with a delta of 6; the first 6
    // pixels show only through pressPosition.
    if (!pointer.dragging && glm::length(position - pointer.pressPosition) >= dragThreshold) {
        pointer.dragging = true;
        PointerEventData data = EventData(pointer, delta);
        Send<IBeginDragHandler>(dragTarget, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        // A press that became a drag is no tap: it clicks nothing, and a control under it lets go.
        pointer.eligibleForClick = false;
        // When one object takes both press and drag it stays the press target, and gets its
        // pointer up at the real release.
        if (pointer.pressTarget.Get() != dragTarget) {
            Send<IPointerUpHandler>(pointer.pressTarget.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
            pointer.pressTarget.Reset();
        }
    }
    // Runs in the same call as the begin, so the step that starts a drag is delivered as a drag
    // too. The target is read again in case the begin handler destroyed it.
    if (pointer.dragging && delta != Vec2(0.0f)) {
        PointerEventData data = EventData(pointer, delta);
        Send<IDragHandler>(pointer.dragTarget.Get(), [&](IDragHandler& h) { h.OnDrag(data); });
    }
}

void EventSystem::Release(Pointer& pointer, const Action& action) {
    if (!pointer.down) return;
    // Captured before the state is cleared, so handlers can still see from `dragging` that a drag
    // was running.
    PointerEventData data = EventData(pointer, Vec2(0.0f));
    GameObject* pressed = pointer.pressTarget.Get();
    Send<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // Looked up from what lies under the release, so sliding off a button before letting go does
    // not click it.
    GameObject* clickTarget = FindHandlerObject<IPointerClickHandler>(action.hit.Get());
    if (pressed && pointer.eligibleForClick && clickTarget == pressed)
        Send<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    if (pointer.dragging)
        Send<IEndDragHandler>(pointer.dragTarget.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    pointer.down = false;
    pointer.dragging = false;
    pointer.eligibleForClick = false;
    pointer.pressTarget.Reset();
    pointer.dragTarget.Reset();
}

void EventSystem::ProcessKeyboard() {
    if (Input::GetKeyDown(Key::Enter) || Input::GetKeyDown(Key::Space)) {
        Selectable* current = _selected.Get();
        if (current && IsNavigable(*current))
            Send<ISubmitHandler>(current->gameObject(), [](ISubmitHandler& h) { h.OnSubmit(); });
    }
    if (Input::GetKeyDown(Key::Left)) Navigate({-1.0f, 0.0f});
    if (Input::GetKeyDown(Key::Right)) Navigate({1.0f, 0.0f});
    if (Input::GetKeyDown(Key::Up)) Navigate({0.0f, 1.0f});
    if (Input::GetKeyDown(Key::Down)) Navigate({0.0f, -1.0f});
}

bool EventSystem::IsNavigable(const Selectable& selectable) const {
    if (!selectable.IsAlive() || !selectable.isActiveAndEnabled() || !selectable.IsInteractable()) return false;
    GameObject* owner = selectable.gameObject();
    if (!owner || owner->isAsset()) return false;
    // Visible: the hit test at its centre lands on it or inside it (not on a popup above it).
    GameObject* hit = RaycastAt(CenterOf(selectable));
    // A child such as a label may be the topmost hit, so descendants count as the control itself.
    return hit && (hit == owner || hit->transform.IsChildOf(owner->transform));
}

void EventSystem::Navigate(const Vec2& direction) {
    Selectable* current = _selected.Get();
    // Without a usable selection an arrow only picks a starting control; moving on takes another
    // key press.
    if (!current || !IsNavigable(*current)) {
        Selectable* start = firstSelected.Get();
        if (!start || !IsNavigable(*start)) {
            start = nullptr;
            for (Selectable* candidate : Selectable::All())
                if (IsNavigable(*candidate)) {
                    start = candidate;
                    break;
                }
        }
        if (start) SetSelected(start, true);
        return;
    }
    Vec2 from = CenterOf(*current);
    Selectable* best = nullptr;
    float bestScore = 0.0f;
    for (Selectable* candidate : Selectable::All()) {
        if (candidate == current || !IsNavigable(*candidate)) continue;
        Vec2 offset = CenterOf(*candidate) - from;
        float along = glm::dot(direction, offset);
        // Drops controls behind or exactly level with the current one, and also those with the
        // same centre, which would divide by zero below.
        if (along <= 0.0f) continue;
        // Favours near and well aligned controls. Going right, an offset of (100, 0) scores 100 /
        // 10000 = 0.01 and (100, 100) scores 100 / 20000 = 0.005; (50, 50) ties with the first at
        // 0.01, and the earlier candidate in the list wins.
        float score = along / glm::dot(offset, offset);
        if (score > bestScore) {
            bestScore = score;
            best = candidate;
        }
    }
    if (best) SetSelected(best, true);
}

}  // namespace engine
