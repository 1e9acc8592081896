#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "engine/core/Math.h"

namespace engine {

class Collider;
class GameObject;
class PhysicsWorld;
class Rigidbody;

/// One point of a contact, seen from the object that receives the callback.
struct ContactPoint {
    Vec3 point{0.0f};   ///< world position, midway between the two surfaces
    Vec3 normal{0.0f};  ///< unit, points from the other collider towards this one
    float separation = 0.0f;  ///< metres; negative while the shapes overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

/// What a contact callback receives: the other side of the contact and, for enter and stay, its
/// points. Valid during the callback only; a copy keeps what it read.
class Collision {
public:
    static constexpr int kMaxContacts = 16;

    Collision() = default;
    Collision(const Collision& other) { *this = other; }
    Collision& operator=(const Collision& other);

    /// The other collider (the one that touched first when a body touches with several).
    Collider* collider() const { return _collider; }
    /// The other collider's body, or null for a static collider.
    Rigidbody* rigidbody() const { return _rigidbody; }
    /// The other body's object, or the other collider's object when it has no body.
    GameObject* gameObject() const { return _gameObject; }
    /// This body's velocity minus the other's, before the step that made the contact (m/s).
    Vec3 relativeVelocity() const { return _relativeVelocity; }
    /// Total impulse the solver applied on this side in the step (N·s); zero for triggers and exits.
    Vec3 impulse() const {
        ReadContacts();
        return _impulse;
    }
    /// Zero for a contact exit.
    int contactCount() const {
        ReadContacts();
        return _contactCount;
    }
    const ContactPoint& GetContact(int index) const {
        ReadContacts();
        return _contacts.at(index);
    }
    std::span<const ContactPoint> contacts() const {
        ReadContacts();
        return {_contacts.data(), static_cast<size_t>(_contactCount)};
    }

private:
    friend class PhysicsWorld;
    /// The points and the impulse are read from the world's contacts when first asked for: most
    /// listeners never ask.
    void ReadContacts() const {
        if (_pendingFrom) ReadPendingContacts();
    }
    void ReadPendingContacts() const;

    Collider* _collider = nullptr;
    Rigidbody* _rigidbody = nullptr;
    GameObject* _gameObject = nullptr;
    Vec3 _relativeVelocity{0.0f};
    mutable PhysicsWorld* _pendingFrom = nullptr;  // the world whose pair is still to be read
    mutable uint32_t _pendingPair = 0;
    mutable int _pendingReceiver = 0;
    mutable Vec3 _impulse{0.0f};
    mutable int _contactCount = 0;
    mutable std::array<ContactPoint, kMaxContacts> _contacts{};
};

}  // namespace engine
