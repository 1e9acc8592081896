#pragma once
#include <cstdint>
#include <unordered_map>

namespace engine {

struct UiTexture;

/// GL textures for UiTexture pictures (sprites and font atlases): uploaded on first use and again
/// when the texture's version changes. The GL name is kept in `rendererHandle`; the textures are
/// deleted with the cache.
class GlTextureCache {
public:
    ~GlTextureCache();
    /// Binds `texture` to unit 0 (linear filtering, clamped).
    void Bind(const UiTexture& texture);

private:
    struct Entry {
        unsigned name = 0;
        uint64_t version = 0;
    };
    std::unordered_map<const UiTexture*, Entry> _entries;
};

}  // namespace engine
