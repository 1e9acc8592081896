#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"

namespace game {

/// Shows the pressed picture of a button while it is held (the button's own image).
class PressedLook : public engine::Component {
public:
    std::shared_ptr<engine::Sprite> pressedSprite;
    void LateUpdate() override;

private:
    std::shared_ptr<engine::Sprite> _released;
    bool _showingPressed = false;
};

}  // namespace game
