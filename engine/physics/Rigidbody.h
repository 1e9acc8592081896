#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/PrefabFields.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/RigidbodyConstraints.h"

class btCollisionShape;
class btRigidBody;
class btTransform;

namespace engine {

class PhysicsWorld;

/// A simulated body made of the colliders on its object and its children (down to children that
/// have a body of their own). Units: kg, m, s, radians.
///
/// Dynamic bodies write their world pose to the transform after each step; a transform moved by
/// code moves the body there (velocity kept). Kinematic bodies follow their transform each step
/// and push dynamic bodies. Switching between the two keeps the body where it is.
/// Forces added between steps act in the next step; impulses and velocity changes act at once.
class Rigidbody : public Component {
public:
    Rigidbody();
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    float mass() const { return _mass; }
    /// kg, clamped to at least 1e-6.
    void SetMass(float mass);
    bool isKinematic() const { return _isKinematic; }
    /// Switching to dynamic starts at rest where the body stands.
    void SetIsKinematic(bool isKinematic);
    bool useGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity);
    /// Linear drag, 1/s: each step the velocity is multiplied by max(0, 1 − drag · dt).
    float drag() const { return _drag; }
    void SetDrag(float drag) { _drag = drag; }
    float angularDrag() const { return _angularDrag; }
    void SetAngularDrag(float angularDrag) { _angularDrag = angularDrag; }
    /// Grip of the body's surfaces. Two touching bodies hold by the product of their values; static
    /// scenery counts 0.5.
    float friction() const { return _friction; }
    void SetFriction(float friction);
    RigidbodyConstraints constraints() const { return _constraints; }
    void SetConstraints(RigidbodyConstraints constraints);

    /// In the object's local space. Automatic until set: the volume-weighted centre of the solid colliders.
    Vec3 centerOfMass() const { return _centerOfMass; }
    void SetCenterOfMass(const Vec3& localCenter);
    void ResetCenterOfMass();
    Vec3 worldCenterOfMass() const;

    /// m/s and rad/s, world axes. Zero for a body that is not in the world.
    Vec3 velocity() const;
    void SetVelocity(const Vec3& velocity);
    Vec3 angularVelocity() const;
    void SetAngularVelocity(const Vec3& angularVelocity);
    /// World velocity of the body's material at a world point.
    Vec3 GetPointVelocity(const Vec3& worldPoint) const;

    /// World pose of the object as the simulation has it.
    Vec3 position() const;
    Quat rotation() const;
    /// Moves the object; a kinematic body travels there during the next step (pushing what is in
    /// its way), a dynamic one is placed there before it.
    void MovePosition(const Vec3& position);
    void MoveRotation(const Quat& rotation);

    /// Ignored on kinematic bodies.
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vec3& force, const Vec3& worldPosition, ForceMode mode = ForceMode::Force);
    /// Pushes the body away from `centre` lowered by `upwardsModifier` along y, with `force` ×
    /// (1 − distance / radius) where distance is from `centre` to the centre of mass; nothing
    /// beyond `radius`; a radius of 0 or less pushes with full force at any distance.
    void AddExplosionForce(float force, const Vec3& centre, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    /// The solid collider at a compound child index as Bullet reports it (the only one when
    /// there is one), or null when the body has none.
    Collider* attachedColliderAt(int childIndex) const { return ColliderAtChild(childIndex); }

    bool IsSleeping() const;
    void WakeUp();

    /// Fields: mass, isKinematic, useGravity, drag, angularDrag, friction, constraints (flags as an
    /// int), centerOfMass ([x, y, z]).
    void ReadFields(const PrefabFields& fields);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class Collider;
    friend class FixedJoint;

    bool isRegistered() const { return _world != nullptr; }
    bool isDynamic() const { return !_isKinematic; }
    /// Rebuilds the shape, mass and inertia from the attached colliders, keeping the pose and velocity.
    void RebuildShape();
    void ApplyMassAndFactors();
    /// Continuous collision for a dynamic body: a step that moves it further than half its smallest
    /// extent is swept, so that a fast piece cannot pass through a deck or another piece.
    void ApplyContinuousCollision();
    Vec3 AutomaticCenterOfMass() const;
    btTransform BodyFrame(const Vec3& position, const Quat& rotation) const;
    void SyncBeforeStep(float deltaTime);
    void WriteBack();
    void Attach(Collider& collider);
    void Detach(Collider& collider);
    /// The solid collider at a compound child index (or the single one).
    Collider* ColliderAtChild(int childIndex) const;
    int Depth() const;

    float _mass = 1.0f;
    bool _isKinematic = false;
    bool _useGravity = true;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    float _friction = 0.5f;
    RigidbodyConstraints _constraints = RigidbodyConstraints::None;
    Vec3 _centerOfMass{0.0f};
    bool _centerOfMassSet = false;

    // Run-time state, never copied.
    PhysicsWorld* _world = nullptr;
    std::unique_ptr<btRigidBody> _body;
    std::unique_ptr<btCollisionShape> _ownShape;  // the compound or the placeholder
    btCollisionShape* _shape = nullptr;
    std::vector<Collider*> _colliders;       // attached, solid and trigger
    std::vector<Collider*> _shapeColliders;  // compound child index → collider
    Vec3 _bodyOffset{0.0f};                  // centre of mass in the object's unscaled frame
    Vec3 _writtenPosition{0.0f};
    Quat _writtenRotation = IdentityQuat();
    Vec3 _velocityBeforeStep{0.0f};
    uint32_t _serial = 0;
    uint32_t _frameVersion = 0;
    int _writeDepth = 0;
    bool _shapeDirty = false;  // bumps when the body frame moves relative to the object
};

}  // namespace engine
