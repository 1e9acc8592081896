#include "engine/render/GlTextureCache.h"

#include "engine/render/GlApi.h"

#include <optional>

#include "engine/ui/PictureLoader.h"
#include "engine/ui/UiTexture.h"

namespace engine {

GlTextureCache::~GlTextureCache() {
    for (auto& [texture, entry] : _entries) glDeleteTextures(1, &entry.name);
}

void GlTextureCache::ChooseRaster(UiTexture& texture) const {
    // A read of the other raster still on its way would not fit the new size.
    if (texture.UseHalfRaster(_halfRasters)) PictureLoader::Shared().Forget(texture);
}

bool GlTextureCache::NeedsFile(const UiTexture& shown) const {
    // Which file a picture's pixels come from changes nothing that is drawn but their detail.
    auto& texture = const_cast<UiTexture&>(shown);
    ChooseRaster(texture);
    if (!texture.deferred) return false;
    auto found = _entries.find(&texture);
    return found == _entries.end() || found->second.gone() || found->second.version != texture.version;
}

bool GlTextureCache::Current(const UiTexture& shown) const {
    // As NeedsFile: a picture about to change raster does not hold its current pixels.
    auto& texture = const_cast<UiTexture&>(shown);
    ChooseRaster(texture);
    auto found = _entries.find(&texture);
    return found != _entries.end() && !found->second.gone() && found->second.version == texture.version;
}

void GlTextureCache::EvictGone() {
    for (auto it = _entries.begin(); it != _entries.end();) {
        if (!it->second.gone()) {
            ++it;
            continue;
        }
        glDeleteTextures(1, &it->second.name);
        it = _entries.erase(it);
    }
}

bool GlTextureCache::Bind(const UiTexture& shown, bool waitForPixels) {
    // The pixels of a picture from a file are a copy of the file: reading them or letting them go
    // changes nothing that is drawn.
    auto& texture = const_cast<UiTexture&>(shown);
    ChooseRaster(texture);
    Entry& entry = _entries[&texture];
    glActiveTexture(GL_TEXTURE0);
    // A new picture where a gone one lived.
    if (entry.gone()) {
        glDeleteTextures(1, &entry.name);
        entry = {};
    }
    if (!entry.name) {
        entry.owner = texture.weak_from_this();
        entry.owned = !entry.owner.expired();
        glGenTextures(1, &entry.name);
        glBindTexture(GL_TEXTURE_2D, entry.name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        texture.rendererHandle = entry.name;
    }
    glBindTexture(GL_TEXTURE_2D, entry.name);
    if (entry.version != texture.version && texture.width > 0 && texture.height > 0) return Upload(texture, entry, waitForPixels);
    return true;
}

bool GlTextureCache::Upload(UiTexture& texture, Entry& entry, bool waitForPixels) {
    std::optional<RenderCosts::Timer> timer;
    if (_costs) timer.emplace(_costs->pictureUploads);
    if (texture.deferred && !PictureLoader::Shared().TakeReady(texture)) {
        if (!waitForPixels) {
            PictureLoader::Shared().Request(texture);
            return false;
        }
        PictureLoader::Shared().Forget(texture);
        PictureLoader::LoadNow(texture);
    }
    const bool single = texture.channels == 1;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, single ? GL_R8 : GL_RGBA8, texture.width, texture.height, 0, single ? GL_RED : GL_RGBA,
                 GL_UNSIGNED_BYTE, texture.pixels.data());
    entry.version = texture.version;
    ++_uploads;
    if (_costs) ++_costs->picturesUploaded;
    PictureLoader::Release(texture);
    return true;
}

}  // namespace engine
