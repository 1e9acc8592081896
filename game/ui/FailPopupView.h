#pragma once
#include "engine/core/Transform.h"

namespace game {

class FailPopup;

/// The fail popup as the "UI" scene holds it, built under the popup manager's object: a dimmed
/// screen, the sunburst, and a window with the ribbon, the caption, the reason's picture and text
/// (no star, ship sank, all hearts lost), the two skip buttons (after a video, free), the "no thanks"
/// button whose text fades in, the new-cargo panel and the replay and main-menu buttons. Starts hidden.
FailPopup* BuildFailPopup(engine::Transform& popups);

}  // namespace game
