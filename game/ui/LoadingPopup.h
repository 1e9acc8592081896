#pragma once
#include "game/ui/PopupBase.h"

namespace game {

/// Covers the screen while the player is being signed in; hides at the next sign-in result.
class LoadingPopup : public PopupBase {
public:
    /// Shows the popup; the next raising of App::playerLoggedIn or App::playerLoggedOut hides it.
    void Show() override;
    /// Hides the popup and stops waiting for a sign-in result.
    void Hide() override;
};

}  // namespace game
