#pragma once
#include <memory>

#include "engine/ui/Sprite.h"

namespace engine {

/// White sprites drawn in memory, for panels and buttons that need no picture file; tint them with
/// the image's colour. Edges are antialiased over one pixel.
class ShapeSprites {
public:
    /// A rounded square of `size` pixels with corners of `radius` pixels, sliced at the radius.
    static std::shared_ptr<Sprite> Rounded(int size, int radius);
    /// A disc `size` pixels across.
    static std::shared_ptr<Sprite> Disc(int size);
};

}  // namespace engine
