/*
 * Drives one Bullet rigid body from an engine object's transform, settings and attached colliders.
 * Setters store a value and, once the body is in a world, push it to Bullet directly, through
 * ApplyMassAndFactors or through a full RebuildShape. Around a step, SyncBeforeStep carries the
 * transform's pose into Bullet and WriteBack carries the result out again, with _writtenPosition
 * and _writtenRotation telling moves by code from moves by the simulation. Bullet puts a body's
 * origin at its centre of mass, so _bodyOffset links the two frames and has to be current before a
 * pose is converted either way.
 */
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
/// Shape of a body with no solid collider: it collides with nothing (its groups are empty).
constexpr float kPlaceholderRadius = 0.05f;
/// Inertia of such a body: a solid sphere of this radius.
constexpr float kFallbackInertiaRadius = 0.5f;
/// The sphere a fast body is swept with, as a share of its smallest half extent: inside the body,
/// so that the sweep never stops it short of a real contact.
constexpr float kSweptSphereShare = 0.8f;

// The absolute value of w matters because q and −q are the same rotation: w = −1 is as much "no
// rotation" as w = 1.
bool IsIdentityPlacement(const Vec3& offset, const Quat& rotation) {
    return glm::length(offset) < 1e-6f && std::abs(std::abs(rotation.w) - 1.0f) < 1e-7f;
}
}  // namespace

// Defined here and not in the header, because the unique_ptr members need the complete Bullet
// types to destroy what they own.
Rigidbody::Rigidbody() = default;

// Copies the settings only. The body, shapes and collider lists keep their empty defaults, so the
// copy shares nothing with the original's simulation and has no world until it is added to one.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      _mass(other._mass),
      _isKinematic(other._isKinematic),
      _useGravity(other._useGravity),
      _drag(other._drag),
      _angularDrag(other._angularDrag),
      _friction(other._friction),
      _constraints(other._constraints),
      _centerOfMass(other._centerOfMass),
      _centerOfMassSet(other._centerOfMassSet) {}

// Members are destroyed after this code runs, so a body that is still registered leaves the world
// while its Bullet objects are alive.
Rigidbody::~Rigidbody() {
    if (_world) _world->RemoveBody(*this);
}

void Rigidbody::OnEnable() { PhysicsWorld::Require().AddBody(*this); }

void Rigidbody::OnDisable() {
    if (_world) _world->RemoveBody(*this);
}

void Rigidbody::ReadFields(const PrefabFields& fields) {
    // Bullet treats zero mass as static, so the floor of 1e-6 keeps a dynamic body dynamic. Each
    // read passes the current value as the fallback.
    _mass = std::max(1e-6f, fields.Float("mass", _mass));
    _isKinematic = fields.Bool("isKinematic", _isKinematic);
    _useGravity = fields.Bool("useGravity", _useGravity);
    _drag = fields.Float("drag", _drag);
    _angularDrag = fields.Float("angularDrag", _angularDrag);
    // Goes through the setter because the rebuild at the end does not pass friction on to Bullet.
    SetFriction(fields.Float("friction", _friction));
    _constraints = static_cast<RigidbodyConstraints>(fields.Int("constraints", static_cast<int>(_constraints)));
    // Tested for presence, since the mere act of setting a centre switches the automatic one off.
    if (fields.Has("centerOfMass")) {
        _centerOfMass = fields.Vector3("centerOfMass", _centerOfMass);
        _centerOfMassSet = true;
    }
    if (_world) RebuildShape();
}

void Rigidbody::SetFriction(float friction) {
    _friction = std::max(0.0f, friction);
    if (_body) _body->setFriction(_friction);
}

void Rigidbody::SetMass(float mass) {
    _mass = std::max(1e-6f, mass);
    if (_world) ApplyMassAndFactors();
}

void Rigidbody::SetIsKinematic(bool isKinematic) {
    if (_isKinematic == isKinematic) return;
    _isKinematic = isKinematic;
    if (!_world) return;
    RebuildShape();  // new collision groups and mass
    // Bullet gives a moving kinematic body a velocity derived from its poses. Left in place, it
    // would throw the body off as soon as it turned dynamic.
    if (!isKinematic) {
        _body->setLinearVelocity(btVector3(0, 0, 0));
        _body->setAngularVelocity(btVector3(0, 0, 0));
    }
}

