#include "game/autoplay/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/services/FileSystem.h"
#include "engine/ui/EventSystem.h"
#include "game/app/App.h"
#include "game/app/GameOptions.h"
#include "game/cargo/CargoBehavior.h"
#include "game/commands/UnlockNextLevelCommand.h"
#include "game/definitions/Definitions.h"
#include "game/level/LevelHelper.h"
#include "game/level/LevelManager.h"
#include "game/level/ShipBehavior.h"
#include "game/models/Models.h"
#include "game/ui/FailPopup.h"
#include "game/ui/LoadingPopup.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PrivacyPolicyPopup.h"
#include "game/ui/WinPopup.h"
#include "game/ui/ScreenManager.h"
#include "game/ui/StartScreen.h"

namespace game {

namespace {

constexpr float kGravity = 9.81f;
constexpr float kHangingHeight = 15.0f;
constexpr float kDeckHeight = 1.5f;
constexpr float kPieceHalfHeight = 0.5f;
// Leaning against a heel: a roll of d degrees moves the aim d × this towards the raised side.
constexpr float kHeelCorrectionPerDegree = 0.12f;
constexpr float kMaxHeelCorrection = 2.0f;

int LevelCount(int world) {
    const auto& worlds = App::definitions->worldDefinitions.worldDefinitions;
    auto found = worlds.find(world);
    return found == worlds.end() ? 0 : static_cast<int>(found->second.levels.size());
}

bool IsLastLevelOfGame(int world, int level) {
    return level + 1 >= LevelCount(world) && !App::definitions->worldDefinitions.worldDefinitions.contains(world + 1);
}

/// Signed roll of the ship in degrees, in (−180, 180]; positive raises its +x side.
float SignedRoll(const ShipBehavior& ship) {
    const float roll = ship.transform().eulerAngles().z;
    return roll > 180.0f ? roll - 360.0f : roll;
}

}  // namespace

AutoplayBot::Settings AutoplayBot::SettingsFrom(const GameOptions& options) {
    Settings settings;
    settings.maxLevels = options.maxLevels;
    settings.reportFile = options.reportFile;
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

AutoplayBot::AutoplayBot(Settings settings) : _settings(std::move(settings)) {}

void AutoplayBot::AfterFrame() {
    if (_phase == Phase::Done) return;
    LevelManager* level = App::levelManager.Get();
    if (!level || !App::models || !App::definitions) return;
    if (_phase == Phase::Booting) {
        if (PopupManager* popups = App::popupManager.Get()) {
            if (popups->IsShown<PrivacyPolicyPopup>()) {
                popups->Find<PrivacyPolicyPopup>()->Agree();
                return;
            }
            if (popups->IsShown<LoadingPopup>()) return;
        }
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
    if (!_queue.empty()) {
        StartNextListed(level);
        return;
    }
    // The campaign from the stored session: the first open level without a star.
    const ProgressTable& progress = *App::models->playerModel.progress;
    for (const auto& [world, levels] : progress) {
        for (const LevelDataDefinition& entry : levels) {
            if (entry.unlocked && entry.stars == 0) {
                StartLevel(level, world, entry.levelId, "fromMenuButton");
                return;
            }
        }
    }
    engine::Log::Info("autoplay: every open level has its stars; nothing to play");
    Stop();
}

bool AutoplayBot::StartNextListed(LevelManager& level) {
    if (_queue.empty()) return false;
    const auto [world, levelId] = _queue.front();
    _queue.erase(_queue.begin());
    if (levelId >= LevelCount(world)) {
        engine::Log::Warning("autoplay: there is no level " + std::to_string(world + 1) + "-" + std::to_string(levelId + 1));
        return StartNextListed(level);
    }
    level.Restart();
    StartLevel(level, world, levelId, "fromMenuButton");
    return true;
}

void AutoplayBot::StartLevel(LevelManager& level, int world, int levelId, const char* comingFrom) {
    _triesOfLevel = 1;
    _attemptRecorded = false;
    // As a level button does: the start screen goes, then the level is set up.
    if (ScreenManager* screens = App::screenManager.Get()) screens->Hide<StartScreen>();
    level.LevelSetup(world, levelId, comingFrom);
}

void AutoplayBot::Play(LevelManager& level) {
    if (level.attemptResolved()) {
        OnAttemptEnded(level);
        return;
    }
    if (!level.attemptEnded() && level.attemptSeconds() > kAttemptLimitSeconds) {
        engine::Log::Warning("autoplay: the attempt did not end in time; replaying it");
        level.Restart();
        level.LevelSetup(level.currentWorld, level.currentLevel, "restartLevel");
        return;
    }
    CargoBehavior* piece = level.actualCargo.Get();
    if (!piece || !piece->canMove) {
        _watchedPiece = nullptr;
        return;
    }
    AimAndDrop(level, *piece);
}

float AutoplayBot::TargetX(const LevelManager& level) const {
    const ShipBehavior* ship = level.actualShip.Get();
    if (!ship) return level.shipMovingPoint.x;
    const float heel = std::clamp(SignedRoll(*ship) * kHeelCorrectionPerDegree, -kMaxHeelCorrection, kMaxHeelCorrection);
    return ship->transform().position().x + heel;
}

void AutoplayBot::AimAndDrop(LevelManager& level, CargoBehavior& piece) {
    const engine::Vec3 position = piece.transform().position();
    // Until its first swing step the piece still stands at its spawn point.
    if (!piece.hasStarted() || piece.timer <= 0.0f) return;
    if (_watchedPiece != &piece) {
        // A new piece: one frame to see which way it swings.
        _watchedPiece = &piece;
        _lastPiecePosition = position;
        _pressQueued = false;
        return;
    }
    if (_pressQueued) return;
    const float frame = std::max(engine::Time::deltaTime(), 1e-4f);
    const float swingVelocity = (position.x - _lastPiecePosition.x) / frame;
    _lastPiecePosition = position;

    // Where the piece would land if released now: straight below, plus the momentum push carried
    // over the fall from the hanging height to the top of what lies below.
    float drift = 0.0f;
    if (piece.momentum) {
        const engine::Rigidbody* body = piece.GetComponent<engine::Rigidbody>();
        const float mass = body ? body->mass() : 1.0f;
        const float push = CargoBehavior::MomentumDirection(piece.timer, piece.speed) * piece.speed / mass;
        const float landing = piece.hit.collider ? piece.hit.point.y : kDeckHeight;
        const float drop = std::max(0.1f, kHangingHeight - landing - kPieceHalfHeight);
        const float fallVelocity = mass * std::fabs(level.fallSpeed);
        const float fallTime = (-fallVelocity + std::sqrt(fallVelocity * fallVelocity + 2.0f * kGravity * drop)) / kGravity;
        drift = push * fallTime;
    }
    const float error = position.x + drift - TargetX(level);
    const float step = std::fabs(swingVelocity) * frame;
    // The press is applied next frame, before the piece moves again: release where it is now.
    if (std::fabs(error) > 0.5f * step + 0.05f) return;
    if (_settings.observeOnly) return;
    const std::optional<engine::Vec2> point = PressPoint();
    if (!point) return;
    engine::Engine::Get().input().QueuePress(*point);
    engine::Engine::Get().input().QueueRelease(*point);
    _pressQueued = true;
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
        AttemptRecord record;
        record.world = level.currentWorld;
        record.level = level.currentLevel;
        record.mode = App::heartVersion ? "hearts" : "stars";
        record.stars = LevelHelper::StarCount(level.score, level.maxScore, 1);
        record.score = level.score;
        record.maxScore = level.maxScore;
        record.failReason = level.failReason;
        const WorldModel* world = App::models->worldModels.currentWorld.get();
        if (world && level.currentLevel < static_cast<int>(world->levels.size()))
            record.delivered = world->levels[size_t(level.currentLevel)].cargoDelivered;
        record.hearts = level.hearts;
        record.gameSeconds = level.attemptSeconds();
        engine::Log::Info(record.LogLine());
        _attempts.push_back(record);
    }
    _watchedPiece = nullptr;
    // The end showed the win or the fail popup, whose dimmed backdrop would take every later press.
    if (PopupManager* popups = App::popupManager.Get()) {
        popups->Hide<WinPopup>();
        popups->Hide<FailPopup>();
    }
    if (level.failReason == -1) {
        MoveOnAfterWin(level);
        return;
    }
    if (_triesOfLevel < kTriesPerLevel) {
        ++_triesOfLevel;
        _attemptRecorded = false;
        level.Restart();
        level.LevelSetup(level.currentWorld, level.currentLevel, "restartFromFailScreen");
        return;
    }
    SkipLevel(level);
}

void AutoplayBot::MoveOnAfterWin(LevelManager& level) {
    ++_levelsPlayed;
    if (_settings.maxLevels >= 0 && _levelsPlayed >= _settings.maxLevels) return Stop();
    if (_settings.allLevels || !_settings.levels.empty()) {
        if (!StartNextListed(level)) Stop();
        return;
    }
    const int world = level.currentWorld;
    const int levelId = level.currentLevel;
    if (IsLastLevelOfGame(world, levelId)) {
        level.LevelWin("nextLevel");  // the game-complete popup
        return Stop();
    }
    level.Restart();
    if (levelId + 1 < LevelCount(world)) {
        level.LevelWin("nextLevel");
        _triesOfLevel = 1;
        _attemptRecorded = false;
        return;
    }
    // The start screen turns to the next world; its first level button starts it.
    level.LevelWin("nextLevel");
    _triesOfLevel = 1;
    StartLevel(level, world + 1, 0, "fromWorldButton");
}

void AutoplayBot::SkipLevel(LevelManager& level) {
    engine::Log::Info("autoplay: skipping level " + std::to_string(level.currentWorld + 1) + "-" +
                      std::to_string(level.currentLevel + 1) + " after " + std::to_string(kTriesPerLevel) + " tries");
    const bool nextOpen = level.currentLevel + 1 < LevelCount(level.currentWorld)
                              ? App::models->playerModel.levelUnlocked(level.currentWorld, level.currentLevel + 1)
                              : App::models->playerModel.levelUnlocked(level.currentWorld + 1, 0);
    if (!nextOpen) {
        // The skip after a rewarded video unlocks first.
        UnlockNextLevelCommand unlock;
        unlock.doneWorldId = level.currentWorld;
        unlock.doneLevelId = level.currentLevel;
        unlock.Call();
    }
    MoveOnAfterWin(level);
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
