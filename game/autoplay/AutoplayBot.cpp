#include "game/autoplay/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/services/FileSystem.h"
#include "engine/ui/EventSystem.h"
#include "game/app/App.h"
#include "game/app/GameOptions.h"
#include "game/cargo/CargoBehavior.h"
#include "game/cargo/TeleportatingCargo.h"
#include "game/commands/AddWorldToPlayerProgressCommand.h"
#include "game/definitions/Definitions.h"
#include "game/level/LevelHelper.h"
#include "game/level/LevelManager.h"
#include "game/level/ShipBehavior.h"
#include "game/models/Models.h"
#include "game/ui/FailPopup.h"
#include "game/ui/GameWinPopup.h"
#include "game/ui/IngameScreen.h"
#include "game/ui/LevelButton.h"
#include "game/ui/LoadingPopup.h"
#include "game/ui/PagedWorldList.h"
#include "game/ui/PausePopup.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PrivacyPolicyPopup.h"
#include "game/ui/WinPopup.h"
#include "game/ui/ScreenManager.h"
#include "game/ui/StartScreen.h"

namespace game {

namespace {

constexpr float kGravity = 9.81f;
// Leaning against a heel: a roll of d degrees moves the aim d × this towards the raised side.
constexpr float kHeelCorrectionPerDegree = 0.25f;
constexpr float kMaxHeelCorrection = 3.0f;
// The ship is ready for the next piece when it lies at the quay and it and the piece released
// last have been still this long.
constexpr float kQuayTolerance = 0.6f;
constexpr float kStillShipSpeed = 0.4f;   // scene units per second
constexpr float kStillRollRate = 4.0f;    // degrees per second
constexpr float kStillPieceSpeed = 0.3f;  // scene units per second
constexpr float kStillSeconds = 0.25f;
// A piece that has hung this long is dropped even on a restless ship.
constexpr float kPatienceSeconds = 20.0f;
constexpr int kFramesPerLook = 15;
// The kinds that act on the load around them, known by their looks (their models). A magnet pulls
// the load together, so it goes onto the load like any piece. A repeller pushes away what lies within
// its reach: it goes to the end of the deck away from the load, and later pieces keep out of its
// reach. An explosive throws every piece whose middle lies within its reach at its first contact: it
// goes onto bare deck as far from the load and from the deck's ends as can be, and while one is among
// the next pieces in the queue the load keeps clear of the bare deck it will need.
constexpr const char* kRepellerKind = "ContainerMagnetInverted";
constexpr const char* kExplosiveKind = "ContainerExplosive";
constexpr float kRepellerReach = 5.0f;
constexpr float kExplosiveReach = 3.0f;
// Pieces ahead in the queue that the load makes room for, and the room kept: bare deck beyond the
// explosive's footprint, and clearance of the load's middles beyond its reach (scene units).
constexpr int kBlastPlanPieces = 2;
constexpr float kBlastEndRoom = 1.5f;
constexpr float kBlastClearance = 1.5f;
constexpr float kExplosiveHalfWidth = 1.0f;
// The margin an explosive's landing keeps, as far as it can, from the load's reach and from the
// deck's ends: a press early or late by a tenth of a second misses by two units or more over the ship.
constexpr float kEnoughBlastMargin = 3.0f;
// Scene units between a piece sent away from the load and the end of the deck.
constexpr float kDeckEndClearance = 0.8f;
constexpr const char* kTeleportKind = "ContainerTeleport";
constexpr float kTeleportHeightWeight = 3.0f;
constexpr float kTeleportEdgeMargin = 2.0f;
// Landings this close to the ship's middle (scene units) may be made swinging either way.
constexpr float kMomentumFreeZone = 1.0f;
// After this long the piece goes swinging either way: the swing may not reach the other side.
constexpr float kDirectionPatienceSeconds = 8.0f;
// Half the swing's width (scene units) below which its ends have not both been seen yet.
constexpr float kLeastSwingAmplitude = 2.0f;
// Keeps the bot's timing draws apart from a game random source seeded with the same number.
constexpr uint64_t kNoiseSeedSalt = 0x9E3779B97F4A7C15ull;

/// A piece to be put down at the end of the deck away from the load: a repeller.
bool GoesAwayFromLoad(const CargoBehavior& piece) { return piece.gameObject()->name == kRepellerKind; }

/// A teleporting piece jumps back to a unit above where it landed at every later release: it keeps
/// low, where the load that may shift under it is least, and well away from the deck's ends, where
/// the heel moves the deck most.
StackView::LandingWeights WeightsFor(const CargoBehavior& piece) {
    if (piece.gameObject()->name != kTeleportKind) return {};
    return {kTeleportHeightWeight, kTeleportEdgeMargin};
}

/// Whether an explosive is among the next `count` pieces of the queue, as its grid on the quay shows
/// them (the next piece last).
bool ExplosiveComing(const LevelManager& level, int count) {
    const int next = static_cast<int>(std::min(level.cargoStack.size(), level.spawnedCargos.size())) - 1;
    for (int i = next; i >= 0 && i > next - count; --i) {
        const engine::GameObject* piece = level.spawnedCargos[size_t(i)].Get();
        if (piece && piece->name == kExplosiveKind) return true;
    }
    return false;
}

/// A piece that jumps back up at every later release (the teleporting kind): nothing stays on it.
bool IsUnsteady(const engine::Rigidbody& body) { return body.gameObject()->name == kTeleportKind; }

int LevelCount(int world) {
    const auto& worlds = App::definitions->worldDefinitions.worldDefinitions;
    auto found = worlds.find(world);
    return found == worlds.end() ? 0 : static_cast<int>(found->second.levels.size());
}

/// The popup of exactly class T when it is shown, else null.
template <class T>
T* ShownPopup() {
    PopupManager* popups = App::popupManager.Get();
    return popups && popups->IsShown<T>() ? popups->Find<T>() : nullptr;
}

bool StartScreenShown() {
    const ScreenManager* screens = App::screenManager.Get();
    return screens && screens->IsShown<StartScreen>();
}

/// The level the start screen leads to after (world, level): the next world's first at a world's end.
std::optional<std::pair<int, int>> WorldEndFollower(int world, int level) {
    if (level + 1 < LevelCount(world)) return std::nullopt;
    return std::make_pair(world + 1, 0);
}

/// Signed roll of the ship in degrees, in (−180, 180]; positive raises its +x side.
float SignedRoll(const ShipBehavior& ship) {
    const float roll = ship.transform().eulerAngles().z;
    return roll > 180.0f ? roll - 360.0f : roll;
}

/// Half the extent of a piece along the world axes, from its box as it is turned now.
engine::Vec3 HalfExtents(const CargoBehavior& piece) {
    const engine::BoxCollider* box = piece.GetComponent<engine::BoxCollider>();
    const engine::Vec3 size = box ? box->size() : engine::Vec3(1.0f);
    const engine::Transform& transform = piece.transform();
    const engine::Vec3 x = transform.TransformVector({size.x, 0.0f, 0.0f});
    const engine::Vec3 y = transform.TransformVector({0.0f, size.y, 0.0f});
    const engine::Vec3 z = transform.TransformVector({0.0f, 0.0f, size.z});
    return 0.5f * engine::Vec3(std::fabs(x.x) + std::fabs(y.x) + std::fabs(z.x), std::fabs(x.y) + std::fabs(y.y) + std::fabs(z.y),
                               std::fabs(x.z) + std::fabs(y.z) + std::fabs(z.z));
}

/// Height of the top of the ship's hull, where its deck lies.
float DeckHeight(const ShipBehavior& ship) {
    const engine::BoxCollider* hull = ship.GetComponent<engine::BoxCollider>();
    return ship.transform().position().y + (hull ? 0.5f * hull->size().y : 0.0f);
}

}  // namespace

AutoplayBot::Settings AutoplayBot::SettingsFrom(const GameOptions& options) {
    Settings settings;
    settings.maxLevels = options.maxLevels;
    settings.reportFile = options.reportFile;
    settings.noiseSeconds = options.autoplayNoise;
    settings.seed = options.seed;
    settings.unlockListed = options.unlock;
    return options.levels.empty() ? settings : ParseLevels(options.levels, settings);
}

AutoplayBot::Settings AutoplayBot::ParseLevels(const std::string& text, Settings settings) {
    if (text == "all") {
        settings.allLevels = true;
        return settings;
    }
    size_t at = 0;
    while (at <= text.size()) {
        const size_t comma = std::min(text.find(',', at), text.size());
        const std::string item = text.substr(at, comma - at);
        int world = 0, level = 0;
        char dash = 0;
        int consumed = 0;
        if (std::sscanf(item.c_str(), "%d%c%d%n", &world, &dash, &level, &consumed) != 3 || dash != '-' ||
            consumed != static_cast<int>(item.size()) || world < 1 || level < 1)
            throw std::invalid_argument("--levels: '" + item + "' is not W-L (one-based numbers)");
        settings.levels.emplace_back(world - 1, level - 1);
        at = comma + 1;
    }
    return settings;
}

AutoplayBot::AutoplayBot(Settings settings)
    : _settings(std::move(settings)), _navigator(_settings.observeOnly), _noise(_settings.seed ^ kNoiseSeedSalt) {}

void AutoplayBot::AfterFrame() {
    if (_phase == Phase::Done) return;
    _navigator.BeginFrame();
    // A move through the interface under way finishes, and shows its effect, before anything else.
    if (!_navigator.idle()) return;
    if (_phase == Phase::Stopping) return Stop();
    LevelManager* level = App::levelManager.Get();
    if (!level || !App::models || !App::definitions) return;
    if (_phase == Phase::Booting) {
        if (PrivacyPolicyPopup* consent = ShownPopup<PrivacyPolicyPopup>()) {
            _navigator.PressNamed(*consent->gameObject(), "AgreeButton");
            return;
        }
        if (ShownPopup<LoadingPopup>()) return;
        BeginCampaign(*level);
        return;
    }
    Play(*level);
}

void AutoplayBot::BeginCampaign(LevelManager& level) {
    _phase = Phase::Playing;
    if (_settings.allLevels) {
        for (const auto& [world, definition] : App::definitions->worldDefinitions.worldDefinitions)
            for (int l = 0; l < static_cast<int>(definition.levels.size()); ++l) _queue.emplace_back(world, l);
    } else {
        _queue = _settings.levels;
    }
    if (_settings.maxLevels == 0) {
        engine::Log::Info("autoplay: --max-levels 0: nothing to play");
        return Stop();
    }
    if (!ListedLevelsExist()) return Stop();
    if (_settings.unlockListed) UnlockQueued();
    if (!_queue.empty()) {
        WantNextListed();
        return;
    }
    _wanted = FirstOpenLevelWithoutStar();
    if (_wanted) return;
    engine::Log::Info("autoplay: every open level has its stars; nothing to play");
    Stop();
}

bool AutoplayBot::ListedLevelsExist() {
    for (const auto& [world, levelId] : _queue)
        if (levelId >= LevelCount(world)) _missing.emplace_back(world, levelId);
    return _missing.empty();
}

void AutoplayBot::UnlockQueued() {
    ProgressTable& progress = *App::models->playerModel.progress;
    for (const auto& [world, levelId] : _queue) {
        // Worlds open in order, their first level with them, as playing through would open them.
        for (int w = 0; w <= world; ++w) {
            if (progress.contains(w)) continue;
            AddWorldToPlayerProgressCommand add;
            add.worldId = w;
            add.Call();
            if (progress.contains(w) && !progress.at(w).empty()) progress.at(w).front().unlocked = true;
        }
        ProgressTable::Levels& levels = progress.at(world);
        if (levelId < static_cast<int>(levels.size())) levels[size_t(levelId)].unlocked = true;
    }
    engine::Log::Info("autoplay: --unlock: " + std::to_string(_queue.size()) + " listed levels unlocked");
    if (ScreenManager* screens = App::screenManager.Get()) screens->startScreenSwap.Invoke();
}

std::optional<std::pair<int, int>> AutoplayBot::FirstOpenLevelWithoutStar() {
    const ProgressTable& progress = *App::models->playerModel.progress;
    for (const auto& [world, levels] : progress)
        for (const LevelDataDefinition& entry : levels)
            if (entry.unlocked && entry.stars == 0) return std::make_pair(world, entry.levelId);
    return std::nullopt;
}

bool AutoplayBot::WantNextListed() {
    while (!_queue.empty()) {
        const auto [world, levelId] = _queue.front();
        _queue.erase(_queue.begin());
        if (levelId < LevelCount(world)) {
            _wanted = std::make_pair(world, levelId);
            return true;
        }
        engine::Log::Warning("autoplay: there is no level " + std::to_string(world + 1) + "-" + std::to_string(levelId + 1));
    }
    return false;
}

void AutoplayBot::Play(LevelManager& level) {
    if (level.attemptResolved()) {
        OnAttemptEnded(level);
        return;
    }
    _attemptRecorded = false;
    if (StartScreenShown()) return OnStartScreen();
    if (_retrying) {
        if (level.attemptSeconds() < kAttemptLimitSeconds) {
            _retrying = false;
        } else {
            return RetryLevel();
        }
    }
    if (!level.attemptEnded() && level.attemptSeconds() > kAttemptLimitSeconds) {
        if (++_timeoutsInARow >= kTriesPerLevel) {
            engine::Log::Error("autoplay: level " + std::to_string(level.currentWorld + 1) + "-" +
                               std::to_string(level.currentLevel + 1) + " never ended in " +
                               std::to_string(kTriesPerLevel) + " tries; stopping");
            return Stop();
        }
        engine::Log::Warning("autoplay: the attempt did not end in time; replaying it");
        _retrying = true;
        _releasedPiece.Reset();
        return RetryLevel();
    }
    _falls.BeginLevel(level.currentWorld, level.currentLevel);
    _falls.Follow(engine::Time::time());
    const bool settled = SceneSettled(level);
    CargoBehavior* piece = level.actualCargo.Get();
    // Until its first swing step the piece still stands at its spawn point.
    if (!piece || !piece->canMove || !piece->hasStarted() || piece->timer <= 0.0f) {
        _watchedPiece.Reset();
        return;
    }
    if (!WatchPiece(*piece)) return;
    // A late press decided on goes when its moment comes, whatever the ship does meanwhile.
    if (_latePressAt && !_pressQueued) {
        if (engine::Time::time() >= *_latePressAt) Release(*piece);
        return;
    }
    if (!settled && _hangingSeconds < kPatienceSeconds) {
        _hangingSeconds += engine::Time::deltaTime();
        _viewFresh = false;
        return;
    }
    AimAndDrop(level, *piece);
}

bool AutoplayBot::WatchPiece(const CargoBehavior& piece) {
    const engine::Vec3 position = piece.transform().position();
    const float frame = std::max(engine::Time::deltaTime(), 1e-4f);
    _swingMinX = std::min(_swingMinX, position.x);
    _swingMaxX = std::max(_swingMaxX, position.x);
    const bool seenBefore = _watchedPiece.Get() == &piece;
    _swingVelocity = seenBefore ? (position.x - _lastPiecePosition.x) / frame : 0.0f;
    _lastPiecePosition = position;
    if (seenBefore) return true;
    // A new piece: one frame to see which way it swings.
    _watchedPiece = engine::MakeRef(const_cast<CargoBehavior*>(&piece));
    _pressQueued = false;
    _aimingSeconds = 0.0f;
    _timingError.reset();
    _latePressAt.reset();
    return false;
}

bool AutoplayBot::SceneSettled(const LevelManager& level) {
    const ShipBehavior* ship = level.actualShip.Get();
    if (!ship) return false;
    const float frame = std::max(engine::Time::deltaTime(), 1e-4f);
    const engine::Vec3 shipPosition = ship->transform().position();
    const float roll = SignedRoll(*ship);
    const bool shipStill = std::fabs(shipPosition.x - level.shipMovingPoint.x) < kQuayTolerance &&
                           glm::length(shipPosition - _lastShipPosition) / frame < kStillShipSpeed &&
                           std::fabs(roll - _lastShipRoll) / frame < kStillRollRate;
    _lastShipPosition = shipPosition;
    _lastShipRoll = roll;
    bool pieceStill = true;
    if (const engine::GameObject* released = _releasedPiece.Get()) {
        const float height = released->transform.position().y;
        pieceStill = std::fabs(height - _lastReleasedHeight) / frame < kStillPieceSpeed;
        _lastReleasedHeight = height;
    }
    _stillSeconds = shipStill && pieceStill ? _stillSeconds + frame : 0.0f;
    return _stillSeconds >= kStillSeconds;
}

float AutoplayBot::BalanceX(const ShipBehavior& ship) const {
    const float heel = std::clamp(SignedRoll(ship) * kHeelCorrectionPerDegree, -kMaxHeelCorrection, kMaxHeelCorrection);
    return ship.transform().position().x + heel;
}

void AutoplayBot::KeepClearOfRepellers(const ShipBehavior& ship) {
    const float shipX = ship.transform().position().x;
    for (const engine::GameObject* repeller : engine::GameObject::FindGameObjectsWithTag("Cargo")) {
        if (repeller->name != kRepellerKind) continue;
        const CargoBehavior* piece = repeller->GetComponent<CargoBehavior>();
        const float x = repeller->transform.position().x;
        if (!piece || piece->canMove || std::fabs(x - shipX) > StackView::kHalfSpan) continue;
        _view.KeepClear(x - kRepellerReach, x + kRepellerReach);
    }
}

void AutoplayBot::AwayFromLoad(const ShipBehavior& ship, float halfWidth, float& landingX, float& landingHeight) const {
    const engine::BoxCollider* hull = ship.GetComponent<engine::BoxCollider>();
    const float shipX = ship.transform().position().x;
    const float reach = (hull ? 0.5f * hull->size().x : 3.0f) - halfWidth - kDeckEndClearance;
    landingX = _view.LoadMiddle(shipX) > shipX ? shipX - reach : shipX + reach;
    landingHeight = std::max(_view.HeightUnder(landingX, halfWidth), DeckHeight(ship));
}

bool AutoplayBot::LandingMakingBlastRoom(const LevelManager& level, const engine::Vec3& half, float balanceX,
                                         const StackView::LandingWeights& weights, float& landingX,
                                         float& landingHeight) const {
    if (!ExplosiveComing(level, kBlastPlanPieces)) return false;
    // The explosive is as wide as the common container; its room is kept from this piece's middle.
    float blastX = 0.0f;
    if (!_view.BlastRoom(kExplosiveHalfWidth, kBlastEndRoom, blastX)) return false;
    StackView planned = _view;
    const float keep = kExplosiveReach + kBlastClearance;
    planned.KeepClear(blastX - keep, blastX + keep);
    return planned.BestLanding(half.x, half.y, balanceX, landingX, landingHeight, weights);
}

float AutoplayBot::SwingRate(float x, float swingVelocity) const {
    const float amplitude = 0.5f * (_swingMaxX - _swingMinX);
    if (amplitude < kLeastSwingAmplitude) return 0.0f;
    // x = middle + amplitude × cos(rate × t): speed² = rate² × (amplitude² − (x − middle)²). Near
    // the ends that reads poorly, so the rate is taken no closer to them than a fifth of the way.
    const float fromMiddle = std::min(std::fabs(x - 0.5f * (_swingMaxX + _swingMinX)), 0.8f * amplitude);
    return std::fabs(swingVelocity) / std::sqrt(amplitude * amplitude - fromMiddle * fromMiddle);
}

float AutoplayBot::FallHeight(bool teleports, float hangHeight, float landingHeight, float halfHeight) {
    // A teleporting piece is put straight above the top below it at its release and falls from there.
    const float from = teleports ? landingHeight + TeleportatingCargo::kHeightAboveHit : hangHeight;
    return std::max(0.1f, from - landingHeight - halfHeight);
}

float AutoplayBot::LandingOffset(const CargoBehavior& piece, float swingVelocity, float landingHeight) const {
    if (_falls.LevelPush() != FallObserver::Push::Yes) return 0.0f;
    // The push goes along the swing, as strong as earlier falls of this kind showed for the swing's
    // rate; the piece meets the top below when its lower face gets there.
    const std::string& kind = piece.gameObject()->name;
    const float push = (swingVelocity > 0.0f ? 1.0f : -1.0f) * _falls.PushPerRate(kind) * SwingRate(piece.transform().position().x, swingVelocity);
    const float drop = FallHeight(kind == kTeleportKind, piece.transform().position().y, landingHeight, HalfExtents(piece).y);
    const float fallVelocity = _falls.StartDown(kind);
    const float fallTime = (-fallVelocity + std::sqrt(fallVelocity * fallVelocity + 2.0f * kGravity * drop)) / kGravity;
    return push * fallTime;
}

void AutoplayBot::AimAndDrop(LevelManager& level, CargoBehavior& piece) {
    if (_pressQueued) return;
    const ShipBehavior* ship = level.actualShip.Get();
    if (!ship) return;
    const engine::Vec3 position = piece.transform().position();
    const float frame = std::max(engine::Time::deltaTime(), 1e-4f);
    const float swingVelocity = _swingVelocity;

    if (!_viewFresh || ++_framesSinceLook >= kFramesPerLook) {
        _view.Look(ship->transform().position().x, ship->GetComponent<engine::Rigidbody>(), DeckHeight(*ship),
                   std::tan(glm::radians(SignedRoll(*ship))), &IsUnsteady);
        _viewFresh = true;
        _framesSinceLook = 0;
    }
    float landingX = ship->transform().position().x;
    float landingHeight = 0.0f;
    const engine::Vec3 half = HalfExtents(piece);
    KeepClearOfRepellers(*ship);
    const bool away = GoesAwayFromLoad(piece);
    const bool blasts = piece.gameObject()->name == kExplosiveKind && _view.HasLoad();
    if (away) {
        AwayFromLoad(*ship, half.x, landingX, landingHeight);
    } else if (blasts) {
        if (!_view.BlastSafeLanding(half.x, half.y, kExplosiveReach, kEnoughBlastMargin, landingX, landingHeight))
            AwayFromLoad(*ship, half.x, landingX, landingHeight);
    } else if (!LandingMakingBlastRoom(level, half, BalanceX(*ship), WeightsFor(piece), landingX, landingHeight) &&
               !_view.BestLanding(half.x, half.y, BalanceX(*ship), landingX, landingHeight, WeightsFor(piece))) {
        landingX = BalanceX(*ship);
    }
    // A piece released with momentum slides on after it lands: it goes only while swinging
    // towards the ship's middle, so that the slide carries it into the load, not off the deck.
    const float outwards = landingX - ship->transform().position().x;
    _aimingSeconds += frame;
    // Until a fall of this level has shown whether releases push, the bot plays as if they do.
    const bool mayPush = _falls.LevelPush() != FallObserver::Push::No;
    if (mayPush && _aimingSeconds < kDirectionPatienceSeconds && !away &&
        std::fabs(outwards) > kMomentumFreeZone && outwards * swingVelocity > 0.0f)
        return;
    const float offset = LandingOffset(piece, swingVelocity, landingHeight);
    // The press is applied next frame, before the piece moves again: release where it is now,
    // unless the next frame brings it closer.
    const float error = position.x + offset - landingX;
    const float nextError = error + swingVelocity * frame;
    const bool ideal = std::fabs(error) <= std::fabs(nextError) && std::fabs(error) <= std::fabs(swingVelocity) * frame + 0.05f;
    if (_settings.observeOnly) return;
    if (_settings.noiseSeconds > 0.0 ? !NoisyPressDue(error, swingVelocity, ideal) : !ideal) return;
    Release(piece);
}

bool AutoplayBot::NoisyPressDue(float error, float swingVelocity, bool ideal) {
    if (!_timingError) _timingError = DrawTimingError();
    const double early = -*_timingError;
    if (ideal) {
        if (early >= 0.0) return true;  // the early moment came and went unseen: press at once
        _latePressAt = engine::Time::time() - early;
        return false;
    }
    // Early: the time the piece still needs to reach the aim, from its motion as seen.
    const bool approaching = error * swingVelocity < 0.0f;
    return early > 0.0 && approaching && std::fabs(error) <= static_cast<float>(early) * std::fabs(swingVelocity);
}

double AutoplayBot::DrawTimingError() {
    // Box-Muller on 53-bit uniforms: the same draws from the same seed on every platform.
    const auto uniform = [this] { return (static_cast<double>(_noise() >> 11) + 0.5) * 0x1.0p-53; };
    const double u1 = uniform(), u2 = uniform();
    return _settings.noiseSeconds * std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * 3.141592653589793 * u2);
}

