#pragma once

namespace game {

/// Tells the level controller whether a tap landed on the user interface, so that tapping a button
/// never drops cargo.
class UiHelper {
public:
    /// True when the UI event system reports the mouse pointer over a UI element; otherwise, when
    /// there is a touch and the first touch is in its began phase, whether that finger is over one;
    /// otherwise false. Answers from this frame's hit test (taken when input was applied).
    static bool IsPointerOverGameObject();
};

}  // namespace game
