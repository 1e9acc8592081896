#include "game/scenes/GameScenes.h"

#include "engine/core/Scene.h"
#include "game/scenes/BootstrapScene.h"

namespace game {

void RegisterGameScenes(engine::SceneManager& scenes) {
    scenes.RegisterBuilder(kBootstrapScene, BuildBootstrapScene);
}

}  // namespace game