void AutoplayBot::Release(const CargoBehavior& piece) {
    Press();
    // The press is applied at the start of the next frame, which releases the piece.
    const float position = piece.transform().position().x;
    _falls.Released(*piece.gameObject(), piece.gameObject()->name, SwingRate(position, _swingVelocity),
                    engine::Time::time() + engine::Time::deltaTime());
    _pressQueued = true;
    _releasedPiece = engine::MakeRef(piece.gameObject());
    _lastReleasedHeight = piece.transform().position().y;
    _stillSeconds = 0.0f;
    _hangingSeconds = 0.0f;
    _viewFresh = false;
}

void AutoplayBot::Press() {
    const std::optional<engine::Vec2> point = PressPoint();
    if (!point) return;
    engine::Engine::Get().input().QueuePress(*point);
    engine::Engine::Get().input().QueueRelease(*point);
}

std::optional<engine::Vec2> AutoplayBot::PressPoint() const {
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    const engine::EventSystem* ui = engine::EventSystem::Current();
    for (const engine::Vec2 fraction : {engine::Vec2(0.5f, 0.45f), engine::Vec2(0.5f, 0.3f), engine::Vec2(0.25f, 0.5f),
                                        engine::Vec2(0.75f, 0.5f), engine::Vec2(0.5f, 0.6f)}) {
        const engine::Vec2 point(fraction.x * width, fraction.y * height);
        if (!ui || !ui->RaycastAt(point)) return point;
    }
    return std::nullopt;
}

