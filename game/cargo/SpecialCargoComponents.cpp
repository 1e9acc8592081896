/*
 * Ties class names to component types, so that data can refer to them as text.
 * RegisterSpecialCargoComponents sends the cargo kinds through RegisterKind, which enters them in
 * two registries, and the helper components to one. The strings are the lookup keys, so changing
 * one breaks data that uses the old name.
 */
#include "game/cargo/SpecialCargoComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/cargo/CargoKinds.h"
#include "game/cargo/ExplosiveCargo.h"
#include "game/cargo/MagneticCargo.h"
#include "game/cargo/MagneticCargoInverted.h"
#include "game/cargo/NestedCargo.h"
#include "game/cargo/NestedCargoBehavior.h"
#include "game/cargo/ShockRing.h"
#include "game/cargo/Softbodify.h"
#include "game/cargo/StickyCargo.h"
#include "game/cargo/TeleportatingCargo.h"

namespace game {

namespace {

// One name serves both registries, which keeps the cargo kind and the prefab component from
// drifting apart.
template <class T>
void RegisterKind(const char* className) {
    CargoKinds::Global().Register<T>(className);
    engine::ComponentRegistry::Global().Register<T>(className);
}

}  // namespace

void RegisterSpecialCargoComponents() {
    RegisterKind<ExplosiveCargo>("ExplosiveCargo");
    RegisterKind<MagneticCargo>("MagneticCargo");
    RegisterKind<MagneticCargoInverted>("MagneticCargoInverted");
    RegisterKind<NestedCargo>("NestedCargo");
    RegisterKind<StickyCargo>("StickyCargo");
    RegisterKind<TeleportatingCargo>("TeleportatingCargo");
    // These three go to the component registry alone, so they are not registered as cargo kinds.
    engine::ComponentRegistry::Global().Register<NestedCargoBehavior>("NestedCargoBehavior");
    engine::ComponentRegistry::Global().Register<Softbodify>("Softbodify");
    engine::ComponentRegistry::Global().Register<ShockRing>("ShockRing");
}

}  // namespace game
