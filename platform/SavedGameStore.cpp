#include "platform/SavedGameStore.h"

#include "engine/core/Log.h"
#include "engine/services/FileSystem.h"
#include "platform/JsonStore.h"

namespace platform {
namespace {

int64_t NonNegativeInteger(const nlohmann::ordered_json& document, const char* key) {
    const auto it = document.find(key);
    if (it == document.end() || !it->is_number_integer()) return 0;
    const int64_t value = it->get<int64_t>();
    return value < 0 ? 0 : value;
}

std::string Text(const nlohmann::ordered_json& document, const char* key) {
    const auto it = document.find(key);
    return it != document.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

SavedGameStore::SavedGameStore(std::filesystem::path cloudDir)
    : _slots(cloudDir / "saves"), _conflicts(cloudDir / "saves" / "conflicts") {}

std::filesystem::path SavedGameStore::DataPath(const std::filesystem::path& folder, const std::string& name) const {
    return folder / (name + ".data");
}

std::filesystem::path SavedGameStore::MetaPath(const std::filesystem::path& folder, const std::string& name) const {
    return folder / (name + ".meta.json");
}

std::optional<SavedGameStore::Version> SavedGameStore::ReadVersion(const std::filesystem::path& folder,
                                                                   const std::string& name) const {
    std::error_code code;
    const bool hasData = std::filesystem::exists(DataPath(folder, name), code);
    const bool hasMeta = std::filesystem::exists(MetaPath(folder, name), code);
    if (!hasData && !hasMeta) return std::nullopt;
    Version version;
    const auto meta = JsonStore::ReadObject(MetaPath(folder, name), "saved-game metadata");
    version.playedTimeMs = NonNegativeInteger(meta, "playedTimeMs");
    version.description = Text(meta, "description");
    version.revision = NonNegativeInteger(meta, "revision");
    if (hasData) {
        const auto size = std::filesystem::file_size(DataPath(folder, name), code);
        auto data = !code && size <= kMaxDataBytes ? engine::FileSystem::ReadFile(DataPath(folder, name)) : std::nullopt;
        if (data)
            version.data = std::move(*data);
        else
            engine::Log::Warning("A saved game's data are unreadable or too large; they read as empty.");
    }
    return version;
}

bool SavedGameStore::WriteVersion(const std::filesystem::path& folder, const std::string& name,
                                  const Version& version) const {
    std::string error;
    if (!engine::FileSystem::CreateDirectories(folder, &error) ||
        !engine::FileSystem::WriteFileAtomically(DataPath(folder, name), version.data, &error)) {
        engine::Log::Warning("A saved game was not written: " + error);
        return false;
    }
    // The metadata go last: a version counts as committed once its revision is stored.
    nlohmann::ordered_json meta;
    meta["playedTimeMs"] = version.playedTimeMs;
    meta["description"] = version.description;
    meta["revision"] = version.revision;
    return JsonStore::WriteObject(MetaPath(folder, name), meta, "saved-game metadata");
}

void SavedGameStore::RemoveVersion(const std::filesystem::path& folder, const std::string& name) const {
    std::error_code code;
    std::filesystem::remove(MetaPath(folder, name), code);
    std::filesystem::remove(DataPath(folder, name), code);
}

std::optional<SavedGameStore::Version> SavedGameStore::Open(const std::string& name) {
    Version slot = ReadVersion(_slots, name).value_or(Version{});
    const auto conflict = ReadVersion(_conflicts, name);
    if (!conflict) return slot;
    if (conflict->playedTimeMs > slot.playedTimeMs) {
        Version resolved = *conflict;
        resolved.revision = std::max(slot.revision, conflict->revision) + 1;
        if (!WriteVersion(_slots, name, resolved)) return std::nullopt;
        slot = std::move(resolved);
    }
    RemoveVersion(_conflicts, name);
    return slot;
}

std::optional<SavedGameStore::Version> SavedGameStore::Commit(const std::string& name, int64_t baseRevision,
                                                              std::string data, int64_t playedTimeMs,
                                                              std::string description) {
    if (data.size() > kMaxDataBytes) {
        engine::Log::Warning("A saved game larger than the slot allows was not committed.");
        return std::nullopt;
    }
    const Version slot = ReadVersion(_slots, name).value_or(Version{});
    Version next{std::move(data), std::max<int64_t>(0, playedTimeMs), std::move(description), 0};
    if (baseRevision < slot.revision) {
        next.revision = baseRevision + 1;
        const auto waiting = ReadVersion(_conflicts, name);
        if (waiting && waiting->playedTimeMs >= next.playedTimeMs) return *waiting;
        return WriteVersion(_conflicts, name, next) ? std::optional<Version>(next) : std::nullopt;
    }
    next.revision = std::max(slot.revision, baseRevision) + 1;
    return WriteVersion(_slots, name, next) ? std::optional<Version>(next) : std::nullopt;
}

}  // namespace platform
