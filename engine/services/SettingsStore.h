#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

/// A key-value store of ints and strings kept in one JSON object file ("settings.json": ints as
/// numbers, strings as strings). Loaded when opened; every change is written at once, atomically,
/// through FileSystem, so an app killed at any moment keeps the last change or the one before.
///
/// A file that is not JSON, or not one object, is reported once in the log and read as empty; an
/// entry that is neither a whole number (32-bit) nor a string is dropped and named in that report.
/// Such a file is left as it is until the next change, which first keeps a copy of it beside the
/// file as "settings.json.corrupt". A file larger than kMaxBytes is not read, and one that exists
/// but cannot be read is not taken for no file: either is moved aside (to "settings.json.corrupt"
/// or the next free ".corrupt.N") before the next change replaces it, and is never written over
/// while it cannot be moved. A failed write is logged, keeps the change in memory and is
/// retried by the next change or Save.
class SettingsStore {
public:
    using Value = std::variant<int, std::string>;

    explicit SettingsStore(std::filesystem::path file);
    SettingsStore(const SettingsStore&) = delete;

    /// The stored int, or `fallback` when the key is absent or holds a string.
    int GetInt(std::string_view key, int fallback = 0) const;
    /// The stored string, or `fallback` when the key is absent or holds an int.
    std::string GetString(std::string_view key, std::string fallback = {}) const;
    bool HasKey(std::string_view key) const;

    void SetInt(std::string_view key, int value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    /// Writes unsaved changes (only a failed earlier write leaves any). True when the file is current.
    bool Save();
    bool hasUnsavedChanges() const { return _unsaved; }
    const std::filesystem::path& file() const { return _file; }
    size_t size() const { return _values.size(); }

    static constexpr std::string_view kFileName = "settings.json";
    /// Larger settings files are not read (the game's own stay under a kilobyte).
    static constexpr size_t kMaxBytes = 1 << 20;

private:
    void Load();
    void Change(std::string_view key, std::optional<Value> value);
    bool Write();
    bool KeepCorruptCopy();

    std::filesystem::path _file;
    std::map<std::string, Value, std::less<>> _values;
    /// The bytes of a file that could not be read, kept until a copy of them is written.
    std::optional<std::string> _corruptBytes;
    /// A file that was too large or unreadable: moved aside, not copied, before the next write.
    bool _moveAside = false;
    bool _unsaved = false;
};

}  // namespace engine
