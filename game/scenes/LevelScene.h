#pragma once

namespace engine {
class Scene;
}

namespace game {

/// "LevelScene": the level controller and everything around it (camera rig, light, water, finish
/// line, zones, drop spots, world-space texts, effects, sound). All its values are in LevelScene.cpp.
void BuildLevelScene(engine::Scene& scene);

}  // namespace game
