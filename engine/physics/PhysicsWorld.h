#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RaycastHit.h"

class btBroadphaseInterface;
struct btBroadphasePair;
struct btDispatcherInfo;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionObject;
class btDiscreteDynamicsWorld;
class btPersistentManifold;
class btSequentialImpulseConstraintSolver;
class btTypedConstraint;

namespace engine {

class Collider;
class FixedJoint;
class GameObject;
class Rigidbody;

/// The Bullet world of the running engine. Each fixed step, after every FixedUpdate:
///  1. colliders, bodies and joints are brought up to date with their transforms (kinematic bodies
///     take their transform's pose, moved dynamic bodies are placed, drag is applied);
///  2. Bullet steps by the fixed step (gravity (0, −9.81, 0));
///  3. dynamic bodies write their pose to their transforms, parents before children;
///  4. touching pairs are read from Bullet's manifolds, compared with the previous step's, and the
///     callbacks run on this thread: trigger enter/exit, then contact enter/stay/exit, each pair in
///     a fixed order, to the components of the collider's object and of its body's object.
/// A callback may destroy objects, switch colliders or change bodies: a pair whose collider or
/// body goes away is dropped at once, without further callbacks.
class PhysicsWorld : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;

    /// The running engine's world, or null.
    static PhysicsWorld* Current();
    /// The running engine's world, added to the engine if it has none.
    static PhysicsWorld& Require();

    void OnFixedStep(float fixedDeltaTime) override;
    /// One step as OnFixedStep does it.
    void Step(float deltaTime);

    Vec3 gravity() const;
    void SetGravity(const Vec3& gravity);
    /// Steps taken so far.
    uint64_t stepCount() const { return _stepCount; }

    /// Closest hit along the ray, within `maxDistance` along the unit direction.
    bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                 QueryTriggers triggers);
    /// Every hit along the ray, nearest first, into `hits` (cleared first).
    void RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, QueryTriggers triggers,
                    std::vector<RaycastHit>& hits);
    /// Colliders whose shapes reach into the sphere, each once, in a fixed order, into `colliders`.
    void OverlapSphere(const Vec3& centre, float radius, QueryTriggers triggers, std::vector<Collider*>& colliders);

    btDiscreteDynamicsWorld& bulletWorld() { return *_world; }

    /// Solver passes per step: enough for a stack of a dozen pieces on a light floating hull to rest
    /// without sinking into each other.
    static constexpr int kSolverIterations = 30;

    /// What a Bullet object's user pointer is (its user index); its user index 2 is its serial.
    static constexpr int kOwnerBody = 1;
    static constexpr int kOwnerCollider = 2;
    /// Collision groups. Kinematic bodies and static scenery never meet each other; triggers
    /// meet what moves, and a trigger on a body also meets static scenery and other triggers.
    static constexpr int kGroupDynamic = 1;
    static constexpr int kGroupKinematic = 2;
    static constexpr int kGroupStatic = 4;
    static constexpr int kGroupTriggerOnBody = 8;
    static constexpr int kGroupTrigger = 16;
    static constexpr int kEveryGroup = kGroupDynamic | kGroupKinematic | kGroupStatic | kGroupTriggerOnBody | kGroupTrigger;
    static constexpr int MaskOf(int group) {
        switch (group) {
            case kGroupDynamic: return kEveryGroup;
            case kGroupKinematic: return kGroupDynamic | kGroupTriggerOnBody | kGroupTrigger;
            case kGroupStatic: return kGroupDynamic | kGroupTriggerOnBody;
            case kGroupTriggerOnBody: return kEveryGroup;
            case kGroupTrigger: return kGroupDynamic | kGroupKinematic | kGroupTriggerOnBody;
            default: return 0;
        }
    }

