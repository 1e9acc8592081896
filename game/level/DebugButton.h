#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

namespace game {

/// Shows and hides the developer overlay, bound to a button.
class DebugButton : public engine::Component {
public:
    /// The overlay panel (scene).
    engine::Ref<engine::GameObject> debugManager;
    /// Whether the panel is shown; the first press shows it.
    bool canOpen = false;

    void SetButtonState();

    /// A small button at the middle of the canvas's left edge that shows and hides `overlay`.
    static DebugButton* CreateButton(engine::Transform& canvas, engine::GameObject& overlay);
};

}  // namespace game
