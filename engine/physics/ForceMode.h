#pragma once

namespace engine {

/// How a force given to a body is applied.
enum class ForceMode {
    Force,           ///< newtons, integrated over the next step, scaled by 1 / mass
    Acceleration,    ///< metres per second², integrated over the next step, mass ignored
    Impulse,         ///< newton seconds, changes the velocity now, scaled by 1 / mass
    VelocityChange,  ///< metres per second, changes the velocity now, mass ignored
};

}  // namespace engine
