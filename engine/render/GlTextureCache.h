#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/RenderCosts.h"

namespace engine {

struct UiTexture;

/// GL textures for UiTexture pictures (sprites and font atlases): uploaded on first use and again
/// when the texture's version changes. The GL name is kept in `rendererHandle`. The texture of a
/// picture that is gone (its last shared owner let it go) is deleted at the next EvictGone; the
/// rest with the cache.
class GlTextureCache {
public:
    GlTextureCache() = default;
    /// Counts the time and number of its uploads in `costs`.
    explicit GlTextureCache(RenderCosts& costs) : _costs(&costs) {}
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    /// Binds `texture` to unit 0 (linear filtering, clamped). A picture whose pixels are still in
    /// its file is read now when `waitForPixels`, else asked of the loader's thread: false then,
    /// and the picture is left out of this frame rather than holding it up.
    bool Bind(const UiTexture& texture, bool waitForPixels);
    /// Whether binding `texture` would have to read its file first (after choosing its raster).
    bool NeedsFile(const UiTexture& texture) const;
    /// Whether the texture holds the picture's current pixels (after choosing its raster).
    bool Current(const UiTexture& texture) const;
    /// Where the window shows pictures at half their size or less, pictures with a half raster
    /// (UiTexture::half) are read from it: a quarter of the pixels to read, upload and keep. A
    /// picture changes raster when it is next bound or asked about, and is read again then.
    void UseHalfRasters(bool useHalf) { _halfRasters = useHalf; }
    bool halfRasters() const { return _halfRasters; }
    /// Deletes the textures of pictures that are gone; once a frame.
    void EvictGone();
    size_t size() const { return _entries.size(); }
    /// Pictures uploaded so far (a new texture or a new version of one).
    uint64_t uploads() const { return _uploads; }

private:
    struct Entry {
        unsigned name = 0;
        uint64_t version = 0;
        /// Set for a picture held by shared pointers (every picture from a file is).
        std::weak_ptr<const UiTexture> owner;
        bool owned = false;

        bool gone() const { return owned && owner.expired(); }
    };
    /// Copies the picture's pixels to its texture (bound), reading them first if need be.
    bool Upload(UiTexture& texture, Entry& entry, bool waitForPixels);
    /// Points `texture` at the raster the window's size calls for.
    void ChooseRaster(UiTexture& texture) const;
    std::unordered_map<const UiTexture*, Entry> _entries;
    uint64_t _uploads = 0;
    RenderCosts* _costs = nullptr;
    bool _halfRasters = false;
};

}  // namespace engine