private:
    friend class Collider;
    friend class Rigidbody;
    friend class FixedJoint;
    friend class Collision;

    /// One side of a touching pair.
    struct Side {
        const btCollisionObject* object = nullptr;
        Collider* collider = nullptr;  // the collider touching on this side
        Rigidbody* body = nullptr;
        uint32_t serial = 0;
    };
    /// A pair of world objects touching in a step; side 0 has the smaller serial.
    struct Pair {
        uint64_t key = 0;
        Side sides[2];
        bool trigger = false;
        bool dead = false;  // a side went away: no more callbacks
        uint32_t firstManifold = 0;  // its manifolds in _manifolds, up to manifoldEnd
        uint32_t manifoldEnd = 0;
        // Its points as they were after the step, once kept (see KeepContacts).
        uint32_t firstContact = 0;
        uint32_t contactCount = 0;
        Vec3 impulseOnSide0{0.0f};
    };
    struct ManifoldEntry {
        uint64_t key;
        int index;
        btPersistentManifold* manifold;
    };

    uint32_t NextSerial() { return ++_lastSerial; }
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void AddJoint(FixedJoint& joint);
    void RemoveJoint(FixedJoint& joint);
    void AddObject(btCollisionObject& object, int group, int mask);
    void RemoveObject(btCollisionObject& object);
    /// Finds the body each collider in the subtree belongs to again.
    void ReattachColliders(GameObject& root);
    void Reattach(Collider& collider);
    /// The nearest registered body on the collider's object or its ancestors.
    static Rigidbody* NearestBody(const Collider& collider);
    /// Marks every pair with this collider or body dead.
    void ForgetPairsOf(const Collider* collider, const Rigidbody* body);
    void ReleaseJointsOf(const Rigidbody& body);

    void SyncBeforeStep(float deltaTime);
    void WriteBackPoses();
    /// Bullet's narrow phase for one broadphase pair (the dispatcher's near callback).
    static void TestPair(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
    static bool IsStillScenery(const btCollisionObject& object);
    void CollectPairs();
    bool ResolveSide(const btCollisionObject& object, int childIndex, Side& side) const;
    /// Calls `take` with each of the pair's points (at most Collision::kMaxContacts, side 0's
    /// view) from its manifolds; returns the impulse on side 0.
    template <class Take>
    Vec3 ReadManifolds(const Pair& pair, Take take) const;
    /// Copies every pair's points out of Bullet's manifolds, and fills the collision being sent,
    /// before a callback changes the world in a way that may free or renew manifolds. Until then
    /// a collision reads its pair's points from the manifolds when asked (ReadContactsInto).
    void KeepContacts();
    void ReadContactsInto(const Collision& collision);
    void DispatchCallbacks();
    void DispatchTriggers();
    void DispatchContacts();
    void SendTrigger(Pair& pair, bool enter);
    enum class ContactPhase { Enter, Stay, Exit };
    void SendContact(Pair& pair, ContactPhase phase);
    void FillCollision(const Pair& pair, int receiver, bool withContacts);
    /// The collider's object and, when it is another, its body's object (or null).
    using SideObjects = std::array<GameObject*, 2>;
    static SideObjects ObjectsOf(const Pair& pair, int side);
    /// Whether a component of the side's objects overrides any of `hooks` (ComponentPhase bits).
    static bool SideListens(const Pair& pair, int side, uint8_t hooks);
    /// Calls `hook` on every running component of the side's objects that overrides any of
    /// `hooks`, while the pair lives.
    template <class Hook>
    void SendToSide(Pair& pair, int side, uint8_t hooks, Hook hook);
    void RefreshQueryBounds();

    std::unique_ptr<btCollisionConfiguration> _configuration;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btBroadphaseInterface> _broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _world;

    std::vector<Collider*> _colliders;  // registration order
    std::vector<Rigidbody*> _bodies;
    std::vector<FixedJoint*> _joints;
    std::vector<ManifoldEntry> _manifolds;
    std::vector<Pair> _current;
    std::vector<Pair> _previous;
    std::vector<ContactPoint> _contactPoints;  // of _current, in side-0 orientation
    Collision _collision;
    uint32_t _lastSerial = 0;
    uint64_t _stepCount = 0;
    bool _contactsKept = false;  // this step's points are in _contactPoints
    bool _queryBoundsStale = false;
    // A collider's own object came into the world since the last step: its bounds are Bullet's
    // first ones, without the contact margin a step adds.
    bool _objectAddedSinceStep = false;
    bool _dispatching = false;
};

}  // namespace engine
