#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/GameObject.h"
#include "engine/scene/LineRenderer.h"

namespace game {

/// The crane's moving part: the trolley runs along the crane's beam above the hanging piece, and
/// the cable runs from it down to the piece's top. With no piece hanging the trolley stops where
/// it is and the cable is reeled up to the hook. Only looks: it touches neither the piece nor physics.
class CraneHook : public engine::Component {
public:
    /// The trolley (it carries the hook below it); moved along x only.
    engine::Ref<engine::GameObject> trolley;
    engine::Ref<engine::LineRenderer> cable;
    /// Height of the cable's top (under the trolley) and, reeled up, of its lower end.
    float cableTop = 16.9f;
    float reeledEnd = 16.2f;
    /// How far above the piece's centre the cable meets it.
    float pieceTopOffset = 0.5f;

    void LateUpdate() override;
};

}  // namespace game
