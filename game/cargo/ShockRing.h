#pragma once
#include "engine/core/Component.h"

namespace engine {
class PrefabFields;
}

namespace game {

/// The shock wave of a blast: from its start, its object grows from its own scale to `growth` times
/// that over `seconds` (fast at first, then slowing), while its mesh fades out. Nothing else reads it.
class ShockRing : public engine::Component {
public:
    /// Final scale as a multiple of the scale at start.
    float growth = 8.0f;
    /// Game seconds from the start to the full size and no alpha.
    float seconds = 0.45f;

    /// Fields: growth, seconds.
    void ReadFields(const engine::PrefabFields& fields);

    void Start() override;
};

}  // namespace game
