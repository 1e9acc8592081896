#pragma once
#include <string>
#include <vector>

namespace game {

/// A cargo type, as used by the ids of a level's `cargoStack`.
class CargoDefinition {
public:
    int Id = 0;
    /// Model resource "Cargos/" + name.
    std::string ModelName;
    /// Landing effect, resource "Particles/" + name.
    std::string FallParticles;
    /// Sound clip played at a piece's first contact.
    std::string FallSound;
    /// Empty for a plain piece, otherwise the class name of its special behaviour.
    std::string BehaviorScript;
    /// The first three numbers are the camera shake strength along x, y and z; all zero: no shake.
    std::vector<float> CameraShakeParams;
    /// Points a piece earns when it first lands.
    int Value = 0;
};

}  // namespace game
