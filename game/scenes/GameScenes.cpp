/*
 * Ties each scene name to the function that builds it; only the UI builder receives the options.
 */
#include "game/scenes/GameScenes.h"

#include "engine/core/Scene.h"
#include "game/scenes/BootstrapScene.h"
#include "game/scenes/SandboxScene.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/UiScene.h"

namespace game {

void RegisterGameScenes(engine::SceneManager& scenes, const GameSceneOptions& options) {
    scenes.RegisterBuilder(kBootstrapScene, BuildBootstrapScene);
    scenes.RegisterBuilder(kLevelScene, BuildLevelScene);
    // Captures the options by copy: the default argument is a temporary that ends with the
    // registering call, while the builder may run later.
    scenes.RegisterBuilder(kUiScene, [options](engine::Scene& scene) { BuildUiScene(scene, options); });
    scenes.RegisterBuilder(kSandboxScene, BuildSandboxScene);
}

}  // namespace game
