// How far resting cargo creeps on the deck, and how deep resting bodies sink into each other, over
// the bot's whole campaign (headless, one mode per run).
//
// Drift: for every piece that is still on the ship when the ship departs, the distance in the
// ship's own frame between where the piece stood 1.5 s of game time after its first contact and
// where it stands at the departure (`onSpawningEnded`). Penetration: per level, the deepest contact
// point, in any frame up to the departure, between two settled pieces (1.5 s after their first
// contact) or between a settled piece and the ship. Both are printed as median, 90th percentile and
// maximum over all pieces (penetration: over all levels), with the deepest contact at the departure
// itself.
//
//     build/release/bench/bench_resting_drift [--stars] [--fps N] [--max-levels N] [--verbose]
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/Resources.h"
#include "game/app/App.h"
#include "game/app/GameOptions.h"
#include "game/app/GameRunner.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/cargo/CargoBehavior.h"
#include "game/level/LevelManager.h"
#include "game/level/ShipBehavior.h"

namespace {

using engine::Vec3;

// Seconds of game time from the first frame a piece is seen to have landed until it may count as
// settled. Its position on the ship is marked then, and its contacts enter the depth figures from
// then on.
constexpr double kSettleSeconds = 1.5;

// One landed piece of the current level. The entry is created when the main loop first sees the
// piece after its contact, and it is dropped at the departure or at a stage change. The reference
// can turn out null later, so each use tests it before reading the piece.
struct Tracked {
    engine::Ref<game::CargoBehavior> piece;
    double landedAt = 0.0;
    // Set together with markOnShip. Until then the mark is only the zero vector, and the piece
    // counts neither for drift nor as settled.
    bool marked = false;
    Vec3 markOnShip{0.0f};
};

std::filesystem::path FreshDataDirectory(bool stars) {
    // The process id keeps runs that go on at the same time in separate directories. Removing the
    // directory first matters because an id can come round again and leave an older run's session
    // behind.
    const auto dir = std::filesystem::temp_directory_path() / ("qs-bench-drift-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // Only the stars run starts from a written session; the hearts run starts from an empty
    // directory.
    if (stars)
        std::ofstream(dir / "playerSession.json") << R"({"privacyPolicyAgreed":true,"progress":{},"version":0})";
    return dir;
}

std::filesystem::path BuiltResources() {
    // An executable in build/release/bench finds the resources in build/release/bin/resources,
    // whatever the working directory is.
    return engine::Resources::ExecutableDirectory().parent_path() / "bin" / "resources";
}

/// The deepest penetration (a positive depth) among the touching pairs of two settled pieces, or of
/// a settled piece and the ship's body.
float DeepestPenetration(const engine::GameObject* ship, const std::vector<const engine::GameObject*>& settled) {
    // Without a current physics world the depth is 0, the same as for a frame without overlap.
    auto* world = engine::PhysicsWorld::Current();
    if (!world) return 0.0f;
    btDispatcher* dispatcher = world->bulletWorld().getDispatcher();
    float deepest = 0.0f;
    auto objectOf = [](const btCollisionObject* object) -> const engine::GameObject* {
        // The user index tells what the user pointer refers to, so the cast to Rigidbody is valid
        // only after this test. Other collision objects give null, and their pairs are skipped.
        if (object->getUserIndex() != engine::PhysicsWorld::kOwnerBody) return nullptr;
        return static_cast<const engine::Rigidbody*>(object->getUserPointer())->gameObject();
    };
    auto isSettled = [&](const engine::GameObject* object) {
        return std::find(settled.begin(), settled.end(), object) != settled.end();
    };
    for (int i = 0; i < dispatcher->getNumManifolds(); ++i) {
        const btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(i);
        const engine::GameObject* a = objectOf(manifold->getBody0());
        const engine::GameObject* b = objectOf(manifold->getBody1());
        if (!a || !b) continue;
        const bool restingA = isSettled(a), restingB = isSettled(b);
        // Keeps a pair when both pieces are settled, or when one is and the other is the ship. A
        // piece that landed 0.5 s ago is left out even where it presses on a settled one, so
        // impacts do not pass for resting depth.
        if (!(restingA && restingB) && !(restingA && b == ship) && !(restingB && a == ship)) continue;
        // Bullet reports overlap as a negative distance, hence the sign change: -0.03 counts as a
        // depth of 0.03, while a gap of 0.01 becomes -0.01 and loses to the starting 0.
        for (int j = 0; j < manifold->getNumContacts(); ++j)
            deepest = std::max(deepest, -manifold->getContactPoint(j).getDistance());
    }
    return deepest;
}

struct Figures {
    double median = 0.0, p90 = 0.0, max = 0.0;
};

// Takes its argument by value because it sorts. An empty list gives three zeros.
Figures Summarise(std::vector<double> values) {
    Figures figures;
    if (values.empty()) return figures;
    std::sort(values.begin(), values.end());
    // Picks the nearest rank without interpolating. With 10 values the median is index 5 (0.5 * 9
    // + 0.5 = 5.0) and p90 is index 8 (0.9 * 9 + 0.5 = 8.6, cut off), so an even count yields the
    // upper of the two middle values.
    auto at = [&](double q) { return values[static_cast<size_t>(q * static_cast<double>(values.size() - 1) + 0.5)]; };
    figures.median = at(0.5);
    figures.p90 = at(0.9);
    figures.max = values.back();
    return figures;
}

}  // namespace

int main(int argc, char** argv) {
    bool stars = false;
    bool verbose = false;
    std::string levels;
    int fps = 60;
    int maxLevels = -1;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--stars")) stars = true;
        else if (!std::strcmp(argv[i], "--verbose")) verbose = true;
        else if (!std::strcmp(argv[i], "--levels") && i + 1 < argc) levels = argv[++i];
        else if (!std::strcmp(argv[i], "--fps") && i + 1 < argc) fps = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--max-levels") && i + 1 < argc) maxLevels = std::atoi(argv[++i]);
    }
    const auto dataDir = FreshDataDirectory(stars);
    game::GameOptions options;
    options.headless = true;
    options.autoplay = true;
    options.fps = fps;
    options.maxLevels = maxLevels;
    options.levels = levels;
    options.dataDir = dataDir.string();
    options.resourceDir = BuiltResources().string();
    game::GameRunner runner(options);
    runner.Boot();

