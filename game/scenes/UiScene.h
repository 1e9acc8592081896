#pragma once

namespace engine {
class Scene;
}

namespace game {

struct GameSceneOptions;

/// The "UI" scene: a screen-space canvas (1080 × 1920, portrait) holding the screen manager with
/// its screens, the popup manager with its popups (over the screens), and the tracking manager.
/// Every panel starts hidden; the tracking manager's start opens the first one. With the debug tools,
/// a canvas over all of them holds the frame-time overlay, shown, and its button.
void BuildUiScene(engine::Scene& scene, const GameSceneOptions& options);

}  // namespace game
