#pragma once
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/autoplay/AttemptRecord.h"
#include "game/autoplay/FallObserver.h"
#include "game/autoplay/InterfaceNavigator.h"
#include "game/autoplay/StackView.h"

namespace game {

struct GameOptions;
class LevelManager;
class CargoBehavior;
class ShipBehavior;

/// Plays the campaign as a player would, one frame at a time after the engine's frame: drops each
/// hanging piece with a synthetic press at a screen point outside every control, aimed from what it
/// sees (the piece's position and swing, the level's options, the stack on the deck). It moves between
/// levels only by presses on the panels' own buttons (InterfaceNavigator): the consent popup's agree,
/// the start screen's world pages and level buttons, the win popup's next level (or, playing a list,
/// its home button), the fail popup's replay and skip. A failed level is replayed twice, then skipped.
/// It stops at the game-complete popup or after the wanted number of levels. One log line per
/// attempt that reached an end; a JSON report at the end.
class AutoplayBot {
public:
    struct Settings {
        /// Levels to play at most; −1 for no limit.
        int maxLevels = -1;
        /// Zero-based (world, level) pairs to play one by one; empty: the campaign from the session.
        std::vector<std::pair<int, int>> levels;
        /// Play every level of every world, one by one.
        bool allLevels = false;
        /// Unlock the listed levels in the progress before the first is played.
        bool unlockListed = false;
        std::string reportFile;
        /// Standard deviation of the press timing, game seconds: each piece's press lands this much
        /// early or late (a normal draw per piece, from `seed`). 0 presses at the aimed moment.
        double noiseSeconds = 0.0;
        uint64_t seed = 0;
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
    /// How far a released piece falls before its lower face meets the top at `landingHeight`: from
    /// where it hangs, or for a teleporting piece from where its jump puts it (a unit above that top).
    static float FallHeight(bool teleports, float hangHeight, float landingHeight, float halfHeight);
    /// Listed levels that the definitions do not have: the bot stopped before playing any.
    const std::vector<std::pair<int, int>>& missingLevels() const { return _missing; }
    /// Listed levels that could not be started because the save has them locked.
    const std::vector<std::pair<int, int>>& lockedLevels() const { return _locked; }
    /// The moves made through the interface.
    const InterfaceNavigator& navigator() const { return _navigator; }

private:
    /// Stopping: a last press is landing; the run stops once it has.
    enum class Phase { Booting, Playing, Stopping, Done };
    /// Frames the start screen may show the wanted level without letting it be pressed.
    static constexpr int kStartScreenPatienceFrames = 300;

