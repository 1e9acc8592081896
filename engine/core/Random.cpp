/*
 * Draws every number from one process-wide generator state, created on first use with seed 1, so a
 * run that never calls InitState still repeats. Each draw moves that state on by one step, which
 * makes the order of calls part of the result.
 */
#include "engine/core/Random.h"

namespace engine {
namespace {

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

void Random::State::Seed(uint64_t seed) {
    // SplitMix advances seed by reference, so the four words differ although they come from one
    // number.
    for (uint64_t& word : s) word = SplitMix(seed);
}

uint64_t Random::State::Next() {
    const uint64_t result = Rotl(s[1] * 5, 7) * 9;
    const uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
}

Random::State& Random::state() {
    static State state = [] {
        State fresh;
        fresh.Seed(1);
        return fresh;
    }();
    return state;
}

void Random::InitState(uint64_t seed) { state().Seed(seed); }

float Random::value() {
    // 24 random bits over 2^24 - 1 reach both ends of [0, 1].
    return static_cast<float>(state().Next() >> 40) / 16777215.0f;
}

float Random::Range(float min, float max) { return min + (max - min) * value(); }

int Random::Range(int min, int max) {
    // An empty range returns without drawing, so the sequence does not move.
    if (max <= min) return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // For Range(-2, 3) the span is 5, the remainder 0 to 4 and the result -2 to 2.
    return min + static_cast<int>(state().Next() % span);
}

}  // namespace engine
