#pragma once
#include "engine/core/Transform.h"

namespace game {

class PausePopup;

/// The pause popup as the "UI" scene holds it, built under the popup manager's object: a dimmed
/// screen, the turning sunburst, and a window with resume, restart, main menu, the sound switch
/// and the console button. Starts hidden.
PausePopup* BuildPausePopup(engine::Transform& popups);

}  // namespace game
