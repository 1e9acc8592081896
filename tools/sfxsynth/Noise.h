#pragma once
#include <cstdint>

namespace tools {

// Deterministic white noise and random numbers (xorshift64*); the same seed gives the same sound.
class Noise {
public:
  explicit Noise(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}

  // Uniform in [0, 1).
  double Uniform() {
    state_ ^= state_ >> 12; state_ ^= state_ << 25; state_ ^= state_ >> 27;
    return static_cast<double>((state_ * 0x2545F4914F6CDD1Dull) >> 11) * (1.0 / 9007199254740992.0);
  }
  // Uniform in [lo, hi).
  double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
  // White noise sample in [-1, 1).
  float Sample() { return static_cast<float>(2.0 * Uniform() - 1.0); }

private:
  std::uint64_t state_;
};

}  // namespace tools
