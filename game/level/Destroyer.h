#pragma once
#include "engine/core/Component.h"

namespace game {

/// Removes its object `destroyTime` seconds of game time after it starts (0: at the end of that frame).
class Destroyer : public engine::Component {
public:
    float destroyTime = 0.0f;

    void Start() override;
};

}  // namespace game
