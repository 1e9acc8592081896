/*
 * Returns the QS_VERSION macro, fixed when this source is compiled.
 */
#include "game/GameVersion.h"

namespace game {

const char* GameVersion() { return QS_VERSION; }

}  // namespace game
