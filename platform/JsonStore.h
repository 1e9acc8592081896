#pragma once
#include <filesystem>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

/// The small JSON documents the stand-ins keep. Reading never throws and never trusts the file: a
/// missing file reads as an empty object; one that cannot be read, is larger than kMaxBytes, is not
/// JSON or is not an object is moved aside (FileSystem::MoveAside, so the next write does not
/// replace it), writes one log line that says where, and reads as an empty object too. Writing creates
/// the folder and replaces the file atomically through engine::FileSystem.
class JsonStore {
public:
    static constexpr size_t kMaxBytes = 4u << 20;

    /// `what` names the store in the log line ("achievements").
    static nlohmann::ordered_json ReadObject(const std::filesystem::path& path, std::string_view what);
    /// Parses `text` as a JSON object; an empty object, and one log line, when it is not one.
    static nlohmann::ordered_json ParseObject(std::string_view text, std::string_view what);
    /// `document` pretty-printed with two spaces; false, and one log line, when it cannot be written.
    static bool WriteObject(const std::filesystem::path& path, const nlohmann::ordered_json& document,
                            std::string_view what);
};

}  // namespace platform
