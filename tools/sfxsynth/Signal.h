#pragma once
#include <cstddef>
#include <vector>

namespace tools {

// A mono sound at kRate samples per second; sample values are linear, full scale is 1.0.
class Signal {
public:
  static constexpr int kRate = 44100;

  Signal() = default;
  explicit Signal(double seconds);
  // A silent signal of exactly `count` samples.
  static Signal OfSamples(std::size_t count);

  std::size_t Size() const { return samples_.size(); }
  float& operator[](std::size_t i) { return samples_[i]; }
  float operator[](std::size_t i) const { return samples_[i]; }
  const std::vector<float>& Samples() const { return samples_; }

  // Adds `other` scaled by `gain`, starting `atSeconds` in; grows this signal if needed.
  void Mix(const Signal& other, double atSeconds, float gain = 1.0f);
  // Multiplies every sample by `gain`.
  void Scale(float gain);
  // Smooth fades at both ends, lengths in seconds (removes clicks at the edges).
  void FadeEdges(double inSeconds, double outSeconds);
  // Scales so that the largest absolute sample equals `peakDb` dBFS.
  void NormalisePeak(double peakDb);

  // Largest absolute sample, and root-mean-square level, both linear.
  float Peak() const;
  float Rms() const;

  // Makes a loop of `loopSeconds` from a signal at least that long plus `fadeSeconds`:
  // the extra tail is cross-faded (equal power) into the head, so the end joins the start.
  Signal MakeLoop(double loopSeconds, double fadeSeconds) const;

private:
  std::vector<float> samples_;
};

// dBFS to linear gain and back.
double DbToGain(double db);
double GainToDb(double gain);

}  // namespace tools
