/*
 * Computes white pixels whose alpha alone carries the shape, with one coverage function serving
 * both the rounded square and the disc.
 */
#include "engine/ui/ShapeSprites.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace engine {
namespace {

/// Coverage of a pixel centre inside a rounded square, antialiased over one pixel.
float RoundedCoverage(float x, float y, float size, float radius) {
    // The nearest point of the inner square, which needs a radius of at most half the size. With
    // size 16 and radius 4, pixel centre (1.5, 1.5) is 3.54 from (4, 4) and gets coverage 0.96.
    float cx = std::clamp(x, radius, size - radius), cy = std::clamp(y, radius, size - radius);
    float distance = std::hypot(x - cx, y - cy);
    return std::clamp(radius - distance + 0.5f, 0.0f, 1.0f);
}

std::shared_ptr<Sprite> WhiteShape(const std::string& name, int size, float (*coverage)(float, float, float, float),
                                   float parameter) {
    std::vector<uint8_t> pixels(static_cast<size_t>(size) * size * 4, 255);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            pixels[(static_cast<size_t>(y) * size + x) * 4 + 3] =
                static_cast<uint8_t>(std::lround(255.0f * coverage(x + 0.5f, y + 0.5f, static_cast<float>(size), parameter)));
    return Sprite::FromPixels(name, size, size, std::move(pixels));
}
}  // namespace

std::shared_ptr<Sprite> ShapeSprites::Rounded(int size, int radius) {
    auto sprite = WhiteShape("rounded", size, &RoundedCoverage, static_cast<float>(radius));
    sprite->border = Vec4(static_cast<float>(radius));
    return sprite;
}

// At half the size as radius the inner square shrinks to the centre point, leaving a circle.
std::shared_ptr<Sprite> ShapeSprites::Disc(int size) { return WhiteShape("disc", size, &RoundedCoverage, size * 0.5f); }

}  // namespace engine
