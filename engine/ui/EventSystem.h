#pragma once
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UiRaycaster.h"

namespace engine {

class Canvas;
class Engine;
class GameObject;
class Selectable;

/// The UI's input: which element each pointer is over, presses, clicks, drags, and the selected
/// control. Add one to the engine (Install); the toolkit finds it through Current().
///
/// OnInput (frame step 1, input just applied): runs the layout pass, then hit-tests the mouse and
/// every touch against the UI as it stands, including every press and release of the frame at the
/// position it happened. The mouse takes part once it has reported any event (a headless run driven
/// by touches has no mouse over anything).
/// OnAfterUpdate (after Update): delivers, per pointer and in the order they happened, pointer
/// down (and the potential-drag notice), begin drag once the pointer has moved `dragThreshold`
/// pixels from the press, drag on each move, and at the release pointer up, click (when the
/// release is over the object that took the press and no drag began) and end
/// drag. A press selects the control it lands on. Then the keyboard: Enter or Space submits the
/// selected control (a button clicks, a toggle flips); the arrows move the selection to the
/// nearest visible, interactable control in that direction (or to `firstSelected`, or the first
/// control, when nothing is selected).
class EventSystem : public EngineSystem {
public:
    /// Pixels the pointer must travel from its press before a drag begins.
    float dragThreshold = 10.0f;
    /// Where the arrows start when nothing is selected.
    Ref<Selectable> firstSelected;

    /// Adds an event system to `engine` and returns it.
    static EventSystem& Install(Engine& engine);
    /// The running engine's event system, or null.
    static EventSystem* Current();

    /// The rule a game asks before a tap acts on the world: true when the mouse is over a UI element;
    /// otherwise, when there is a touch and the first touch is in its began phase, whether that
    /// finger is over a UI element; otherwise false. Answers from this frame's OnInput hit test.
    bool IsPointerOverGameObject() const;
    /// Whether the pointer with this id (PointerEventData::kMousePointerId or a finger id) is over
    /// a UI element (any raycast target) as of this frame's hit test.
    bool IsPointerOverGameObject(int pointerId) const;
    /// The topmost raycast target under that pointer this frame, or null.
    GameObject* HoveredObject(int pointerId) const;
    /// Hit test now, at a window position (no layout pass).
    GameObject* RaycastAt(const Vec2& screenPosition) const;

    Selectable* selected() const { return _selected.Get(); }
    /// The selection came from the arrows (it then shows its selected tint).
    bool selectionFromKeyboard() const { return _selectionFromKeyboard; }
    void SetSelected(Selectable* selectable, bool fromKeyboard = false);

    /// Lets world canvases take hits: maps a world point to window pixels (the game camera).
    void SetWorldToScreen(WorldToScreen projector) { _projector = std::move(projector); }

    void OnInput() override;
    void OnAfterUpdate() override;

private:
    struct Action {
        bool press = true;
        Vec2 position{0.0f};
        Ref<GameObject> hit;
    };
    struct Scroll {
        Vec2 position{0.0f};
        Vec2 delta{0.0f};
        Ref<GameObject> hit;
    };
    struct Pointer {
        int id = PointerEventData::kMousePointerId;
        bool present = false;
        Vec2 position{0.0f};
        Ref<GameObject> hovered;
        std::vector<Action> actions;
        // Between press and release:
        bool down = false;
        Vec2 pressPosition{0.0f};
        Vec2 lastPosition{0.0f};
        Ref<GameObject> pressTarget;
        Ref<GameObject> dragTarget;
        bool dragging = false;
        bool eligibleForClick = false;
    };

    Pointer& PointerFor(int id);
    const Pointer* FindPointer(int id) const;
    void TakeHits();
    void ProcessPointer(Pointer& pointer);
    void Press(Pointer& pointer, const Action& action);
    void MoveTo(Pointer& pointer, const Vec2& position);
    void Release(Pointer& pointer, const Action& action);
    PointerEventData EventData(const Pointer& pointer, const Vec2& delta) const;
    void ProcessKeyboard();
    void ProcessScrolls();
    void Navigate(const Vec2& direction);
    bool IsNavigable(const Selectable& selectable) const;

    std::vector<Pointer> _pointers;
    std::vector<Scroll> _scrolls;  // this frame's wheel turns, with what was under the pointer
    std::vector<Canvas*> _canvases;
    WorldToScreen _projector;
    Ref<Selectable> _selected;
    bool _selectionFromKeyboard = false;
    bool _mouseSeen = false;
};

}  // namespace engine
