#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Sprite.h"

namespace engine {

/// The pictures a text shows inline: "<sprite=N>" is `sprites[N]`. A text holds a shared set and can
/// be given another at run time (the heart or the star set); changing a set's contents in place
/// takes effect when `version` is raised (Touch).
class SpriteSet {
public:
    std::string name;
    std::vector<std::shared_ptr<Sprite>> sprites;
    uint64_t version = 1;

    SpriteSet() = default;
    SpriteSet(std::string setName, std::vector<std::shared_ptr<Sprite>> setSprites)
        : name(std::move(setName)), sprites(std::move(setSprites)) {}

    /// The sprite at `index`, or null when there is none.
    const Sprite* Get(int index) const {
        return index >= 0 && index < static_cast<int>(sprites.size()) ? sprites[index].get() : nullptr;
    }
    void Touch() { ++version; }
};

}  // namespace engine
