#pragma once
#include "engine/core/Transform.h"

namespace game {

class BonusLevelsPopup;

/// The challenges popup as the "UI" scene holds it, built under the popup manager's object: a dimmed
/// screen and a window with the ribbon, the four tier entries (bronze, silver, gold, diamond; named
/// and generated once here) in a column, and a close button that acts as the back key. Starts hidden.
BonusLevelsPopup* BuildBonusLevelsPopup(engine::Transform& popups);

}  // namespace game
