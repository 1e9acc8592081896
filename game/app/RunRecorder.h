#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Input.h"

namespace engine {
class Engine;
}

namespace game {

struct GameOptions;

/// Writes a run to a file that `--replay` plays back: a first line with the seed, the options that
/// steer the run and the session and settings files as they were before the boot, then one line per
/// frame with its number, its time step (unscaled seconds), its real time (seconds since the engine
/// started) and every input event the frame applied, the bot's synthetic presses included, and a
/// last line `{"end":{"frames":N,"session":TEXT or null}}` with what the run reached. JSON, one
/// document per line; numbers round-trip exactly. A run killed before its end leaves no end line.
class RunRecorder {
public:
    static constexpr int kFormat = 1;

    /// Opens `file` and writes the first line. Throws std::runtime_error when it cannot be written.
    RunRecorder(const std::filesystem::path& file, const GameOptions& options, const std::filesystem::path& dataDir);

    /// Appends the frame the engine has just run. Called after every frame, in order.
    void AfterFrame(engine::Engine& engine);
    /// Flushes what is written; the file stays readable up to its last whole line.
    void Flush();
    /// Writes the end line, with the session file in `dataDir` as the run left it, and flushes.
    /// Once; nothing is recorded after it.
    void Finish(const std::filesystem::path& dataDir);

    /// The first line's fields, shared with the replayer.
    static nlohmann::json Header(const GameOptions& options, const std::filesystem::path& dataDir);
    static nlohmann::json EventJson(const engine::InputEvent& event);
    static engine::InputEvent EventFrom(const nlohmann::json& json);

private:
    std::ofstream _out;
    uint64_t _frame = 0;
    bool _finished = false;
    int _lastWidth = 0;
    int _lastHeight = 0;
};

}  // namespace game