void AutoplayBot::OnAttemptEnded(LevelManager& level) {
    if (!_attemptRecorded) {
        _attemptRecorded = true;
        _timeoutsInARow = 0;
        AttemptRecord record;
        record.world = level.currentWorld;
        record.level = level.currentLevel;
        record.mode = App::heartVersion ? "hearts" : "stars";
        record.stars = LevelHelper::StarCount(level.score, level.maxScore, 1);
        record.score = level.score;
        record.maxScore = level.maxScore;
        record.failReason = level.failReason;
        // The level's own world: a world's last win has already made the next world current.
        const WorldModel* world = App::models->worldModels.Find(level.currentWorld);
        if (world && level.currentLevel < static_cast<int>(world->levels.size()))
            record.delivered = world->levels[size_t(level.currentLevel)].cargoDelivered;
        record.hearts = level.hearts;
        record.gameSeconds = level.attemptSeconds();
        engine::Log::Info(record.LogLine());
        _attempts.push_back(record);
        NoteOutcome(record);
    }
    _watchedPiece.Reset();
    if (_phase != Phase::Playing) return;
    if (ShownPopup<GameWinPopup>()) return Stop();
    if (WinPopup* win = ShownPopup<WinPopup>()) return OnWinPopup(level, *win->gameObject());
    if (FailPopup* fail = ShownPopup<FailPopup>()) return OnFailPopup(level, *fail->gameObject());
    if (StartScreenShown()) return OnStartScreen();
}

