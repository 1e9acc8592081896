#pragma once
#include <string>

#include "Signal.h"

namespace tools {

// RIFF/WAVE, PCM 16-bit, mono, Signal::kRate. Samples beyond full scale are clamped.
class WavFile {
public:
  // Throws std::runtime_error when the file cannot be written.
  static void Write(const std::string& path, const Signal& signal);
  // Reads a file written by Write (16-bit mono PCM); throws std::runtime_error otherwise.
  static Signal Read(const std::string& path);
};

}  // namespace tools
