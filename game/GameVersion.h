#pragma once

namespace game {

/// The application version string, from the build.
const char* GameVersion();

}  // namespace game