void AutoplayBot::NoteOutcome(const AttemptRecord& record) {
    const std::pair<int, int> played(record.world, record.level);
    if (record.failReason != -1) {
        _failsInARow = played == _failedLevel ? _failsInARow + 1 : 1;
        _failedLevel = played;
        return;
    }
    _failsInARow = 0;
    ++_levelsPlayed;
    if (_settings.maxLevels >= 0 && _levelsPlayed >= _settings.maxLevels) Stop();
}

bool AutoplayBot::listed() const { return _settings.allLevels || !_settings.levels.empty(); }

void AutoplayBot::OnWinPopup(const LevelManager& level, const engine::GameObject& popup) {
    if (listed()) return ReturnToMenuForNextListed(popup);
    const auto follower = WorldEndFollower(level.currentWorld, level.currentLevel);
    // After the last level of the game the button leads to the game-complete popup.
    if (_navigator.PressNamed(popup, "NextLevelButton")) _wanted = follower;
}

void AutoplayBot::OnFailPopup(const LevelManager& level, const engine::GameObject& popup) {
    if (_failsInARow < kTriesPerLevel) {
        _navigator.PressNamed(popup, "NoThanksButton");  // replays the level
        return;
    }
    if (listed()) return ReturnToMenuForNextListed(popup);
    // Free once the next level is open, else after a rewarded video: the popup shows one of the two.
    engine::Button* skip = InterfaceNavigator::FindButton(popup, "SkipLevelButtonNoAds");
    if (!skip) skip = InterfaceNavigator::FindButton(popup, "SkipLevelButton");
    if (!skip || !_navigator.PressWhenReady(*skip, skip->gameObject()->name)) return;
    engine::Log::Info("autoplay: skipping level " + std::to_string(level.currentWorld + 1) + "-" +
                      std::to_string(level.currentLevel + 1) + " after " + std::to_string(kTriesPerLevel) + " tries");
    _failsInARow = 0;
    _wanted = WorldEndFollower(level.currentWorld, level.currentLevel);
    ++_levelsPlayed;
    // The skip lands in the next frames; the run stops after it.
    if (_settings.maxLevels >= 0 && _levelsPlayed >= _settings.maxLevels) _phase = Phase::Stopping;
}

