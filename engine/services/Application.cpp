/*
 * Stores process-wide application settings in one function-local static and works out the default
 * data folder from the environment. DefaultDataDirectory only returns a path; a caller has to pass
 * one to SetDataDirectory before dataDirectory() can be used.
 */
#include "engine/services/Application.h"

#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "engine/core/Engine.h"

namespace engine {
namespace {

struct ApplicationState {
    std::optional<std::filesystem::path> dataDirectory;
    std::string version = "0.0.0";
};

// Built on first use, so it is also ready for callers that run during static initialisation.
ApplicationState& State() {
    static ApplicationState state;
    return state;
}

bool IsAbsolutePath(const char* value) { return value && value[0] == '/'; }

}  // namespace

const std::filesystem::path& Application::dataDirectory() {
    ApplicationState& state = State();
    if (!state.dataDirectory) throw std::logic_error("the data folder is used before it is set");
    return *state.dataDirectory;
}

void Application::SetDataDirectory(std::filesystem::path directory) { State().dataDirectory = std::move(directory); }

std::filesystem::path Application::DefaultDataDirectory(std::string_view folderName) {
    return DefaultDataDirectory(folderName, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

std::filesystem::path Application::DefaultDataDirectory(std::string_view folderName, const char* xdgDataHome, const char* home) {
    const std::string folder(folderName);
    // The XDG rule: a relative XDG_DATA_HOME is invalid and ignored.
    if (IsAbsolutePath(xdgDataHome)) return std::filesystem::path(xdgDataHome) / folder;
    // folderName must be relative, because an absolute right-hand side replaces the left one in
    // path's operator/. With HOME set to /home/user and folder "game" the result is
    // /home/user/.local/share/game.
    if (IsAbsolutePath(home)) return std::filesystem::path(home) / ".local" / "share" / folder;
    throw std::runtime_error("no data directory: neither XDG_DATA_HOME nor HOME is an absolute path (use --data-dir)");
}

const std::string& Application::version() { return State().version; }

void Application::SetVersion(std::string version) { State().version = std::move(version); }

void Application::Quit() {
    if (Engine::IsRunning()) Engine::Get().RequestQuit();
}

}  // namespace engine
