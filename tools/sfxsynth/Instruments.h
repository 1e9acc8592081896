#pragma once
#include <cstdint>
#include <vector>

#include "Biquad.h"
#include "Signal.h"

namespace tools {

// The building blocks the recipes combine. Times in seconds, frequencies in Hz, amplitudes linear.
class Instruments {
public:
  enum class Wave { Sine, Triangle, Square, Saw };

  // A tone whose pitch glides exponentially from `from` to `to`; attack is linear, then the
  // amplitude falls exponentially with time constant `decay` (a long decay sustains).
  static Signal Tone(Wave wave, double from, double to, double seconds, double attack, double decay);
  // A struck bell: inharmonic partials, the higher ones dying faster. `bright` 0..1 weights them.
  static Signal Bell(double frequency, double seconds, double bright);
  // Noise through a filter whose centre sweeps exponentially from `from` to `to`,
  // shaped by a linear attack and an exponential decay.
  static Signal NoiseSweep(std::uint64_t seed, Biquad::Shape shape, double from, double to, double q,
                           double seconds, double attack, double decay);
  // A sum of decaying sine modes (frequency, relative amplitude, decay) — resonant bodies.
  struct Mode { double frequency, amplitude, decay; };
  static Signal Modes(const std::vector<Mode>& modes, double seconds, double attack = 0.001);

  // Frequency of a note `semitones` above A4 (440 Hz).
  static double Note(double semitones);
};

}  // namespace tools
