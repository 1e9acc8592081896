/*
 * Implements the interface with an empty body; both id fields go unread.
 */
#include "game/commands/UnlockLevelCommand.h"

namespace game {

void UnlockLevelCommand::Call() {}

}  // namespace game
