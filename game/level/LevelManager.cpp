/*
 * Runs a level attempt from setup to result. LevelSetup resets the state and builds ship, port and
 * cargo; Update then alternates between hanging a piece and releasing it on a tap until the stack
 * is empty. An attempt ends by the ship leaving, the ship sinking or the last heart lost;
 * CloseAttempt lets just the first of these through, and ResolveAttempt reports it and picks the
 * popup from `failReason`. Score, hearts and the flags are shared by all these steps, so their
 * order matters.
 */
#include "game/level/LevelManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/physics/BulletMemory.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/ResourceError.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Material.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/app/App.h"
#include "game/app/RunTrace.h"
#include "game/cargo/CargoBehavior.h"
#include "game/cargo/CargoKinds.h"
#include "game/commands/IncreaseScoreCommand.h"
#include "game/commands/LoadWorldCommand.h"
#include "game/commands/ResetLevelStatsCommand.h"
#include "game/commands/SavePlayerStatsCommand.h"
#include "game/commands/UnlockNextLevelCommand.h"
#include "game/level/CameraMovementBehavior.h"
#include "game/definitions/Definitions.h"
#include "game/level/LevelHelper.h"
#include "game/level/LevelPanels.h"
#include "game/level/ShipBehavior.h"
#include "game/models/Models.h"
#include "game/scenes/GameScenes.h"

