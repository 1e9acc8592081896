/*
 * Loads a recorded run into memory and checks it before a frame is played, then feeds it to an
 * engine one frame at a time. The constructors read the header line first and the frame lines
 * after it; the helpers throw BadRecording, which the reading constructor turns into an error with
 * file and line. ApplyTo and PrepareDataDirectory restore the options and files the run began
 * with, so they belong before the engine starts. From then on BeginFrame moves _next forward and
 * sets the clock that the engine shares through RealTimeForNewEngine. OutcomeDifference is meant
 * for the end, since it compares _next and the session file with the end line.
 */
#include "game/app/RunReplayer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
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

using Json = nlohmann::json;

/// A recording that cannot be played; what() names the line, and the frame where there is one.
struct BadRecording : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The reference points into `object`, so the object must outlive its use.
const Json& Member(const Json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end()) throw BadRecording(std::string("\"") + key + "\" is missing");
    return *it;
}

// For flags and text, where the library's get() refuses other types. Whole numbers go through
// IntIn or Unsigned instead, because get<int>() would take 2.5 and cut it to 2.
template <class T>
T Get(const Json& object, const char* key) {
    const Json& value = Member(object, key);
    try {
        return value.get<T>();
    } catch (const Json::exception&) {
        throw BadRecording(std::string("\"") + key + "\" has the wrong type (" + value.type_name() + ")");
    }
}

/// Whether `value` is a whole number from `low` to `high` (read without any conversion that can overflow).
bool IsIntegerIn(const Json& value, int64_t low, int64_t high) {
    // The parser stores numbers of 0 or more as unsigned and negative ones as signed. Comparing
    // the unsigned kind as uint64_t keeps 18446744073709551615 from turning into -1, which would
    // pass for maxLevels with its lower bound of -1.
    if (value.is_number_unsigned()) {
        const uint64_t number = value.get<uint64_t>();
        return high >= 0 && number <= uint64_t(high) && (low <= 0 || number >= uint64_t(low));
    }
    // Only negative numbers from a parsed line come here; a fraction or an exponent such as 1e3 is
    // stored as a float and fails the integer test.
    return value.is_number_integer() && value.get<int64_t>() >= low && value.get<int64_t>() <= high;
}

// The range is checked on the 64-bit value, and both bounds are ints, so the narrowing at the end
// cannot lose anything.
int IntIn(const Json& object, const char* key, int low, int high) {
    const Json& value = Member(object, key);
    if (!IsIntegerIn(value, low, high))
        throw BadRecording(std::string("\"") + key + "\" must be a whole number from " + std::to_string(low) + " to " +
                           std::to_string(high));
    return static_cast<int>(value.get<int64_t>());
}

// Keeps the full 64-bit range, which a seed may need and IntIn could not return.
uint64_t Unsigned(const Json& object, const char* key) {
    const Json& value = Member(object, key);
    if (!value.is_number_unsigned()) throw BadRecording(std::string("\"") + key + "\" must be a whole number of 0 or more");
    return value.get<uint64_t>();
}

// A missing key is an error here, unlike null: the recorder has to say outright that there was no
// file.
std::optional<std::string> TextOrNull(const Json& object, const char* key) {
    const Json& value = Member(object, key);
    if (value.is_null()) return std::nullopt;
    if (!value.is_string()) throw BadRecording(std::string("\"") + key + "\" must be text or null");
    return value.get<std::string>();
}

// Shared by the header and the frame lines, so both hold the screen to the same limits.
void CheckScreen(int width, int height) {
    if (width < 1 || height < 1 || width > RunReplayer::kMaxScreenSide || height > RunReplayer::kMaxScreenSide)
        throw BadRecording("the screen " + std::to_string(width) + "x" + std::to_string(height) + " is not 1 to " +
                           std::to_string(RunReplayer::kMaxScreenSide) + " pixels a side");
}

