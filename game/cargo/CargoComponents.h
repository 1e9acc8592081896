#pragma once

namespace game {

/// Registers the cargo and ship components by name with engine::ComponentRegistry::Global()
/// ("CargoBehavior", "ShipBehavior", "Floater", "ADD_THIS_TO_SHIP", "WaterlineFoam"), so that prefabs can
/// name them.
/// Safe to call more than once.
void RegisterCargoComponents();

}  // namespace game
