#pragma once
#include "engine/core/Transform.h"

namespace game {

class GameWinPopup;

/// The game-complete popup as the "UI" scene holds it, built under the popup manager's object: a
/// dimmed screen, the sunburst, and a window with the ribbon, three trophies that pop in one after
/// another, the message, the store link ("storeUrl" in config/app.json) and a main-menu button.
/// Starts hidden.
GameWinPopup* BuildGameWinPopup(engine::Transform& popups);

}  // namespace game
