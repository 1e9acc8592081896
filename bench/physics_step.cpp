// Cost of one physics step of a full level: a floating ship (16 buoyancy points, forces at
// points), 23 box pieces stacked on its deck, a static quay. The engine's step (transform sync,
// Bullet, write-back, contact collection and callbacks) against raw Bullet doing the same bodies
// and forces, in the same run. Goal: engine / raw ≤ 1.3. Also reports allocations per step
// (expected: 0).
//
// BM_GameFrameOverRawRatio: the whole game's headless frame (every component, the UI, tweens and
// one physics step) in a level with a stack on the deck, against Bullet alone stepping the game's
// own bodies from the same state, under the same forces (buoyancy, magnets: what the game's step
// started with). Goal: frame / raw ≤ 1.3.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/Resources.h"
#include "game/app/App.h"
#include "game/app/GameOptions.h"
#include "game/app/GameRunner.h"
#include "game/cargo/CargoBehavior.h"
#include "game/level/LevelManager.h"

namespace {

using engine::Vec3;

constexpr float kStep = 0.02f;
constexpr int kWarmUpSteps = 300;
constexpr float kShipMass = 2000.0f;
constexpr float kHullDensity = 500.0f;
constexpr float kWaterDensity = 1000.0f;
constexpr float kDamping = 0.1f;
const Vec3 kHullSize{12.0f, 2.0f, 5.0f};
const Vec3 kPieceSize{1.4f, 1.0f, 1.4f};
constexpr float kPieceMass = 20.0f;
constexpr int kPieces = 23;

/// The 16 sample points of the hull (4 × 2 × 2), in the hull's local space.
std::array<Vec3, 16> HullVoxels() {
    std::array<Vec3, 16> voxels;
    int i = 0;
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 2; ++y)
            for (int z = 0; z < 2; ++z)
                voxels[i++] = Vec3(-kHullSize.x / 2 + kHullSize.x / 4 * (x + 0.5f), -kHullSize.y / 2 + kHullSize.y / 2 * (y + 0.5f),
                                   -kHullSize.z / 2 + kHullSize.z / 2 * (z + 0.5f));
    return voxels;
}
constexpr float kVoxelHalfHeight = 0.5f;

float ArchimedesPerVoxel() { return kWaterDensity * 9.81f * (kShipMass / kHullDensity) / 16.0f; }

/// Upward force and damping on one voxel at world point `wp` moving at `velocity` (water at y = 0).
bool BuoyancyAt(const Vec3& wp, const Vec3& velocity, Vec3& force) {
    if (wp.y - kVoxelHalfHeight >= 0.0f) return false;
    const float k = std::clamp((0.0f - wp.y) / (2 * kVoxelHalfHeight) + 0.5f, 0.0f, 1.0f);
    force = -velocity * kDamping * kShipMass + Vec3(0, std::sqrt(k) * ArchimedesPerVoxel(), 0);
    return true;
}

Vec3 PiecePosition(int i) {
    const int layer = i / 8, slot = i % 8;
    return {-2.25f + 1.5f * (slot % 4), 1.0f + 0.5f + layer * 1.02f, -0.75f + 1.5f * (slot / 4)};
}

// The engine's scene -------------------------------------------------------------------------

struct Floater : engine::Component {
    engine::Rigidbody* body = nullptr;
    std::array<Vec3, 16> voxels = HullVoxels();
    void FixedUpdate() override {
        for (const Vec3& voxel : voxels) {
            const Vec3 wp = transform().TransformPoint(voxel);
            Vec3 force;
            if (BuoyancyAt(wp, body->GetPointVelocity(wp), force)) body->AddForceAtPosition(force, wp);
        }
    }
};

struct ContactListener : engine::Component {
    int enters = 0, stays = 0, exits = 0;
    void OnCollisionEnter(engine::Collision&) override { ++enters; }
    void OnCollisionStay(engine::Collision& c) override { stays += c.contactCount() > 0; }
    void OnCollisionExit(engine::Collision&) override { ++exits; }
};

