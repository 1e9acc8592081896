#pragma once

namespace game {

class Definitions;

/// Every resource the definitions name exists under the resource root: the cargo models
/// "Cargos/<ModelName>", the ships "Ships/<ModelName>", per port "Ports/<p>/<p>", its water material
/// "Ports/<p>/WaterMat_<p>" and its picture "UI/MiniWorlds/<p>", each non-empty FallParticles as
/// "Particles/<name>" and each non-empty FallSound as the clip "Sounds/<name>.wav".
/// Each prefab is parsed with every prefab it includes, and the water material too, so that a
/// broken file stops start-up instead of the level that first needs it.
/// Throws DefinitionError naming the first resource that is missing or broken, its file, the
/// definition file (`levelsFile` for the ports) and the record that names it.
void CheckDefinitionResources(const Definitions& definitions, const char* levelsFile);

/// The settings of the application's pages and links, read by the consent and settings popups.
inline constexpr const char* kAppConfig = "config/app";

/// The resources the scenes name themselves (the nested cargo's mini piece, the level's win and
/// loss effects, the app configuration) exist and parse. Throws DefinitionError naming the first
/// that is missing or broken and its file.
void CheckSceneResources();

}  // namespace game
