#include "platform/JsonStore.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/services/FileSystem.h"

namespace platform {
namespace {

nlohmann::ordered_json Empty() { return nlohmann::ordered_json::object(); }

}  // namespace

nlohmann::ordered_json JsonStore::ReadObject(const std::filesystem::path& path, std::string_view what) {
    std::error_code code;
    if (!std::filesystem::exists(path, code)) return Empty();
    const auto size = std::filesystem::file_size(path, code);
    if (code || size > kMaxBytes) {
        engine::Log::Warning(std::string("The ") + std::string(what) + " store is unreadable or too large; it reads as empty.");
        return Empty();
    }
    const auto text = engine::FileSystem::ReadFile(path);
    if (!text) {
        engine::Log::Warning(std::string("The ") + std::string(what) + " store cannot be read; it reads as empty.");
        return Empty();
    }
    return ParseObject(*text, what);
}

nlohmann::ordered_json JsonStore::ParseObject(std::string_view text, std::string_view what) {
    auto document = nlohmann::ordered_json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (document.is_object()) return document;
    engine::Log::Warning(std::string("The ") + std::string(what) + " store is not a JSON object; it reads as empty.");
    return Empty();
}

bool JsonStore::WriteObject(const std::filesystem::path& path, const nlohmann::ordered_json& document,
                            std::string_view what) {
    std::string error;
    const bool written = engine::FileSystem::CreateDirectories(path.parent_path(), &error) &&
                         engine::FileSystem::WriteFileAtomically(path, document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n", &error);
    if (!written) engine::Log::Warning(std::string("The ") + std::string(what) + " store was not written: " + error);
    return written;
}

}  // namespace platform
