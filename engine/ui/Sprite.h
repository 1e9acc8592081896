#pragma once
#include <memory>
#include <string>

#include "engine/ui/Rect.h"
#include "engine/ui/UiTexture.h"

namespace engine {

/// A picture for images and inline text sprites: a region of a texture, with optional slice
/// borders (for nine-sliced panels). Shared by every image that shows it.
class Sprite {
public:
    std::string name;
    std::shared_ptr<UiTexture> texture;
    /// The region in texture coordinates (y down, see UiTexture); the whole texture by default.
    Rect uvRect{{0.0f, 0.0f}, {1.0f, 1.0f}};
    /// Size of the region in pixels.
    Vec2 pixelSize{0.0f};
    /// Slice borders in pixels: left, bottom, right, top. Zero everywhere means not sliced.
    Vec4 border{0.0f};

    /// Loads a PNG (or any format stb_image reads) as RGBA8; throws std::runtime_error naming the
    /// file and the reason when it cannot.
    static std::shared_ptr<Sprite> LoadFile(const std::string& path, const std::string& name = {});
    /// The size of the picture in a file, without its pixels: for layout where nothing draws
    /// (headless runs). Throws as LoadFile does.
    static std::shared_ptr<Sprite> LoadFileSize(const std::string& path, const std::string& name = {});
    /// The size of the picture now and its pixels when it is first drawn (UiTexture::deferred).
    /// Throws as LoadFile does when the file cannot be opened. `halfPath`, when given, is the same
    /// picture at half the size (UiTexture::half), which the renderer may read instead; a file
    /// there that cannot be opened is left out.
    static std::shared_ptr<Sprite> LoadFileDeferred(const std::string& path, const std::string& name = {},
                                                    const std::string& halfPath = {});
    /// A sprite over pixels already in memory (RGBA8, rows top to bottom).
    static std::shared_ptr<Sprite> FromPixels(std::string name, int width, int height, std::vector<uint8_t> rgba);

    bool isSliced() const { return border != Vec4(0.0f); }
    float aspect() const { return pixelSize.y > 0.0f ? pixelSize.x / pixelSize.y : 1.0f; }
};

}  // namespace engine
