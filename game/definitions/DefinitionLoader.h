#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/definitions/Definitions.h"

namespace game {

/// Reads the definition files at start-up. Both level files are read and checked, whichever the
/// play mode uses, so a broken file of the other mode cannot ship unnoticed.
class DefinitionLoader {
public:
    /// The text of a resource by name ("Definitions/levels"), or nothing when it is missing.
    using TextSource = std::function<std::optional<std::string>(const std::string& name)>;

    static constexpr const char* kLevels = "Definitions/levels";
    static constexpr const char* kLevelsHearts = "Definitions/levels_hearts";
    static constexpr const char* kShips = "Definitions/ships";
    static constexpr const char* kCargos = "Definitions/cargos";

    /// The levels file the mode plays: "Definitions/levels_hearts" in heart mode.
    static const char* LevelsFile(bool heartVersion) { return heartVersion ? kLevelsHearts : kLevels; }

    /// Throws DefinitionError for a missing file, any fault of one file, or level files that
    /// differ in their worlds or level counts.
    static std::unique_ptr<Definitions> Load(bool heartVersion, const TextSource& source);

    /// The two level files hold the same worlds (ids and ports) with the same level counts.
    static void CheckSameWorlds(const WorldDefinitions& played, const std::string& playedName,
                                const WorldDefinitions& other, const std::string& otherName);

private:
    static std::string Require(const TextSource& source, const std::string& name);
};

}  // namespace game
