#pragma once

namespace game {

class Definitions;

/// Every resource the definitions name exists under the resource root: the cargo models
/// "Cargos/<ModelName>", the ships "Ships/<ModelName>", per port "Ports/<p>/<p>", its water material
/// "Ports/<p>/WaterMat_<p>" and its picture "UI/MiniWorlds/<p>", each non-empty FallParticles as
/// "Particles/<name>" and each non-empty FallSound as the clip "Sounds/<name>.wav".
/// Throws DefinitionError naming the first resource that is missing, the file (`levelsFile` for the
/// ports) and the record that names it.
void CheckDefinitionResources(const Definitions& definitions, const char* levelsFile);

}  // namespace game
