/*
 * Makes a copied collision self-contained: the source's pending contacts are read first, so the
 * copy holds its own points and never refers back to the world.
 */
#include "engine/physics/Collision.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

Collision& Collision::operator=(const Collision& other) {
    other.ReadContacts();
    _collider = other._collider;
    _rigidbody = other._rigidbody;
    _gameObject = other._gameObject;
    _relativeVelocity = other._relativeVelocity;
    _pendingFrom = nullptr;
    _impulse = other._impulse;
    _contactCount = other._contactCount;
    _contacts = other._contacts;
    return *this;
}

void Collision::ReadPendingContacts() const {
    PhysicsWorld* world = _pendingFrom;
    // Cleared before the read, so the world is asked once per filled collision.
    _pendingFrom = nullptr;
    world->ReadContactsInto(*this);
}

}  // namespace engine