// The events whose position must lie on the screen. An event type left out of this list skips the
// bounds check in ReadFrame.
bool IsPointer(engine::InputEvent::Type type) {
    using Type = engine::InputEvent::Type;
    return type == Type::PointerDown || type == Type::PointerUp || type == Type::PointerMove || type == Type::TouchDown ||
           type == Type::TouchUp || type == Type::TouchMove || type == Type::Scroll;
}

// Text that is not JSON gives a discarded value instead of an exception. Such a value is not an
// object, so the callers' shape checks refuse it, and the constructor can recognise a torn last
// line by it.
Json ParseLine(const std::string& text) { return Json::parse(text, nullptr, /*allow_exceptions=*/false); }

}  // namespace

// Checks the format number before any other field, so a file of another kind is reported as that
// and not as one with a missing key.
RunReplayer::Header RunReplayer::ReadHeader(const std::string& line) {
    const Json header = ParseLine(line);
    if (!header.is_object() || !header.contains("quaystackRun") || header["quaystackRun"] != RunRecorder::kFormat)
        throw BadRecording("not a recording of this game's format " + std::to_string(RunRecorder::kFormat));
    Header read;
    read.seed = Unsigned(header, "seed");
    read.fps = IntIn(header, "fps", 1, 1000);
    const Json& screen = Member(header, "screen");
    if (!screen.is_array() || screen.size() != 2) throw BadRecording("\"screen\" must be [width, height]");
    // Each side is wrapped in a small object so that IntIn can name it in its message. Zero passes
    // here and is refused by CheckScreen, which reports both sides together.
    read.width = IntIn(Json{{"width", screen[0]}}, "width", 0, kMaxScreenSide);
    read.height = IntIn(Json{{"height", screen[1]}}, "height", 0, kMaxScreenSide);
    CheckScreen(read.width, read.height);
    read.autoplay = Get<bool>(header, "autoplay");
    read.maxLevels = IntIn(header, "maxLevels", -1, std::numeric_limits<int>::max());
    read.levels = Get<std::string>(header, "levels");
    // Recordings made before these options existed ran without them.
    if (header.contains("unlock")) read.unlock = Get<bool>(header, "unlock");
    if (header.contains("debug")) read.debug = Get<bool>(header, "debug");
    read.repeat = IntIn(header, "repeat", 1, 1'000'000);
    read.gsUser = Get<std::string>(header, "gsUser");
    read.gsOffline = Get<bool>(header, "gsOffline");
    read.adsResult = Get<std::string>(header, "adsResult");
    read.session = TextOrNull(header, "session");
    read.settings = TextOrNull(header, "settings");
    return read;
}

