#pragma once
#include <filesystem>

#include "engine/render/Renderer.h"

namespace engine {

/// Writes `image` as a PNG; false (and a log line) when it cannot be written.
bool WritePng(const std::filesystem::path& path, const Picture& image);

}  // namespace engine
