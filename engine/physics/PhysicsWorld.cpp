/*
 * Runs a Bullet world and turns its contacts into trigger and collision callbacks. Colliders and
 * bodies register and get a serial; their Bullet objects carry an owner tag and that serial, which
 * lead from a contact back to its components. A step pushes transform changes into Bullet,
 * simulates, writes poses back, gathers the touching pairs sorted by key and compares them with
 * the last step's to tell enter, stay and exit apart. Callbacks may remove objects meanwhile, so
 * pairs are marked dead rather than erased, and contacts are copied out before Bullet frees them.
 */
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {
constexpr float kGravity = -9.81f;
// Room for a full level; they grow (once) if a scene needs more.
constexpr size_t kReservedPairs = 1024;
constexpr size_t kReservedContacts = 4096;

/// Bullet's pools of contact manifolds and pair algorithms: the whole campaign holds at most about
/// 100 of each at once (4096 by default, 4.6 MB written through when the pools are made). Past the
/// pool a block comes from Bullet's heap (BulletMemory).
constexpr int kPooledManifolds = 512;
constexpr int kPooledAlgorithms = 512;

btDefaultCollisionConstructionInfo PooledCollision() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = kPooledManifolds;
    info.m_defaultMaxCollisionAlgorithmPoolSize = kPooledAlgorithms;
    return info;
}

// The key is the same whichever way round the serials come, with the smaller in the high half: 7
// and 3 give 3 * 2^32 + 7, as do 3 and 7. Sorting by key thus sorts by the smaller serial, then by
// the larger.
uint64_t PairKey(uint32_t a, uint32_t b) {
    return a < b ? (uint64_t{a} << 32) | b : (uint64_t{b} << 32) | a;
}
}  // namespace

// The dispatcher takes its pools from the configuration, and the world keeps raw pointers to the
// dispatcher, broadphase and solver, so each has to outlive what is built on it.
PhysicsWorld::PhysicsWorld()
    : _configuration(std::make_unique<btDefaultCollisionConfiguration>(PooledCollision())),
      _dispatcher(std::make_unique<btCollisionDispatcher>(_configuration.get())),
      _broadphase(std::make_unique<btDbvtBroadphase>()),
      _solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      _world(std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(),
                                                         _configuration.get())) {
    _world->setGravity(btVector3(0, kGravity, 0));
    // From here on each pair of overlapping broadphase boxes goes through TestPair, which decides
    // whether the exact test runs.
    _dispatcher->setNearCallback(&PhysicsWorld::TestPair);
    // Friction along two directions per contact, so that a resting body holds sideways as well as
    // along the way it last slid.
    btContactSolverInfo& solver = _world->getSolverInfo();
    solver.m_numIterations = kSolverIterations;
    solver.m_solverMode |= SOLVER_USE_2_FRICTION_DIRECTIONS;
    _manifolds.reserve(kReservedPairs);
    _current.reserve(kReservedPairs);
    _previous.reserve(kReservedPairs);
    _contactPoints.reserve(kReservedContacts);
}

// Joints go first because their constraints point at the bodies. Removing a body hands its
// colliders to another body or makes them scenery, so colliders go last. Each call erases the
// entry it was given, which ends the loops.
PhysicsWorld::~PhysicsWorld() {
    // Components that outlive the world (they normally leave first) let go of it.
    while (!_joints.empty()) RemoveJoint(*_joints.back());
    while (!_bodies.empty()) RemoveBody(*_bodies.back());
    while (!_colliders.empty()) RemoveCollider(*_colliders.back());
}

PhysicsWorld* PhysicsWorld::Current() {
    return Engine::IsRunning() ? Engine::Get().GetSystem<PhysicsWorld>() : nullptr;
}

PhysicsWorld& PhysicsWorld::Require() {
    if (PhysicsWorld* world = Current()) return *world;
    return *Engine::Get().AddSystem(std::make_unique<PhysicsWorld>());
}

Vec3 PhysicsWorld::gravity() const { return FromBullet(_world->getGravity()); }

void PhysicsWorld::SetGravity(const Vec3& gravity) {
    _world->setGravity(ToBullet(gravity));
    // Bullet passes a new gravity on to active bodies only, so each registered body, asleep or
    // not, applies its settings again.
    for (Rigidbody* body : _bodies) body->ApplyMassAndFactors();
}

