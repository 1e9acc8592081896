#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// Pixels kept on the CPU for the renderer to upload. Rows run top to bottom: texture coordinate
/// (0, 0) is the first pixel in memory, the image's top-left. `channels` is 4 (RGBA8, straight
/// alpha) for sprites and 1 (R8) for a font's distance-field atlas. The renderer re-uploads when
/// `version` differs from the one it uploaded, and may keep its own id in `rendererHandle`.
///
/// A picture opened for its size only has `deferred` set and empty pixels: the renderer has them
/// read from `sourcePath` when it first draws the picture (PictureLoader), and may let them go
/// again once uploaded.
struct UiTexture : std::enable_shared_from_this<UiTexture> {
    std::string name;
    int width = 0;
    int height = 0;
    int channels = 4;
    std::vector<uint8_t> pixels;
    uint64_t version = 1;
    /// The file the pixels come from; empty for pixels made in memory.
    std::string sourcePath;
    /// The pixels are not in memory yet: they are in `sourcePath`.
    bool deferred = false;
    /// Every pixel's alpha is 255 (known once the pixels have been read).
    bool opaque = false;

    /// A file of the picture and the size of its raster.
    struct RasterFile {
        std::string path;
        int width = 0;
        int height = 0;
    };
    /// A picture from a file may also have a raster at half its width and height, made beside it
    /// at build time: `full` and `half` name both (`half.path` empty where there is none), and
    /// `sourcePath`, `width` and `height` are those of the one in use. The size a picture is laid
    /// out at is its sprite's, which stays the full raster's.
    RasterFile full, half;
    bool halfInUse = false;

    /// Reads the pixels from the half raster (or from the full one) from now on. When that changes
    /// the file, the pixels held are let go, to be read from it at the next upload (`version`
    /// rises). False when nothing changed: no half raster, or the one asked for is in use.
    bool UseHalfRaster(bool useHalf) {
        if (half.path.empty() || useHalf == halfInUse) return false;
        const RasterFile& chosen = useHalf ? half : full;
        sourcePath = chosen.path;
        width = chosen.width;
        height = chosen.height;
        std::vector<uint8_t>().swap(pixels);
        deferred = true;
        halfInUse = useHalf;
        ++version;
        return true;
    }

    /// Sets `opaque` from the pixels (RGBA only).
    void NoteOpacity() {
        opaque = channels == 4 && !pixels.empty();
        for (size_t i = 3; opaque && i < pixels.size(); i += 4) opaque = pixels[i] == 255;
    }
    /// Owned by the renderer (a GL texture name, for example); 0 until it uploads.
    mutable uint64_t rendererHandle = 0;
};

}  // namespace engine
