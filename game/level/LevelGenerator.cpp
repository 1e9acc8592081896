/*
 * Accepts a level id and does nothing with it.
 */
#include "game/level/LevelGenerator.h"

namespace game {

void LevelGenerator::createDummyLevel(int) {}

}  // namespace game
