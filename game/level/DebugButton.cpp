/*
 * Builds a small labelled button whose clicks switch a given overlay panel on and off. The
 * button's component holds a reference to the panel and its own flag for the shown state, which
 * each click flips and applies.
 */
#include "game/level/DebugButton.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

// The flag is not read back from the panel, so the panel must start hidden to match its initial
// false. If other code switches the panel, the two disagree until they are brought together again.
void DebugButton::SetButtonState() {
    canOpen = !canOpen;
    if (engine::GameObject* panel = debugManager.Get()) panel->SetActive(canOpen);
}

DebugButton* DebugButton::CreateButton(engine::Transform& canvas, engine::GameObject& overlay) {
    auto* object = engine::GameObject::Create("DebugButton", &canvas);
    // The left edge's middle: clear of the screens' corner buttons.
    object->AddComponent<engine::RectTransform>()->Place({0.0f, 0.5f}, {20.0f, 0.0f}, {120.0f, 120.0f});
    object->AddComponent<engine::Image>()->color = engine::Color::Hex(0x102030).WithAlpha(0.6f);
    auto* button = object->AddComponent<engine::Button>();
    auto* debugButton = object->AddComponent<DebugButton>();
    debugButton->debugManager = overlay.ref();
    button->onClick.Add(debugButton, &DebugButton::SetButtonState);

    auto* label = engine::GameObject::Create("Label", &object->transform);
    label->AddComponent<engine::RectTransform>()->Stretch();
    auto* text = label->AddComponent<engine::Text>();
    text->text = "DBG";
    text->fontSize = 40.0f;
    return debugButton;
}

}  // namespace game
