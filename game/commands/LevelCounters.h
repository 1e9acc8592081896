#pragma once

namespace game {

struct LevelModel;

/// The level model in play: level `App::levelManager->currentLevel` of the current world model,
/// or null while there is no level controller or no such level.
LevelModel* LevelModelInPlay();

}  // namespace game
