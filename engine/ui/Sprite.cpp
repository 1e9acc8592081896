/*
 * Creates sprites that each cover a whole new texture, from an image file or from pixels in
 * memory. LoadFile decodes at once and hands the result to FromPixels. LoadFileSize asks only for
 * the dimensions, and LoadFileDeferred adds to its result what a later read needs. Failures are
 * thrown, so a returned pointer is not null.
 */
#include "engine/ui/Sprite.h"

#include <stb_image.h>

#include <stdexcept>

namespace engine {

std::shared_ptr<Sprite> Sprite::LoadFile(const std::string& path, const std::string& name) {
    int width = 0, height = 0, channels = 0;
    // The 4 makes stb_image deliver RGBA whatever the file holds; `channels` receives the file's
    // own count.
    stbi_uc* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!data) {
        const char* reason = stbi_failure_reason();
        throw std::runtime_error("sprite '" + path + "' cannot be read: " + (reason ? reason : "unknown error"));
    }
    // The cast comes first so that the whole product is computed in size_t, not int. The copy must
    // be complete before the buffer is freed.
    std::vector<uint8_t> pixels(data, data + static_cast<size_t>(width) * height * 4);
    stbi_image_free(data);
    return FromPixels(name.empty() ? path : name, width, height, std::move(pixels));
}

std::shared_ptr<Sprite> Sprite::LoadFileSize(const std::string& path, const std::string& name) {
    int width = 0, height = 0, channels = 0;
    if (!stbi_info(path.c_str(), &width, &height, &channels)) {
        const char* reason = stbi_failure_reason();
        throw std::runtime_error("sprite '" + path + "' cannot be read: " + (reason ? reason : "unknown error"));
    }
    auto texture = std::make_shared<UiTexture>();
    texture->name = name.empty() ? path : name;
    texture->width = width;
    texture->height = height;
    texture->channels = 4;
    auto sprite = std::make_shared<Sprite>();
    sprite->name = texture->name;
    sprite->texture = std::move(texture);
    sprite->pixelSize = Vec2(width, height);
    return sprite;
}

std::shared_ptr<Sprite> Sprite::LoadFileDeferred(const std::string& path, const std::string& name, const std::string& halfPath) {
    std::shared_ptr<Sprite> sprite = LoadFileSize(path, name);
    UiTexture& texture = *sprite->texture;
    texture.sourcePath = path;
    texture.deferred = true;
    int width = 0, height = 0, channels = 0;
    // `full` and `half` are filled in together or not at all.
    if (!halfPath.empty() && stbi_info(halfPath.c_str(), &width, &height, &channels)) {
        texture.full = {path, texture.width, texture.height};
        texture.half = {halfPath, width, height};
    }
    return sprite;
}

std::shared_ptr<Sprite> Sprite::FromPixels(std::string name, int width, int height, std::vector<uint8_t> rgba) {
    // The signs are tested first because a negative size would turn into a huge size_t. A 2 by 3
    // picture needs exactly 24 bytes.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4)
        throw std::runtime_error("sprite '" + name + "': pixel data does not match its size");
    auto texture = std::make_shared<UiTexture>();
    // Copied here, since the sprite takes `name` by move below.
    texture->name = name;
    texture->width = width;
    texture->height = height;
    texture->channels = 4;
    texture->pixels = std::move(rgba);
    texture->NoteOpacity();
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::move(name);
    sprite->texture = std::move(texture);
    sprite->pixelSize = Vec2(width, height);
    return sprite;
}

}  // namespace engine
