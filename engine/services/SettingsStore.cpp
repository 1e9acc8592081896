/*
 * Loads a JSON object into a sorted map and rewrites the whole file after a change to it. The
 * setters and DeleteKey meet in Change, which updates the map, marks it unsaved and calls Write;
 * DeleteAll does the same for the whole map. Write first has KeepCorruptCopy preserve a file that
 * Load could not fully use, and gives up if that fails. The unsaved mark is cleared only by a
 * successful Write, which is what lets Save retry.
 */
#include "engine/services/SettingsStore.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/services/FileSystem.h"

namespace engine {
namespace {

bool FitsInt(const nlohmann::json& value) {
    // The parser stores non-negative integers as unsigned, so these are compared before any signed
    // conversion: 18446744073709551615 read as int64_t would become -1 and pass the range check
    // below.
    if (value.is_number_unsigned()) return value.get<uint64_t>() <= uint64_t(std::numeric_limits<int>::max());
    if (!value.is_number_integer()) return false;
    const int64_t number = value.get<int64_t>();
    return number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max();
}

}  // namespace

SettingsStore::SettingsStore(std::filesystem::path file) : _file(std::move(file)) { Load(); }

void SettingsStore::Load() {
    FileSystem::ReadResult file = FileSystem::ReadFileLimited(_file, kMaxBytes);
    if (file.status == FileSystem::ReadResult::Status::Missing) return;  // no file yet: a first start
    // No contents are kept in this case, so there is nothing to copy later; the flag has the file
    // itself moved instead.
    if (file.status != FileSystem::ReadResult::Status::Read) {
        Log::Warning("Settings: " + file.error + "; starting with no settings");
        _moveAside = true;
        return;
    }
    std::optional<std::string> bytes = std::move(file.bytes);
    const nlohmann::json document = nlohmann::json::parse(*bytes, nullptr, /*allow_exceptions*/ false);
    if (document.is_discarded() || !document.is_object()) {
        const char* why = document.is_discarded() ? "is not valid JSON" : "is not one JSON object";
        Log::Warning("Settings: " + _file.string() + " " + why + "; starting with no settings");
        _corruptBytes = std::move(bytes);
        return;
    }
    std::string dropped;
    for (const auto& [key, value] : document.items()) {
        if (FitsInt(value))
            _values.emplace(key, static_cast<int>(value.get<int64_t>()));
        else if (value.is_string())
            _values.emplace(key, value.get<std::string>());
        else
            dropped += (dropped.empty() ? "'" : ", '") + key + "'";
    }
    if (!dropped.empty()) {
        Log::Warning("Settings: " + _file.string() + " holds values that are neither whole numbers nor strings (" +
                     dropped + "); they are ignored");
        // The usable entries stay loaded, but the next write would leave the dropped ones out of
        // the file, so the original bytes are kept for the copy.
        _corruptBytes = std::move(bytes);
    }
}

int SettingsStore::GetInt(std::string_view key, int fallback) const {
    auto it = _values.find(key);
    if (it == _values.end()) return fallback;
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : fallback;
}

std::string SettingsStore::GetString(std::string_view key, std::string fallback) const {
    auto it = _values.find(key);
    if (it == _values.end()) return fallback;
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : fallback;
}

bool SettingsStore::HasKey(std::string_view key) const { return _values.find(key) != _values.end(); }

void SettingsStore::SetInt(std::string_view key, int value) { Change(key, Value(value)); }

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    Change(key, Value(std::string(value)));
}

void SettingsStore::DeleteKey(std::string_view key) { Change(key, std::nullopt); }

void SettingsStore::DeleteAll() {
    // An unusable file still waiting to be preserved is replaced even when no values are loaded.
    if (_values.empty() && !_corruptBytes && !_moveAside) return;
    _values.clear();
    _unsaved = true;
    Write();
}

void SettingsStore::Change(std::string_view key, std::optional<Value> value) {
    auto it = _values.find(key);
    if (value) {
        // Variants compare by type as well as value, so the int 1 replaces the string "1".
        if (it != _values.end() && it->second == *value) return;  // no change, no write
        if (it != _values.end())
            it->second = std::move(*value);
        else
            _values.emplace(std::string(key), std::move(*value));
    } else {
        if (it == _values.end()) return;
        _values.erase(it);
    }
    _unsaved = true;
    Write();
}

bool SettingsStore::Save() { return !_unsaved || Write(); }

// Returns true when nothing is left to preserve, and Write may then replace the file. Load sets at
// most one of the two marks, and each is cleared only after its step succeeds, so a later write
// repeats a failed step but not a finished one.
bool SettingsStore::KeepCorruptCopy() {
    if (_moveAside) {
        std::string error;
        const std::optional<std::filesystem::path> aside = FileSystem::MoveAside(_file, &error);
        if (!aside) {
            Log::Warning("Settings: the unreadable file could not be moved aside, so it is not replaced: " + error);
            return false;
        }
        Log::Warning("Settings: the unreadable file was moved aside to " + aside->string());
        _moveAside = false;
    }
    if (!_corruptBytes) return true;
    std::filesystem::path copy = _file;
    copy += ".corrupt";
    std::string error;
    if (!FileSystem::WriteFileAtomically(copy, *_corruptBytes, &error)) {
        Log::Warning("Settings: could not keep a copy of the unreadable file: " + error);
        return false;
    }
    _corruptBytes.reset();
    return true;
}

bool SettingsStore::Write() {
    std::string error;
    const std::filesystem::path folder = _file.parent_path();
    // A bare file name has an empty folder and skips the first step. KeepCorruptCopy logs its own
    // failures and leaves this error empty, so only a folder failure is logged below.
    if ((!folder.empty() && !FileSystem::CreateDirectories(folder, &error)) || !KeepCorruptCopy()) {
        if (!error.empty()) Log::Warning("Settings: could not save: " + error);
        return false;
    }
    // Starts as an object so that an empty map is written as {}; a default json value would be
    // written as null, which Load rejects.
    nlohmann::json document = nlohmann::json::object();
    for (const auto& entry : _values) {
        nlohmann::json& slot = document[entry.first];
        std::visit([&](const auto& v) { slot = v; }, entry.second);
    }
    // Invalid UTF-8 in a key or value is written with replacement characters, never thrown.
    const std::string bytes = document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    if (!FileSystem::WriteFileAtomically(_file, bytes, &error)) {
        Log::Warning("Settings: could not save: " + error);
        return false;
    }
    _unsaved = false;
    return true;
}

}  // namespace engine
