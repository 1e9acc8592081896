#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// Pixels kept on the CPU for the renderer to upload. Rows run top to bottom: texture coordinate
/// (0, 0) is the first pixel in memory, the image's top-left. `channels` is 4 (RGBA8, straight
/// alpha) for sprites and 1 (R8) for a font's distance-field atlas. The renderer re-uploads when
/// `version` differs from the one it uploaded, and may keep its own id in `rendererHandle`.
struct UiTexture {
    std::string name;
    int width = 0;
    int height = 0;
    int channels = 4;
    std::vector<uint8_t> pixels;
    uint64_t version = 1;
    /// Owned by the renderer (a GL texture name, for example); 0 until it uploads.
    mutable uint64_t rendererHandle = 0;
};

}  // namespace engine
