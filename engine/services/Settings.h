#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class SettingsStore;

/// The game's key-value settings, as a phone's preferences: a static facade over the one open
/// SettingsStore. Every change is on disk when the call returns (see SettingsStore).
/// Calls other than Open and IsOpen throw std::logic_error while no store is open. Main thread only.
class Settings {
public:
    /// Opens "<dataDirectory>/settings.json" (loading it) and makes it the store the facade uses,
    /// closing any store open before.
    static void Open(const std::filesystem::path& dataDirectory);
    /// Saves what is unsaved and closes the store.
    static void Close();
    static bool IsOpen();
    static SettingsStore& Store();

    static int GetInt(std::string_view key, int fallback = 0);
    static void SetInt(std::string_view key, int value);
    static std::string GetString(std::string_view key, std::string fallback = {});
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    /// Writes what a failed earlier write left unsaved; true when the file is current.
    static bool Save();
};

}  // namespace engine
