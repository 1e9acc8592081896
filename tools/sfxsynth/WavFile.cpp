/*
 * Builds a WAV image in memory and saves it in one write, and turns such a file back into samples.
 * Numbers are split into bytes by shifting, low byte first, so the host's byte order doesn't
 * matter. Reading relies on the fixed 44-byte header laid out when writing, so the two must change
 * together.
 */
#include "WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace tools {
namespace {

void PutU32(std::vector<char>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void PutU16(std::vector<char>& out, std::uint16_t v) {
  for (int i = 0; i < 2; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void PutTag(std::vector<char>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

std::uint32_t GetU32(const std::vector<char>& in, std::size_t at) {
  std::uint32_t v = 0;
  // The unsigned cast stops a byte of 0x80 or more from sign-extending over the higher bits.
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(in[at + i]);
  return v;
}

}  // namespace

void WavFile::Write(const std::string& path, const Signal& signal) {
  const auto dataBytes = static_cast<std::uint32_t>(signal.Size() * 2);
  std::vector<char> out;
  out.reserve(44 + dataBytes);
  // The RIFF size leaves out its own first 8 bytes: 100 samples give 200 data bytes and a size of
  // 236.
  PutTag(out, "RIFF"); PutU32(out, 36 + dataBytes); PutTag(out, "WAVE");
  PutTag(out, "fmt "); PutU32(out, 16); PutU16(out, 1); PutU16(out, 1);
  PutU32(out, Signal::kRate); PutU32(out, Signal::kRate * 2); PutU16(out, 2); PutU16(out, 16);
  PutTag(out, "data"); PutU32(out, dataBytes);
  for (float s : signal.Samples()) {
    const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    PutU16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file.write(out.data(), static_cast<std::streamsize>(out.size())))
    throw std::runtime_error("cannot write " + path);
}

Signal WavFile::Read(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::vector<char> in((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // A file that can't be opened leaves the buffer empty and so throws here too.
  if (in.size() < 44 || std::memcmp(in.data(), "RIFF", 4) != 0 || std::memcmp(in.data() + 36, "data", 4) != 0)
    throw std::runtime_error("not a 16-bit mono WAV from this tool: " + path);
  // The smaller size wins, so a truncated file is never read past its end; halving drops an odd
  // last byte.
  const std::size_t count = std::min<std::size_t>(GetU32(in, 40), in.size() - 44) / 2;
  Signal signal = Signal::OfSamples(count);
  for (std::size_t i = 0; i < count; ++i) {
    const auto lo = static_cast<unsigned char>(in[44 + 2 * i]);
    const auto hi = static_cast<unsigned char>(in[45 + 2 * i]);
    // The 16-bit cast restores the sign: bytes 00 80 become -32768, then -1.0.
    signal[i] = static_cast<std::int16_t>(lo | (hi << 8)) / 32768.0f;
  }
  return signal;
}

}  // namespace tools