// `index` is the number of frames read so far, and the line's own "f" must equal it: the first
// frame is 0, and a lost or repeated line shows up at the first number that does not fit.
RunReplayer::Frame RunReplayer::ReadFrame(const std::string& text, size_t index, int& width, int& height) {
    const Json line = ParseLine(text);
    if (!line.is_object()) throw BadRecording("not a JSON object");
    Frame frame;
    if (Unsigned(line, "f") != index) throw BadRecording("frames out of order");
    const Json& delta = Member(line, "dt");
    // NAN stands for a value that is not a number, so the one isfinite test below catches both
    // cases.
    const double dt = delta.is_number() ? delta.get<double>() : NAN;
    if (!std::isfinite(dt) || dt < 0.0 || dt > kMaxTimeStep)
        throw BadRecording("the time step must be a number from 0 to " + std::to_string(int(kMaxTimeStep)) +
                           " seconds");
    // Narrowed only after the check, so the range is tested on the number as it was recorded.
    frame.delta = static_cast<float>(dt);
    const Json& realTime = Member(line, "rt");
    frame.realTime = realTime.is_number() ? realTime.get<double>() : NAN;
    if (!std::isfinite(frame.realTime) || frame.realTime < 0.0) throw BadRecording("the real time must be a number of 0 or more");
    if (line.contains("screen")) {
        const Json& screen = line["screen"];
        if (!screen.is_array() || screen.size() != 2 || !IsIntegerIn(screen[0], 1, kMaxScreenSide) ||
            !IsIntegerIn(screen[1], 1, kMaxScreenSide))
            throw BadRecording("\"screen\" must be [width, height] of 1 to " + std::to_string(kMaxScreenSide));
        frame.width = screen[0].get<int>();
        frame.height = screen[1].get<int>();
        CheckScreen(frame.width, frame.height);
        // The new size is handed back before the events are read, because they are judged by it:
        // after a turn from 800x600 to 600x800, a press at y 700 in the same frame is accepted.
        width = frame.width;
        height = frame.height;
    }
    if (line.contains("e")) {
        if (!line["e"].is_array()) throw BadRecording("\"e\" must be a list of input events");
        for (const Json& json : line["e"]) {
            engine::InputEvent event;
            try {
                event = RunRecorder::EventFrom(json);
            } catch (const std::exception& error) {
                // EventFrom may throw other exception types; turned into BadRecording, they get
                // the line and frame number from the constructor.
                throw BadRecording(error.what());
            }
            // The far edges count as inside: on a screen 800 wide, x 800 passes.
            const bool inside = event.position.x >= 0.0f && event.position.x <= float(width) && event.position.y >= 0.0f &&
                                event.position.y <= float(height);
            if (IsPointer(event.type) && !inside) throw BadRecording("an input event lies outside the screen");
            frame.events.push_back(event);
        }
    }
    return frame;
}

namespace {

// Binary mode hands over the bytes unchanged on platforms whose text mode translates them.
std::ifstream OpenRecording(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("the recording cannot be read: " + file.string());
    return in;
}

}  // namespace

// The opened stream is a temporary that lives until the delegated constructor returns, by which
// time the reading is done.
RunReplayer::RunReplayer(const std::filesystem::path& file) : RunReplayer(std::move(OpenRecording(file)), file) {}

// A named rvalue reference is an lvalue, so this reaches the istream& constructor. With std::move
// around `stream` it would call itself without end.
RunReplayer::RunReplayer(std::istream&& stream, const std::filesystem::path& file) : RunReplayer(stream, file) {}

RunReplayer::RunReplayer(std::istream& in, const std::filesystem::path& file) : _realTime(std::make_shared<RecordedRealTime>()) {
    auto lineError = [&](size_t line, const std::string& why) {
        return std::runtime_error(file.string() + ":" + std::to_string(line) + ": " + why);
    };
    std::string text;
    if (!std::getline(in, text)) throw lineError(1, "empty recording");
    try {
        _header = ReadHeader(text);
    } catch (const BadRecording& error) {
        throw lineError(1, std::string("the header: ") + error.what());
    }
    // The current screen, carried from one frame line to the next and changed by ReadFrame.
    int width = _header.width;
    int height = _header.height;
    size_t lineNumber = 1;
    while (std::getline(in, text)) {
        ++lineNumber;
        // Looks one byte ahead without consuming it: true when nothing follows this line, whether
        // or not it ends in a newline.
        const bool last = in.peek() == std::istream::traits_type::eof();
        const Json line = ParseLine(text);
        // Only the last line is forgiven for not being JSON. The same damage earlier goes on to
        // ReadFrame, which refuses it.
        if (line.is_discarded() && last) break;  // cut off by a killed run
        if (line.is_object() && line.contains("end")) {
            const Json& end = line["end"];
            if (!end.is_object() || !end.contains("frames") || !end["frames"].is_number_unsigned() || !end.contains("session") ||
                !(end["session"].is_string() || end["session"].is_null()))
                throw lineError(lineNumber, "the end line must be {\"end\":{\"frames\":N,\"session\":TEXT or null}}");
            _recordedFrames = end["frames"].get<uint64_t>();
            // A null session is kept as an empty string, not as nullopt, because cutOff() takes
            // nullopt to mean that no end line was read.
            _recordedSession = end["session"].is_string() ? end["session"].get<std::string>() : std::string();
            if (!last) throw lineError(lineNumber + 1, "nothing may follow the end line");
            break;
        }
        try {
            _frames.push_back(ReadFrame(text, _frames.size(), width, height));
        } catch (const BadRecording& error) {
            throw lineError(lineNumber, "frame " + std::to_string(_frames.size()) + ": " + error.what());
        }
    }
    if (cutOff())
        engine::Log::Warning("replay: " + file.string() + " ends after frame " + std::to_string(_frames.size()) +
                             " without the recorded run's end (the run was cut off); it is played as far as it goes");
}

