/*
 * Finds sprites and fonts by name and shares one object per name through caches in a single
 * AssetState. A load looks in the cache, resolves the name to a path, checks that the file exists,
 * reads it and only then stores it. The pixel settings choose which Sprite loader runs.
 */
#include "engine/ui/UiAssets.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string_view>

#include "engine/resources/Resources.h"
#include "engine/ui/Font.h"
#include "engine/ui/Sprite.h"

namespace engine {
namespace {
struct AssetState {
    std::string root;  // empty: the engine's resource lookup
    UiAssets::PathResolver resolver;
    std::map<std::string, std::shared_ptr<Sprite>> sprites;
    std::map<std::string, std::shared_ptr<Font>> fonts;
    bool pixelsNeeded = true;
    bool pixelsDeferred = false;
};
// Created on the first call, so it is ready whenever another static initialiser needs it.
AssetState& State() {
    static AssetState state;
    return state;
}
// Reads four numbers from an optional file beside the picture, such as "panel.png.border", in the
// order left, bottom, right, top. With fewer than four the sprite keeps its border.
void ReadBorder(const std::string& path, Sprite& sprite) {
    std::ifstream file(path + ".border");
    if (!file) return;
    Vec4 border(0.0f);
    if (file >> border.x >> border.y >> border.z >> border.w) sprite.border = border;
}
// "<name>.half.png" beside "<name>.png", where the build made one.
std::string HalfRasterBeside(const std::string& path) {
    constexpr std::string_view kPng = ".png";
    // Guards the cut below, since a path resolver may return some other ending. "heart.png" gives
    // "heart.half.png".
    if (!path.ends_with(kPng)) return {};
    std::string half = path.substr(0, path.size() - kPng.size()) + ".half.png";
    return std::filesystem::exists(half) ? half : std::string();
}
}  // namespace

void UiAssets::SetPixelsNeeded(bool needed) {
    // Sprites cached the other way would not suit.
    if (State().pixelsNeeded != needed) State().sprites.clear();
    State().pixelsNeeded = needed;
}

// Only a real change empties the cache. Sprites already handed out live on with their holders.
void UiAssets::SetPixelsDeferred(bool deferred) {
    if (State().pixelsDeferred != deferred) State().sprites.clear();
    State().pixelsDeferred = deferred;
}

// Cached names keep their objects when the root or resolver changes; ClearCache makes them resolve
// again.
void UiAssets::SetResourceRoot(const std::string& root) { State().root = root; }
void UiAssets::SetPathResolver(PathResolver resolver) { State().resolver = std::move(resolver); }

// A resolver takes precedence over the root, and the root over the engine's lookup.
std::string UiAssets::ResolvePath(const std::string& name, const std::string& extension) {
    if (State().resolver) return State().resolver(name, extension);
    if (State().root.empty()) return Resources::ResolvePath(name, extension).string();
    return (std::filesystem::path(State().root) / (name + extension)).string();
}

std::shared_ptr<Sprite> UiAssets::LoadSprite(const std::string& name) {
    auto& cache = State().sprites;
    if (auto found = cache.find(name); found != cache.end()) return found->second;
    std::string path = ResolvePath(name, ".png");
    if (!std::filesystem::exists(path)) throw std::runtime_error("sprite '" + name + "' not found (" + path + ")");
    // Size only wins over deferred when both settings apply.
    std::shared_ptr<Sprite> sprite = !State().pixelsNeeded ? Sprite::LoadFileSize(path, name)
                                     : State().pixelsDeferred ? Sprite::LoadFileDeferred(path, name, HalfRasterBeside(path))
                                                              : Sprite::LoadFile(path, name);
    ReadBorder(path, *sprite);
    // Reached only after a successful load, so a name that threw is tried afresh next time.
    cache[name] = sprite;
    return sprite;
}

std::shared_ptr<Font> UiAssets::LoadFont(const std::string& name) {
    auto& cache = State().fonts;
    if (auto found = cache.find(name); found != cache.end()) return found->second;
    std::string path = ResolvePath(name, ".ttf");
    if (!std::filesystem::exists(path)) throw std::runtime_error("font '" + name + "' not found (" + path + ")");
    std::shared_ptr<Font> font = Font::LoadFile(path, name);
    cache[name] = font;
    return font;
}

std::shared_ptr<Font> UiAssets::DefaultFont() { return LoadFont("Fonts/Comfortaa-Bold"); }

// Drops the caches' references only: objects in use survive, but loading the same name again makes
// a separate one.
void UiAssets::ClearCache() {
    State().sprites.clear();
    State().fonts.clear();
}

}  // namespace engine
