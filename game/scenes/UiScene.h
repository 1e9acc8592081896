#pragma once

namespace engine {
class Scene;
}

namespace game {

/// The "UI" scene: a screen-space canvas (1080 × 1920, portrait) holding the screen manager with
/// its screens, the popup manager with its popups (over the screens), and the tracking manager.
/// Every panel starts hidden; the tracking manager's start opens the first one.
void BuildUiScene(engine::Scene& scene);

}  // namespace game
