/*
 * Shows and hides a screen by switching its scene object's active state.
 */
#include "game/ui/ScreenBase.h"

#include "engine/core/GameObject.h"

namespace game {

void ScreenBase::Show() { gameObject()->SetActive(true); }

void ScreenBase::Hide() { gameObject()->SetActive(false); }

}  // namespace game
