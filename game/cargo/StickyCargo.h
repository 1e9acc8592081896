#pragma once
#include "engine/core/Component.h"

namespace game {

/// A piece that welds itself to what it first touches: it becomes a child of that object (keeping
/// its place and orientation in the scene) and a fixed joint holds it to the other body, or fixed
/// in the scene when the other object has no body. Later contacts change nothing.
class StickyCargo : public engine::Component {
public:
    bool canSetParent() const { return _canSetParent; }

    void OnCollisionEnter(engine::Collision& collision) override;

private:
    bool _canSetParent = true;
};

}  // namespace game
