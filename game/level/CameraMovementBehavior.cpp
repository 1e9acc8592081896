/*
 * Moves the camera rig between the port and the finish line on the level's events, and shakes it
 * on request. Start subscribes to the end of spawning and to stage changes, then registers the rig
 * for other code to reach. Each of the two moves is built at its first event and restarted at
 * later ones.
 */
#include "game/level/CameraMovementBehavior.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/app/App.h"
#include "game/level/LevelManager.h"

namespace game {

void CameraMovementBehavior::Start() {
    if (LevelManager* level = App::levelManager.Get()) {
        level->onSpawningEnded.Add(this, &CameraMovementBehavior::OnShipMoving);
        level->onStageChanged.Add(this, &CameraMovementBehavior::OnStageChanged);
    }
    App::mainCamera = engine::MakeRef(this);
}

void CameraMovementBehavior::OnShipMoving() {
    // The test also covers a tween that was set to none from outside: the next departure then
    // builds a new one.
    if (cameraMovementForwardTween) {
        cameraMovementForwardTween.Restart();
        return;
    }
    cameraMovementForwardTween = engine::Tweens::MoveTo(transform(), kFinishLinePosition, kForwardSeconds)
                                     .SetEase(engine::Ease::InOutCubic)
                                     .SetDelay(kMoveDelay)
                                     .SetKept();
}

void CameraMovementBehavior::OnStageChanged() {
    if (returnToPort) {
        returnToPort.Restart();
        return;
    }
    returnToPort = engine::Tweens::MoveTo(transform(), kPortPosition, kReturnSeconds)
                       .SetEase(engine::Ease::InOutCubic)
                       .SetDelay(kMoveDelay)
                       .SetKept();
}

void CameraMovementBehavior::doCameraShake(engine::Vec3 shakeVector) {
    engine::Tweens::ShakePosition(transform(), kShakeSeconds, shakeVector, kShakeVibrato, 0.0f, false, true);
}

}  // namespace game
