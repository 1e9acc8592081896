/*
 * Keeps each slot as a data file plus a metadata file, and sets late commits aside as conflicts.
 * Commit compares the caller's base revision with the slot's and writes either the slot or the
 * conflict; Open joins the two through Resolve, stores the outcome and clears the conflict. Both
 * go through ReadVersion, which first finishes or drops writes that were cut off, and
 * WriteVersion, which stages data before the metadata name them. The steps take no lock, so calls
 * for one slot must not overlap.
 */
#include "platform/SavedGameStore.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/services/FileSystem.h"
#include "platform/JsonStore.h"

namespace platform {
namespace {

constexpr int64_t kLargest = std::numeric_limits<int64_t>::max();

/// A stored count of 0 or more; one beyond the 64-bit range reads as the largest, so that order holds.
int64_t NonNegativeInteger(const nlohmann::ordered_json& document, const char* key) {
    const auto it = document.find(key);
    if (it == document.end() || !it->is_number_integer()) return 0;
    // Clamped before the cast, since an unsigned value above the int64 maximum would turn negative
    // and sort as the oldest.
    if (it->is_number_unsigned()) return static_cast<int64_t>(std::min<uint64_t>(it->get<uint64_t>(), kLargest));
    const int64_t value = it->get<int64_t>();
    return value < 0 ? 0 : value;
}

// Stops at the largest value: one step further would overflow, which is undefined for signed
// integers.
int64_t Next(int64_t revision) { return revision < kLargest ? revision + 1 : kLargest; }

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
    // A staged file alone does not count: without metadata naming it, it was never committed.
    if (!hasData && !hasMeta) return std::nullopt;
    Version version;
    const auto meta = JsonStore::ReadObject(MetaPath(folder, name), "saved-game metadata");
    version.playedTimeMs = NonNegativeInteger(meta, "playedTimeMs");
    version.description = Text(meta, "description");
    version.revision = NonNegativeInteger(meta, "revision");
    // Must run before the data are read, so that a committed version still waiting under its
    // staged name is found at DataPath.
    RecoverStaged(folder, name, version.revision);
    if (std::filesystem::exists(DataPath(folder, name), code)) {
        const auto size = std::filesystem::file_size(DataPath(folder, name), code);
        // The size is tested first, so an oversized file is never loaded. On failure the version
        // keeps its played time, description and revision, with empty data.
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
    // Three steps, each atomic: the data are staged under their revision, the metadata name that
    // revision (the commit point), then the staged data take the slot's place. A cut between any
    // two leaves either the old version whole or a staged one that the next read completes.
    std::string error;
    // Slot "a" at revision 5 stages to "a.data.5", leaving "a.data" untouched until the metadata
    // are in place.
    const std::filesystem::path staged = StagedPath(folder, name, version.revision);
    if (!engine::FileSystem::CreateDirectories(folder, &error) ||
        !engine::FileSystem::WriteFileAtomically(staged, version.data, &error)) {
        engine::Log::Warning("A saved game was not written: " + error);
        return false;
    }
    nlohmann::ordered_json meta;
    meta["playedTimeMs"] = version.playedTimeMs;
    meta["description"] = version.description;
    meta["revision"] = version.revision;
    if (!JsonStore::WriteObject(MetaPath(folder, name), meta, "saved-game metadata")) {
        std::error_code ignored;
        // The new revision was not committed, so its staged data are dropped.
        std::filesystem::remove(staged, ignored);
        return false;
    }
    // The metadata are committed by now; if this rename fails, the staged file stays and a later
    // read tries it again.
    return PromoteStaged(folder, name, version.revision);
}

std::filesystem::path SavedGameStore::StagedPath(const std::filesystem::path& folder, const std::string& name,
                                                 int64_t revision) const {
    return folder / (name + ".data." + std::to_string(revision));
}

bool SavedGameStore::PromoteStaged(const std::filesystem::path& folder, const std::string& name, int64_t revision) const {
    std::error_code code;
    std::filesystem::rename(StagedPath(folder, name, revision), DataPath(folder, name), code);
    if (code) engine::Log::Warning("A saved game's data could not take the slot's place: " + code.message());
    return !code;
}

void SavedGameStore::RecoverStaged(const std::filesystem::path& folder, const std::string& name, int64_t revision) const {
    // Data staged for the committed revision were cut off before their last step: finish it.
    // Data staged for any other revision were never committed: drop them.
    std::error_code code;
    const std::string prefix = name + ".data.";
    for (const auto& entry : std::filesystem::directory_iterator(folder, code)) {
        const std::string file = entry.path().filename().string();
        if (file.rfind(prefix, 0) != 0) continue;
        const std::string suffix = file.substr(prefix.size());
        // Slot names may contain dots, so the prefix alone can match another slot: for slot "a",
        // the file "a.data.b.data" belongs to slot "a.data.b". Only a suffix made wholly of digits
        // marks staged data.
        if (suffix.empty() || suffix.find_first_not_of("0123456789") != std::string::npos) continue;
        if (suffix == std::to_string(revision))
            PromoteStaged(folder, name, revision);
        else
            std::filesystem::remove(entry.path(), code);
    }
}

void SavedGameStore::RemoveVersion(const std::filesystem::path& folder, const std::string& name) const {
    std::error_code code;
    // No digit-only suffix equals "-1", so every staged file of this name is dropped and none is
    // promoted.
    RecoverStaged(folder, name, -1);
    // Metadata go before data: the other order, if cut between, would leave a played time that
    // could win over the slot with no data behind it.
    std::filesystem::remove(MetaPath(folder, name), code);
    std::filesystem::remove(DataPath(folder, name), code);
}

SavedGameStore::Version SavedGameStore::Resolve(const Version& a, const Version& b) const {
    // A tie goes to the first argument, so callers pass the version that should prevail first:
    // Open the slot, Commit the waiting conflict.
    const bool aLonger = a.playedTimeMs >= b.playedTimeMs;
    const Version& longer = aLonger ? a : b;
    const Version& other = aLonger ? b : a;
    // The copy also carries the longer version's revision; callers that store the result set their
    // own.
    Version resolved = longer;
    if (_merge) resolved.data = _merge(longer.data, other.data);
    return resolved;
}

std::optional<SavedGameStore::Version> SavedGameStore::Open(const std::string& name) {
    Version slot = ReadVersion(_slots, name).value_or(Version{});
    const auto conflict = ReadVersion(_conflicts, name);
    if (!conflict) return slot;
    Version resolved = Resolve(slot, *conflict);
    // Without a merge, a slot played at least as long already is the outcome, so nothing is
    // written: slot 5000 ms against conflict 4000 ms keeps the slot and its revision.
    if (_merge || conflict->playedTimeMs > slot.playedTimeMs) {
        // Above both inputs: slot 7 and conflict 4 give 8, so a later commit still based on 7
        // counts as outdated.
        resolved.revision = Next(std::max(slot.revision, conflict->revision));
        // Returning here leaves the conflict on disk, so the next open can resolve it again.
        if (!WriteVersion(_slots, name, resolved)) return std::nullopt;
        slot = std::move(resolved);
    }
    // Only once the outcome is stored, or a cut in between would lose the conflict's progress.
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
    // A slot never committed has revision 0, so a first commit based on 0 gets revision 1.
    const Version slot = ReadVersion(_slots, name).value_or(Version{});
    Version next{std::move(data), std::max<int64_t>(0, playedTimeMs), std::move(description), 0};
    // With the slot at 5, a commit based on 3 goes to the conflict folder as revision 4, while one
    // based on 5 becomes slot revision 6.
    if (baseRevision < slot.revision) {
        next.revision = Next(std::max<int64_t>(0, baseRevision));
        if (const auto waiting = ReadVersion(_conflicts, name)) {
            // The waiting conflict would win anyway, so the new data are dropped, nothing is
            // written, and the caller gets the waiting version back.
            if (!_merge && waiting->playedTimeMs >= next.playedTimeMs) return *waiting;
            // Taken before next is replaced. The joined conflict keeps the higher revision of the
            // two: waiting 4 and new 6 give 6.
            const int64_t revision = std::max(next.revision, waiting->revision);
            next = Resolve(*waiting, next);
            next.revision = revision;
        }
        return WriteVersion(_conflicts, name, next) ? std::optional<Version>(next) : std::nullopt;
    }
    // A base ahead of the slot also counts, so the caller's revision never goes backwards: slot 5
    // with base 9 gives 10.
    next.revision = Next(std::max(slot.revision, baseRevision));
    return WriteVersion(_slots, name, next) ? std::optional<Version>(next) : std::nullopt;
}

}  // namespace platform
