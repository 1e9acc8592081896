#pragma once

namespace tools {

// A second-order filter (Direct Form I) with the usual audio cookbook shapes.
// Frequencies in Hz at the synth's sample rate; q is the resonance (0.707 = no peak).
class Biquad {
public:
  enum class Shape { LowPass, HighPass, BandPass };

  Biquad(Shape shape, double frequency, double q);
  // Changes the response while keeping the filter's memory (for sweeps).
  void Set(double frequency, double q);
  float Process(float x);

private:
  Shape shape_;
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

}  // namespace tools
