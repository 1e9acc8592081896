#pragma once
#include "engine/core/Transform.h"

namespace game {

class StartScreen;

/// The start screen as the "UI" scene holds it, built under the screen manager's object: the menu
/// background, the star counter, the logo, the paged world list, the level grid, and the settings,
/// achievements and leaderboard buttons, with the world-entry and level-button templates.
/// Every layout number, sprite and colour of the screen is here.
StartScreen* BuildStartScreen(engine::Transform& screens);

}  // namespace game
