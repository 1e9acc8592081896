#pragma once
#include "game/app/App.h"

namespace game {

/// The bootstrap of a test scene: App's start-up unchanged, nothing added.
class LevelMock : public App {};

}  // namespace game
