#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

/// Application services: the persistent data directory, the version string, quitting and opening
/// a web address. Static, set once at start-up from the command line.
class Application {
public:
    /// Where the game keeps its files (settings, session). Until set, DefaultDataDirectory().
    static const std::filesystem::path& dataDirectory();
    static void SetDataDirectory(std::filesystem::path directory);
    /// The desktop's per-user data folder, as SDL's preference path would give it:
    /// "$XDG_DATA_HOME/QuayStack" when XDG_DATA_HOME is an absolute path, else
    /// "$HOME/.local/share/QuayStack". Throws std::runtime_error when neither is usable.
    static std::filesystem::path DefaultDataDirectory();
    /// The same rule on given values (null for an unset variable).
    static std::filesystem::path DefaultDataDirectory(const char* xdgDataHome, const char* home);

    static const std::string& version();
    static void SetVersion(std::string version);

    /// Asks the running engine to stop after this frame (its quit hooks then run); no-op without one.
    static void Quit();
    /// Opens an http or https address in the browser (see UrlOpener); false when refused or failed.
    static bool OpenURL(std::string_view url);

    static constexpr std::string_view kFolderName = "QuayStack";
};

}  // namespace engine