class EngineLevel {
public:
    EngineLevel() : _engine(MakeConfig()) {
        _engine.scenes().RegisterBuilder("Bench", [](engine::Scene&) {});
        _engine.scenes().LoadSceneAdditive("Bench");
        engine::GameObject* quay = engine::GameObject::Create("Quay");
        quay->transform.localPosition = {0, 0, 12};
        quay->AddComponent<engine::BoxCollider>()->SetSize({40, 4, 10});
        engine::GameObject* ship = engine::GameObject::Create("Ship");
        auto* body = ship->AddComponent<engine::Rigidbody>();
        body->SetMass(kShipMass);
        body->SetConstraints(engine::RigidbodyConstraints::FreezeRotationX | engine::RigidbodyConstraints::FreezeRotationY);
        ship->AddComponent<engine::BoxCollider>()->SetSize(kHullSize);
        ship->AddComponent<Floater>()->body = body;
        for (int i = 0; i < kPieces; ++i) {
            engine::GameObject* piece = engine::GameObject::Create("Piece");
            piece->transform.localPosition = PiecePosition(i);
            piece->AddComponent<engine::Rigidbody>()->SetMass(kPieceMass);
            piece->AddComponent<engine::BoxCollider>()->SetSize(kPieceSize);
            piece->AddComponent<ContactListener>();
        }
    }
    static engine::EngineConfig MakeConfig() {
        engine::EngineConfig config;
        config.frameTime = kStep;  // one fixed step per frame
        return config;
    }
    void Step() { _engine.Step(); }
    float ShipHeight() { return engine::GameObject::Find("Ship")->transform.position().y; }

private:
    engine::Engine _engine;
};

// The same scene in raw Bullet ---------------------------------------------------------------

class RawLevel {
public:
    RawLevel()
        : _dispatcher(&_configuration), _world(&_dispatcher, &_broadphase, &_solver, &_configuration),
          _hull(btVector3(kHullSize.x / 2, kHullSize.y / 2, kHullSize.z / 2)),
          _piece(btVector3(kPieceSize.x / 2, kPieceSize.y / 2, kPieceSize.z / 2)),
          _quay(btVector3(20, 2, 5)) {
        _world.setGravity(btVector3(0, -9.81f, 0));
        // The engine's solver settings and body flags, so that both sides do the same work.
        _world.getSolverInfo().m_numIterations = engine::PhysicsWorld::kSolverIterations;
        _world.getSolverInfo().m_solverMode |= SOLVER_USE_2_FRICTION_DIRECTIONS;
        _quayObject.setCollisionShape(&_quay);
        _quayObject.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 0, 12)));
        _quayObject.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        _world.addCollisionObject(&_quayObject);
        _ship = AddBody(_hull, kShipMass, btVector3(0, 0, 0));
        _ship->setAngularFactor(btVector3(0, 0, 1));
        for (int i = 0; i < kPieces; ++i) {
            const Vec3 p = PiecePosition(i);
            AddBody(_piece, kPieceMass, btVector3(p.x, p.y, p.z));
        }
    }
    ~RawLevel() {
        for (auto& body : _bodies) _world.removeRigidBody(body.get());
        _world.removeCollisionObject(&_quayObject);
    }
    void Step() {
        const btTransform& pose = _ship->getWorldTransform();
        for (const Vec3& voxel : _voxels) {
            const btVector3 wp = pose * btVector3(voxel.x, voxel.y, voxel.z);
            const btVector3 arm = wp - _ship->getCenterOfMassPosition();
            const btVector3 v = _ship->getVelocityInLocalPoint(arm);
            Vec3 force;
            if (BuoyancyAt({wp.x(), wp.y(), wp.z()}, {v.x(), v.y(), v.z()}, force)) {
                _ship->activate(true);
                _ship->applyForce(btVector3(force.x, force.y, force.z), arm);
            }
        }
        _world.stepSimulation(kStep, 0, kStep);
    }
    float ShipHeight() const { return _ship->getWorldTransform().getOrigin().y(); }

private:
    btRigidBody* AddBody(btCollisionShape& shape, float mass, const btVector3& position) {
        btVector3 inertia;
        shape.calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
        info.m_startWorldTransform.setOrigin(position);
        _bodies.push_back(std::make_unique<btRigidBody>(info));
        btRigidBody& body = *_bodies.back();
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_HAS_FRICTION_ANCHOR);
        btVector3 low, high;
        shape.getAabb(btTransform::getIdentity(), low, high);
        const btVector3 extent = high - low;
        const float halfSmallest = 0.5f * std::min({extent.x(), extent.y(), extent.z()});
        body.setCcdMotionThreshold(halfSmallest);
        body.setCcdSweptSphereRadius(0.8f * halfSmallest);
        _world.addRigidBody(_bodies.back().get());
        return _bodies.back().get();
    }

    btDefaultCollisionConfiguration _configuration;
    btCollisionDispatcher _dispatcher;
    btDbvtBroadphase _broadphase;
    btSequentialImpulseConstraintSolver _solver;
    btDiscreteDynamicsWorld _world;
    btBoxShape _hull, _piece, _quay;
    btCollisionObject _quayObject;
    std::vector<std::unique_ptr<btRigidBody>> _bodies;
    btRigidBody* _ship = nullptr;
    std::array<Vec3, 16> _voxels = HullVoxels();
};

