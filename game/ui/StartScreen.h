#pragma once
#include "game/ui/ScreenBase.h"

namespace game {

/// The start screen with world and level selection. Here only what the start-up flow needs: it
/// shows, hides, and takes the back key while shown (which quits the application).
class StartScreen : public ScreenBase {
public:
    /// Subscribes OnEscapeEvent to App::OnEscape, then shows the screen.
    void Show() override;
    /// Unsubscribes OnEscapeEvent, then hides the screen.
    void Hide() override;
    void OnEscapeEvent();
};

}  // namespace game