void Rigidbody::SetUseGravity(bool useGravity) {
    _useGravity = useGravity;
    // Also wakes a dynamic body, which would otherwise sleep on in mid-air after gravity is
    // switched on.
    if (_world) ApplyMassAndFactors();
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    _constraints = constraints;
    if (_world) ApplyMassAndFactors();
}

void Rigidbody::SetCenterOfMass(const Vec3& localCenter) {
    _centerOfMass = localCenter;
    _centerOfMassSet = true;
    // A new centre moves the origin of the Bullet body, so each child shape needs a new offset and
    // the inertia changes too.
    if (_world) RebuildShape();
}

void Rigidbody::ResetCenterOfMass() {
    _centerOfMassSet = false;
    if (_world) RebuildShape();
}

Vec3 Rigidbody::worldCenterOfMass() const {
    if (!_body) return transform().TransformPoint(_centerOfMass);
    return FromBullet(_body->getCenterOfMassPosition());
}

Vec3 Rigidbody::velocity() const { return _body ? FromBullet(_body->getLinearVelocity()) : Vec3(0.0f); }

void Rigidbody::SetVelocity(const Vec3& velocity) {
    if (!_body) return;
    _body->setLinearVelocity(ToBullet(velocity));
    // Setting a velocity does not wake a sleeping body by itself.
    _body->activate(true);
}

Vec3 Rigidbody::angularVelocity() const { return _body ? FromBullet(_body->getAngularVelocity()) : Vec3(0.0f); }

void Rigidbody::SetAngularVelocity(const Vec3& angularVelocity) {
    if (!_body) return;
    _body->setAngularVelocity(ToBullet(angularVelocity));
    _body->activate(true);
}

Vec3 Rigidbody::GetPointVelocity(const Vec3& worldPoint) const {
    if (!_body) return Vec3(0.0f);
    // Bullet adds angular velocity × arm to the linear velocity, with the arm in world axes from
    // the centre of mass. Spinning at (0, 0, 2), a point at arm (1, 0, 0) gains (0, 2, 0).
    return FromBullet(_body->getVelocityInLocalPoint(ToBullet(worldPoint) - _body->getCenterOfMassPosition()));
}

Vec3 Rigidbody::position() const {
    if (!_body) return transform().position();
    const btTransform& frame = _body->getWorldTransform();
    // Undoes BodyFrame: the rotated offset is taken off the centre of mass to get back to the
    // object's origin.
    return FromBullet(frame.getOrigin() - frame.getBasis() * ToBullet(_bodyOffset));
}

Quat Rigidbody::rotation() const {
    if (!_body) return transform().rotation();
    return FromBullet(_body->getWorldTransform().getRotation());
}

// Only the transform changes here. SyncBeforeStep hands the new pose to Bullet, so position()
// still gives the old one until then.
void Rigidbody::MovePosition(const Vec3& position) { transform().SetPosition(position); }

void Rigidbody::MoveRotation(const Quat& rotation) { transform().SetRotation(rotation); }

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    if (!_body || _isKinematic) return;
    _body->activate(true);
    switch (mode) {
        case ForceMode::Force: _body->applyCentralForce(ToBullet(force)); break;
        // Bullet divides by the mass, so multiplying by it first cancels out: an acceleration of 3
        // on 2 kg is applied as a force of 6.
        case ForceMode::Acceleration: _body->applyCentralForce(ToBullet(force * _mass)); break;
        case ForceMode::Impulse: _body->applyCentralImpulse(ToBullet(force)); break;
        case ForceMode::VelocityChange: _body->applyCentralImpulse(ToBullet(force * _mass)); break;
    }
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    if (!_body || _isKinematic) return;
    _body->activate(true);
    const btVector3 value = ToBullet(torque);
    // The world inertia tensor plays the part that mass plays in AddForce. A kinematic body has a
    // zero inverse tensor, which cannot be inverted, so the early return has to come first.
    const btMatrix3x3 inertia = _body->getInvInertiaTensorWorld().inverse();
    switch (mode) {
        case ForceMode::Force: _body->applyTorque(value); break;
        case ForceMode::Acceleration: _body->applyTorque(inertia * value); break;
        case ForceMode::Impulse: _body->applyTorqueImpulse(value); break;
        case ForceMode::VelocityChange: _body->applyTorqueImpulse(inertia * value); break;
    }
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& worldPosition, ForceMode mode) {
    if (!_body || _isKinematic) return;
    _body->activate(true);
    // Bullet wants the point relative to the centre of mass, in world axes. The mass-independent
    // modes below scale by mass alone, so the spin they cause still depends on the inertia.
    const btVector3 arm = ToBullet(worldPosition) - _body->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force: _body->applyForce(ToBullet(force), arm); break;
        case ForceMode::Acceleration: _body->applyForce(ToBullet(force * _mass), arm); break;
        case ForceMode::Impulse: _body->applyImpulse(ToBullet(force), arm); break;
        case ForceMode::VelocityChange: _body->applyImpulse(ToBullet(force * _mass), arm); break;
    }
}