void PhysicsWorld::OnFixedStep(float fixedDeltaTime) { Step(fixedDeltaTime); }

// The order matters: poses are written back before the callbacks, so listeners see objects where
// this step left them, and the pairs are complete before the first callback can add or remove
// anything.
void PhysicsWorld::Step(float deltaTime) {
    SyncBeforeStep(deltaTime);
    _world->stepSimulation(deltaTime, 0, deltaTime);  // exactly one step of deltaTime
    ++_stepCount;
    _queryBoundsStale = true;
    _objectAddedSinceStep = false;
    WriteBackPoses();
    CollectPairs();
    DispatchCallbacks();
}

// Registration ------------------------------------------------------------------------------

void PhysicsWorld::AddObject(btCollisionObject& object, int group, int mask) {
    _world->addCollisionObject(&object, group, mask);
    _objectAddedSinceStep = true;
}

void PhysicsWorld::RemoveObject(btCollisionObject& object) {
    // Removing an object makes Bullet free its manifolds, which contacts not yet read still depend
    // on.
    KeepContacts();
    _world->removeCollisionObject(&object);
}

void PhysicsWorld::AddCollider(Collider& collider) {
    if (collider._world) return;
    collider._world = this;
    collider._serial = NextSerial();
    _colliders.push_back(&collider);
    Reattach(collider);
}

// The pairs are marked dead first, so that no later callback follows a pointer to this collider.
// The shape is freed only after the body and the collider's own object have let go of it.
void PhysicsWorld::RemoveCollider(Collider& collider) {
    if (collider._world != this) return;
    ForgetPairsOf(&collider, nullptr);
    if (Rigidbody* body = collider._body) {
        collider._body = nullptr;
        body->Detach(collider);
    }
    collider.DestroyOwnObject();
    collider._shape.reset();
    std::erase(_colliders, &collider);
    collider._world = nullptr;
}

// Climbs from the collider's own object to the root and takes the first registered body, so with
// nested bodies the inner one wins. A body without a world is passed over, which RemoveBody relies
// on.
Rigidbody* PhysicsWorld::NearestBody(const Collider& collider) {
    for (const Transform* at = &collider.transform(); at; at = at->parent())
        for (const auto& component : at->gameObject().components())
            if (auto* body = component->As<Rigidbody>(); body && body->_world) return body;
    return nullptr;
}

void PhysicsWorld::Reattach(Collider& collider) {
    if (Rigidbody* old = collider._body) {
        collider._body = nullptr;
        old->Detach(collider);  // its compound lets go of the old shape first
    }
    // The body is chosen before the shape is built, since a shape in a moving body may have to be
    // convex.
    collider._body = NearestBody(collider);
    collider.BuildShape();
    collider.RefreshOwnObject();
    if (collider._body) collider._body->Attach(collider);
}

// Looks again at each collider under this root. One with a nearer body of its own simply finds
// that body again.
void PhysicsWorld::ReattachColliders(GameObject& root) {
    for (size_t i = 0; i < _colliders.size(); ++i) {
        Collider& collider = *_colliders[i];
        if (collider.transform().IsChildOf(root.transform)) Reattach(collider);
    }
}

void PhysicsWorld::AddBody(Rigidbody& body) {
    if (body._world) return;
    body._world = this;
    body._serial = NextSerial();
    _bodies.push_back(&body);
    btRigidBody::btRigidBodyConstructionInfo info(body._mass, nullptr, nullptr);
    // Made without a motion state, so poses pass between Bullet and the transforms only in the
    // explicit sync steps. The tag and serial set below are what ResolveSide and CollectPairs
    // read.
    body._body = std::make_unique<btRigidBody>(info);
    body._body->setUserPointer(&body);
    body._body->setUserIndex(kOwnerBody);
    body._body->setUserIndex2(static_cast<int>(body._serial));
    body._body->setDamping(0.0f, 0.0f);  // drag is applied before each step, see Rigidbody::SetDrag
    body._body->setFriction(body._friction);
    // Contact points within the friction cone keep where they first touched, so that a body at rest
    // on a rocking deck does not creep by the solver's small errors of each step.
    body._body->setCollisionFlags(body._body->getCollisionFlags() | btCollisionObject::CF_HAS_FRICTION_ANCHOR);
    body.RebuildShape();
    // Has to follow the setting of _world, because NearestBody ignores unregistered bodies.
    // Colliders that belonged to a body higher up, or were scenery, move over to this one.
    ReattachColliders(*body.gameObject());
}

