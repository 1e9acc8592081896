#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class MeshRenderer;
class SpriteSet;
class Text;
}  // namespace engine

namespace game {

class CargoBehavior;
class ShipBehavior;
class LevelDefinition;
class WorldDefinition;

/// The level controller of "LevelScene", reachable as App::levelManager: sets a level up (port,
/// water, ship, cargo queue and the port grid of waiting pieces), spawns the next piece a moment
/// after the previous release, turns a press into a release, keeps score and hearts and ends the
/// level. Raises the level events the ship, the camera, the finish line and the screens follow.
///
/// One attempt of a level (from LevelSetup to its first end) ends once: the first of the ship
/// leaving, the ship sinking and the last heart closes it, and later ends of that attempt do nothing.
class LevelManager : public engine::Component {
public:
    engine::Vec3 shipMovingPoint{18.5f, 0.0f, 0.0f};
    engine::Vec3 cargoSpawnPosition{27.09f, 1.95f, 30.25f};
    /// Cargo definition ids still to spawn; element 0 is the next piece.
    std::vector<int> cargoStack;
    /// The hanging piece; after the last release the last piece until it rests or is gone.
    engine::Ref<CargoBehavior> actualCargo;
    engine::Ref<ShipBehavior> actualShip;
    /// Water surfaces that take the port's water material (scene).
    std::vector<engine::Ref<engine::MeshRenderer>> waterMeshes;
    /// Unscaled fixed-step clock at set-up, seconds.
    float levelPlayTime = 0.0f;
    bool pause = false;
    /// −1 none, 0 no star, 1 the ship sank, 2 all hearts lost.
    int failReason = 0;
    float maxScore = 0.0f;
    float score = 0.0f;
    int hearts = 0;
    float scorePerHeart = 0.0f;
    float niceStackingThreshold = 0.0f;       // scene
    float niceStackingAngleThreshold = 0.0f;  // scene, degrees
    int niceStackingReward = 10;
    int shipAngleThreshold = 0;  // scene, degrees, above 0
    float fallSpeed = -1.0f;
    /// The port grid pieces, in placement order.
    std::vector<engine::Ref<engine::GameObject>> spawnedCargos;
    int remainingCargo = 0;
    bool canSpawnCargo = false;
    int currentWorld = 0;
    int currentLevel = 0;

    engine::Event onSpawningEnded;
    engine::Event onShipOutOfScene;
    engine::Event canDestroyCargo;
    engine::Event onCargoDropped;
    engine::Event onHeartLost;
    engine::Event onScoreChange;
    engine::Event onStageChanged;

    engine::Ref<engine::Text> heartLostText;  // scene
    std::shared_ptr<engine::SpriteSet> heart;  // scene
    std::shared_ptr<engine::SpriteSet> star;   // scene

    static constexpr float kSpawnDelay = 0.1f;     // real seconds after a release
    static constexpr float kGridFillStep = 0.05f;  // game seconds per grid piece
    static constexpr float kLastHeartDelay = 1.0f; // game seconds before the hearts-lost fail

    // Set-up and spawning.
    void LevelSetup(int worldId, int levelId, const std::string& comingFrom);
    void LevelStart();
    void Restart();
    void ClearScene();

    // Scoring and level end.
    void CargoLost();
    void LevelEnded();
    void SinkShip();
    void LevelWin(const std::string& channel);

    /// The attempt in play has reached its end.
    bool attemptEnded() const { return _attemptEnded; }
    /// The attempt's outcome is settled (the moment its win or fail popup is shown): for the last
    /// heart that is 1 s after the attempt ended.
    bool attemptResolved() const { return _attemptResolved; }
    /// Game seconds of the attempt in play, from its set-up to its end (or to now).
    double attemptSeconds() const;

    void Start() override;
    void Update() override;

private:
    void ShipSetup();
    void CargoStackSetup();
    void SpawnCargo();
    void DropCargo();
    engine::Coroutine SpawnPortCargos();
    engine::Coroutine OnAllHeartLost();
    bool PressBeganThisFrame() const;
    /// The trace's line of a lost piece, after CargoLost has taken its heart or points.
    void TraceLoss(int piece, int cargoId) const;
    /// Keeps the largest roll of the ship in this attempt, for the trace.
    void NoteRoll();
    void StopLastHeartRoutine();
    /// Closes the attempt; false when it was closed already.
    bool CloseAttempt();
    /// The outcome is final: analytics, then the popup of `failReason`.
    void ResolveAttempt();
    const LevelDefinition& levelDefinition() const;
    const WorldDefinition& worldDefinition() const;

    engine::Ref<engine::GameObject> _port;
    double _timeUntilNextSpawn = 0.0;  // real seconds; double keeps 0.1 s steps exact over long runs
    bool _spawningOn = false;
    int _piecesSpawned = 0;  // pieces of this attempt spawned so far
    float _largestRoll = 0.0f;  // degrees either way, while a trace is written
    bool _timerOn = false;
    bool _attemptEnded = false;
    bool _attemptResolved = false;
    double _attemptStart = 0.0;
    double _attemptEnd = -1.0;
    engine::CoroutineHandle _portFill;
    engine::CoroutineHandle _lastHeart;
};

}  // namespace game
