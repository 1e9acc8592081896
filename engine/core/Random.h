#pragma once
#include <cstdint>

namespace engine {

/// The game's one seeded random source (xoshiro256**): the same seed gives the same game.
class Random {
public:
    /// A float in [min, max].
    static float Range(float min, float max);
    /// An integer in [min, max) (max excluded; min when max <= min).
    static int Range(int min, int max);
    /// A float in [0, 1].
    static float value();
    static void InitState(uint64_t seed);

    struct State {
        uint64_t s[4] = {};
        void Seed(uint64_t seed);
        uint64_t Next();
    };
    static State& state();
};

}  // namespace engine
