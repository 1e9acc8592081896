#pragma once
#include "engine/core/Component.h"

namespace game {

/// A tap on the scene during the departure (after the last piece, before the result) plays the
/// rest of it `speedUp` times faster: game time runs faster, so the ship, the camera and the
/// physics go through the same steps in less real time and the result is the one the player would
/// have waited for. Back to normal speed when the attempt ends or the level is left.
class DepartureFastForward : public engine::Component {
public:
    float speedUp = 3.0f;

    void Start() override;
    void Update() override;
    bool fastForwarding() const { return _fast; }

private:
    void OnDeparture() { _departing = true; }
    void OnStageChanged() { _departing = false; }
    bool TapOnScene() const;
    void Stop();
    bool _departing = false;
    bool _fast = false;
};

}  // namespace game