// Everything that refers to the Bullet body goes before it does: joint constraints first, then
// contacts still to be read are copied, then it leaves the world. The shape is freed after the
// body that points to it.
void PhysicsWorld::RemoveBody(Rigidbody& body) {
    if (body._world != this) return;
    ForgetPairsOf(nullptr, &body);
    ReleaseJointsOf(body);
    KeepContacts();
    if (body._body->isInWorld()) _world->removeRigidBody(body._body.get());
    std::erase(_bodies, &body);
    body._world = nullptr;
    body._body.reset();
    body._ownShape.reset();
    body._shape = nullptr;
    body._shapeColliders.clear();
    std::vector<Collider*> orphans;
    orphans.swap(body._colliders);
    for (Collider* collider : orphans) {
        // Cleared here so that Reattach does not detach from the body being removed. As _world is
        // already null, the search finds a body further up, or none, and the collider becomes
        // scenery.
        collider->_body = nullptr;
        Reattach(*collider);
    }
}

void PhysicsWorld::AddJoint(FixedJoint& joint) {
    // Registration alone forms no constraint; Refresh does so before the next step, once both
    // bodies are ready.
    if (joint._world) return;
    joint._world = this;
    _joints.push_back(&joint);
}

void PhysicsWorld::RemoveJoint(FixedJoint& joint) {
    if (joint._world != this) return;
    joint.Release();
    std::erase(_joints, &joint);
    joint._world = nullptr;
}

void PhysicsWorld::ReleaseJointsOf(const Rigidbody& body) {
    for (FixedJoint* joint : _joints)
        if (joint->Involves(body)) joint->Release();
}

// Marks pairs instead of erasing them, because the dispatch loops may be walking these lists with
// references into them. Both lists are searched: the older one so that no exit is sent, the newer
// one so that callbacks still to come are dropped.
void PhysicsWorld::ForgetPairsOf(const Collider* collider, const Rigidbody* body) {
    auto touches = [&](const Side& side) {
        return (collider && side.collider == collider) || (body && side.body == body);
    };
    for (auto* pairs : {&_current, &_previous})
        for (Pair& pair : *pairs)
            if (touches(pair.sides[0]) || touches(pair.sides[1])) pair.dead = true;
}

// The step --------------------------------------------------------------------------------

void PhysicsWorld::SyncBeforeStep(float deltaTime) {
    // Colliders are compared with what was last built, then the bodies sync, then the joints,
    // whose Refresh reads the body poses and frame versions.
    for (size_t i = 0; i < _colliders.size(); ++i) {
        Collider& collider = *_colliders[i];
        const bool scaleChanged = collider.WorldScale() != collider._shapeScale;
        // For a solid part of a body the pose is compared within the body, so motion of the whole
        // body changes nothing here. A trigger on a body has its own world object and goes on to
        // the world-pose check below.
        if (collider._body && !collider._isTrigger) {
            Placement placement;
            if (!collider.PlacementInBody(placement)) {
                Reattach(collider);  // its object left the body's hierarchy
            } else if (scaleChanged) {
                collider.ShapeChanged();
            } else if (placement != collider._placement) {
                collider._body->_shapeDirty = true;
            }
            continue;
        }
        if (scaleChanged) {
            collider.ShapeChanged();
            continue;
        }
        if (!collider._object) continue;
        const Placement pose = collider.WorldPlacement();
        const bool moved = pose != collider._placement;
        if (moved) {
            collider._placement = pose;
            collider._object->setWorldTransform(ToBullet(pose.position, pose.rotation));
            _world->updateSingleAabb(collider._object.get());
        }
        // False during a step in which the scenery moved, so that TestPair tests bodies asleep on
        // it again; true once it has stayed put for a step.
        collider._objectStill = !collider._isTrigger && !moved;
    }
    for (Rigidbody* body : _bodies) body->SyncBeforeStep(deltaTime);
    for (FixedJoint* joint : _joints) joint->Refresh();
}

