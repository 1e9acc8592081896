#pragma once

namespace engine {
class SceneManager;
}

namespace game {

inline constexpr const char* kBootstrapScene = "Bootstrap";
inline constexpr const char* kLevelScene = "LevelScene";
inline constexpr const char* kUiScene = "UI";

/// Registers the builders of the game's three scenes.
void RegisterGameScenes(engine::SceneManager& scenes);

}  // namespace game