    std::vector<Tracked> tracked;
    std::vector<double> drifts;
    std::vector<double> penetrations;
    std::vector<double> departurePenetrations;
    std::vector<const engine::GameObject*> settled;
    float levelPenetration = 0.0f;
    bool departed = false;
    bool subscribed = false;
    // Closes the books on a level: adds one drift per marked piece still on the ship and one entry
    // to each penetration list, then clears the per-level state.
    auto departure = [&] {
        const game::ShipBehavior* ship = game::App::levelManager->actualShip.Get();
        if (!ship) return;
        const engine::Transform& deck = ship->transform();
        for (const Tracked& entry : tracked) {
            const game::CargoBehavior* piece = entry.piece.Get();
            if (!piece || !entry.marked || !piece->onShip() || piece->inWater()) continue;
            // Both positions are in the ship's frame, so a piece carried along with a moving or
            // tilting ship shows no drift; only movement relative to the deck counts.
            const Vec3 now = deck.InverseTransformPoint(piece->transform().position());
            drifts.push_back(glm::distance(now, entry.markOnShip));
            if (verbose)
                std::printf("drift %.3f  level %d-%d %s  (%.2f %.2f %.2f) -> (%.2f %.2f %.2f) after %.1f s\n",
                            drifts.back(), game::App::levelManager->currentWorld + 1,
                            game::App::levelManager->currentLevel + 1, piece->gameObject()->name.c_str(),
                            entry.markOnShip.x, entry.markOnShip.y, entry.markOnShip.z, now.x, now.y, now.z,
                            engine::Time::time() - entry.landedAt);
        }
        // Pushed even if nothing touched, so the size of this list is the number of levels printed
        // at the end.
        penetrations.push_back(levelPenetration);
        settled.clear();
        for (const Tracked& entry : tracked)
            if (entry.marked && entry.piece) settled.push_back(entry.piece->gameObject());
        departurePenetrations.push_back(DeepestPenetration(ship->gameObject(), settled));
        if (verbose)
            std::printf("penetration %.3f  level %d-%d\n", levelPenetration, game::App::levelManager->currentWorld + 1,
                        game::App::levelManager->currentLevel + 1);
        levelPenetration = 0.0f;
        tracked.clear();
    };
    // Steps the runner by hand so that contacts can be sampled after each frame. The condition
    // reads the bot, which is why autoplay is switched on above.
    while (!runner.bot()->finished() && !runner.engine().quitRequested()) {
        runner.Step();
        game::LevelManager* level = game::App::levelManager.Get();
        if (!level) continue;
        // Subscribes once. A second subscription would run departure again on the cleared list and
        // add a zero depth for each level.
        if (!subscribed) {
            level->onSpawningEnded.Add([&] {
                departure();
                departed = true;
            });
            // Clearing here is needed besides the clearing in departure: pieces that still exist
            // after a departure are tracked again by the loop below, and a stage that changes
            // without a departure would hand its depth on to the next.
            level->onStageChanged.Add([&] {
                tracked.clear();
                levelPenetration = 0.0f;
                departed = false;
            });
            subscribed = true;
        }
        const game::ShipBehavior* ship = level->actualShip.Get();
        if (!ship) continue;
        const double now = engine::Time::time();
        for (engine::GameObject* object : engine::GameObject::FindGameObjectsWithTag("Cargo")) {
            auto* piece = object->GetComponent<game::CargoBehavior>();
            if (!piece || piece->firstTime) continue;
            auto found = std::find_if(tracked.begin(), tracked.end(),
                                      [&](const Tracked& entry) { return entry.piece.Get() == piece; });
            if (found == tracked.end()) {
                tracked.push_back({engine::MakeRef(piece), now});
                continue;
            }
            // A piece that is not on the ship when its 1.5 s are over is tried again each frame,
            // so its mark can be set later than that.
            if (!found->marked && now - found->landedAt >= kSettleSeconds && piece->onShip()) {
                found->markOnShip = ship->transform().InverseTransformPoint(piece->transform().position());
                found->marked = true;
            }
        }
        // After the departure nothing is sampled until the stage changes, which keeps the sailing
        // ship out of the level's depth.
        if (departed) continue;
        settled.clear();
        for (const Tracked& entry : tracked)
            if (entry.marked && entry.piece) settled.push_back(entry.piece->gameObject());
        levelPenetration = std::max(levelPenetration, DeepestPenetration(ship->gameObject(), settled));
    }
    runner.Quit();
    std::filesystem::remove_all(dataDir);

    const Figures drift = Summarise(drifts);
    const Figures depth = Summarise(penetrations);
    const Figures departureDepth = Summarise(departurePenetrations);
    std::printf("mode %s, %d fps: %zu pieces, %zu levels\n", stars ? "stars" : "hearts", fps, drifts.size(),
                penetrations.size());
    std::printf("drift on the deck (units): median %.3f, p90 %.3f, max %.3f\n", drift.median, drift.p90, drift.max);
    std::printf("deepest penetration at rest, per level (units): median %.3f, p90 %.3f, max %.3f\n", depth.median, depth.p90,
                depth.max);
    std::printf("deepest penetration at the departure (units): median %.3f, p90 %.3f, max %.3f\n", departureDepth.median,
                departureDepth.p90, departureDepth.max);
    return 0;
}
