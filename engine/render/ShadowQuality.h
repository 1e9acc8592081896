#pragma once
#include <string_view>

namespace engine {

/// How finely the sun's shadows are sampled, chosen for the OpenGL implementation. A GPU takes the
/// full map and 4 × 4 filtered taps; a software rasteriser (Mesa's llvmpipe or softpipe, SwiftShader),
/// where the shadow lookup and the map are much of the frame, takes a map of a quarter of the side
/// and 2 × 2 taps. The map covers only what the camera sees up to the shadows' distance
/// (ShadowFit), so that a 512² map is as fine in the scene as a 1024² one over the whole port was.
struct ShadowQuality {
    int mapSize = 2048;
    int tapsPerSide = 4;

    /// From the GL_RENDERER string.
    static ShadowQuality ForRenderer(std::string_view renderer);
    static bool IsSoftwareRenderer(std::string_view renderer);
};

}  // namespace engine
