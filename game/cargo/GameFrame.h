#pragma once
#include "engine/core/Time.h"

namespace game {

/// The frame that the game's per-frame rules are counted in: 1/60 s. A rule that changes something
/// "each frame" (the magnets' forces, the rising swing speed) scales its change by `Scale()`, so
/// that 30, 60 and 144 frames per second give the same motion.
struct GameFrame {
    static constexpr float kSeconds = 1.0f / 60.0f;

    /// This frame's game time in 60 Hz frames: 1 at 60 Hz, 2 at 30 Hz, 0 while paused.
    static float Scale() { return engine::Time::deltaTime() / kSeconds; }
};

}  // namespace game