void PhysicsWorld::WriteBackPoses() {
    // Parents first: a child's world pose is written once its parent stands where it will stay.
    int deepest = -1;
    for (Rigidbody* body : _bodies) {
        // Kinematic and sleeping bodies keep -1 and are never written. With active bodies at
        // depths 0 and 2 the loop below makes three passes, the middle one writing nothing; with
        // none active it does not run.
        body->_writeDepth = -1;
        if (body->_isKinematic || !body->_body->isActive()) continue;
        body->_writeDepth = body->Depth();
        deepest = std::max(deepest, body->_writeDepth);
    }
    for (int depth = 0; depth <= deepest; ++depth)
        for (Rigidbody* body : _bodies)
            if (body->_writeDepth == depth) body->WriteBack();
}

bool PhysicsWorld::IsStillScenery(const btCollisionObject& object) {
    // The tag is tested before the cast, since the user pointer may lead to a Rigidbody instead.
    return object.getUserIndex() == kOwnerCollider && static_cast<const Collider*>(object.getUserPointer())->_objectStill;
}

void PhysicsWorld::TestPair(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    // A body asleep on scenery that stands still is where it was when the pair was last tested, and
    // a test with neither side moved finds the contacts the pair already holds: it is skipped. A
    // pair that was never tested is tested, so its contacts are made when they were before.
    const auto& object0 = *static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto& object1 = *static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const bool asleepOnStill = (IsStillScenery(object0) && object1.getActivationState() == ISLAND_SLEEPING) ||
                               (IsStillScenery(object1) && object0.getActivationState() == ISLAND_SLEEPING);
    if (pair.m_algorithm && asleepOnStill) return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Finds the collider and body behind a Bullet object. For a body the child index picks the
// collider within its compound; for a collider's own object the body is the one it rides on, or
// null for scenery. False means there is no collider to report.
bool PhysicsWorld::ResolveSide(const btCollisionObject& object, int childIndex, Side& side) const {
    side.object = &object;
    side.serial = static_cast<uint32_t>(object.getUserIndex2());
    if (object.getUserIndex() == kOwnerBody) {
        side.body = static_cast<Rigidbody*>(object.getUserPointer());
        side.collider = side.body->ColliderAtChild(childIndex);
    } else if (object.getUserIndex() == kOwnerCollider) {
        side.collider = static_cast<Collider*>(object.getUserPointer());
        side.body = side.collider->_body;
    } else {
        return false;
    }
    return side.collider != nullptr;
}

void PhysicsWorld::CollectPairs() {
    _manifolds.clear();
    _current.clear();
    _contactPoints.clear();
    _contactsKept = false;
    const int count = _dispatcher->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* manifold = _dispatcher->getManifoldByIndexInternal(i);
        // Bullet keeps manifolds for pairs whose boxes overlap without touching; they hold no
        // points and count as apart.
        if (manifold->getNumContacts() == 0) continue;
        const auto serial0 = static_cast<uint32_t>(manifold->getBody0()->getUserIndex2());
        const auto serial1 = static_cast<uint32_t>(manifold->getBody1()->getUserIndex2());
        if (serial0 == 0 || serial1 == 0) continue;
        // Two objects may share several manifolds, for instance one for each touching child of a
        // compound. The common key brings them together in the sort below.
        _manifolds.push_back({PairKey(serial0, serial1), i, manifold});
    }
    // Fixed order: by pair, then by Bullet's manifold order (itself fixed by the scene's history).
    std::sort(_manifolds.begin(), _manifolds.end(), [](const ManifoldEntry& a, const ManifoldEntry& b) {
        return a.key != b.key ? a.key < b.key : a.index < b.index;
    });
    for (size_t i = 0; i < _manifolds.size();) {
        const ManifoldEntry& first = _manifolds[i];
        // The first point of the first manifold decides which colliders stand for the whole pair.
        const btManifoldPoint& point = first.manifold->getContactPoint(0);
        const btCollisionObject* object0 = first.manifold->getBody0();
        const btCollisionObject* object1 = first.manifold->getBody1();
        int index0 = point.m_index0, index1 = point.m_index1;
        // Side 0 is the object with the smaller serial whichever way Bullet lists the two, so the
        // sides stay the same from step to step.
        if (object0->getUserIndex2() > object1->getUserIndex2()) {
            std::swap(object0, object1);
            std::swap(index0, index1);
        }
        // Made in its place, taken back if it is no pair to report: a pair built aside and copied
        // in was written and read back in pieces of different sizes, which stalls the copy.
        Pair& pair = _current.emplace_back();
        pair.key = first.key;
        const bool resolved = ResolveSide(*object0, index0, pair.sides[0]) && ResolveSide(*object1, index1, pair.sides[1]);
        // A trigger overlapping the body it rides on is not reported. The null test comes first
        // because two bodiless colliders would otherwise count as one body.
        const bool sameBody = pair.sides[0].body && pair.sides[0].body == pair.sides[1].body;
        pair.trigger = resolved && (pair.sides[0].collider->_isTrigger || pair.sides[1].collider->_isTrigger);
        // Finds the end of the run with this key: for keys A, A, B the first pair covers manifolds
        // 0 to 2, end excluded, and the next starts at 2.
        size_t end = i;
        while (end < _manifolds.size() && _manifolds[end].key == first.key) ++end;
        pair.firstManifold = static_cast<uint32_t>(i);
        pair.manifoldEnd = static_cast<uint32_t>(end);
        if (!resolved || sameBody) _current.pop_back();
        i = end;
    }
}

