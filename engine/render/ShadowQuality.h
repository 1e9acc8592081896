#pragma once
#include <string_view>

namespace engine {

/// How finely the sun's shadows are sampled, chosen for the OpenGL implementation. A GPU takes the
/// full map and 4 × 4 filtered taps; a software rasteriser (Mesa's llvmpipe or softpipe, SwiftShader),
/// where the shadow lookup is most of the frame, takes a map of half the side and 2 × 2 taps: the
/// same edge width in the scene, a quarter of the samples and of the map to draw.
struct ShadowQuality {
    int mapSize = 2048;
    int tapsPerSide = 4;

    /// From the GL_RENDERER string.
    static ShadowQuality ForRenderer(std::string_view renderer);
    static bool IsSoftwareRenderer(std::string_view renderer);
};

}  // namespace engine