template <class Level>
void RunSteps(benchmark::State& state) {
    Level level;
    for (int i = 0; i < kWarmUpSteps; ++i) level.Step();  // settled, buffers at their size
    const long long before = bench::g_allocations.load();
    for (auto _ : state) level.Step();
    state.counters["allocs_per_step"] =
        static_cast<double>(bench::g_allocations.load() - before) / static_cast<double>(state.iterations());
    state.counters["ship_y"] = level.ShipHeight();
}

void BM_RawBulletLevelStep(benchmark::State& state) { RunSteps<RawLevel>(state); }
void BM_EngineLevelStep(benchmark::State& state) { RunSteps<EngineLevel>(state); }

/// Both scenes stepped in alternating blocks in one run, so the ratio sees the same machine state.
void BM_EngineOverRawRatio(benchmark::State& state) {
    RawLevel raw;
    EngineLevel engineLevel;
    for (int i = 0; i < kWarmUpSteps; ++i) {
        raw.Step();
        engineLevel.Step();
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration rawTime{}, engineTime{};
    long long steps = 0;
    for (auto _ : state) {
        constexpr int kBlock = 50;
        auto start = Clock::now();
        for (int i = 0; i < kBlock; ++i) raw.Step();
        auto middle = Clock::now();
        for (int i = 0; i < kBlock; ++i) engineLevel.Step();
        auto end = Clock::now();
        rawTime += middle - start;
        engineTime += end - middle;
        steps += kBlock;
    }
    auto micros = [&](Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count() / steps; };
    state.counters["raw_us_per_step"] = micros(rawTime);
    state.counters["engine_us_per_step"] = micros(engineTime);
    state.counters["ratio"] = micros(engineTime) / micros(rawTime);
}

// The game's frame against its own bodies ---------------------------------------------------

/// Every moving body of a Bullet world, as it stands: put back after raw steps, so that each raw
/// step starts where the game's next step would and the game goes on as if none had run. Taken
/// as a step begins (Bullet's pre-tick), it also holds the forces that step integrates.
class BodySnapshot {
public:
    explicit BodySnapshot(btDynamicsWorld& world) {
        const btCollisionObjectArray& objects = world.getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i)
            if (btRigidBody* body = btRigidBody::upcast(objects[i]); body && !body->isStaticObject())
                _states.push_back({body, body->getWorldTransform(), body->getLinearVelocity(), body->getAngularVelocity(),
                                   body->getActivationState(), body->getDeactivationTime(), body->getTotalForce(),
                                   body->getTotalTorque()});
    }
    void Restore() const {
        for (const State& state : _states) {
            state.body->setWorldTransform(state.pose);
            state.body->setInterpolationWorldTransform(state.pose);
            state.body->setLinearVelocity(state.linear);
            state.body->setAngularVelocity(state.angular);
            state.body->setInterpolationLinearVelocity(state.linear);
            state.body->setInterpolationAngularVelocity(state.angular);
            state.body->forceActivationState(state.activation);
            state.body->setDeactivationTime(state.deactivationTime);
        }
    }
    /// The velocities, forces and torques as they were taken (gravity included); called as a step
    /// begins, after Bullet has given kinematic bodies the velocity of their last move (none, for
    /// a restored pose). The totals went in through the bodies' factors, which leave them as they are.
    void ImposeStepStart() const {
        for (const State& state : _states) {
            state.body->setLinearVelocity(state.linear);
            state.body->setAngularVelocity(state.angular);
            state.body->clearForces();
            state.body->applyCentralForce(state.force);
            state.body->applyTorque(state.torque);
        }
    }

private:
    struct State {
        btRigidBody* body;
        btTransform pose;
        btVector3 linear, angular;
        int activation;
        btScalar deactivationTime;
        btVector3 force, torque;
    };
    std::vector<State> _states;
};

/// Bullet's pre-tick hook for the ratio: takes the state of the step that begins when asked to,
/// and gives a raw step the forces of the step it repeats.
struct StepHook {
    bool takeNext = false;
    std::unique_ptr<BodySnapshot> taken;
    const BodySnapshot* imposed = nullptr;

    static void PreTick(btDynamicsWorld* world, btScalar) {
        auto& hook = *static_cast<StepHook*>(world->getWorldUserInfo());
        if (hook.takeNext) {
            hook.taken = std::make_unique<BodySnapshot>(*world);
            hook.takeNext = false;
        }
        if (hook.imposed) hook.imposed->ImposeStepStart();
    }
};

/// The game booted headless at 50 frames a second (one fixed step a frame), the bot playing level
/// 2-5 until `kStackPieces` pieces are on the deck and the next one hangs; then only frames, no
/// bot, so that nothing is dropped on purpose while measuring.
class GameLevel {
public:
    static constexpr int kStackPieces = 6;

