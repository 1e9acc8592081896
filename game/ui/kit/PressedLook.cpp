#include "game/ui/kit/PressedLook.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace game {

void PressedLook::LateUpdate() {
    auto* control = GetComponent<engine::Selectable>();
    auto* image = GetComponent<engine::Image>();
    if (!control || !image || !pressedSprite) return;
    const bool pressed = control->isPressed() && control->IsInteractable();
    if (pressed == _showingPressed) return;
    // The released picture is taken at the press, so a face changed while released is kept.
    if (pressed) _released = image->sprite;
    image->sprite = pressed ? pressedSprite : _released;
    _showingPressed = pressed;
}

}  // namespace game