void Rigidbody::AddExplosionForce(float force, const Vec3& centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!_body || _isKinematic) return;
    const Vec3 bodyCentre = worldCenterOfMass();
    const float distance = glm::length(bodyCentre - centre);
    if (radius > 0.0f && distance > radius) return;
    const float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
    // Strength uses the distance to the real centre, direction the lowered one. With the centre at
    // the origin, the body at (4, 0, 0), radius 10, modifier 3 and force 100, the falloff is 0.6,
    // the direction (0.8, 0.6, 0) and the push (48, 36, 0). A body exactly on the lowered centre
    // is pushed straight up.
    const Vec3 away = bodyCentre - (centre - Vec3(0.0f, upwardsModifier, 0.0f));
    const float length = glm::length(away);
    const Vec3 direction = length > 1e-6f ? away / length : Vec3(0.0f, 1.0f, 0.0f);
    AddForce(direction * (force * falloff), mode);
}

bool Rigidbody::IsSleeping() const { return _body && _body->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::WakeUp() {
    if (_body) _body->activate(true);
}

// _bodyOffset already includes the scale, so only the rotation is applied to it.
btTransform Rigidbody::BodyFrame(const Vec3& position, const Quat& rotation) const {
    return ToBullet(position + rotation * _bodyOffset, rotation);
}

// Averages the colliders' placements by volume, before the body's scale: volumes 1 and 3 at x = 0
// and x = 4 give x = 3. The tiny volume floor lets a collider without volume still count and keeps
// the total above zero.
Vec3 Rigidbody::AutomaticCenterOfMass() const {
    Vec3 weighted(0.0f);
    float total = 0.0f;
    for (Collider* collider : _shapeColliders) {
        Placement placement;
        if (!collider->PlacementInBody(placement)) continue;
        const float volume = std::max(collider->Volume(collider->_shapeScale), 1e-9f);
        weighted += placement.position * volume;
        total += volume;
    }
    return total > 0.0f ? weighted / total : Vec3(0.0f);
}

// Needs both _world and _body, so callers check for registration or must run only while
// registered.
void Rigidbody::RebuildShape() {
    _shapeDirty = false;
    _world->KeepContacts();  // before its colliders and manifolds change
    btDiscreteDynamicsWorld& world = _world->bulletWorld();
    // Bullet fixes the collision group when a body is added and caches pairs for its shape, so the
    // body is taken out before either changes and added again at the end.
    if (_body->isInWorld()) world.removeRigidBody(_body.get());

    _shapeColliders.clear();
    for (Collider* collider : _colliders)
        if (!collider->_isTrigger && collider->_shape) _shapeColliders.push_back(collider);

    const Vec3 bodyScale = transform().lossyScale();
    // With scale 2 and a local centre of (0, 1, 0) the offset is (0, 2, 0), and a collider placed
    // at that centre ends up at the compound's origin.
    _bodyOffset = bodyScale * (_centerOfMassSet ? _centerOfMass : AutomaticCenterOfMass());

    std::unique_ptr<btCollisionShape> retired = std::move(_ownShape);  // alive until replaced
    int group = _isKinematic ? PhysicsWorld::kGroupKinematic : PhysicsWorld::kGroupDynamic;
    if (_shapeColliders.empty()) {
        _ownShape = std::make_unique<btSphereShape>(kPlaceholderRadius);
        _shape = _ownShape.get();
        group = 0;
    } else {
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(_shapeColliders.size()));
        for (Collider* collider : _shapeColliders) {
            Placement placement;
            collider->PlacementInBody(placement);
            collider->_placement = placement;
            const Vec3 offset = bodyScale * placement.position - _bodyOffset;
            compound->addChildShape(ToBullet(offset, placement.rotation), collider->_shape.get());
        }
        const btTransform& only = compound->getChildTransform(0);
        if (_shapeColliders.size() == 1 &&
            IsIdentityPlacement(FromBullet(only.getOrigin()), FromBullet(only.getRotation()))) {
            // Borrowed from the collider, while _ownShape stays empty. The collider's shape must
            // therefore outlive its use here, or be followed by another rebuild.
            _shape = _shapeColliders[0]->_shape.get();  // the shape itself: no compound to walk
        } else {
            _ownShape = std::move(compound);
            _shape = _ownShape.get();
        }
    }
    _body->setCollisionShape(_shape);
    const btTransform frame = BodyFrame(transform().position(), transform().rotation());
    _body->setWorldTransform(frame);
    // Both poses are set together so that the rebuild does not count as motion, from which Bullet
    // would derive a velocity for a kinematic body.
    _body->setInterpolationWorldTransform(frame);
    _writtenPosition = transform().position();
    _writtenRotation = transform().rotation();
    // Goes up on each rebuild, even if the offset comes out unchanged.
    ++_frameVersion;
    ApplyMassAndFactors();
    ApplyContinuousCollision();
    world.addRigidBody(_body.get(), group, PhysicsWorld::MaskOf(group));
    // Adding a body can assign it the world's gravity, so zero is set again afterwards.
    if (!_useGravity) _body->setGravity(btVector3(0, 0, 0));
}

