#pragma once
#include <string>

namespace engine {

/// Shows a modal error message in a desktop dialog when a display is there; false when it cannot
/// (headless, no display), so the caller's own stderr line is then the only report.
bool ShowErrorBox(const std::string& title, const std::string& message);

}  // namespace engine
