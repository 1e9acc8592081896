#pragma once
#include "engine/core/Component.h"

namespace game {

/// Base of every screen (a panel that fills the display). A screen is shown exactly when its scene
/// object is active.
class ScreenBase : public engine::Component {
public:
    /// Activates the screen's scene object.
    virtual void Show();
    /// Deactivates the screen's scene object.
    virtual void Hide();
};

}  // namespace game
