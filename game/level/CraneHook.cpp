/*
 * Keeps the trolley and its cable over the hanging piece, by reading the level's current cargo
 * after it has been positioned and writing only the trolley's position and the line's two ends.
 */
#include "game/level/CraneHook.h"

#include "engine/core/GameObject.h"
#include "game/app/App.h"
#include "game/cargo/CargoBehavior.h"
#include "game/level/LevelManager.h"

namespace game {

void CraneHook::LateUpdate() {
    engine::GameObject* trolleyObject = trolley.Get();
    engine::Transform* carriage = trolleyObject ? &trolleyObject->transform : nullptr;
    engine::LineRenderer* line = cable.Get();
    if (!carriage || !line) return;
    const LevelManager* level = App::levelManager.Get();
    const CargoBehavior* piece = level ? level->actualCargo.Get() : nullptr;
    // Starting from the trolley's own position keeps its height and depth, and leaves x alone when
    // no movable piece hangs.
    engine::Vec3 at = carriage->position();
    float end = reeledEnd;
    if (piece && piece->canMove) {
        const engine::Vec3 load = piece->transform().position();
        at.x = load.x;
        end = load.y + pieceTopOffset;
    }
    carriage->SetPosition(at);
    line->SetPosition(0, engine::Vec3(at.x, cableTop, 0.0f));
    line->SetPosition(1, engine::Vec3(at.x, end, 0.0f));
}

}  // namespace game
