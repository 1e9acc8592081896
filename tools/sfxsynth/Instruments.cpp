/*
 * Renders the basic sounds sample by sample: an oscillator, filtered noise or a sum of sines,
 * multiplied by a shared envelope of linear attack and exponential decay. Bell is built on Modes,
 * and the three rendering methods end in Finished for the closing fade.
 */
#include "Instruments.h"

#include <algorithm>
#include <utility>
#include <cmath>

#include "Noise.h"

namespace tools {
namespace {

constexpr double kTwoPi = 2.0 * M_PI;

double Oscillator(Instruments::Wave wave, double phase) {  // phase in cycles
  // Keeps the fractional part, so a phase of 3.25 cycles reads the wave at 0.25.
  const double p = phase - std::floor(phase);
  switch (wave) {
    case Instruments::Wave::Sine: return std::sin(kTwoPi * p);
    case Instruments::Wave::Triangle: return 4.0 * std::fabs(p - 0.5) - 1.0;
    case Instruments::Wave::Square: return p < 0.5 ? 0.8 : -0.8;
    case Instruments::Wave::Saw: return 2.0 * p - 1.0;
  }
  return 0.0;
}

// Linear rise over `attack`, then exp(-t / decay).
double Envelope(double t, double attack, double decay) {
  // With an attack of zero this branch is not taken, so nothing is divided by zero.
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

// Every layer ends on a short smooth fade, so cutting it at its length does not click.
Signal Finished(Signal s, double seconds) {
  // The fade takes a quarter of the length, at most 80 ms: 15 ms for a 0.06 s click, 80 ms from
  // 0.32 s upwards.
  s.FadeEdges(0.0, std::min(0.25 * seconds, 0.08));
  return s;
}

}  // namespace

Signal Instruments::Tone(Wave wave, double from, double to, double seconds, double attack, double decay) {
  Signal out(seconds);
  double phase = 0.0;
  const double ratio = to / from;
  for (std::size_t i = 0; i < out.Size(); ++i) {
    const double t = static_cast<double>(i) / Signal::kRate;
    // Equal times give equal pitch ratios: from 400 to 100 Hz the midpoint is 200, not 250. `from`
    // must not be zero.
    const double f = from * std::pow(ratio, t / seconds);
    // Summing the phase keeps the wave continuous while the pitch moves; computing it as f * t
    // would bend the pitch wrongly.
    phase += f / Signal::kRate;
    out[i] = static_cast<float>(Oscillator(wave, phase) * Envelope(t, attack, decay));
  }
  return Finished(std::move(out), seconds);
}

Signal Instruments::Bell(double frequency, double seconds, double bright) {
  // Ratios of a small struck bar/bell; amplitudes fall off with the partial number.
  const double ratios[] = {1.0, 2.0, 2.76, 4.07, 5.4};
  const double amps[] = {1.0, 0.45, 0.35, 0.2, 0.12};
  std::vector<Mode> modes;
  // A one-second bell gets decays of 0.35, 0.175, 0.117, 0.088 and 0.07 s. `bright` leaves the
  // fundamental alone, so 0 gives a pure sine.
  for (int k = 0; k < 5; ++k)
    modes.push_back({frequency * ratios[k], amps[k] * (k == 0 ? 1.0 : bright), seconds * 0.35 / (1 + k)});
  return Modes(modes, seconds, 0.002);
}

Signal Instruments::NoiseSweep(std::uint64_t seed, Biquad::Shape shape, double from, double to, double q,
                               double seconds, double attack, double decay) {
  Signal out(seconds);
  Noise noise(seed);
  Biquad filter(shape, from, q);
  const double ratio = to / from;
  for (std::size_t i = 0; i < out.Size(); ++i) {
    const double t = static_cast<double>(i) / Signal::kRate;
    // New coefficients every 32 samples, about 0.7 ms, spare the trigonometry per sample.
    if (i % 32 == 0) filter.Set(from * std::pow(ratio, t / seconds), q);
    out[i] = static_cast<float>(filter.Process(noise.Sample()) * Envelope(t, attack, decay));
  }
  return Finished(std::move(out), seconds);
}

Signal Instruments::Modes(const std::vector<Mode>& modes, double seconds, double attack) {
  Signal out(seconds);
  for (std::size_t i = 0; i < out.Size(); ++i) {
    const double t = static_cast<double>(i) / Signal::kRate;
    double sum = 0.0;
    for (const Mode& m : modes) sum += m.amplitude * std::sin(kTwoPi * m.frequency * t) * Envelope(t, attack, m.decay);
    out[i] = static_cast<float>(sum);
  }
  return Finished(std::move(out), seconds);
}

// Twelve semitones double the frequency: 12 gives 880 Hz, -12 gives 220 Hz.
double Instruments::Note(double semitones) { return 440.0 * std::pow(2.0, semitones / 12.0); }

}  // namespace tools