// Hands each contact, as side 0 sees it, to `take` and returns the sum of the normal impulses on
// side 0. It stops after kMaxContacts points, which keeps callers within the collision's fixed
// array; the impulse then covers just those points.
template <class Take>
Vec3 PhysicsWorld::ReadManifolds(const Pair& pair, Take take) const {
    // The collider is looked up for each point, since a compound may touch with several children
    // while the pair names only one.
    auto colliderOf = [](const Side& side, int childIndex) {
        return side.object->getUserIndex() == kOwnerBody ? side.body->ColliderAtChild(childIndex) : side.collider;
    };
    Vec3 impulse(0.0f);
    int count = 0;
    for (uint32_t m = pair.firstManifold; m < pair.manifoldEnd; ++m) {
        const btPersistentManifold& manifold = *_manifolds[m].manifold;
        // A manifold may list the two objects the other way round. Its normal (0, 1, 0) then
        // becomes (0, -1, 0), and the child indices change places.
        const bool flipped = manifold.getBody0() != pair.sides[0].object;
        for (int j = 0; j < manifold.getNumContacts(); ++j) {
            if (count == Collision::kMaxContacts) return impulse;
            const btManifoldPoint& point = manifold.getContactPoint(j);
            // Bullet's normal points from body 1 towards body 0.
            const Vec3 normal = FromBullet(point.m_normalWorldOnB) * (flipped ? -1.0f : 1.0f);
            ContactPoint contact;
            contact.point = FromBullet((point.m_positionWorldOnA + point.m_positionWorldOnB) * 0.5f);
            contact.normal = normal;
            contact.separation = point.getDistance();
            contact.thisCollider = colliderOf(pair.sides[0], flipped ? point.m_index1 : point.m_index0);
            contact.otherCollider = colliderOf(pair.sides[1], flipped ? point.m_index0 : point.m_index1);
            impulse += normal * point.getAppliedImpulse();
            take(contact);
            ++count;
        }
    }
    return impulse;
}

// Copies the contacts of all current pairs while Bullet still holds them. Needed only during
// dispatch, and once is enough: after it FillCollision serves from the copies.
void PhysicsWorld::KeepContacts() {
    if (!_dispatching || _contactsKept) return;
    // The collision a listener holds right now may not have been read yet, so it is completed
    // first.
    if (_collision._pendingFrom) _collision.ReadPendingContacts();
    for (Pair& pair : _current) {
        // Each pair gets a range in the shared list: with 3 and then 2 contacts, the first starts
        // at 0 and the second at 3.
        pair.firstContact = static_cast<uint32_t>(_contactPoints.size());
        pair.contactCount = 0;
        pair.impulseOnSide0 = ReadManifolds(pair, [&](const ContactPoint& contact) {
            _contactPoints.push_back(contact);
            ++pair.contactCount;
        });
    }
    _contactsKept = true;
}

