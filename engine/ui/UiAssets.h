#pragma once
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Font;
class Sprite;

/// Sprites and fonts by resource name ("UI/Heart", "Fonts/Comfortaa-Bold"), loaded once and shared.
/// A name becomes a file path through Resources::ResolvePath (the name is checked there, and a
/// missing file is a ResourceError naming it), unless SetResourceRoot gives another root
/// (`<root>/<name><extension>`, an empty root meaning Resources again) or SetPathResolver another rule. Sprites are ".png" files (rasterised from the SVG sources at build
/// time), fonts ".ttf". Slice borders of a sprite may be given in "<name>.png.border" as four
/// numbers: left bottom right top, in pixels.
class UiAssets {
public:
    using PathResolver = std::function<std::string(const std::string& name, const std::string& extension)>;

    static void SetResourceRoot(const std::string& root);
    static void SetPathResolver(PathResolver resolver);
    static std::string ResolvePath(const std::string& name, const std::string& extension);

    /// Throws std::runtime_error naming the resource when it is missing or unreadable.
    static std::shared_ptr<Sprite> LoadSprite(const std::string& name);
    /// Whether sprites are loaded with their pixels (the default) or with their size only, for runs
    /// where nothing draws. A change forgets the cached sprites.
    static void SetPixelsNeeded(bool needed);
    /// With pixels needed: sprites are opened for their size, and their pixels read when they are
    /// first drawn (Sprite::LoadFileDeferred), so that start-up reads only what the first screen
    /// shows. A sprite with a "<name>.half.png" beside it (the build rasterises every SVG at full
    /// and at half size) gets that as its half raster (UiTexture::half). Changing it forgets the
    /// cached sprites.
    static void SetPixelsDeferred(bool deferred);
    static std::shared_ptr<Font> LoadFont(const std::string& name);
    /// The game's one rounded font, "Fonts/Comfortaa-Bold".
    static std::shared_ptr<Font> DefaultFont();
    /// Forgets every cached sprite and font (those still held elsewhere stay alive).
    static void ClearCache();
};

}  // namespace engine
