#pragma once
#include "engine/core/Component.h"

namespace game {

/// A piece that welds itself to what it first touches: it becomes a child of that object (keeping
/// its place and orientation in the scene) and a fixed joint holds it to the other body, or fixed
/// in the scene when the other object has no body. Later contacts change nothing.
///
/// Jointed bodies no longer collide, so the contact of the weld itself is taken out of the physics
/// at once (a kept one would go on pushing the two apart) and is reported instead to the piece's
/// `CargoBehavior` as a lasting contact, once per physics step: a welded last piece still rests.
class StickyCargo : public engine::Component {
public:
    bool canSetParent() const { return _canSetParent; }

    void FixedUpdate() override;
    void OnCollisionEnter(engine::Collision& collision) override;

private:
    void Weld(engine::Collision& collision);
    void FlushContacts();

    bool _canSetParent = true;
};

}  // namespace game