// Fills the points and impulse of a collision on first request, turned round when the receiver is
// side 1. Writing through a const reference works because those fields are mutable.
void PhysicsWorld::ReadContactsInto(const Collision& collision) {
    const Pair& pair = _current[collision._pendingPair];
    const int receiver = collision._pendingReceiver;
    int count = 0;
    const Vec3 impulseOnSide0 = ReadManifolds(pair, [&](ContactPoint contact) {
        if (receiver == 1) {
            contact.normal = -contact.normal;
            std::swap(contact.thisCollider, contact.otherCollider);
        }
        collision._contacts[count++] = contact;
    });
    collision._impulse = impulseOnSide0 * (receiver == 0 ? 1.0f : -1.0f);
    collision._contactCount = count;
}

// Callbacks -------------------------------------------------------------------------------

void PhysicsWorld::DispatchCallbacks() {
    _dispatching = true;
    DispatchTriggers();
    DispatchContacts();
    _dispatching = false;
    // A pending read refers to its pair by index in _current, which the swap below replaces.
    _collision._pendingFrom = nullptr;
    _previous.swap(_current);
    // A dead pair must not reach the next step's comparison; if the two touch again, they start
    // with an enter. Erasing keeps the order the merge needs.
    std::erase_if(_previous, [](const Pair& pair) { return pair.dead; });
    _current.clear();
}

// Walks both lists in step, which works because each is sorted by key. With keys 3, 5 before and
// 5, 8 now, 3 gets an exit, 5 is still touching and 8 gets an enter. Triggers have no stay
// callback, so a continuing pair is normally silent.
void PhysicsWorld::DispatchTriggers() {
    size_t before = 0, now = 0;
    while (before < _previous.size() || now < _current.size()) {
        if (now == _current.size() || (before < _previous.size() && _previous[before].key < _current[now].key)) {
            Pair& gone = _previous[before++];
            if (gone.trigger && !gone.dead) SendTrigger(gone, false);
        } else if (before == _previous.size() || _current[now].key < _previous[before].key) {
            Pair& fresh = _current[now++];
            if (fresh.trigger) SendTrigger(fresh, true);
        } else {
            const bool renewed = _previous[before++].dead;  // forgotten pairs that touch again start anew
            Pair& still = _current[now++];
            if (still.trigger && renewed) SendTrigger(still, true);
        }
    }
}

// The same walk for solid pairs, except that a pair still touching is sent a stay in each step.
void PhysicsWorld::DispatchContacts() {
    size_t before = 0, now = 0;
    while (before < _previous.size() || now < _current.size()) {
        if (now == _current.size() || (before < _previous.size() && _previous[before].key < _current[now].key)) {
            Pair& gone = _previous[before++];
            if (!gone.trigger && !gone.dead) SendContact(gone, ContactPhase::Exit);
        } else if (before == _previous.size() || _current[now].key < _previous[before].key) {
            Pair& fresh = _current[now++];
            if (!fresh.trigger) SendContact(fresh, ContactPhase::Enter);
        } else {
            const bool renewed = _previous[before++].dead;
            Pair& still = _current[now++];
            if (!still.trigger) SendContact(still, renewed ? ContactPhase::Enter : ContactPhase::Stay);
        }
    }
}

// The collider's object comes first, then the body's. The second slot stays null when both are the
// same object, so its components are not called twice.
PhysicsWorld::SideObjects PhysicsWorld::ObjectsOf(const Pair& pair, int side) {
    SideObjects objects = {pair.sides[side].collider->gameObject(), nullptr};
    if (Rigidbody* body = pair.sides[side].body; body && body->gameObject() != objects[0])
        objects[1] = body->gameObject();
    return objects;
}

// Asks only whether a hook is overridden; whether the component is enabled is checked in
// SendToSide just before the call, as an earlier callback may change it.
bool PhysicsWorld::SideListens(const Pair& pair, int side, uint8_t hooks) {
    for (GameObject* object : ObjectsOf(pair, side))
        if (object)
            for (const auto& component : object->components())
                if (component->Overrides(hooks)) return true;
    return false;
}

