/*
 * Passes a click on an active, interactable button to its onClick, then to the shared event.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::Click() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
    anyClick().Invoke();
}

Event& Button::anyClick() {
    static Event event;
    return event;
}

}  // namespace engine
