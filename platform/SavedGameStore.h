#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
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

    /// Joins the data of two versions, the longer played first.
    using Merge = std::function<std::string(const std::string& longerPlayed, const std::string& other)>;

    explicit SavedGameStore(std::filesystem::path cloudDir);

    /// With a merge, a conflict resolves into the join of both versions; without one, into the
    /// longer played version alone.
    void SetMerge(Merge merge) { _merge = std::move(merge); }

    /// The slot's current version after resolving a waiting conflict: the longer played of the two
    /// (the slot's own on a tie) gives the played time and description, and the data are the
    /// merge of both, or the longer played one's without a merge. A slot never committed is empty,
    /// with revision 0. Empty when the resolved version cannot be written. Revisions and played
    /// times stop at the largest 64-bit value instead of overflowing.
    std::optional<Version> Open(const std::string& name);

    /// Writes the next version of the slot, or, when `baseRevision` is older than the slot's, keeps
    /// it as the conflict (joined with a conflict already waiting, as Open joins). Returns the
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

    /// The join of two versions as Open and Commit resolve them: times of the longer played.
    Version Resolve(const Version& a, const Version& b) const;

    Merge _merge;
    std::filesystem::path _slots;
    std::filesystem::path _conflicts;
};

}  // namespace platform
