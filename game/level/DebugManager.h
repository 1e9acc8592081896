#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
class Toggle;
class Transform;
}  // namespace engine

namespace game {

/// The developer overlay: the smoothed frame time and rate in `fpsText`, a toggle that the scene
/// wires, and a restart of the level scene. Takes no part in ordinary play.
class DebugManager : public engine::Component {
public:
    /// Weight of the newest frame in the moving average of the frame time.
    static constexpr float kSmoothing = 0.1f;

    /// Smoothed unscaled frame time, seconds; 0 at first.
    float deltaTime = 0.0f;
    /// Shows the frame time and rate (scene).
    engine::Ref<engine::Text> fpsText;
    /// The first toggle among the overlay's children, found when an overlay is enabled; shared by
    /// every overlay.
    static engine::Ref<engine::Toggle> rotationToggle;

    void OnEnable() override;
    /// Takes every listener off rotationToggle.
    void OnDisable() override;
    void Update() override;

    void DisplayFramerate();
    /// Unloads "LevelScene" at the end of this frame and loads it again beside the other scenes;
    /// its level controller registers afresh when it starts.
    void RestartGame();
    /// Leaves the game for the sandbox level: the three scenes go at the end of this frame and the
    /// sandbox's bootstrap starts the game up again inside it.
    void OpenSandbox();

    /// "20.0 ms (50 fps)": milliseconds with one decimal, frames per second with none, each rounded
    /// half away from zero. A zero frame time reads 0 fps.
    static std::string FrameTimeText(float smoothedSeconds);

    /// An overlay panel under `canvas`, inactive: the frame-time text, a toggle, a restart button and
    /// the way to the sandbox level.
    static DebugManager* CreateOverlay(engine::Transform& canvas);
};

}  // namespace game
