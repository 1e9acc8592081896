#pragma once
#include "game/ui/ScreenBase.h"

namespace game {

/// The in-game screen of a level (score, hearts, pause). Here only a screen that shows and hides.
class IngameScreen : public ScreenBase {};

}  // namespace game
