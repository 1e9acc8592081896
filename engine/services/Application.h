#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

/// Application services: the persistent data directory, the version string and quitting. Static,
/// set once at start-up from the command line.
class Application {
public:
    /// Where the game keeps its files (settings, session). Throws std::logic_error until set.
    static const std::filesystem::path& dataDirectory();
    static void SetDataDirectory(std::filesystem::path directory);
    /// The desktop's per-user data folder of the application named `folderName`, as SDL's
    /// preference path would give it: "$XDG_DATA_HOME/<folderName>" when XDG_DATA_HOME is an
    /// absolute path, else "$HOME/.local/share/<folderName>". Throws std::runtime_error when neither
    /// is usable.
    static std::filesystem::path DefaultDataDirectory(std::string_view folderName);
    /// The same rule on given values (null for an unset variable).
    static std::filesystem::path DefaultDataDirectory(std::string_view folderName, const char* xdgDataHome, const char* home);

    static const std::string& version();
    static void SetVersion(std::string version);

    /// Asks the running engine to stop after this frame (its quit hooks then run); no-op without one.
    static void Quit();
};

}  // namespace engine
