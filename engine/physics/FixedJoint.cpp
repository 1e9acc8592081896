/*
 * Ties a body to another body, or to the scene, with a Bullet constraint that is formed lazily.
 * Enabling the joint or changing its connection builds nothing: the world calls Refresh on its
 * registered joints before each step, and that is where the constraint is made, kept or dropped. A
 * constraint exists only while the joint is registered, so Release can rely on the world pointer
 * whenever there is one to remove.
 */
#include "engine/physics/FixedJoint.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

FixedJoint::FixedJoint() = default;

FixedJoint::FixedJoint(const FixedJoint& other)
    : Component(other), _connectedBody(other._connectedBody), _toWorld(other._toWorld) {}

FixedJoint::~FixedJoint() {
    if (_world) _world->RemoveJoint(*this);
}

void FixedJoint::SetConnectedBody(Rigidbody* body) {
    _connectedBody = MakeRef(body);
    // Tells "fixed to the scene" from "connected body destroyed": both give a null body in
    // Refresh, but only the first may form a constraint.
    _toWorld = body == nullptr;
    Release();  // formed again before the next step
}

void FixedJoint::OnEnable() { PhysicsWorld::Require().AddJoint(*this); }

void FixedJoint::OnDisable() {
    if (_world) _world->RemoveJoint(*this);
}

Rigidbody* FixedJoint::OwnBody() const {
    Rigidbody* body = GetComponent<Rigidbody>();
    return body && body->isRegistered() ? body : nullptr;
}

bool FixedJoint::Involves(const Rigidbody& body) const { return _formedOwn == &body || _formedConnected == &body; }

void FixedJoint::Refresh() {
    Rigidbody* own = OwnBody();
    Rigidbody* connected = _toWorld ? nullptr : _connectedBody.Get();
    if (!own || (!_toWorld && (!connected || !connected->isRegistered()))) {
        Release();
        return;
    }
    // Nothing changed since the joint formed. A new frame version on either body gets past this
    // test, and the joint is formed again at the current poses.
    if (_constraint && _formedOwn == own && _formedConnected == connected && _formedOwnVersion == own->_frameVersion &&
        (!connected || _formedConnectedVersion == connected->_frameVersion))
        return;
    Release();
    // The joint holds the pose the bodies have now: own frame = identity, connected frame = the
    // own body's frame seen from the connected body (or from the scene).
    const btTransform ownFrame = btTransform::getIdentity();
    const btTransform& ownPose = own->_body->getWorldTransform();
    if (connected) {
        // With the connected body at x = 2 and this one at x = 5, both unrotated, the frame lies
        // at x = 3.
        const btTransform inConnected = connected->_body->getWorldTransform().inverse() * ownPose;
        _constraint = std::make_unique<btFixedConstraint>(*own->_body, *connected->_body, ownFrame, inConnected);
    } else {
        _constraint = std::make_unique<btFixedConstraint>(*own->_body, btTypedConstraint::getFixedBody(), ownFrame, ownPose);
    }
    // The second argument turns off collisions between the two linked bodies.
    _world->bulletWorld().addConstraint(_constraint.get(), true);
    _formedOwn = own;
    _formedConnected = connected;
    _formedOwnVersion = own->_frameVersion;
    _formedConnectedVersion = connected ? connected->_frameVersion : 0;
}

void FixedJoint::Release() {
    if (_constraint) _world->bulletWorld().removeConstraint(_constraint.get());
    _constraint.reset();
    _formedOwn = nullptr;
    _formedConnected = nullptr;
}

}  // namespace engine