template <class Hook>
void PhysicsWorld::SendToSide(Pair& pair, int side, uint8_t hooks, Hook hook) {
    if (pair.dead) return;
    for (GameObject* object : ObjectsOf(pair, side)) {
        if (!object) continue;
        // By index: a callback may add components. Any removal of a side marks the pair dead.
        for (size_t i = 0; i < object->components().size(); ++i) {
            if (pair.dead) return;
            Component* component = object->components()[i].get();
            if (component->Overrides(hooks) && component->isActiveAndEnabled()) hook(*component);
        }
    }
}

void PhysicsWorld::SendTrigger(Pair& pair, bool enter) {
    for (int side = 0; side < 2; ++side) {
        // Checked before the other collider is looked up for side 1, because side 0's callback may
        // have destroyed it.
        if (pair.dead) return;
        Collider* other = pair.sides[1 - side].collider;
        SendToSide(pair, side, ComponentPhase::kTrigger, [&](Component& component) {
            if (enter)
                component.OnTriggerEnter(*other);
            else
                component.OnTriggerExit(*other);
        });
    }
}

void PhysicsWorld::SendContact(Pair& pair, ContactPhase phase) {
    for (int side = 0; side < 2; ++side) {
        if (pair.dead) return;
        // The collision is filled only for a side with a component that may read it.
        if (!SideListens(pair, side, ComponentPhase::kCollision)) continue;
        // Both sides share one collision object, refilled for each receiver, so a listener that
        // needs the data later has to copy it.
        FillCollision(pair, side, phase != ContactPhase::Exit);
        SendToSide(pair, side, ComponentPhase::kCollision, [&](Component& component) {
            switch (phase) {
                case ContactPhase::Enter: component.OnCollisionEnter(_collision); break;
                case ContactPhase::Stay: component.OnCollisionStay(_collision); break;
                case ContactPhase::Exit: component.OnCollisionExit(_collision); break;
            }
        });
    }
}

void PhysicsWorld::FillCollision(const Pair& pair, int receiver, bool withContacts) {
    const Side& self = pair.sides[receiver];
    const Side& other = pair.sides[1 - receiver];
    _collision._collider = other.collider;
    _collision._rigidbody = other.body;
    _collision._gameObject = other.body ? other.body->gameObject() : other.collider->gameObject();
    auto velocityOf = [&](const Side& side) {
        if (!side.body) return Vec3(0.0f);
        // The solver has already changed the velocities by now. A body that fell at 5 m/s onto a
        // static floor gets (0, -5, 0) from the value before the step, where its present velocity
        // could be near zero. An exit uses the present velocity.
        return withContacts ? side.body->_velocityBeforeStep : side.body->velocity();
    };
    _collision._relativeVelocity = velocityOf(self) - velocityOf(other);
    _collision._pendingFrom = nullptr;
    // Only the place to read from is noted here. The index is valid because pairs with contacts
    // live in _current; exits come from _previous and never get this far.
    if (withContacts && !_contactsKept) {
        _collision._pendingFrom = this;
        _collision._pendingPair = static_cast<uint32_t>(&pair - _current.data());
        _collision._pendingReceiver = receiver;
        return;
    }
    // Reached for an exit, which has no points or impulse, or after KeepContacts, when the
    // manifolds may be gone and the copies are used. They are stored as side 0 sees them, so side
    // 1 gets them reversed.
    const float sign = receiver == 0 ? 1.0f : -1.0f;
    _collision._impulse = withContacts ? pair.impulseOnSide0 * sign : Vec3(0.0f);
    _collision._contactCount = withContacts ? static_cast<int>(pair.contactCount) : 0;
    for (int i = 0; i < _collision._contactCount; ++i) {
        ContactPoint contact = _contactPoints[pair.firstContact + i];
        if (receiver == 1) {
            contact.normal = -contact.normal;
            std::swap(contact.thisCollider, contact.otherCollider);
        }
        _collision._contacts[i] = contact;
    }
}

}  // namespace engine

