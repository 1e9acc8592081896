// sfxsynth: synthesises the game's sounds.
//   sfxsynth OUTDIR [NAME...]   writes OUTDIR/<name>.wav for the named sounds (all when none given),
//                               reads each back and fails if it is silent or clipped.
//   sfxsynth --check FILE...    prints peak and RMS level of each WAV; fails on a silent one.
//   sfxsynth --list             prints the sound names.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "SoundRecipes.h"
#include "WavFile.h"

using tools::GainToDb;
using tools::Signal;
using tools::SoundRecipes;
using tools::WavFile;

namespace {

constexpr double kSilentRmsDb = -50.0;  // quieter than this on average counts as silence
constexpr double kClipPeakDb = -0.1;    // louder than this counts as clipping

// Prints the levels; true when the sound is audible and unclipped.
bool Check(const std::string& label, const Signal& s) {
  const double peak = GainToDb(s.Peak()), rms = GainToDb(s.Rms());
  const double seconds = static_cast<double>(s.Size()) / Signal::kRate;
  const bool ok = s.Size() > 0 && rms > kSilentRmsDb && peak < kClipPeakDb;
  std::printf("%-18s %5.2f s  peak %6.1f dBFS  rms %6.1f dBFS  %s\n", label.c_str(), seconds, peak, rms,
              ok ? "ok" : "BAD");
  return ok;
}

Signal Render(const SoundRecipes::Recipe& recipe) {
  Signal s = recipe.make();
  // One-shots end on a fade over their last fifth (at least 30 ms), so a ringing tail stops softly.
  const double seconds = static_cast<double>(s.Size()) / Signal::kRate;
  if (!recipe.loop) s.FadeEdges(0.002, std::max(0.03, 0.2 * seconds));
  s.NormalisePeak(recipe.peakDb);
  return s;
}

int Generate(const std::filesystem::path& dir, std::vector<std::string> names) {
  if (names.empty())
    for (const auto& r : SoundRecipes::All()) names.push_back(r.name);
  std::filesystem::create_directories(dir);
  bool ok = true;
  for (const std::string& name : names) {
    const SoundRecipes::Recipe* recipe = SoundRecipes::Find(name);
    if (!recipe) {
      std::fprintf(stderr, "sfxsynth: no sound called %s\n", name.c_str());
      return 2;
    }
    const std::string path = (dir / (name + ".wav")).string();
    WavFile::Write(path, Render(*recipe));
    ok = Check(name, WavFile::Read(path)) && ok;
  }
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
      std::fprintf(stderr, "usage: sfxsynth OUTDIR [NAME...] | --check FILE... | --list\n");
      return 2;
    }
    if (args[0] == "--list") {
      for (const auto& r : SoundRecipes::All()) std::printf("%s\n", r.name.c_str());
      return 0;
    }
    if (args[0] == "--check") {
      bool ok = args.size() > 1;
      for (std::size_t i = 1; i < args.size(); ++i) ok = Check(args[i], WavFile::Read(args[i])) && ok;
      return ok ? 0 : 1;
    }
    return Generate(args[0], {args.begin() + 1, args.end()});
  } catch (const std::exception& e) {
    std::fprintf(stderr, "sfxsynth: %s\n", e.what());
    return 1;
  }
}
