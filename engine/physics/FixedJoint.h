#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class btTypedConstraint;

namespace engine {

class Rigidbody;

/// Holds the body on this object at its pose relative to `connectedBody`, or fixed in the scene
/// when there is none. The relative pose is taken when the joint forms (at the next step after it
/// is added or reconnected). The two bodies do not collide with each other. A joint whose
/// connected body is destroyed holds nothing.
class FixedJoint : public Component {
public:
    FixedJoint();
    FixedJoint(const FixedJoint& other);
    ~FixedJoint() override;

    Rigidbody* connectedBody() const { return _connectedBody.Get(); }
    void SetConnectedBody(Rigidbody* body);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    Rigidbody* OwnBody() const;
    /// Forms, reforms or drops the constraint to match the bodies; called before each step.
    void Refresh();
    void Release();
    bool Involves(const Rigidbody& body) const;

    Ref<Rigidbody> _connectedBody;
    bool _toWorld = true;  // no connected body was ever set

    // Run-time state, never copied.
    class PhysicsWorld* _world = nullptr;
    std::unique_ptr<btTypedConstraint> _constraint;
    const Rigidbody* _formedOwn = nullptr;
    const Rigidbody* _formedConnected = nullptr;
    uint32_t _formedOwnVersion = 0;
    uint32_t _formedConnectedVersion = 0;
};

}  // namespace engine
