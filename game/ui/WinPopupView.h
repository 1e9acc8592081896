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
/// score bar, which fills up after the level). A mark that lights while the popup shows slams in
/// from large, rings a chime and sends out its burst; marks that go dark (a rewound bar) just hide.
class BarStarMarks : public engine::Component {
public:
    engine::Ref<engine::Slider> bar;
    /// One lit mark per star, in order.
    std::vector<engine::Ref<engine::GameObject>> litMarks;
    /// One burst per star (an inactive picture behind the lit mark), in order.
    std::vector<engine::Ref<engine::GameObject>> bursts;
    static constexpr float kSlamScale = 2.4f;
    static constexpr float kSlamSeconds = 0.3f;
    static constexpr float kBurstScale = 2.8f;
    static constexpr float kBurstSeconds = 0.5f;

    void LateUpdate() override;
    /// Marks lit now (the count the last LateUpdate showed).
    int litCount() const { return _lit; }

private:
    void Slam(int star);
    int _lit = 0;
};

}  // namespace game
