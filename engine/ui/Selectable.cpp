/*
 * Keeps a registry of the living controls and turns their state into a tint on one graphic.
 * Pointer and enable changes update _pressed and then call RefreshLook, which reads
 * interactability and selection afresh. Changes made elsewhere, such as in a canvas group or the
 * event system, therefore show at the next LateUpdate without a notification.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"

namespace engine {
namespace {
std::vector<Selectable*>& Registry() {
    // Built on first use, so it exists before the first control registers. It doesn't own the
    // pointers.
    static std::vector<Selectable*> selectables;
    return selectables;
}
}  // namespace

const std::vector<Selectable*>& Selectable::All() { return Registry(); }

Selectable::Selectable() { Registry().push_back(this); }

Selectable::Selectable(const Selectable& other)
    : Component(other),
      interactable(other.interactable),
      normalColor(other.normalColor),
      pressedColor(other.pressedColor),
      selectedColor(other.selectedColor),
      disabledColor(other.disabledColor),
      targetGraphic(other.targetGraphic.CopyFor(other.gameObject())) {
    // A copy must register as well, or the destructor would have nothing to remove and All() would
    // miss it. The pressed state is not copied.
    Registry().push_back(this);
}

Selectable::~Selectable() { std::erase(Registry(), this); }

bool Selectable::IsInteractable() const {
    return interactable && gameObject() && CanvasGroup::InteractableAt(gameObject()->transform);
}

bool Selectable::isSelected() const {
    EventSystem* events = EventSystem::Current();
    return events && events->selected() == this;
}

Graphic* Selectable::target() const {
    if (Graphic* graphic = targetGraphic.Get(gameObject())) return graphic;
    return GetComponent<Graphic>();
}

void Selectable::Select() {
    if (EventSystem* events = EventSystem::Current()) events->SetSelected(this);
}

void Selectable::SetInteractable(bool value) {
    interactable = value;
    // Otherwise a control enabled again before the pointer is released would still look pressed.
    if (!value) _pressed = false;
    RefreshLook();
}

void Selectable::RefreshLook() {
    Graphic* graphic = target();
    if (!graphic) return;
    EventSystem* events = EventSystem::Current();
    bool showSelected = events && events->selected() == this && events->selectionFromKeyboard();
    // The order decides when states overlap: a control held down while its canvas group blocks
    // interaction shows disabledColor.
    const Color& tint = !IsInteractable() ? disabledColor
                        : _pressed        ? pressedColor
                        : showSelected    ? selectedColor
                                          : normalColor;
    graphic->SetStateTint(tint);
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (!IsInteractable()) return;
    _pressed = true;
    RefreshLook();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    // No interactability test here, so a press also ends on a control that was blocked while held.
    _pressed = false;
    RefreshLook();
}

void Selectable::OnDisable() {
    _pressed = false;
    RefreshLook();
}

}  // namespace engine
