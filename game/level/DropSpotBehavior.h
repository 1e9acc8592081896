#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Canvas;
class Text;
}  // namespace engine

namespace game {

/// A drop spot: a falling cargo piece (released, not yet landed) entering its trigger volume plays
/// "dropSpot" and shows a floating text with `dropText` and "+<scoreAmount><sprite=0>". A piece
/// that has landed, such as one the departing ship carries through, gets nothing. Awards no points
/// and changes no counter.
class DropSpotBehavior : public engine::Component {
public:
    std::string dropText;  // scene
    int scoreAmount = 0;   // scene
    /// Text elements of the last floating text, in child order.
    std::vector<engine::Ref<engine::Text>> textMesh;
    engine::Ref<engine::Canvas> canvas;
    /// Template of the floating text (tagged "DropSpotText").
    engine::Ref<engine::GameObject> dropSpot;
    /// The floating text last made.
    engine::Ref<engine::GameObject> clone;

    static constexpr float kTextSeconds = 2.0f;
    static constexpr float kTextTurnDegrees = 3.2f;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
