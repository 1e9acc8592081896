/*
 * Asks the current event system about the mouse first, then about a first touch that has just
 * begun; without an event system the answer is false.
 */
#include "game/ui/UiHelper.h"

#include "engine/core/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"

namespace game {

bool UiHelper::IsPointerOverGameObject() {
    const engine::EventSystem* events = engine::EventSystem::Current();
    if (!events) return false;
    if (events->IsPointerOverGameObject(engine::PointerEventData::kMousePointerId)) return true;
    if (engine::Input::touchCount() > 0) {
        const engine::Touch first = engine::Input::GetTouch(0);
        // A finger already moving or lifting falls through to false.
        if (first.phase == engine::TouchPhase::Began) return events->IsPointerOverGameObject(first.fingerId);
    }
    return false;
}

}  // namespace game
