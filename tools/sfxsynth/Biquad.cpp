/*
 * Computes filter coefficients from a frequency and a resonance, then filters one sample per
 * Process call from the last two inputs and outputs.
 */
#include "Biquad.h"

#include <algorithm>
#include <cmath>

#include "Signal.h"

namespace tools {

Biquad::Biquad(Shape shape, double frequency, double q) : shape_(shape) { Set(frequency, q); }

void Biquad::Set(double frequency, double q) {
  // The upper limit is 19845 Hz, below half the sample rate, so sin(w) stays positive; q must not
  // be zero.
  const double f = std::clamp(frequency, 10.0, Signal::kRate * 0.45);
  const double w = 2.0 * M_PI * f / Signal::kRate;
  const double alpha = std::sin(w) / (2.0 * q), c = std::cos(w);
  double b0 = 0, b1 = 0, b2 = 0;
  switch (shape_) {
    case Shape::LowPass: b0 = (1 - c) / 2; b1 = 1 - c; b2 = (1 - c) / 2; break;
    case Shape::HighPass: b0 = (1 + c) / 2; b1 = -(1 + c); b2 = (1 + c) / 2; break;
    case Shape::BandPass: b0 = alpha; b1 = 0; b2 = -alpha; break;  // 0 dB peak gain
  }
  const double a0 = 1 + alpha;
  b0_ = b0 / a0; b1_ = b1 / a0; b2_ = b2 / a0;
  a1_ = -2 * c / a0; a2_ = (1 - alpha) / a0;
}

float Biquad::Process(float x) {
  const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  // The older values move first; otherwise x1_ and y1_ would be overwritten before being saved.
  x2_ = x1_; x1_ = x; y2_ = y1_; y1_ = y;
  return static_cast<float>(y);
}

}  // namespace tools
