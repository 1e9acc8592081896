/*
 * Checks a read-back RGBA picture, makes its folder and encodes it as a PNG, logging the outcome
 * either way.
 */
#include "engine/render/Screenshot.h"

#include <stb_image_write.h>

#include "engine/core/Log.h"

namespace engine {

bool WritePng(const std::filesystem::path& path, const Picture& image) {
    // A 2 × 2 picture must hold exactly 16 bytes; the null renderer's empty one stops here.
    if (image.width <= 0 || image.height <= 0 || image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4) {
        Log::Warning("Screenshot: no picture to write to " + path.string());
        return false;
    }
    // A folder that cannot be made shows as a failed write below.
    std::error_code ignored;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ignored);
    if (!stbi_write_png(path.string().c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4)) {
        Log::Warning("Screenshot: could not write " + path.string());
        return false;
    }
    Log::Info("Screenshot written to " + path.string());
    return true;
}

}  // namespace engine
