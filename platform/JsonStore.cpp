/*
 * Reads, parses and writes JSON objects for the other classes, turning every failure into a log
 * line plus an empty object or false. ReadObject works on a file and moves an unusable one aside,
 * while ParseObject works on text already in memory and has nothing to move. Callers can thus
 * search the result for keys without first checking that it is an object.
 */
#include "platform/JsonStore.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/services/FileSystem.h"

namespace platform {
namespace {

nlohmann::ordered_json Empty() { return nlohmann::ordered_json::object(); }

}  // namespace

nlohmann::ordered_json JsonStore::ReadObject(const std::filesystem::path& path, std::string_view what) {
    const engine::FileSystem::ReadResult file = engine::FileSystem::ReadFileLimited(path, kMaxBytes);
    // A missing file is the normal first run, so it is neither logged nor moved aside.
    if (file.status == engine::FileSystem::ReadResult::Status::Missing) return Empty();
    std::string why = file.error;
    if (file.status == engine::FileSystem::ReadResult::Status::Read) {
        // Without exceptions a syntax error yields a discarded value, for which is_object is
        // false; the one test below therefore covers both broken JSON and valid JSON such as an
        // array.
        auto document = nlohmann::ordered_json::parse(file.bytes, nullptr, /*allow_exceptions=*/false);
        if (document.is_object()) return document;
        why = "not a JSON object";
    }
    // Kept aside, so that the next write of the store does not replace what it held.
    std::string error;
    // If the move fails too, the result is still an empty object and the log line gives both
    // reasons.
    const auto aside = engine::FileSystem::MoveAside(path, &error);
    engine::Log::Warning(std::string("The ") + std::string(what) + " store cannot be read (" + why +
                         "); it reads as empty and " +
                         (aside ? "is kept aside as " + aside->string() : "could not be moved aside: " + error) + ".");
    return Empty();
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
    // The folder must exist before the file can be written, and && skips the write when creating
    // it fails, so error keeps the first failure. The replace handler makes dump substitute
    // invalid UTF-8 in a string instead of throwing.
    const bool written = engine::FileSystem::CreateDirectories(path.parent_path(), &error) &&
                         engine::FileSystem::WriteFileAtomically(path, document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n", &error);
    if (!written) engine::Log::Warning(std::string("The ") + std::string(what) + " store was not written: " + error);
    return written;
}

}  // namespace platform
