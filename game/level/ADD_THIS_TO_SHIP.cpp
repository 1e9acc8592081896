#include "game/level/ADD_THIS_TO_SHIP.h"
