#pragma once
#include <functional>
#include <string>
#include <vector>

#include "Signal.h"

namespace tools {

// Every sound the game loads as Sounds/<name>.wav, with how loud it is written.
class SoundRecipes {
public:
  struct Recipe {
    std::string name;
    double peakDb;  // level of the loudest sample, dBFS
    bool loop;      // a seamless ambience loop (no edge fades)
    std::function<Signal()> make;
  };

  static const std::vector<Recipe>& All();
  // The recipe called `name`, or nullptr.
  static const Recipe* Find(const std::string& name);
};

}  // namespace tools
