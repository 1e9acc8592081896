#include "game/app/RunReplayer.h"

#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/services/FileSystem.h"
#include "engine/services/SettingsStore.h"
#include "game/app/GameOptions.h"
#include "game/app/RunRecorder.h"

namespace game {

/// Seconds since the engine started, as the frame being played recorded them; 0 before the first.
class RunReplayer::RecordedRealTime final : public engine::RealTimeSource {
public:
    double Now() override { return now; }
    double now = 0.0;
};

namespace {

std::runtime_error LineError(const std::filesystem::path& file, size_t line, const std::string& why) {
    return std::runtime_error(file.string() + ":" + std::to_string(line) + ": " + why);
}

}  // namespace

RunReplayer::RunReplayer(const std::filesystem::path& file) : _realTime(std::make_shared<RecordedRealTime>()) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("the recording cannot be read: " + file.string());
    std::string text;
    if (!std::getline(in, text)) throw LineError(file, 1, "empty recording");
    const nlohmann::json header = nlohmann::json::parse(text, nullptr, false);
    if (!header.is_object() || header.value("quaystackRun", 0) != RunRecorder::kFormat)
        throw LineError(file, 1, "not a recording of this game's format " + std::to_string(RunRecorder::kFormat));
    _header = text;
    size_t lineNumber = 1;
    while (std::getline(in, text)) {
        ++lineNumber;
        const nlohmann::json line = nlohmann::json::parse(text, nullptr, false);
        if (line.is_discarded()) {
            if (in.peek() == std::ifstream::traits_type::eof()) break;  // cut off by a killed run
            throw LineError(file, lineNumber, "not a JSON document");
        }
        try {
            Frame frame;
            if (line.at("f").get<size_t>() != _frames.size()) throw std::runtime_error("frames out of order");
            frame.delta = line.at("dt").get<float>();
            frame.realTime = line.at("rt").get<double>();
            if (line.contains("screen")) {
                frame.width = line["screen"].at(0).get<int>();
                frame.height = line["screen"].at(1).get<int>();
            }
            if (line.contains("e"))
                for (const nlohmann::json& event : line["e"]) frame.events.push_back(RunRecorder::EventFrom(event));
            _frames.push_back(std::move(frame));
        } catch (const std::exception& error) {
            throw LineError(file, lineNumber, error.what());
        }
    }
}

void RunReplayer::ApplyTo(GameOptions& options) const {
    const nlohmann::json header = nlohmann::json::parse(_header);
    options.headless = true;
    options.seed = header.at("seed").get<uint64_t>();
    options.fps = header.at("fps").get<int>();
    options.windowWidth = header.at("screen").at(0).get<int>();
    options.windowHeight = header.at("screen").at(1).get<int>();
    options.autoplay = header.at("autoplay").get<bool>();
    options.maxLevels = header.at("maxLevels").get<int>();
    options.levels = header.at("levels").get<std::string>();
    // Recordings made before these options existed ran without them.
    options.unlock = header.value("unlock", false);
    options.debug = header.value("debug", false);
    options.repeat = header.at("repeat").get<int>();
    options.gsUser = header.at("gsUser").get<std::string>();
    options.gsOffline = header.at("gsOffline").get<bool>();
    options.adsResult = header.at("adsResult").get<std::string>();
    options.frames = -1;
    options.recordFile.clear();
}

void RunReplayer::PrepareDataDirectory(const std::filesystem::path& dataDir) const {
    const nlohmann::json header = nlohmann::json::parse(_header);
    auto place = [&](const char* key, const std::filesystem::path& path) {
        std::string error;
        if (header.at(key).is_string()) {
            if (!engine::FileSystem::WriteFileAtomically(path, header[key].get<std::string>(), &error))
                throw std::runtime_error("the replay cannot prepare its data folder: " + error);
            return;
        }
        std::error_code code;
        std::filesystem::remove(path, code);
    };
    place("session", dataDir / "playerSession.json");
    place("settings", dataDir / engine::SettingsStore::kFileName);
}

std::shared_ptr<engine::RealTimeSource> RunReplayer::RealTimeForNewEngine() {
    _realTime->now = 0.0;
    return _realTime;
}

std::optional<float> RunReplayer::BeginFrame(engine::Engine& engine) {
    if (finished()) return std::nullopt;
    const Frame& frame = _frames[_next++];
    _realTime->now = frame.realTime;
    if (frame.width > 0) engine.SetScreenSize(frame.width, frame.height);
    for (const engine::InputEvent& event : frame.events) engine.input().Queue(event);
    return frame.delta;
}

}  // namespace game