void Rigidbody::ApplyMassAndFactors() {
    int flags = _body->getCollisionFlags();
    if (_isKinematic) {
        _body->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        _body->setMassProps(0.0f, btVector3(0, 0, 0));
        // Forced, because the plain state setter does not leave or override the states that
        // disable sleeping or simulation. A kinematic body is thus kept awake to follow its
        // transform.
        _body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        _body->setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        btVector3 inertia(0, 0, 0);
        // The placeholder sphere is too small to give a sensible inertia, so a 0.5 m sphere stands
        // in: 1 kg gives 0.4 · 1 · 0.25 = 0.1 on each axis.
        if (_shapeColliders.empty())
            inertia = btVector3(1, 1, 1) * (0.4f * _mass * kFallbackInertiaRadius * kFallbackInertiaRadius);
        else
            _shape->calculateLocalInertia(_mass, inertia);
        // A non-zero mass also clears the static flag that the zero mass of a kinematic body had
        // set.
        _body->setMassProps(_mass, inertia);
        if (_body->getActivationState() == DISABLE_DEACTIVATION) _body->forceActivationState(ACTIVE_TAG);
        _body->activate(true);
    }
    auto factor = [&](RigidbodyConstraints freeze) { return HasAny(_constraints, freeze) ? 0.0f : 1.0f; };
    _body->setLinearFactor(btVector3(factor(RigidbodyConstraints::FreezePositionX),
                                     factor(RigidbodyConstraints::FreezePositionY),
                                     factor(RigidbodyConstraints::FreezePositionZ)));
    _body->setAngularFactor(btVector3(factor(RigidbodyConstraints::FreezeRotationX),
                                      factor(RigidbodyConstraints::FreezeRotationY),
                                      factor(RigidbodyConstraints::FreezeRotationZ)));
    // These are the rigid body's own flags, a different set from the collision flags read above.
    flags = _body->getFlags();
    _body->setFlags(_useGravity ? flags & ~BT_DISABLE_WORLD_GRAVITY : flags | BT_DISABLE_WORLD_GRAVITY);
    // Bullet turns this acceleration into a force using the current mass, so it has to follow
    // setMassProps.
    _body->setGravity(_useGravity ? _world->bulletWorld().getGravity() : btVector3(0, 0, 0));
    _body->updateInertiaTensor();
}

