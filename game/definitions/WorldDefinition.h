#pragma once
#include <string>
#include <vector>

#include "game/definitions/LevelDefinition.h"

namespace game {

/// One world (a port) and its levels in play order.
class WorldDefinition {
public:
    WorldDefinition(int id, std::string port, std::vector<LevelDefinition> lev, std::string portNameDisplay)
        : worldId(id), portName(std::move(port)), levels(std::move(lev)), portDisplayName(std::move(portNameDisplay)) {}

    /// Key of the world table, index of the new-cargo table and of the player's progress.
    int worldId;
    /// Resource name of the port: "Ports/<name>/<name>", "Ports/<name>/WaterMat_<name>", "UI/MiniWorlds/<name>".
    std::string portName;
    std::vector<LevelDefinition> levels;
    /// Caption of the world's button on the start screen.
    std::string portDisplayName;
};

}  // namespace game
