#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody;
}

namespace game {

/// A piece that welds itself to what it first touches: it becomes a child of that object (keeping
/// its place and orientation in the scene) and a fixed joint holds it to the other body, or fixed
/// in the scene when the other object has no body. Later contacts change nothing.
///
/// The weld waits for the next physics step, so that the contact that makes it first reaches every
/// component of both objects: the piece lands, scores and probes for nice stacks like any other.
/// Jointed bodies no longer collide, so the contact of the weld itself is then taken out of the
/// physics (a kept one would go on pushing the two apart) and is reported instead to the piece's
/// `CargoBehavior` as a lasting contact, once per physics step: a welded last piece still rests.
class StickyCargo : public engine::Component {
public:
    /// True until the piece has welded itself to something.
    bool canSetParent() const { return _canSetParent; }

    void FixedUpdate() override;
    void OnCollisionEnter(engine::Collision& collision) override;

private:
    void Weld();
    void FlushContacts();

    bool _canSetParent = true;
    /// A first contact happened; the weld follows before the next step.
    bool _weldPending = false;
    engine::Ref<engine::GameObject> _target;
    engine::Ref<engine::Rigidbody> _targetBody;
};

}  // namespace game