    GameLevel() : _data(std::filesystem::temp_directory_path() / ("qs-bench-game-frame-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(_data);
        std::filesystem::create_directories(_data);
        StoreOpenSession();
        game::App::ResetRegistry();
        game::GameOptions options;
        options.headless = true;
        options.autoplay = true;
        options.fps = 50;
        options.levels = "2-5";
        options.dataDir = _data.string();
        options.resourceDir = (engine::Resources::ExecutableDirectory().parent_path() / "bin" / "resources").string();
        _runner = std::make_unique<game::GameRunner>(options);
        _runner->Boot();
        for (int i = 0; i < 50 * 600 && !(PiecesOnDeck() >= kStackPieces && PieceHangs()); ++i) _runner->Step();
        if (PiecesOnDeck() < kStackPieces)
            std::fprintf(stderr, "warning: only %d pieces on the deck, not %d\n", PiecesOnDeck(), kStackPieces);
    }
    ~GameLevel() {
        _runner->Quit();
        _runner.reset();
        game::App::ResetRegistry();
        std::filesystem::remove_all(_data);
    }
    void Frame() { _runner->engine().Step(); }
    btDiscreteDynamicsWorld& bulletWorld() { return _runner->engine().GetSystem<engine::PhysicsWorld>()->bulletWorld(); }

    /// A returning player's session in which the first two ports are open, so that the bot can
    /// start the level from the start screen.
    void StoreOpenSession() const {
        std::string progress;
        for (int world = 0; world < 2; ++world) {
            progress += std::string(world ? "," : "") + "\"" + std::to_string(world) + "\":[";
            for (int level = 0; level < 12; ++level)
                progress += std::string(level ? "," : "") + "{\"worldId\":" + std::to_string(world) + ",\"levelId\":" +
                            std::to_string(level) + ",\"stars\":0,\"unlocked\":true,\"skipped\":false}";
            progress += "]";
        }
        std::ofstream(_data / "playerSession.json")
            << "{\"privacyPolicyAgreed\":true,\"progress\":{" << progress << "},\"version\":1}";
    }

    static int PiecesOnDeck() {
        int pieces = 0;
        for (const auto& object : engine::Engine::Get().objects())
            if (object && object->IsAlive() && object->activeInHierarchy() && object->GetComponent<game::CargoBehavior>() &&
                !object->GetComponent<game::CargoBehavior>()->canMove && object->transform.position().y > 0.0f)
                ++pieces;
        return pieces;
    }
    static bool PieceHangs() {
        game::LevelManager* level = game::App::levelManager.Get();
        game::CargoBehavior* piece = level ? level->actualCargo.Get() : nullptr;
        return piece && piece->canMove && piece->hasStarted();
    }

private:
    std::filesystem::path _data;
    std::unique_ptr<game::GameRunner> _runner;
};

/// Blocks of game frames and of raw steps alternate in one run, so that both see the same machine.
void BM_GameFrameOverRawRatio(benchmark::State& state) {
    GameLevel level;
    btDiscreteDynamicsWorld& world = level.bulletWorld();
    StepHook hook;
    world.setInternalTickCallback(&StepHook::PreTick, &hook, true);
    using Clock = std::chrono::steady_clock;
    Clock::duration rawTime{}, frameTime{};
    long long steps = 0;
    for (auto _ : state) {
        constexpr int kBlock = 50;
        // The last game frame's step is taken as it begins; the raw steps repeat it.
        hook.taken.reset();
        auto start = Clock::now();
        for (int i = 0; i < kBlock; ++i) {
            hook.takeNext = i == kBlock - 1;
            level.Frame();
        }
        frameTime += Clock::now() - start;
        if (!hook.taken) {
            state.SkipWithError("the last frame took no physics step");
            break;
        }
        const BodySnapshot after(world);
        hook.imposed = hook.taken.get();
        for (int i = 0; i < kBlock; ++i) {
            hook.taken->Restore();
            start = Clock::now();
            world.stepSimulation(kStep, 0, kStep);
            rawTime += Clock::now() - start;
        }
        hook.imposed = nullptr;
        after.Restore();
        steps += kBlock;
    }
    world.setInternalTickCallback(nullptr);
    auto micros = [&](Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count() / steps; };
    state.counters["raw_us_per_step"] = micros(rawTime);
    state.counters["frame_us"] = micros(frameTime);
    state.counters["ratio"] = micros(frameTime) / micros(rawTime);
    state.counters["pieces"] = GameLevel::PiecesOnDeck();
    state.counters["hanging"] = GameLevel::PieceHangs() ? 1 : 0;
}

}  // namespace

// 20 blocks: 20 s of game time, in which the hanging piece stays up and the stack stands.
BENCHMARK(BM_GameFrameOverRawRatio)->Iterations(20);
BENCHMARK(BM_RawBulletLevelStep);
BENCHMARK(BM_EngineLevelStep);
BENCHMARK(BM_EngineOverRawRatio)->MinTime(2.0);
BENCHMARK_MAIN();
