/*
 * Synthesises a set of named sounds. The one-shot recipes start from a silent Signal and mix in
 * layers from Instruments at chosen times and gains, and their layers end within that length, so
 * Mix does not lengthen it. Wind and Waves filter noise sample by sample and are folded into loops
 * by MakeLoop. Fixed noise seeds make the result repeatable, and All lists the recipes that Find
 * searches by name.
 */
#include "SoundRecipes.h"

#include <cmath>

#include "Biquad.h"
#include "Instruments.h"
#include "Noise.h"

namespace tools {
namespace {

using Wave = Instruments::Wave;
using Shape = Biquad::Shape;
constexpr double kTwoPi = 2.0 * M_PI;

double Seconds(std::size_t i) { return static_cast<double>(i) / Signal::kRate; }

// Gentle saturation: rounds off peaks so loud layers stay punchy instead of clipping.
void SoftClip(Signal& s, float drive) {
  // Dividing by tanh(drive) keeps full scale at full scale while lifting quieter samples: with
  // drive 1.5, 0.5 becomes 0.70 and 1.0 stays 1.0. The drive must not be zero.
  for (std::size_t i = 0; i < s.Size(); ++i) s[i] = std::tanh(drive * s[i]) / std::tanh(drive);
}

// A muted brass note: a saw with vibrato through a low-pass that opens and closes ("wah").
Signal Trombone(double frequency, double seconds, double vibratoDepth) {
  Signal out(seconds);
  Biquad filter(Shape::LowPass, 400, 2.0);
  double phase = 0.0;
  for (std::size_t i = 0; i < out.Size(); ++i) {
    const double t = Seconds(i), u = t / seconds;
    // The vibrato, 5.5 times a second, grows from nothing over the first 0.3 s, so the note starts
    // at its true pitch.
    const double vibrato = 1.0 + vibratoDepth * std::sin(kTwoPi * 5.5 * t) * std::min(1.0, t / 0.3);
    phase += frequency * vibrato / Signal::kRate;
    // Fully open at about 31% of the note and closed again from 62.5% on, because the min holds
    // the sine at pi. The cutoff moves from 350 to 1650 Hz and back.
    const double open = std::sin(M_PI * std::min(1.0, u * 1.6));
    if (i % 32 == 0) filter.Set(350 + 1300 * open, 2.0);
    // A rise of 30 ms and a fall of 80 ms to the very end; this note does not pass through the
    // fade Instruments applies, so it must reach silence by itself.
    const double amp = std::min(1.0, t / 0.03) * std::min(1.0, (seconds - t) / 0.08);
    out[i] = static_cast<float>(filter.Process(static_cast<float>(2.0 * (phase - std::floor(phase)) - 1.0)) * amp);
  }
  return out;
}

Signal CargoRelease() {
  Signal s(0.32);
  s.Mix(Instruments::Modes({{2400, 1.0, 0.004}, {3700, 0.6, 0.003}, {1250, 0.5, 0.012}}, 0.05), 0.0, 0.5f);
  s.Mix(Instruments::Tone(Wave::Sine, 320, 150, 0.1, 0.001, 0.025), 0.0, 0.6f);
  // This layer starts at 15 ms and lasts 0.3 s, ending at 0.315 s, just inside the 0.32 s signal.
  s.Mix(Instruments::NoiseSweep(11, Shape::BandPass, 2800, 450, 1.3, 0.3, 0.07, 0.07), 0.015, 1.4f);
  return s;
}

Signal CargoSplash() {
  Signal s(1.1);
  s.Mix(Instruments::NoiseSweep(21, Shape::LowPass, 7000, 350, 0.7, 1.0, 0.004, 0.2), 0.0, 1.0f);
  s.Mix(Instruments::NoiseSweep(22, Shape::BandPass, 1100, 300, 1.5, 0.7, 0.01, 0.13), 0.02, 1.2f);
  s.Mix(Instruments::Tone(Wave::Sine, 190, 70, 0.25, 0.002, 0.07), 0.0, 0.6f);
  Noise drops(23);
  for (int k = 0; k < 12; ++k) {  // droplets falling back: short rising "bloops"
    // Pitch and time are drawn in statements of their own, which fixes the order of the draws; as
    // arguments of one call their order would be unspecified and the sound could change. The
    // latest drop ends at 0.82 s.
    const double f = drops.Range(600, 1500);
    const double at = drops.Range(0.08, 0.75);
    s.Mix(Instruments::Tone(Wave::Sine, f, f * 1.9, 0.07, 0.003, 0.02), at, static_cast<float>(drops.Range(0.1, 0.25)));
  }
  return s;
}

Signal CargoSuccess() {
  Signal s(1.1);
  // The three bells start 80 ms apart and ring over each other; the last is mixed at half the gain
  // of the others.
  s.Mix(Instruments::Bell(Instruments::Note(19), 1.0, 0.6), 0.0, 0.8f);   // E6
  s.Mix(Instruments::Bell(Instruments::Note(26), 0.9, 0.6), 0.08, 0.8f);  // B6
  s.Mix(Instruments::Bell(Instruments::Note(31), 0.8, 0.4), 0.16, 0.4f);  // E7
  return s;
}

Signal DropSpot() {
  const double f = Instruments::Note(7);  // E5
  Signal s(1.3);
  // The higher the partial, the shorter its decay: 0.4, 0.18 and 0.08 s. The sound starts bright
  // and thins out to a pure tone.
  s.Mix(Instruments::Tone(Wave::Sine, f, f, 1.3, 0.012, 0.4), 0.0, 1.0f);
  s.Mix(Instruments::Tone(Wave::Sine, 2 * f, 2 * f, 0.8, 0.01, 0.18), 0.0, 0.25f);
  s.Mix(Instruments::Tone(Wave::Sine, 2.76 * f, 2.76 * f, 0.5, 0.008, 0.08), 0.0, 0.1f);
  return s;
}

Signal FallWood() {
  Signal s(0.45);
  // Decays of 50 ms and less make a dry knock; the modes of FallMetal ring for up to 0.3 s.
  s.Mix(Instruments::Modes({{185, 1.0, 0.05}, {430, 0.6, 0.035}, {770, 0.35, 0.022}, {1160, 0.2, 0.014}}, 0.4), 0.0, 0.8f);
  s.Mix(Instruments::NoiseSweep(31, Shape::BandPass, 1600, 600, 1.0, 0.12, 0.001, 0.015), 0.0, 1.2f);
  s.Mix(Instruments::Tone(Wave::Sine, 115, 70, 0.3, 0.001, 0.06), 0.0, 0.8f);
  return s;
}

Signal FallMetal() {
  Signal s(1.1);
  // The modes at 523 and 528 Hz lie 5 Hz apart, so they beat five times a second and the ring
  // shimmers.
  s.Mix(Instruments::Modes({{212, 0.6, 0.25}, {523, 1.0, 0.3}, {528, 0.5, 0.3}, {1113, 0.6, 0.2},
                            {1782, 0.45, 0.14}, {2611, 0.3, 0.09}, {3490, 0.2, 0.06}}, 1.1), 0.0, 0.45f);
  s.Mix(Instruments::Tone(Wave::Sine, 95, 55, 0.3, 0.001, 0.07), 0.0, 0.8f);
  s.Mix(Instruments::NoiseSweep(41, Shape::HighPass, 3000, 3000, 0.7, 0.05, 0.0005, 0.006), 0.0, 0.6f);
  return s;
}

Signal FallHeavy() {
  Signal s(1.0);
  s.Mix(Instruments::Tone(Wave::Sine, 78, 36, 0.95, 0.002, 0.2), 0.0, 1.0f);
  s.Mix(Instruments::NoiseSweep(51, Shape::LowPass, 1000, 140, 0.8, 0.7, 0.001, 0.09), 0.0, 1.4f);
  s.Mix(Instruments::Modes({{140, 0.4, 0.09}, {265, 0.25, 0.05}, {410, 0.12, 0.03}}, 0.5), 0.0, 0.8f);
  // Applied after mixing, so the layers are shaped together; clipping them one by one would not
  // limit their sum.
  SoftClip(s, 1.5f);
  return s;
}

Signal FallSoft() {
  Signal s(0.5);
  s.Mix(Instruments::NoiseSweep(61, Shape::LowPass, 1300, 220, 0.9, 0.3, 0.008, 0.05), 0.0, 1.3f);
  Signal wobble(0.45);  // a squashy body jiggling: a low tone with a fast pitch wobble
  double phase = 0.0;
  for (std::size_t i = 0; i < wobble.Size(); ++i) {
    const double t = Seconds(i);
    // The pitch swings 35 Hz around 150 Hz, 14 times a second, and settles as the swing decays.
    // Tone can only glide from one pitch to another, so the wobble is rendered here.
    phase += (150 + 35 * std::sin(kTwoPi * 14 * t) * std::exp(-t / 0.15)) / Signal::kRate;
    wobble[i] = static_cast<float>(std::sin(kTwoPi * phase) * std::min(1.0, t / 0.01) * std::exp(-t / 0.11));
  }
  // At 0.45 s the decay still leaves under 2% of the level; the fade takes it to zero.
  wobble.FadeEdges(0.0, 0.08);
  s.Mix(wobble, 0.005, 0.8f);
  return s;
}

Signal FallBoom() {
  Signal s(2.0);
  // Four layers with different decays: a bright crack of 30 ms, the main burst, a falling low
  // tone, and a slow rumble that fades last.
  s.Mix(Instruments::NoiseSweep(71, Shape::LowPass, 9000, 2000, 0.7, 0.2, 0.0005, 0.03), 0.0, 1.0f);
  s.Mix(Instruments::NoiseSweep(72, Shape::LowPass, 2600, 80, 0.7, 1.9, 0.003, 0.35), 0.0, 1.6f);
  s.Mix(Instruments::Tone(Wave::Sine, 62, 27, 1.6, 0.004, 0.4), 0.0, 1.0f);
  s.Mix(Instruments::NoiseSweep(73, Shape::LowPass, 220, 60, 1.0, 1.9, 0.05, 0.6), 0.0, 3.0f);
  // A stronger drive than in FallHeavy, which lifts the quiet tail further against the peak.
  SoftClip(s, 2.5f);
  return s;
}

Signal UiClick() {
  Signal s(0.08);
  s.Mix(Instruments::Tone(Wave::Sine, 1500, 700, 0.06, 0.0008, 0.014), 0.0, 1.0f);
  s.Mix(Instruments::Modes({{3300, 1.0, 0.003}}, 0.02), 0.0, 0.3f);
  return s;
}

Signal LevelWin() {
  Signal s(1.9);
  const double steps[] = {3, 7, 10, 15};  // C5 E5 G5 C6
  // The notes start 110 ms apart but last 0.45 s, so they overlap. The bell above them sounds an
  // octave higher than the triangle tone.
  for (int k = 0; k < 4; ++k) {
    const double f = Instruments::Note(steps[k]);
    s.Mix(Instruments::Tone(Wave::Triangle, f, f, 0.45, 0.005, 0.14), 0.11 * k, 0.6f);
    s.Mix(Instruments::Bell(2 * f, 0.5, 0.3), 0.11 * k, 0.25f);
  }
  // The chord enters at 0.46 s, 130 ms after the last single note, and ends at 1.86 s, inside the
  // 1.9 s signal.
  for (double st : {15.0, 19.0, 22.0, 27.0}) {  // final C major chord with a high C on top
    const double f = Instruments::Note(st);
    s.Mix(Instruments::Tone(Wave::Triangle, f, f, 1.4, 0.01, 0.45), 0.46, 0.35f);
    s.Mix(Instruments::Bell(f, 1.4, 0.4), 0.46, 0.2f);
  }
  return s;
}

Signal LevelFail() {
  Signal s(2.2);
  const double steps[] = {-2, -3, -4, -5};  // G4 F#4 F4 E4, sliding down
  for (int k = 0; k < 4; ++k) {
    const bool last = k == 3;
    // Twelve semitones are taken off, so the notes sound an octave below the table: -2 becomes
    // -14, about 196 Hz. Notes of 0.34 s every 0.38 s leave gaps of 40 ms; the last one is longer
    // and alone has vibrato.
    s.Mix(Trombone(Instruments::Note(steps[k] - 12), last ? 1.0 : 0.34, last ? 0.025 : 0.0), 0.38 * k, 0.8f);
  }
  return s;
}

Signal NiceStack() {
  Signal s(1.3);
  const double steps[] = {19, 22, 24, 26, 29, 31};  // E6 G6 A6 B6 D7 E7, a pentatonic run up
  // A new bell every 55 ms while the earlier ones still ring; the sixth starts at 0.275 s and ends
  // at 1.075 s.
  for (int k = 0; k < 6; ++k)
    s.Mix(Instruments::Bell(Instruments::Note(steps[k]), 0.8, 0.8), 0.055 * k, 0.5f);
  s.Mix(Instruments::NoiseSweep(81, Shape::BandPass, 7000, 11000, 2.0, 0.9, 0.05, 0.25), 0.05, 0.5f);
  return s;
}

// A star of the win popup landing: a low thump under a bright two-bell chime.
Signal StarChime() {
  Signal s(0.9);
  s.Mix(Instruments::Tone(Wave::Sine, 140, 60, 0.18, 0.001, 0.05), 0.0, 0.7f);
  s.Mix(Instruments::Bell(Instruments::Note(22), 0.8, 0.5), 0.0, 0.6f);   // G6
  s.Mix(Instruments::Bell(Instruments::Note(27), 0.7, 0.5), 0.04, 0.45f);  // C7
  return s;
}

// Slow changes of the ambience repeat a whole number of times per loop, so the loop has no seam;
// whole numbers with no common factor keep the pattern from repeating inside the loop.
constexpr double kLoopSeconds = 30.0;
// `timesPerLoop` must be a whole number, so that t and t + kLoopSeconds give the same value;
// `phase` is in radians.
double Cycle(double t, double timesPerLoop, double phase) {
  return std::sin(kTwoPi * timesPerLoop * t / kLoopSeconds + phase);
}

Signal Wind() {
  // The extra second is the tail that MakeLoop blends into the start.
  Signal s(kLoopSeconds + 1.0);
  Noise noise(91);
  Biquad band(Shape::BandPass, 500, 2.5), body(Shape::LowPass, 250, 0.7), whistle(Shape::BandPass, 900, 14);
  for (std::size_t i = 0; i < s.Size(); ++i) {
    const double t = Seconds(i);
    // The weights add up to 0.45 around 0.55, so the gust stays between 0.1 and 1.0 and the wind
    // does not stop entirely.
    const double gust = 0.55 + 0.2 * Cycle(t, 4, 0.5) + 0.15 * Cycle(t, 7, 0) + 0.1 * Cycle(t, 11, 2.0);
    if (i % 32 == 0) {
      // The centre stays within 100 to 940 Hz, that of the whistle within 680 to 1220 Hz.
      band.Set(520 + 200 * Cycle(t, 3, 0) + 140 * Cycle(t, 8, 1.0) + 80 * Cycle(t, 13, 0.4), 2.5);
      whistle.Set(950 + 180 * Cycle(t, 5, 0.3) + 90 * Cycle(t, 9, 1.7), 14);
    }
    const float n = noise.Sample();
    // The three filters share one noise sample. The whistle grows with the square of the gust: its
    // weight is 0.6 at full gust but 0.15 at half.
    s[i] = static_cast<float>(gust * band.Process(n) + 0.35 * body.Process(n) +
                              0.6 * gust * gust * whistle.Process(n));
  }
  return s.MakeLoop(kLoopSeconds, 1.0);
}

// One wash of a wave: a quick rise to the crest, then a long draining fall (0..1, period `period`).
double Wash(double t, double period, double offset) {
  double u = std::fmod(t / period + offset, 1.0);
  // Both branches give 1 at u = 0.2, so the crest has no step. By the end of the period the fall
  // has reached about 0.03, close to the 0 the next rise starts from.
  return u < 0.2 ? std::sin(M_PI / 2 * u / 0.2) : std::exp(-(u - 0.2) * 4.5);
}

Signal Waves() {
  Signal s(kLoopSeconds + 1.0);
  Noise noise(101);
  Biquad wash(Shape::LowPass, 400, 0.7), rumble(Shape::LowPass, 140, 0.7), foam(Shape::BandPass, 3000, 0.8);
  for (std::size_t i = 0; i < s.Size(); ++i) {
    const double t = Seconds(i);
    // Periods of a seventh, a ninth and a quarter of the loop fit it a whole number of times,
    // which keeps the seam smooth. The weights add up to 1.35, so the min is needed to hold e at 1
    // when crests meet.
    const double e = std::min(1.0, 0.7 * Wash(t, kLoopSeconds / 7, 0.0) + 0.4 * Wash(t, kLoopSeconds / 9, 0.55) +
                                       0.25 * Wash(t, kLoopSeconds / 4, 0.3));
    if (i % 32 == 0) wash.Set(250 + 1700 * e, 0.7);
    const float n = noise.Sample();
    // Foam follows the cube of e and is heard mainly near the crest: a weight of 0.25 at e = 1 but
    // 0.03 at 0.5. The rumble stays constant underneath.
    s[i] = static_cast<float>((0.2 + 0.8 * e) * wash.Process(n) + 0.5 * rumble.Process(n) +
                              0.25 * e * e * e * foam.Process(n));
  }
  return s.MakeLoop(kLoopSeconds, 1.0);
}

}  // namespace

const std::vector<SoundRecipes::Recipe>& SoundRecipes::All() {
  // Built on the first call and kept until the program ends, so the reference returned here and
  // the pointers from Find stay valid. The two entries marked true are those whose functions
  // return a MakeLoop result.
  static const std::vector<Recipe> recipes = {
      {"cargoRelease", -4.0, false, CargoRelease},
      {"fx_cargo_splash", -3.0, false, CargoSplash},
      {"cargoSuccess", -13.0, false, CargoSuccess},  // several overlap at the finish
      {"dropSpot", -7.0, false, DropSpot},
      {"fall_wood", -3.0, false, FallWood},
      {"fall_metal", -3.0, false, FallMetal},
      {"fall_heavy", -3.0, false, FallHeavy},
      {"fall_soft", -5.0, false, FallSoft},
      {"fall_boom", -3.0, false, FallBoom},
      {"uiClick", -6.0, false, UiClick},
      {"levelWin", -3.0, false, LevelWin},
      {"levelFail", -3.0, false, LevelFail},
      {"niceStack", -3.0, false, NiceStack},
      {"starChime", -6.0, false, StarChime},
      {"wind", -12.0, true, Wind},
      {"waves", -10.0, true, Waves},
  };
  return recipes;
}

const SoundRecipes::Recipe* SoundRecipes::Find(const std::string& name) {
  // Names must match exactly, including case; an unknown name gives null, which the caller has to
  // check.
  for (const Recipe& r : All())
    if (r.name == name) return &r;
  return nullptr;
}

}  // namespace tools
