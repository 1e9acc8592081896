#pragma once
#include <cstddef>

#include "engine/core/Component.h"

namespace engine {

class PrefabFields;

/// The in-game log console: while its object is active, a Dear ImGui window over the game lists
/// Log::Recent(), warnings in amber and errors in red, following the newest line. The game shows
/// and hides it by its object's active flag. Drawn by DevGui (windowed only).
class LogConsole : public Component {
public:
    /// Window placement in points, from the top-left.
    float x = 10.0f, y = 10.0f, width = 520.0f, height = 300.0f;

    /// {"x", "y", "width", "height"}
    void ReadFields(const PrefabFields& fields);
    void OnGUI() override;

private:
    size_t _linesShown = 0;
};

/// Registers "LogConsole" with ComponentRegistry::Global().
void RegisterRuntimeComponents();

}  // namespace engine
