/*
 * Checks that the files named by the definitions and by the scenes are present, and parses the
 * prefabs and JSON among them. Each failure leaves as a DefinitionError carrying a file, a record
 * and a reason, whether it was found by a plain existence test or raised by the resource loader.
 * The first failure ends the check, so later ones show up only once it is repaired.
 */
#include "game/app/DefinitionResources.h"

#include <string>

#include "engine/resources/ResourceError.h"
#include "engine/resources/Resources.h"
#include "game/cargo/NestedCargo.h"
#include "game/definitions/DefinitionError.h"
#include "game/definitions/Definitions.h"

namespace game {

namespace {

// The resource text is used only for the message; the caller does the lookup and passes its
// result.
void Require(bool exists, const char* file, const std::string& record, const std::string& resource) {
    if (!exists) throw DefinitionError(file, record, "the resource \"" + resource + "\" does not exist");
}

/// Runs a resource check; its error becomes one naming the definition file and record too.
template <class Check>
void Checked(const char* file, const std::string& record, Check check) {
    // Only ResourceError is translated; an exception of another type passes through unchanged.
    try {
        check();
    } catch (const engine::ResourceError& error) {
        throw DefinitionError(file, record, error.what());
    }
}

/// The prefab and every prefab it includes exist and parse.
void RequirePrefab(const char* file, const std::string& record, const std::string& name) {
    // Existence comes first, so a missing prefab is reported by name before the parse is tried.
    Require(engine::Resources::Exists(name, engine::Resources::kPrefabExtension), file, record, name);
    Checked(file, record, [&] { engine::Resources::CheckPrefab(name); });
}

void CheckCargos(const Definitions& definitions) {
    for (const auto& [id, cargo] : definitions.cargoDefinitions.cargoDefinitions) {
        const std::string record = "cargo " + std::to_string(id);
        RequirePrefab("Definitions/cargos", record, "Cargos/" + cargo.ModelName);
        // An empty name means the cargo has no such effect, so there is nothing to look up. The
        // sound below is tested for existence only, not decoded.
        if (!cargo.FallParticles.empty()) RequirePrefab("Definitions/cargos", record, "Particles/" + cargo.FallParticles);
        if (!cargo.FallSound.empty())
            Require(engine::Resources::Exists("Sounds/" + cargo.FallSound, ".wav"), "Definitions/cargos", record,
                    "Sounds/" + cargo.FallSound);
    }
}

void CheckShips(const Definitions& definitions) {
    for (const auto& [id, ship] : definitions.shipDefinitions.shipDefinitions)
        RequirePrefab("Definitions/ships", "ship " + std::to_string(id), "Ships/" + ship.ModelName);
}

void CheckPorts(const Definitions& definitions, const char* levelsFile) {
    for (const auto& [id, world] : definitions.worldDefinitions.worldDefinitions) {
        const std::string record = "world " + std::to_string(id);
        const std::string& port = world.portName;
        // The port name serves as both folder and file: a port "North" needs "Ports/North/North",
        // "Ports/North/WaterMat_North" and the picture "UI/MiniWorlds/North".
        RequirePrefab(levelsFile, record, "Ports/" + port + "/" + port);
        const std::string water = "Ports/" + port + "/WaterMat_" + port;
        Require(engine::Resources::Exists(water), levelsFile, record, water);
        Checked(levelsFile, record, [&] { engine::Resources::CheckJsonObject(water); });
        Require(engine::Resources::Exists("UI/MiniWorlds/" + port, ".png"), levelsFile, record, "UI/MiniWorlds/" + port);
    }
}

}  // namespace

void CheckSceneResources() {
    // No definition record names these, so the prefab itself is given as the file and the record
    // stays empty.
    for (const char* prefab : {NestedCargo::kMiniModel, "Particles/ConfettiParticleVictory", "Particles/LoseParticle"})
        Checked(prefab, "", [&] { engine::Resources::CheckPrefab(prefab); });
    Checked(kAppConfig, "", [] { engine::Resources::CheckJsonObject(kAppConfig); });
}

void CheckDefinitionResources(const Definitions& definitions, const char* levelsFile) {
    CheckCargos(definitions);
    CheckShips(definitions);
    CheckPorts(definitions, levelsFile);
}

}  // namespace game
