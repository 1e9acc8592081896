#pragma once
#include <tuple>

#include "engine/core/Component.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/level/Floater.h"

namespace game {

/// Marks a ship model. Adding it adds what a floating ship needs: a body, a box collider and the
/// flotation. The sinking removes it before the flotation.
class ADD_THIS_TO_SHIP : public engine::Component {
public:
    using Requires = std::tuple<engine::Rigidbody, engine::BoxCollider, Floater>;
};

}  // namespace game
