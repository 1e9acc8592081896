#include "game/cargo/TeleportatingCargo.h"

#include "engine/core/GameObject.h"
#include "game/app/App.h"
#include "game/cargo/CargoBehavior.h"
#include "game/level/LevelManager.h"

namespace game {

void TeleportatingCargo::Start() {
    // The listener is dropped with the piece: a removed piece is never called.
    if (LevelManager* level = App::levelManager.Get()) level->onCargoDropped.Add(this, &TeleportatingCargo::Teleport);
}

void TeleportatingCargo::Teleport() {
    const CargoBehavior* cargo = GetComponent<CargoBehavior>();
    if (!cargo) return;
    const float x = transform().position().x;
    transform().SetPosition(engine::Vec3(x, cargo->hit.point.y + kHeightAboveHit, 0.0f));
}

}  // namespace game
