#pragma once

namespace game {

/// How far one level lies from the levels that bring cargo types the player has not seen before.
/// Distances count levels through world boundaries, in file order.
struct NewCargo {
    NewCargo(int previousDistance, bool isNewCargo)
        : nextCargoDist(-1), previousCargoDist(previousDistance), isNew(isNewCargo) {}

    /// Levels strictly between this one and the next that brings a new type; 0 when the very next
    /// does; −1 when no later level does.
    int nextCargoDist;
    /// 1 for a level that brings a new type itself, else one more than the previous level's value.
    int previousCargoDist;
    bool isNew;
};

}  // namespace game
