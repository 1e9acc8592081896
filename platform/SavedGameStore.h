#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

/// The saved-game slots of the account: `<cloud>/saves/<name>.data` holds a slot's bytes and
/// `<cloud>/saves/<name>.meta.json` its `{"playedTimeMs": N, "description": "...", "revision": N}`.
/// A commit based on an older revision than the slot's is kept aside in `<cloud>/saves/conflicts/`
/// until the next open resolves it. Slot names must pass SafeName::IsSlotName.
class SavedGameStore {
public:
    /// Larger slot data are refused on commit and read as empty.
    static constexpr size_t kMaxDataBytes = 3u << 20;

    struct Version {
        std::string data;
        int64_t playedTimeMs = 0;
        std::string description;
        int64_t revision = 0;
    };

    explicit SavedGameStore(std::filesystem::path cloudDir);

    /// The slot's current version after resolving a waiting conflict: the version with the longer
    /// played time becomes the slot (the slot's own on a tie). A slot never committed is empty, with
    /// revision 0. Empty when the resolved version cannot be written.
    std::optional<Version> Open(const std::string& name);

    /// Writes the next version of the slot, or, when `baseRevision` is older than the slot's, keeps
    /// it as the conflict (the longer played of it and a conflict already waiting). Returns the
    /// version as stored, or nothing when it cannot be written or `data` are too large.
    std::optional<Version> Commit(const std::string& name, int64_t baseRevision, std::string data,
                                  int64_t playedTimeMs, std::string description);

private:
    std::filesystem::path DataPath(const std::filesystem::path& folder, const std::string& name) const;
    std::filesystem::path StagedPath(const std::filesystem::path& folder, const std::string& name, int64_t revision) const;
    bool PromoteStaged(const std::filesystem::path& folder, const std::string& name, int64_t revision) const;
    void RecoverStaged(const std::filesystem::path& folder, const std::string& name, int64_t revision) const;
    std::filesystem::path MetaPath(const std::filesystem::path& folder, const std::string& name) const;
    std::optional<Version> ReadVersion(const std::filesystem::path& folder, const std::string& name) const;
    bool WriteVersion(const std::filesystem::path& folder, const std::string& name, const Version& version) const;
    void RemoveVersion(const std::filesystem::path& folder, const std::string& name) const;

    std::filesystem::path _slots;
    std::filesystem::path _conflicts;
};

}  // namespace platform
