/*
 * Fills the process-wide component registry with the cargo and ship classes, each under a string
 * key, then hands over to the special cargo kinds' own registration.
 */
#include "game/cargo/CargoComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/cargo/CargoBehavior.h"
#include "game/cargo/SpecialCargoComponents.h"
#include "game/level/ADD_THIS_TO_SHIP.h"
#include "game/level/Floater.h"
#include "game/level/ShipBehavior.h"
#include "game/level/WaterlineFoam.h"

namespace game {

void RegisterCargoComponents() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
    // The string is the lookup key, independent of the class name in the template argument.
    registry.Register<CargoBehavior>("CargoBehavior");
    registry.Register<ShipBehavior>("ShipBehavior");
    registry.Register<Floater>("Floater");
    registry.Register<ADD_THIS_TO_SHIP>("ADD_THIS_TO_SHIP");
    registry.Register<WaterlineFoam>("WaterlineFoam");
    RegisterSpecialCargoComponents();
}

}  // namespace game
