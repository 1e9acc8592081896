/*
 * Holds samples in a vector and offers the operations that turn rendered layers into a finished
 * sound: mixing, scaling, fading, measuring and looping. Times in seconds become sample counts by
 * truncation, so a fraction of a sample is dropped.
 */
#include "Signal.h"

#include <algorithm>
#include <cmath>

namespace tools {

// A negative length gives an empty signal; 0.5 s gives 22050 samples.
Signal::Signal(double seconds)
    : samples_(static_cast<std::size_t>(std::max(0.0, seconds) * kRate), 0.0f) {}

Signal Signal::OfSamples(std::size_t count) {
  Signal signal;
  signal.samples_.assign(count, 0.0f);
  return signal;
}

void Signal::Mix(const Signal& other, double atSeconds, float gain) {
  // A negative start is taken as 0. The signal only ever grows: mixing 1 s at 0.5 s into a 1 s
  // signal makes it 1.5 s long.
  const auto offset = static_cast<std::size_t>(std::max(0.0, atSeconds) * kRate);
  if (samples_.size() < offset + other.Size()) samples_.resize(offset + other.Size(), 0.0f);
  for (std::size_t i = 0; i < other.Size(); ++i) samples_[offset + i] += gain * other[i];
}

void Signal::Scale(float gain) {
  for (float& s : samples_) s *= gain;
}

void Signal::FadeEdges(double inSeconds, double outSeconds) {
  const std::size_t n = samples_.size();
  // Fades longer than the signal are cut to its length; if the two overlap, their gains multiply.
  const auto in = std::min(n, static_cast<std::size_t>(inSeconds * kRate));
  const auto out = std::min(n, static_cast<std::size_t>(outSeconds * kRate));
  // Raised-cosine ramps: no corner in the envelope, so the fade itself does not click.
  auto ramp = [](std::size_t i, std::size_t len) {
    return static_cast<float>(0.5 - 0.5 * std::cos(M_PI * static_cast<double>(i) / len));
  };
  for (std::size_t i = 0; i < in; ++i) samples_[i] *= ramp(i, in);
  for (std::size_t i = 0; i < out; ++i) samples_[n - 1 - i] *= ramp(i, out);
}

void Signal::NormalisePeak(double peakDb) {
  const float peak = Peak();
  // A silent signal has no peak to divide by and stays as it is. A target of -20 dB makes the peak
  // 0.1.
  if (peak > 0.0f) Scale(static_cast<float>(DbToGain(peakDb) / peak));
}

float Signal::Peak() const {
  float peak = 0.0f;
  for (float s : samples_) peak = std::max(peak, std::fabs(s));
  return peak;
}

float Signal::Rms() const {
  if (samples_.empty()) return 0.0f;
  double sum = 0.0;
  // Summed in double, since a float total would lose small squares in a long sound.
  for (float s : samples_) sum += static_cast<double>(s) * s;
  return static_cast<float>(std::sqrt(sum / samples_.size()));
}

Signal Signal::MakeLoop(double loopSeconds, double fadeSeconds) const {
  const auto n = static_cast<std::size_t>(loopSeconds * kRate);
  const auto f = std::min(n, static_cast<std::size_t>(fadeSeconds * kRate));
  Signal loop;
  loop.samples_.assign(samples_.begin(), samples_.begin() + std::min(n, samples_.size()));
  loop.samples_.resize(n, 0.0f);
  // Sample n + i would follow sample n - 1; blending it into sample i makes the wrap continuous.
  for (std::size_t i = 0; i < f && n + i < samples_.size(); ++i) {
    const double t = static_cast<double>(i) / f;
    // The squares of the two gains add up to 1. At i = 0 the head is 0 and the tail 1, so the loop
    // starts on sample n, the one that followed its last sample.
    const double head = std::sin(t * M_PI / 2), tail = std::cos(t * M_PI / 2);
    loop.samples_[i] = static_cast<float>(head * samples_[i] + tail * samples_[n + i]);
  }
  return loop;
}

double DbToGain(double db) { return std::pow(10.0, db / 20.0); }
// Zero has no logarithm, so silence is reported as -200 dB.
double GainToDb(double gain) { return gain > 0.0 ? 20.0 * std::log10(gain) : -200.0; }

}  // namespace tools