namespace game {

namespace {

constexpr int kGridRows = 4;
constexpr int kGridColumns = 6;
constexpr float kGridColumnSpacing = 1.5f;
constexpr float kGridRowSpacing = 3.5f;
// Where the piece to be played appears; the port's display grid starts from `cargoSpawnPosition`
// instead.
const engine::Vec3 kCargoSpawnPoint{0.0f, 10.0f, 0.0f};

engine::GameObject* CreateFromPrefab(const std::string& name, const engine::Vec3& position, const engine::Quat& rotation) {
    return engine::Object::Instantiate(*engine::Resources::LoadPrefab(name), position, rotation);
}

/// The ship's body turns only about Z; rotation about X and Y is frozen, all movement stays free.
engine::Rigidbody* FreezeRollOnly(engine::GameObject& ship) {
    engine::Rigidbody* body = ship.GetComponent<engine::Rigidbody>();
    // Without a body nothing is frozen and the caller receives null.
    if (body) body->SetConstraints(engine::RigidbodyConstraints::FreezeRotationX | engine::RigidbodyConstraints::FreezeRotationY);
    return body;
}

/// A material resource is a JSON object of Material fields.
std::shared_ptr<engine::Material> LoadWaterMaterial(const std::string& name) {
    nlohmann::json fields;
    try {
        fields = nlohmann::json::parse(engine::Resources::LoadText(name));
    } catch (const nlohmann::json::exception& error) {
        // Rethrown as a resource error so that the message names the material whose text failed to
        // parse.
        throw engine::ResourceError(name, std::string("not valid JSON: ") + error.what());
    }
    auto material = engine::Material::FromFields(engine::PrefabFields(fields));
    if (material->name.empty()) material->name = name;
    return material;
}

}  // namespace

void LevelManager::Start() {
    pause = false;
    if (engine::Scene* scene = gameObject()->scene()) engine::Engine::Get().scenes().SetActiveScene(*scene);
    App::levelManager = engine::MakeRef(this);
    // Despite its name this holds a past moment, not a remaining time: Update adds `kSpawnDelay`
    // to it.
    _timeUntilNextSpawn = engine::Time::realtimeSinceStartup();
    onShipOutOfScene.Add(this, &LevelManager::LevelEnded);
    if (App::models) {
        LoadWorldCommand loadWorld;
        loadWorld.worldId = App::models->playerModel.maxWorld;
        loadWorld.Call();
    }
    if (engine::Text* text = heartLostText.Get()) text->SetSpriteSet(App::heartVersion ? heart : star);
}

const WorldDefinition& LevelManager::worldDefinition() const {
    return App::definitions->worldDefinitions.worldDefinitions.at(currentWorld);
}

// A negative index becomes a huge unsigned one, so `at` throws for it as for one past the end.
const LevelDefinition& LevelManager::levelDefinition() const { return worldDefinition().levels.at(size_t(currentLevel)); }

// A negative `_attemptEnd` means the attempt is still running. Both ends are in game time, so a
// changed time scale changes how fast this grows.
double LevelManager::attemptSeconds() const {
    const double end = _attemptEnd >= 0.0 ? _attemptEnd : engine::Time::time();
    return end - _attemptStart;
}

void LevelManager::LevelSetup(int worldId, int levelId, const std::string& comingFrom) {
    // The contacts of the level to come are served from memory set aside now, not during play.
    engine::BulletMemory::Reserve();
    // Set before anything else is built, because levelDefinition() and the ship and cargo setup
    // look everything up by these two.
    currentWorld = worldId;
    currentLevel = levelId;
    LoadWorldCommand loadWorld;
    loadWorld.worldId = worldId;
    loadWorld.Call();
    levelPlayTime = static_cast<float>(engine::Time::fixedUnscaledTime());
    ResetLevelStatsCommand resetStats;
    resetStats.Call();
    // Nothing of a previous attempt (its hanging piece, its loss subscription, its first-piece flag,
    // its last-heart routine) may reach this one.
    StopLastHeartRoutine();
    actualCargo.Reset();
    _timerOn = false;
    _attemptEnded = false;
    _attemptResolved = false;
    _attemptStart = engine::Time::time();
    _attemptEnd = -1.0;
    _largestRoll = 0.0f;
    // Raised before score, hearts and maximum are assigned below; listeners that need the new
    // figures get them with onScoreChange.
    onStageChanged.Invoke();
    score = 0.0f;
    hearts = levelDefinition().hearts;
    std::tie(maxScore, scorePerHeart) = LevelHelper::MaxScorePerLevel(worldId, levelId);
    onScoreChange.Invoke();
    LevelPanels::ShowIngameScreen();
    LevelPanels::TrackLevelStart(worldId, levelId, comingFrom);
    if (RunTrace::active())
        RunTrace::Event("level_start").Int("world", worldId).Int("level", levelId).Text("mode", App::heartVersion ? "hearts" : "stars");
    LevelStart();
}

// ClearScene must run first: it needs the previous level's grid list, which CargoStackSetup
// empties. Spawning is switched on last, when ship and stack are in place.
void LevelManager::LevelStart() {
    ClearScene();
    if (ShipBehavior* ship = actualShip.Get()) engine::Object::Destroy(ship->gameObject());
    actualShip.Reset();
    ShipSetup();
    CargoStackSetup();
    _spawningOn = true;
}

void LevelManager::ShipSetup() {
    const int shipId = App::models->worldModels.GetShipModelId(currentWorld, currentLevel);
    const std::string& model = App::models->shipModels.ships.at(shipId).shipDefinition->ModelName;
    // The manager's own transform is the place and heading at which ships start.
    engine::GameObject* ship = CreateFromPrefab("Ships/" + model, transform().position(), transform().rotation());
    ShipBehavior* behavior = ship->AddComponent<ShipBehavior>();
    behavior->xPosition = shipMovingPoint;
    behavior->rb = engine::MakeRef(FreezeRollOnly(*ship));
    behavior->speed = levelDefinition().shipSpeed;
    // The ship receives a pointer to the manager's event, so the single subscription made in Start
    // serves every ship and the manager must outlive them.
    behavior->onShipOut = &onShipOutOfScene;
    behavior->angleThreshold = static_cast<float>(shipAngleThreshold);
    onSpawningEnded.Add(behavior, &ShipBehavior::StackingEnded);
    // This event belongs to the ship itself, so each new ship needs its own subscription.
    behavior->onShipSink.Add(this, &LevelManager::SinkShip);
    actualShip = engine::MakeRef(behavior);
}

void LevelManager::CargoStackSetup() {
    // A working copy that SpawnCargo consumes from the front; the definition stays whole for the
    // next attempt.
    cargoStack = levelDefinition().cargoStack;
    _piecesSpawned = 0;
    canSpawnCargo = false;
    spawnedCargos.clear();
    // Two fills running together would share `remainingCargo` and `spawnedCargos` and mix up the
    // grid.
    if (_portFill) StopCoroutine(_portFill);
    _portFill = StartCoroutine(SpawnPortCargos());
}

// Shows the waiting cargo in the port, one piece per wait, from the back of the stack to its
// front. A stack {7, 3, 9} is laid out as 9, 3, 7, so the piece at grid index i stands for the
// cargo with i others after it.
engine::Coroutine LevelManager::SpawnPortCargos() {
    remainingCargo = static_cast<int>(cargoStack.size());
    const std::string& portName = worldDefinition().portName;
    const std::string portFolder = "Ports/" + portName + "/";
    const std::shared_ptr<engine::Material> water = LoadWaterMaterial(portFolder + "WaterMat_" + portName);
    for (const auto& mesh : waterMeshes)
        if (engine::MeshRenderer* renderer = mesh.Get()) renderer->SetSharedMaterial(water);
    const engine::GameObject& portTemplate = *engine::Resources::LoadPrefab(portFolder + portName);
    _port = engine::MakeRef(engine::Object::Instantiate(portTemplate));
    const auto& cargos = App::definitions->cargoDefinitions.cargoDefinitions;
    for (int row = 1; row <= kGridRows; ++row) {
        for (int column = 0; column < kGridColumns; ++column) {
            if (remainingCargo < 1) {
                // Play may begin at the first cell left over, so the stack must be shorter than
                // the grid's 24 cells. Until then SpawnCargo cannot run, which keeps the stack
                // unchanged while it is indexed below.
                canSpawnCargo = true;
                continue;
            }
            co_await engine::WaitForSeconds{kGridFillStep};
            const CargoDefinition& cargo = cargos.at(cargoStack.at(size_t(remainingCargo - 1)));
            // Rows count from 1: the first piece sits 3.5 above the base position, and the seventh
            // starts the next row at 7.
            const engine::Vec3 cell = cargoSpawnPosition + engine::Vec3(kGridColumnSpacing * column, kGridRowSpacing * row, 0.0f);
            engine::GameObject* piece = CreateFromPrefab("Cargos/" + cargo.ModelName, cell, engine::IdentityQuat());
            CargoKinds::Global().Disarm(*piece);
            spawnedCargos.push_back(piece->ref());
            // The piece made last stands for the first cargo to be played, so it is hidden here
            // while the playable one takes its place.
            if (remainingCargo <= 1) piece->SetActive(false);
            if (auto* body = piece->GetComponent<engine::Rigidbody>()) body->SetIsKinematic(false);
            --remainingCargo;
        }
    }
}

bool LevelManager::PressBeganThisFrame() const {
    if (engine::Input::GetMouseButtonDown(0)) return true;
    for (int i = 0; i < engine::Input::touchCount(); ++i)
        if (engine::Input::GetTouch(i).phase == engine::TouchPhase::Began) return true;
    return false;
}

// The roll is noted even during a pause. Otherwise a press is handled before spawning, so a
// release restarts the delay before the check below reads it.
void LevelManager::Update() {
    if (RunTrace::active()) NoteRoll();
    if (pause) return;
    if (PressBeganThisFrame()) {
        if (!_spawningOn) return;
        const engine::EventSystem* ui = engine::EventSystem::Current();
        // Without an event system every press counts as one on the scene.
        if (!ui || !ui->IsPointerOverGameObject()) DropCargo();
    }
    if (!_spawningOn) return;
    // Measured in real time, so the delay between pieces does not depend on the time scale.
    if (engine::Time::realtimeSinceStartup() < _timeUntilNextSpawn + kSpawnDelay) return;
    // The last piece stays referenced after its release, so the end of spawning waits until that
    // reference is empty.
    if (actualCargo) return;
    // Reached once per level, because switching spawning off stops Update above from coming here
    // again.
    if (cargoStack.empty()) {
        onSpawningEnded.Invoke();
        _spawningOn = false;
        _timerOn = false;
    } else if (canSpawnCargo) {
        SpawnCargo();
    }
}

void LevelManager::DropCargo() {
    CargoBehavior* piece = actualCargo.Get();
    // Only a piece that still hangs: taps while the last piece settles must not launch it again.
    if (!piece || !piece->canMove) return;
    // Marks that a piece has been released; SpawnCargo reads it to tell the first piece from later
    // ones.
    _timerOn = true;
    _timeUntilNextSpawn = engine::Time::realtimeSinceStartup();
    piece->DropCargo();
    if (RunTrace::active())
        RunTrace::Event("release").Int("piece", piece->pieceIndex).Int("cargo", piece->cargoId).Number("x", piece->transform().position().x);
    if (!cargoStack.empty()) {
        // Letting go of the reference allows the next spawn once the delay is over. The last piece
        // keeps it, and its `canMove` then guards against a second release.
        actualCargo.Reset();
    } else {
        _timerOn = false;
    }
    onCargoDropped.Invoke();
}

void LevelManager::SpawnCargo() {
    auto onLost = std::make_shared<engine::Event>();
    // front() and the erase below need at least one cargo.
    if (cargoStack.empty()) return;
    const CargoDefinition& def = App::definitions->cargoDefinitions.cargoDefinitions.at(cargoStack.front());
    engine::GameObject* piece = CreateFromPrefab("Cargos/" + def.ModelName, kCargoSpawnPoint, transform().rotation());
    // The special kind goes on before the cargo behaviour; an unknown name attaches nothing.
    CargoKinds::Global().Attach(def.BehaviorScript, *piece);
    CargoBehavior* cargo = piece->AddComponent<CargoBehavior>();
    const LevelDefinition& level = levelDefinition();
    // `CameraShakeParams` needs three entries; a shorter list throws.
    const engine::Vec3 shake(def.CameraShakeParams.at(0), def.CameraShakeParams.at(1), def.CameraShakeParams.at(2));
    cargo->SetCargoBehaviorParameters(CargoBehaviorParameters{.speed = level.speed,
                                                              .onLost = onLost,
                                                              .particleType = def.FallParticles,
                                                              .cameraShake = shake,
                                                              .fallSound = def.FallSound,
                                                              .value = def.Value,
                                                              .rotation = level.rotation,
                                                              .momentum = level.momentum,
                                                              .increasingSpeed = level.increasingSpeed,
                                                              .first = !_timerOn,
                                                              .fallParameter = fallSpeed,
                                                              .stackingThreshold = niceStackingThreshold,
                                                              .angleStackingThreshold = niceStackingAngleThreshold,
                                                              .stackingReward = niceStackingReward});
    // Subscribed separately for each piece, as every piece has its own loss event.
    onLost->Add(this, &LevelManager::CargoLost);
    cargo->pieceIndex = _piecesSpawned++;
    // Read before the erase below, while the front is still this piece's cargo.
    cargo->cargoId = cargoStack.front();
    // After CargoLost: the line carries what the loss cost.
    onLost->Add([this, piece = cargo->pieceIndex, id = cargo->cargoId] { TraceLoss(piece, id); }, this);
    // Lets the manager remove all played pieces with one event; they are not in `spawnedCargos`,
    // which holds the grid alone.
    canDestroyCargo.Add(cargo, &CargoBehavior::DestroyCargo);
    cargoStack.erase(cargoStack.begin());
    // The size after the erase is the index of this cargo's grid piece: with three cargos the
    // first leaves 2, the piece laid out third. Entries are destroyed but not removed, so later
    // indices still fit.
    const size_t gridIndex = cargoStack.size();
    if (gridIndex < spawnedCargos.size()) engine::Object::Destroy(spawnedCargos[gridIndex]);
    actualCargo = engine::MakeRef(cargo);
    if (cargoStack.empty()) cargo->isLastCargo = true;
}

void LevelManager::NoteRoll() {
    const ShipBehavior* ship = actualShip.Get();
    if (!ship || _attemptEnded) return;
    const float roll = ship->transform().eulerAngles().z;
    // Angles run from 0 to 360, so a lean of 10 degrees the other way reads 350 and is folded back
    // to 10.
    _largestRoll = std::max(_largestRoll, std::min(roll, 360.0f - roll));
}

void LevelManager::TraceLoss(int piece, int cargoId) const {
    if (RunTrace::active())
        RunTrace::Event("lost").Int("piece", piece).Int("cargo", cargoId).Int("hearts", hearts).Number("score", score);
}

// Tears down a running attempt without building a new one. It leaves `failReason`, the score and
// the attempt flags alone, so callers set those themselves.
void LevelManager::Restart() {
    if (ShipBehavior* ship = actualShip.Get()) engine::Object::Destroy(ship->gameObject());
    if (CameraMovementBehavior* camera = App::mainCamera.Get()) {
        // Stops the forward camera move, which would otherwise carry on after the ship is gone.
        camera->cameraMovementForwardTween.Kill();
        camera->cameraMovementForwardTween = {};
    }
    cargoStack.clear();
    _spawningOn = false;
    _timerOn = false;
    // A fill still waiting would resume and index the stack just emptied, which throws.
    if (_portFill) StopCoroutine(_portFill);
    _portFill = {};
    StopLastHeartRoutine();
    canDestroyCargo.Invoke();
}

// Removes the port and its grid pieces only; played pieces go through `canDestroyCargo`. The list
// itself is emptied later by CargoStackSetup.
void LevelManager::ClearScene() {
    failReason = -1;
    for (const auto& piece : spawnedCargos) engine::Object::Destroy(piece);
    engine::Object::Destroy(_port);
    _port.Reset();
}

void LevelManager::StopLastHeartRoutine() {
    if (_lastHeart) StopCoroutine(_lastHeart);
    _lastHeart = {};
}

// Returns true once per setup, to whichever ending comes first, and fixes the attempt's duration
// at that moment.
bool LevelManager::CloseAttempt() {
    if (_attemptEnded) return false;
    _attemptEnded = true;
    _attemptEnd = engine::Time::time();
    return true;
}

void LevelManager::CargoLost() {
    // Pieces removed after the end of an attempt cost nothing.
    if (_attemptEnded) return;
    if (score > 0.0f && !App::heartVersion) {
        // Drops the score to the star boundary below it: with a maximum of 300, 250 falls to 200,
        // and a further loss at exactly 200 falls to 100 because of the -1. The clamp catches a
        // rating of -1 for scores under 1.
        score = std::max(0.0f, (maxScore / 3.0f) * static_cast<float>(LevelHelper::StarCount(score, maxScore, -1)));
        onScoreChange.Invoke();
        return;
    }
    // Reached in star mode too, once the score is 0: from then on a loss costs a heart.
    if (hearts < 1) return;
    // Raised before the decrement, so listeners still read the old number of hearts.
    onHeartLost.Invoke();
    --hearts;
    if (hearts > 0) return;
    // Closed before the delay starts, so a ship that leaves or sinks meanwhile cannot produce a
    // second result.
    CloseAttempt();
    StopLastHeartRoutine();
    _lastHeart = StartCoroutine(OnAllHeartLost());
}

engine::Coroutine LevelManager::OnAllHeartLost() {
    co_await engine::WaitForSeconds{kLastHeartDelay};
    _lastHeart = {};  // Restart below must not stop the routine that calls it
    Restart();
    failReason = 2;
    // Cleared before ResolveAttempt, which reports and rates whatever the score holds.
    score = 0.0f;
    ResolveAttempt();
}

void LevelManager::LevelEnded() {
    if (!CloseAttempt()) return;
    // Comes after CloseAttempt, so a loss raised by this removal would be ignored.
    canDestroyCargo.Invoke();
    // The heart bonus comes before the rating, so saved hearts can decide between failing and
    // winning: 50 per heart and 2 hearts give 100.
    IncreaseScoreCommand heartBonus;
    heartBonus.increaseValue = LevelHelper::HeartBonus(scorePerHeart, hearts);
    heartBonus.Call();
    // One star is the least for a win; with a maximum of 300 that takes a score of 99, since the
    // correction adds 1.
    if (LevelHelper::StarCount(score, maxScore, 1) <= 0) {
        failReason = 0;
        ResolveAttempt();
        return;
    }
    failReason = -1;
    LevelPanels::AchievementsIncrease();
    // The unlock comes before the save, so the save runs on the updated progress.
    UnlockNextLevelCommand unlock;
    unlock.doneWorldId = currentWorld;
    unlock.doneLevelId = currentLevel;
    unlock.Call();
    SavePlayerStatsCommand save;
    save.Call();
    ResolveAttempt();
}

void LevelManager::SinkShip() {
    // A sinking ends the attempt as the last heart does: everything of it goes before the popup.
    if (!CloseAttempt()) return;
    StopLastHeartRoutine();
    Restart();
    failReason = 1;
    score = 0.0f;
    ResolveAttempt();
}

// Callers must have set `failReason` and the final score: -1 leads to the win popup, any other
// value to the fail popup.
void LevelManager::ResolveAttempt() {
    _attemptResolved = true;
    if (RunTrace::active())
        RunTrace::Event("level_end").Int("world", currentWorld).Int("level", currentLevel)
            .Int("stars", LevelHelper::StarCount(score, maxScore, 1)).Number("score", score).Number("maxScore", maxScore)
            .Int("failReason", failReason).Int("hearts", hearts).Number("largestRoll", _largestRoll);
    LevelPanels::TrackStageEnd(currentWorld, currentLevel, LevelHelper::StarCount(score, maxScore, 1), score, maxScore);
    if (failReason == -1) {
        LevelPanels::ShowWinPopup();
    } else {
        LevelPanels::ShowFailPopup();
    }
}

// In a world of 5 levels, index 3 moves on to 4, while index 4 looks for the world with the next
// id. World ids must therefore be consecutive; a gap counts as the end of the game.
void LevelManager::LevelWin(const std::string& channel) {
    const int levelCount = static_cast<int>(worldDefinition().levels.size());
    if (currentLevel + 1 < levelCount) {
        ++currentLevel;
        // The next level's start is reported as coming the way this one was left: "nextLevel" from
        // the win popup, a skip label from the fail popup.
        LevelSetup(currentWorld, currentLevel, channel);
        return;
    }
    if (App::definitions->worldDefinitions.worldDefinitions.contains(currentWorld + 1)) {
        LevelPanels::ShowStartScreen();
        LevelPanels::SetWorldPage(currentWorld + 1);
        return;
    }
    LevelPanels::ShowGameWinPopup();
}

}  // namespace game
