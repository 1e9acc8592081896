/*
 * Holds an on/off value; Flip goes through SetIsOn, which stores it and updates the graphic before
 * raising the event, so listeners see the new state.
 */
#include "engine/ui/Toggle.h"

namespace engine {

Toggle::Toggle(const Toggle& other)
    : Selectable(other), onValueChanged(other.onValueChanged), graphic(other.graphic.CopyFor(other.gameObject())),
      _isOn(other._isOn) {}

void Toggle::SetIsOn(bool on) {
    // Setting the same value again raises no event.
    if (on == _isOn) return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke();
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    _isOn = on;
    RefreshGraphic();
}

void Toggle::Flip() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!_isOn);
}

void Toggle::RefreshGraphic() {
    if (Graphic* check = graphic.Get(gameObject())) check->SetEnabled(_isOn);
}

}  // namespace engine