    void BeginCampaign(LevelManager& level);
    /// The queue's levels that the definitions do not have, into `_missing`; false when there are any.
    bool ListedLevelsExist();
    /// Unlocks every level of the queue in the progress and lays the start screen's grid out again.
    void UnlockQueued();
    static std::optional<std::pair<int, int>> FirstOpenLevelWithoutStar();
    /// Takes the next existing level of the `--levels` list as the wanted one; false when it is used up.
    bool WantNextListed();
    bool listed() const;
    void Play(LevelManager& level);
    /// Follows the ship and the last released piece; true when both have come to rest.
    bool SceneSettled(const LevelManager& level);
    /// Follows the hanging piece; false on the first frame it is seen (its swing is not known yet).
    bool WatchPiece(const CargoBehavior& piece);
    void AimAndDrop(LevelManager& level, CargoBehavior& piece);
    /// How far along x the piece, released now while moving at `swingVelocity`, comes down from
    /// where it hangs: the push a release gives, as seen on earlier falls, over the fall's time.
    float LandingOffset(const CargoBehavior& piece, float swingVelocity, float landingHeight) const;
    /// The swing's rate in radians per second from the piece's place and speed along x, with the
    /// swing's ends as seen so far; 0 until both ends have been seen.
    float SwingRate(float x, float swingVelocity) const;
    /// Keeps the next landing out of the reach of every repeller resting aboard.
    void KeepClearOfRepellers(const ShipBehavior& ship);
    /// With an explosive among the next pieces: the best landing that keeps the load's middles out
    /// of the explosive's reach at the bare deck it will need; false when there is none (or no
    /// explosive comes).
    bool LandingMakingBlastRoom(const LevelManager& level, const engine::Vec3& half, float balanceX,
                                const StackView::LandingWeights& weights, float& landingX, float& landingHeight) const;
    /// The landing at the end of the deck away from the load's middle.
    void AwayFromLoad(const ShipBehavior& ship, float halfWidth, float& landingX, float& landingHeight) const;
    /// The x on the deck that levels the ship: its middle, moved towards its raised side.
    float BalanceX(const ShipBehavior& ship) const;
    void Press();
    /// Presses now and notes the release it makes.
    void Release(const CargoBehavior& piece);
    /// With noise: whether to press now, given the aim error (scene units, piece minus target) and
    /// the swing velocity; the ideal moment is `ideal`. Draws the piece's timing error when needed.
    bool NoisyPressDue(float error, float swingVelocity, bool ideal);
    /// A normal draw of standard deviation `noiseSeconds`.
    double DrawTimingError();
    /// Records the attempt once, then moves on from the panel its end shows.
    void OnAttemptEnded(LevelManager& level);
    /// Counts the fails in a row and the levels played; stops after the wanted number.
    void NoteOutcome(const AttemptRecord& record);
    void OnWinPopup(const LevelManager& level, const engine::GameObject& popup);
    void OnFailPopup(const LevelManager& level, const engine::GameObject& popup);
    void ReturnToMenuForNextListed(const engine::GameObject& popup);
    /// Turns to the wanted level's world page and presses its button.
    void OnStartScreen();
    /// Replays the attempt through the pause button and the pause popup's restart (only for an
    /// attempt that never ends); one press a call.
    void RetryLevel();
    void Stop();
    std::optional<engine::Vec2> PressPoint() const;

    Settings _settings;
    Phase _phase = Phase::Booting;
    bool _finished = false;
    bool _reportWritten = false;
    std::vector<AttemptRecord> _attempts;
    std::vector<std::pair<int, int>> _queue;  // the listed levels still to play
    std::vector<std::pair<int, int>> _missing;
    std::vector<std::pair<int, int>> _locked;
    int _levelsPlayed = 0;
    bool _attemptRecorded = false;
    // Fails in a row of one level.
    int _failsInARow = 0;
    std::pair<int, int> _failedLevel{-1, -1};
    /// The level to start from the start screen when it shows.
    std::optional<std::pair<int, int>> _wanted;
    int _startScreenFrames = 0;
    InterfaceNavigator _navigator;

    // The hanging piece as last seen, to estimate its swing velocity.
    engine::Ref<CargoBehavior> _watchedPiece;
    engine::Vec3 _lastPiecePosition{0.0f};
    float _swingVelocity = 0.0f;  // scene units per second along x
    float _hangingSeconds = 0.0f;
    // Seconds spent aiming at the piece that hangs now.
    float _aimingSeconds = 0.0f;
    // Attempts of the current level given up because they never ended.
    int _timeoutsInARow = 0;
    // An attempt that never ended is being replayed through the pause popup.
    bool _retrying = false;
    // The ends of the swing as seen on every hanging piece so far (the swing is the same for all).
    float _swingMinX = 1e9f;
    float _swingMaxX = -1e9f;
    FallObserver _falls;
    bool _pressQueued = false;
    // Timing noise: the bot's own random source (the game's stays untouched), the drawn error of
    // the piece that hangs now and, once its ideal moment has passed, the game time of a late press.
    std::mt19937_64 _noise;
    std::optional<double> _timingError;
    std::optional<double> _latePressAt;
    // The ship and the piece released last, as last seen, to tell when they have come to rest.
    engine::Vec3 _lastShipPosition{0.0f};
    float _lastShipRoll = 0.0f;
    float _stillSeconds = 0.0f;
    engine::Ref<engine::GameObject> _releasedPiece;
    float _lastReleasedHeight = 0.0f;
    // The load as seen, refreshed while a piece hangs.
    StackView _view;
    int _framesSinceLook = 0;
    bool _viewFresh = false;
};

}  // namespace game
