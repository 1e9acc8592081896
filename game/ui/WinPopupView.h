#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Slider.h"

namespace game {

class WinPopup;

/// The win popup as the "UI" scene holds it, built under the popup manager's object: a dimmed
/// screen, the turning sunburst, and a window with the status ribbon, the level information (caption,
/// score bar with star marks, the hearts that fly off), the next-level button, the new-cargo panel
/// and the replay and main-menu buttons. The animated groups start at the scales they grow from.
/// Starts hidden. Every layout number, sprite and colour of the popup is here.
WinPopup* BuildWinPopup(engine::Transform& popups);

/// Lights the star marks of a bar as its value passes each star's threshold (the win popup's
/// score bar, which fills up after the level).
class BarStarMarks : public engine::Component {
public:
    engine::Ref<engine::Slider> bar;
    /// One lit mark per star, in order.
    std::vector<engine::Ref<engine::GameObject>> litMarks;
    void LateUpdate() override;
};

}  // namespace game
