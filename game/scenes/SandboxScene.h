#pragma once

namespace engine {
class Scene;
}

namespace game {

/// The sandbox level, reached from the debug overlay: a SandboxButtons bootstrap (which starts up as
/// the game's own does, loading the level and interface scenes, and saves nothing) with a test ship
/// for its "SpawnShip" button to copy.
void BuildSandboxScene(engine::Scene& scene);

}  // namespace game
