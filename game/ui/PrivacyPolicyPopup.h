#pragma once
#include "game/ui/PopupBase.h"

namespace game {

/// The consent popup of the first start. Here only what the start-up flow needs: show, hide, and
/// the agree button's sequence.
class PrivacyPolicyPopup : public PopupBase {
public:
    void Show() override;
    void Hide() override;
    /// Shows the start screen and the loading popup, starts the social SDK and the sign-in, stores
    /// the consent at once, then hides itself.
    void Agree();
};

}  // namespace game
