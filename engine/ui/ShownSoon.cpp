/*
 * Registers each marker on construction and, on request, walks the texts and images below the
 * running ones to prepare letters or list textures. Both walks include inactive children, since
 * the parts are expected to be hidden.
 */
#include "engine/ui/ShownSoon.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
std::vector<ShownSoon*>& Parts() {
    static std::vector<ShownSoon*> parts;
    return parts;
}

void Add(const UiTexture* picture, std::vector<const UiTexture*>& pictures) {
    // A linear search keeps pictures unique, including against entries the caller had already put
    // in the list.
    if (picture && std::find(pictures.begin(), pictures.end(), picture) == pictures.end()) pictures.push_back(picture);
}

void Add(const Sprite* sprite, std::vector<const UiTexture*>& pictures) {
    if (sprite) Add(sprite->texture.get(), pictures);
}
}  // namespace

ShownSoon::ShownSoon() { Parts().push_back(this); }

ShownSoon::ShownSoon(const ShownSoon& other) : Component(other), swapped(other.swapped), letters(other.letters) {
    Parts().push_back(this);
}

ShownSoon::~ShownSoon() { std::erase(Parts(), this); }

std::vector<ShownSoon*> ShownSoon::Running() {
    std::vector<ShownSoon*> running;
    for (ShownSoon* part : Parts())
        if (part->gameObject() && !part->gameObject()->isAsset() && part->enabled()) running.push_back(part);
    return running;
}

bool ShownSoon::RasteriseLetters(int most) {
    int left = most;
    for (const ShownSoon* part : Running())
        for (Text* text : part->gameObject()->GetComponentsInChildren<Text>(true)) {
            Font& font = *text->ResolvedFont();
            left -= font.RasteriseLetters(text->DrawnLetters(), left);
            left -= font.RasteriseLetters(part->letters, left);
            // True means the allowance is used up, even if that was the last letter. With 10
            // allowed, 7 from the text and 3 from `letters` end the call here, and the caller asks
            // again.
            if (left == 0) return true;
        }
    return false;
}

void ShownSoon::GatherPictures(std::vector<const UiTexture*>& pictures) {
    for (const ShownSoon* part : Running()) {
        for (const Image* image : part->gameObject()->GetComponentsInChildren<Image>(true)) Add(image->sprite.get(), pictures);
        for (Text* text : part->gameObject()->GetComponentsInChildren<Text>(true)) {
            Add(&text->ResolvedFont()->atlas(), pictures);
            if (const SpriteSet* set = text->spriteSet().get())
                for (const std::shared_ptr<Sprite>& sprite : set->sprites) Add(sprite.get(), pictures);
        }
        for (const std::shared_ptr<Sprite>& sprite : part->swapped) Add(sprite.get(), pictures);
    }
}

}  // namespace engine