void AutoplayBot::ReturnToMenuForNextListed(const engine::GameObject& popup) {
    if (!_wanted && !WantNextListed()) return Stop();
    _navigator.PressNamed(popup, "HomeButton");
}

void AutoplayBot::OnStartScreen() {
    if (!_wanted && !listed()) _wanted = FirstOpenLevelWithoutStar();
    if (!_wanted) return Stop();
    const auto [world, levelId] = *_wanted;
    const PagedWorldList* list = App::scrollSnap.Get();
    if (!list) return;
    if (list->currentPage != world) {
        _navigator.SwipeTowardsPage(world);
        return;
    }
    LevelButton* level = InterfaceNavigator::FindLevelButton(world, levelId);
    engine::Button* button = level ? level->button.Get(level->gameObject()) : nullptr;
    if (button && _navigator.PressOrReveal(*button, "LevelButton")) {
        _wanted.reset();
        _startScreenFrames = 0;
        return;
    }
    if (++_startScreenFrames < kStartScreenPatienceFrames) return;
    // A locked level, or a world that is not open: a player could not start it either.
    engine::Log::Warning("autoplay: level " + std::to_string(world + 1) + "-" + std::to_string(levelId + 1) +
                         " cannot be started from the start screen: it is locked on this save");
    _locked.emplace_back(world, levelId);
    _startScreenFrames = 0;
    _wanted.reset();
    if (!listed() || !WantNextListed()) Stop();
}

void AutoplayBot::RetryLevel() {
    if (PausePopup* pause = ShownPopup<PausePopup>()) {
        _navigator.PressNamed(*pause->gameObject(), "RestartButton");
        return;
    }
    const ScreenManager* screens = App::screenManager.Get();
    const IngameScreen* ingame = screens && screens->IsShown<IngameScreen>() ? screens->Find<IngameScreen>() : nullptr;
    if (ingame) _navigator.PressNamed(*ingame->gameObject(), "PauseButton");
}

void AutoplayBot::Stop() {
    _phase = Phase::Done;
    _finished = true;
    Finish();
}

void AutoplayBot::Finish() {
    if (_reportWritten) return;
    _reportWritten = true;
    int won = 0;
    for (const AttemptRecord& attempt : _attempts) won += attempt.failReason == -1 ? 1 : 0;
    engine::Log::Info("autoplay: " + std::to_string(_attempts.size()) + " attempts, " + std::to_string(won) + " won");
    if (_settings.reportFile.empty()) return;
    std::string error;
    if (!engine::FileSystem::WriteFileAtomically(_settings.reportFile, AttemptRecord::ToJson(_attempts), &error))
        engine::Log::Warning("autoplay: the report could not be written: " + error);
}

}  // namespace game
