/*
 * Fetches the four definition texts through the caller's source and builds the definitions from
 * the levels file of the chosen mode. The levels file of the other mode is parsed and checked as
 * well, then dropped. All four texts are fetched before any is parsed, so a missing file is
 * reported ahead of a fault inside another.
 */
#include "game/definitions/DefinitionLoader.h"

#include "game/definitions/DefinitionError.h"

namespace game {

std::string DefinitionLoader::Require(const TextSource& source, const std::string& name) {
    // An empty source function is treated like a missing file.
    std::optional<std::string> text = source ? source(name) : std::nullopt;
    if (!text) throw DefinitionError(name, "", "the file is missing");
    // The explicit move avoids a copy, because the value inside the optional is not itself a local
    // that return would move.
    return std::move(*text);
}

std::unique_ptr<Definitions> DefinitionLoader::Load(bool heartVersion, const TextSource& source) {
    DefinitionFileNames names;
    // Replaces the default name so that errors point at the levels file really being played.
    names.levels = LevelsFile(heartVersion);
    std::string otherName = LevelsFile(!heartVersion);
    std::string levels = Require(source, names.levels);
    std::string otherLevels = Require(source, otherName);
    std::string ships = Require(source, names.ships);
    std::string cargos = Require(source, names.cargos);

    auto definitions = std::make_unique<Definitions>(levels, ships, cargos, names);
    WorldDefinitions other = Definitions::ReadWorlds(otherLevels, otherName);
    // Ships and cargos are shared by both modes, so the other levels are checked against the same
    // types.
    Definitions::CheckReferences(other, definitions->shipDefinitions, definitions->cargoDefinitions, otherName);
    CheckSameWorlds(definitions->worldDefinitions, names.levels, other, otherName);
    return definitions;
}

void DefinitionLoader::CheckSameWorlds(const WorldDefinitions& played, const std::string& playedName,
                                       const WorldDefinitions& other, const std::string& otherName) {
    const auto& a = played.worldDefinitions;
    const auto& b = other.worldDefinitions;
    std::string files = playedName + " and " + otherName;
    // The loop below walks the played worlds only, so a surplus world in the other file would go
    // unseen without this count.
    if (a.size() != b.size())
        throw DefinitionError(otherName, "", "holds " + std::to_string(b.size()) + " worlds, " + playedName + " " +
                                                 std::to_string(a.size()) + "; " + files + " must hold the same worlds");
    for (const auto& [id, world] : a) {
        const WorldDefinition& twin = b.at(id);
        std::string record = "world " + std::to_string(id);
        if (twin.portName != world.portName)
            throw DefinitionError(otherName, record, "port \"" + twin.portName + "\" differs from \"" + world.portName +
                                                         "\" in " + playedName);
        if (twin.levels.size() != world.levels.size())
            throw DefinitionError(otherName, record,
                                  "holds " + std::to_string(twin.levels.size()) + " levels, " + playedName + " " +
                                      std::to_string(world.levels.size()) + "; " + files + " must match");
    }
}

}  // namespace game
