#pragma once

namespace game {

/// Registers the special cargo kinds by their class names with CargoKinds::Global() (what a cargo
/// type's `BehaviorScript` names) and, with engine::ComponentRegistry::Global(), those kinds,
/// "NestedCargoBehavior" and "Softbodify", so that prefabs can name them. Safe to call more than once.
void RegisterSpecialCargoComponents();

}  // namespace game