void Rigidbody::ApplyContinuousCollision() {
    if (_isKinematic || _shapeColliders.empty()) {
        _body->setCcdMotionThreshold(0.0f);
        _body->setCcdSweptSphereRadius(0.0f);
        return;
    }
    // Bounds of 0.2 × 1 × 1 give a half extent of 0.1: a step longer than 0.1 is swept, with a
    // sphere of radius 0.08. A threshold of 0, as set above, turns sweeping off.
    btVector3 low, high;
    _shape->getAabb(btTransform::getIdentity(), low, high);
    const btVector3 extent = high - low;
    const float halfSmallest = 0.5f * std::min({extent.x(), extent.y(), extent.z()});
    _body->setCcdMotionThreshold(halfSmallest);
    _body->setCcdSweptSphereRadius(kSweptSphereShare * halfSmallest);
}

// Runs before the step. A pending rebuild comes first because it changes _bodyOffset, which the
// pose conversion below uses.
void Rigidbody::SyncBeforeStep(float deltaTime) {
    if (_shapeDirty) RebuildShape();
    const Vec3 position = transform().position();
    const Quat rotation = transform().rotation();
    if (_isKinematic) {
        // Bullet derives the kinematic velocity from the last pose to this one, and so pushes.
        _body->setWorldTransform(BodyFrame(position, rotation));
    } else if (position != _writtenPosition || rotation != _writtenRotation) {
        const btTransform frame = BodyFrame(position, rotation);
        _body->setWorldTransform(frame);
        _body->setInterpolationWorldTransform(frame);
        _body->activate(true);
        _writtenPosition = position;
        _writtenRotation = rotation;
    }
    // Recorded before drag, and before the return that skips sleeping bodies.
    _velocityBeforeStep = velocity();
    if (_isKinematic || !_body->isActive()) return;
    // A drag of 0.5 over 0.02 s keeps 0.99 of the velocity. The clamp matters for large values:
    // drag 60 would give −0.2 and reverse the motion.
    if (_drag > 0.0f) _body->setLinearVelocity(_body->getLinearVelocity() * std::max(0.0f, 1.0f - _drag * deltaTime));
    if (_angularDrag > 0.0f)
        _body->setAngularVelocity(_body->getAngularVelocity() * std::max(0.0f, 1.0f - _angularDrag * deltaTime));
}

// The transform may return slightly different numbers from those written. Since SyncBeforeStep
// compares exactly, storing the raw Bullet pose could make an untouched body look moved and keep
// it awake.
void Rigidbody::WriteBack() {
    const btTransform& frame = _body->getWorldTransform();
    const Quat rotation = FromBullet(frame.getRotation());
    const Vec3 position = FromBullet(frame.getOrigin() - frame.getBasis() * ToBullet(_bodyOffset));
    transform().SetPositionAndRotation(position, rotation);
    // What the transform reads back, so that only a move by code differs from it next step.
    _writtenPosition = transform().position();
    _writtenRotation = transform().rotation();
}

// A collider attached twice is listed once, but the shape is rebuilt either way, which picks up
// changes to the collider.
void Rigidbody::Attach(Collider& collider) {
    if (std::find(_colliders.begin(), _colliders.end(), &collider) == _colliders.end()) _colliders.push_back(&collider);
    RebuildShape();
}

void Rigidbody::Detach(Collider& collider) {
    std::erase(_colliders, &collider);
    RebuildShape();
}

// Children are added in the order of _shapeColliders, so the index maps straight across. A lone
// collider may be in use without a compound, where the index means nothing, so it is ignored; an
// index out of range falls back to the first collider.
Collider* Rigidbody::ColliderAtChild(int childIndex) const {
    if (_shapeColliders.empty()) return nullptr;
    if (_shapeColliders.size() == 1) return _shapeColliders[0];
    if (childIndex >= 0 && childIndex < static_cast<int>(_shapeColliders.size())) return _shapeColliders[childIndex];
    return _shapeColliders[0];
}

// Counts ancestors: 0 for a root object, 2 for a grandchild.
int Rigidbody::Depth() const {
    int depth = 0;
    for (const Transform* at = transform().parent(); at; at = at->parent()) ++depth;
    return depth;
}

}  // namespace engine
