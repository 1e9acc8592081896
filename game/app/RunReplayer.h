#pragma once
#include <cstddef>
#include <filesystem>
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
    /// Reads the whole file. Throws std::runtime_error naming the line that cannot be read; a last
    /// line cut off by a killed run ends the recording instead.
    explicit RunReplayer(const std::filesystem::path& file);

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

private:
    struct Frame {
        float delta = 0.0f;
        double realTime = 0.0;
        int width = 0;  // 0: the screen keeps its size
        int height = 0;
        std::vector<engine::InputEvent> events;
    };
    class RecordedRealTime;

    std::string _header;
    std::vector<Frame> _frames;
    size_t _next = 0;
    std::shared_ptr<RecordedRealTime> _realTime;
};

}  // namespace game
