#pragma once

namespace game {

/// Entry point of a level generator that does nothing yet.
class LevelGenerator {
public:
    static void createDummyLevel(int levelDefinitionId);
};

}  // namespace game
