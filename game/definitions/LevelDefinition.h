#pragma once
#include <vector>

namespace game {

/// One level of a world, read from a levels file. A level is addressed by its position in its
/// world's `levels`; `id`, `bonusLevel` and `timeLimit` are carried but not read by the game.
class LevelDefinition {
public:
    /// Parameters in file order; `m1` is the heart score modifier, `m2` the nice stacking modifier.
    LevelDefinition(int id, std::vector<int> cargoStack, int shipId, int timeLimit, bool rotation, bool bonusLevel,
                    bool momentum, bool increasingSpeed, float speed, float shipSpeed, float m1, float m2, int hearts)
        : id(id),
          cargoStack(std::move(cargoStack)),
          shipId(shipId),
          rotation(rotation),
          bonusLevel(bonusLevel),
          timeLimit(timeLimit),
          momentum(momentum),
          increasingSpeed(increasingSpeed),
          speed(speed),
          shipSpeed(shipSpeed),
          heartScoreModifier(m1),
          niceStackingModifier(m2),
          hearts(hearts) {}

    int id;
    /// Cargo type ids in spawn order; element 0 spawns first.
    std::vector<int> cargoStack;
    int shipId;
    /// Pieces turn at the ends of their swing.
    bool rotation;
    bool bonusLevel;
    int timeLimit;
    /// A released piece keeps a horizontal push in its swing direction.
    bool momentum;
    /// The swing of every piece after the first accelerates while it hangs.
    bool increasingSpeed;
    /// Swing rate of hanging pieces, radians per second.
    float speed;
    float shipSpeed;
    /// Share of the base score that hearts left at the end add.
    float heartScoreModifier;
    /// Share of the base score that nice stacking adds.
    float niceStackingModifier;
    int hearts;
};

}  // namespace game
