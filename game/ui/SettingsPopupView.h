#pragma once
#include "engine/core/Transform.h"

namespace game {

class SettingsPopup;

/// The settings popup as the "UI" scene holds it, built under the popup manager's object: a dimmed
/// screen, the sunburst, and a window with the sound switch, the sign-in line and button, the
/// privacy policy and terms buttons and a close button. The two web addresses come from the app
/// settings ("privacyPolicyUrl", "termsUrl" in config/app.json). Starts hidden.
SettingsPopup* BuildSettingsPopup(engine::Transform& popups);

}  // namespace game
