#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <set>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace testing_support {

/// Reading a rendered picture the way a player judges it: by which of the scene's colours a
/// region looks like. Colours are compared by chroma (each scaled so that its brightest channel is
/// 1), so that sun, shade and fog change a surface's brightness without changing what it matches.
class PictureCheck {
public:
    struct Named {
        const char* name;
        engine::Color color;
    };

    /// A PNG file as a Picture (rows from the top); empty when it cannot be read.
    static engine::Picture Load(const std::filesystem::path& file);

    static int DistinctColours(const engine::Picture& picture) {
        std::set<uint32_t> seen;
        for (size_t i = 0; i + 3 < picture.pixels.size(); i += 4 * 7)
            seen.insert(picture.pixels[i] << 16 | picture.pixels[i + 1] << 8 | picture.pixels[i + 2]);
        return static_cast<int>(seen.size());
    }

    /// The candidate a pixel's colour is nearest to.
    static const char* Nearest(const uint8_t* pixel, const std::vector<Named>& candidates) {
        const engine::Vec3 seen = Chroma(pixel[0] / 255.0f, pixel[1] / 255.0f, pixel[2] / 255.0f);
        const Named* best = &candidates.front();
        float bestDistance = 1e9f;
        for (const Named& candidate : candidates) {
            const float distance = glm::length(seen - Chroma(candidate.color.r, candidate.color.g, candidate.color.b));
            if (distance < bestDistance) bestDistance = distance, best = &candidate;
        }
        return best->name;
    }

    /// Share (0 to 1) of the pixels in a square of `radius` around (x, y from the top) whose nearest
    /// candidate is one of `expected`.
    static float Share(const engine::Picture& picture, int x, int y, int radius, const std::vector<Named>& candidates,
                       const std::vector<const char*>& expected) {
        int hits = 0, total = 0;
        for (int py = std::max(0, y - radius); py <= std::min(picture.height - 1, y + radius); ++py)
            for (int px = std::max(0, x - radius); px <= std::min(picture.width - 1, x + radius); ++px) {
                const char* nearest = Nearest(picture.At(px, py), candidates);
                ++total;
                for (const char* name : expected)
                    if (nearest == name) ++hits;
            }
        return total ? static_cast<float>(hits) / total : 0.0f;
    }

private:
    static engine::Vec3 Chroma(float r, float g, float b) {
        const float top = std::max({r, g, b, 1e-3f});
        return {r / top, g / top, b / top};
    }
};

}  // namespace testing_support
