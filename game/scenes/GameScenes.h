#pragma once

namespace engine {
class SceneManager;
}

namespace game {

inline constexpr const char* kBootstrapScene = "Bootstrap";
inline constexpr const char* kLevelScene = "LevelScene";
inline constexpr const char* kUiScene = "UI";
/// The developer's sandbox level: its bootstrap is SandboxButtons, which loads the other two scenes.
inline constexpr const char* kSandboxScene = "Sandbox";

/// What the command line adds to the scenes.
struct GameSceneOptions {
    /// --debug: the frame-time overlay with its button, over every screen, and the sandbox level.
    bool debugTools = false;
};

/// Registers the builders of the game's three scenes and of the sandbox level.
void RegisterGameScenes(engine::SceneManager& scenes, const GameSceneOptions& options = {});

}  // namespace game
