#pragma once
#include "engine/core/Transform.h"

namespace game {

class LoadingPopup;

/// The loading popup as the "UI" scene holds it, built under the popup manager's object: a dimmed
/// screen with the logo, a turning spinner and "SIGNING IN...". It takes every tap. Starts hidden.
LoadingPopup* BuildLoadingPopup(engine::Transform& popups);

}  // namespace game
