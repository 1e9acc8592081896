#include "game/scenes/GameScenes.h"

#include "engine/core/Scene.h"
#include "game/scenes/BootstrapScene.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/UiScene.h"

namespace game {

void RegisterGameScenes(engine::SceneManager& scenes) {
    scenes.RegisterBuilder(kBootstrapScene, BuildBootstrapScene);
    scenes.RegisterBuilder(kLevelScene, BuildLevelScene);
    scenes.RegisterBuilder(kUiScene, BuildUiScene);
}

}  // namespace game
