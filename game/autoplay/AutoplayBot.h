#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "game/autoplay/AttemptRecord.h"

namespace game {

struct GameOptions;
class LevelManager;
class CargoBehavior;

/// Plays the campaign as a player would, one frame at a time after the engine's frame: drops each
/// hanging piece with a synthetic press at a screen point outside every control, aimed from what it
/// sees (the piece's position and swing, the level's options, the stack on the deck), and moves on
/// through the level controller's own operations. A failed level is retried twice, then skipped the
/// way the fail popup skips it. One log line per attempt that reached an end; a JSON report at the end.
class AutoplayBot {
public:
    struct Settings {
        /// Levels to play at most; −1 for no limit.
        int maxLevels = -1;
        /// Zero-based (world, level) pairs to play one by one; empty: the campaign from the session.
        std::vector<std::pair<int, int>> levels;
        /// Play every level of every world, one by one.
        bool allLevels = false;
        std::string reportFile;
        /// Replays: presses nothing (the recording's presses play) but still follows and reports the run.
        bool observeOnly = false;
    };

    static constexpr int kTriesPerLevel = 3;
    /// An attempt that has not ended after this many game seconds is abandoned and retried.
    static constexpr double kAttemptLimitSeconds = 600.0;

    /// Throws std::invalid_argument for a `--levels` list that cannot be read.
    static Settings SettingsFrom(const GameOptions& options);
    /// "all" or "W-L,W-L,..." (one-based) into zero-based pairs; "all" sets `allLevels`.
    static Settings ParseLevels(const std::string& text, Settings settings);

    explicit AutoplayBot(Settings settings);

    /// Looks at the game after a frame and acts (queues a press, or moves on after an end).
    void AfterFrame();
    bool finished() const { return _finished; }
    /// Writes the report (once).
    void Finish();
    const std::vector<AttemptRecord>& attempts() const { return _attempts; }

private:
    enum class Phase { Booting, Playing, Done };

    void BeginCampaign(LevelManager& level);
    void StartLevel(LevelManager& level, int world, int levelId, const char* comingFrom);
    void Play(LevelManager& level);
    void AimAndDrop(LevelManager& level, CargoBehavior& piece);
    void OnAttemptEnded(LevelManager& level);
    void MoveOnAfterWin(LevelManager& level);
    void SkipLevel(LevelManager& level);
    /// The next entry of the `--levels` list, or false when it is used up.
    bool StartNextListed(LevelManager& level);
    void Stop();
    /// Where a hanging piece should be released over, in scene x.
    float TargetX(const LevelManager& level) const;
    std::optional<engine::Vec2> PressPoint() const;

    Settings _settings;
    Phase _phase = Phase::Booting;
    bool _finished = false;
    bool _reportWritten = false;
    std::vector<AttemptRecord> _attempts;
    std::vector<std::pair<int, int>> _queue;  // the listed levels still to play
    int _levelsPlayed = 0;
    int _triesOfLevel = 0;
    bool _attemptRecorded = false;
    // The hanging piece as last seen, to estimate its swing velocity.
    const CargoBehavior* _watchedPiece = nullptr;
    engine::Vec3 _lastPiecePosition{0.0f};
    bool _pressQueued = false;
};

}  // namespace game
