#pragma once
#include "engine/core/Transform.h"

namespace game {

class PrivacyPolicyPopup;

/// The consent popup as the "UI" scene holds it, built under the popup manager's object: a dimmed
/// screen and a window with the logo, the request, the privacy policy and terms links, and the
/// agree and refuse buttons. The two addresses are the app settings "privacyPolicyUrl" and
/// "termsUrl" (config/app.json). Starts hidden.
PrivacyPolicyPopup* BuildPrivacyPolicyPopup(engine::Transform& popups);

}  // namespace game
