#pragma once
#include <string>
#include <string_view>

#include "game/definitions/CargoDefinitions.h"
#include "game/definitions/ShipDefinitions.h"
#include "game/definitions/WorldDefinitions.h"

namespace game {

/// Resource names of the definition files, used to name the file in an error.
struct DefinitionFileNames {
    std::string levels = "Definitions/levels";
    std::string ships = "Definitions/ships";
    std::string cargos = "Definitions/cargos";
};

/// The game's content: worlds and levels, ship types, cargo types. Read-only after start-up.
class Definitions {
public:
    /// Parses the three texts in this order and checks what the game relies on. Throws
    /// DefinitionError with the file, the record and the rule for the first fault found.
    Definitions(std::string_view levelsJson, std::string_view shipsJson, std::string_view cargosJson,
                const DefinitionFileNames& names = {});

    WorldDefinitions worldDefinitions;
    ShipDefinitions shipDefinitions;
    CargoDefinitions cargoDefinitions;

    /// A level's queue holds at most this many pieces: the port grid has one cell more.
    static constexpr int kMaxCargoStack = 23;
    static constexpr int kMinHearts = 1;
    static constexpr int kMaxHearts = 5;
    static constexpr int kCameraShakeNumbers = 3;

    /// The special cargo behaviours a definition may name; empty names a plain piece.
    static bool IsKnownBehaviorScript(std::string_view name);
    /// Letters, digits, '_' and '-', in segments joined by '/'; nothing else becomes a resource path.
    static bool IsValidResourceName(std::string_view name);

    // The readers of single files, also used to check the level file of the other play mode.
    static WorldDefinitions ReadWorlds(std::string_view json, const std::string& fileName);
    static ShipDefinitions ReadShips(std::string_view json, const std::string& fileName);
    static CargoDefinitions ReadCargos(std::string_view json, const std::string& fileName);
    /// Every level's ship and cargo ids exist among the types.
    static void CheckReferences(const WorldDefinitions& worlds, const ShipDefinitions& ships,
                                const CargoDefinitions& cargos, const std::string& fileName);
};

}  // namespace game
