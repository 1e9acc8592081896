#pragma once
#include "engine/core/Transform.h"

namespace game {

class BonusIngameScreen;

/// The bonus in-game screen as the "UI" scene holds it, built under the screen manager's object:
/// the level caption, the score text and a pause button. Starts hidden.
BonusIngameScreen* BuildBonusIngameScreen(engine::Transform& screens);

}  // namespace game
