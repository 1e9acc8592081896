/*
 * Schedules its object's removal once, so `destroyTime` must be set before Start.
 */
#include "game/level/Destroyer.h"

#include "engine/core/GameObject.h"

namespace game {

void Destroyer::Start() { engine::Object::Destroy(gameObject(), destroyTime); }

}  // namespace game
