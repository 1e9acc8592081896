#pragma once
#include <cstddef>
#include <filesystem>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Time.h"

namespace engine {
class Engine;
}

namespace game {

struct GameOptions;

/// Plays a file of RunRecorder back: the options and starting files of the recorded run, then
/// frame by frame its time steps, real times and input events. The game runs headless; a bot, when
/// the run had one, only observes.
class RunReplayer {
public:
    /// The longest frame a run gives the engine, in seconds: the headless clock at its slowest
    /// (--fps 1); the windowed loop clamps a stall to 0.1 s.
    static constexpr double kMaxTimeStep = 1.0;
    /// Screens larger than this on either side are not screens.
    static constexpr int kMaxScreenSide = 16384;

    /// Reads and checks the whole file. Throws std::runtime_error naming the line, and for a frame
    /// the frame, that cannot be played: a value of the wrong type, a time step that is not finite,
    /// negative or above kMaxTimeStep, a screen side of 0 or above
    /// kMaxScreenSide, a pointer outside the screen. A recording without its end line (a killed
    /// run) plays as far as it goes, and says so in the log.
    explicit RunReplayer(const std::filesystem::path& file);
    /// The same from a stream; `file` only names it in messages.
    RunReplayer(std::istream& in, const std::filesystem::path& file);

    /// The recorded run's seed, screen and bot and game-services options over `options`.
    void ApplyTo(GameOptions& options) const;
    /// Writes the session and settings files the recorded run started from into `dataDir`, and
    /// removes those it started without.
    void PrepareDataDirectory(const std::filesystem::path& dataDir) const;

    /// Real time as the recording gives it, for an engine about to be made: it reads 0 until the
    /// first frame, as each engine of the recorded run counted from its own start.
    std::shared_ptr<engine::RealTimeSource> RealTimeForNewEngine();
    /// Queues the next frame's events, sets its real time and screen, and returns its time step;
    /// nothing once the recording is played.
    std::optional<float> BeginFrame(engine::Engine& engine);
    bool finished() const { return _next >= _frames.size(); }
    size_t frameCount() const { return _frames.size(); }
    /// Whether the recording ends without the recorded run's end line.
    bool cutOff() const { return !_recordedSession.has_value(); }
    /// After the replay: how its outcome (frames played, the session file in `dataDir`) differs
    /// from what the recorded run reached, or nothing when it matches or the recording is cut off.
    std::optional<std::string> OutcomeDifference(const std::filesystem::path& dataDir) const;

private:
    struct Frame {
        float delta = 0.0f;
        double realTime = 0.0;
        int width = 0;  // 0: the screen keeps its size
        int height = 0;
        std::vector<engine::InputEvent> events;
    };
    class RecordedRealTime;
    RunReplayer(std::istream&& in, const std::filesystem::path& file);

    struct Header {
        uint64_t seed = 0;
        int fps = 60;
        int width = 0;
        int height = 0;
        bool autoplay = false;
        int maxLevels = -1;
        std::string levels;
        bool unlock = false;
        bool debug = false;
        int repeat = 1;
        std::string gsUser;
        bool gsOffline = false;
        std::string adsResult;
        std::optional<std::string> session;  // the files the run started from; none: no file
        std::optional<std::string> settings;
    };
    static Header ReadHeader(const std::string& line);
    /// One frame line; `width` and `height` are the screen before it, and follow its change.
    static Frame ReadFrame(const std::string& line, size_t index, int& width, int& height);

    Header _header;
    std::vector<Frame> _frames;
    /// From the end line: the session file the recorded run ended with ("" for none).
    std::optional<std::string> _recordedSession;
    uint64_t _recordedFrames = 0;
    size_t _next = 0;
    std::shared_ptr<RecordedRealTime> _realTime;
};

}  // namespace game