// Options not named here keep the caller's values. The record file is cleared so that a replay
// does not record itself.
void RunReplayer::ApplyTo(GameOptions& options) const {
    options.headless = true;
    options.seed = _header.seed;
    options.fps = _header.fps;
    options.windowWidth = _header.width;
    options.windowHeight = _header.height;
    options.autoplay = _header.autoplay;
    options.maxLevels = _header.maxLevels;
    options.levels = _header.levels;
    options.unlock = _header.unlock;
    options.debug = _header.debug;
    options.repeat = _header.repeat;
    options.gsUser = _header.gsUser;
    options.gsOffline = _header.gsOffline;
    options.adsResult = _header.adsResult;
    options.frames = -1;
    options.recordFile.clear();
}

// Must run before the game reads these files. A file the recorded run started without has to be
// gone, or the replay would begin from what an earlier run left there.
void RunReplayer::PrepareDataDirectory(const std::filesystem::path& dataDir) const {
    auto place = [&](const std::optional<std::string>& bytes, const std::filesystem::path& path) {
        std::string error;
        if (bytes) {
            if (!engine::FileSystem::WriteFileAtomically(path, *bytes, &error))
                throw std::runtime_error("the replay cannot prepare its data folder: " + error);
            return;
        }
        std::error_code code;
        std::filesystem::remove(path, code);
    };
    place(_header.session, dataDir / "playerSession.json");
    place(_header.settings, dataDir / engine::SettingsStore::kFileName);
}

std::optional<std::string> RunReplayer::OutcomeDifference(const std::filesystem::path& dataDir) const {
    // Also guards the dereferences of _recordedSession below.
    if (cutOff()) return std::nullopt;
    // _next counts the frames handed out, so a replay that stops early is reported: 1100 played
    // against 1200 recorded.
    if (_next != _recordedFrames)
        return "the replay ended after " + std::to_string(_next) + " frames, the recorded run after " +
               std::to_string(_recordedFrames);
    const std::string session = engine::FileSystem::ReadFile(dataDir / "playerSession.json").value_or("");
    // The whole text is compared byte by byte; only the message is cut to 400 characters.
    if (session != *_recordedSession)
        return "the replay ended with the session " + session.substr(0, 400) + ", the recorded run with " +
               _recordedSession->substr(0, 400);
    return std::nullopt;
}

// Every engine gets the same clock object, so call this between engines: the reset also shows in
// an engine that still holds the clock.
std::shared_ptr<engine::RealTimeSource> RunReplayer::RealTimeForNewEngine() {
    _realTime->now = 0.0;
    return _realTime;
}

std::optional<float> RunReplayer::BeginFrame(engine::Engine& engine) {
    if (finished()) return std::nullopt;
    // _next moves on at once, so finished() is already true while the last frame is being run. The
    // reference stays valid because _frames does not change after construction.
    const Frame& frame = _frames[_next++];
    _realTime->now = frame.realTime;
    // The size is set before the events are queued, the same order in which ReadFrame checked
    // them.
    if (frame.width > 0) engine.SetScreenSize(frame.width, frame.height);
    for (const engine::InputEvent& event : frame.events) engine.input().Queue(event);
    return frame.delta;
}

}  // namespace game
