/*
 * Chooses shadow settings by a case-sensitive search of the renderer string for software
 * rasterisers' names; a string with none of them gets the struct's defaults.
 */
#include "engine/render/ShadowQuality.h"

namespace engine {

bool ShadowQuality::IsSoftwareRenderer(std::string_view renderer) {
    for (std::string_view software : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"})
        if (renderer.find(software) != std::string_view::npos) return true;
    return false;
}

ShadowQuality ShadowQuality::ForRenderer(std::string_view renderer) {
    if (IsSoftwareRenderer(renderer)) return {512, 2};
    return {};
}

}  // namespace engine
