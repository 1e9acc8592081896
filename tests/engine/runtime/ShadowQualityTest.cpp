#include "engine/render/ShadowQuality.h"

#include <gtest/gtest.h>

namespace {

TEST(ShadowQualityTest, SoftwareRasterisersTakeTheSmallMapAndFewerTaps) {
    struct Case {
        const char* renderer;
        bool software;
    };
    for (const Case& c : {Case{"llvmpipe (LLVM 15.0.6, 256 bits)", true}, Case{"softpipe", true},
                          Case{"Google SwiftShader", true}, Case{"Software Rasterizer", true},
                          Case{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
                          Case{"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false}, Case{"", false}}) {
        SCOPED_TRACE(c.renderer);
        const engine::ShadowQuality quality = engine::ShadowQuality::ForRenderer(c.renderer);
        EXPECT_EQ(engine::ShadowQuality::IsSoftwareRenderer(c.renderer), c.software);
        EXPECT_EQ(quality.mapSize, c.software ? 512 : 2048);
        EXPECT_EQ(quality.tapsPerSide, c.software ? 2 : 4);
        // The soft edge spans a number of map texels: taps per side over the map's side, twice the
        // GPU's share of the map on a software rasteriser (a sixteenth of the map to draw, an eighth of
        // the samples).
        EXPECT_FLOAT_EQ(static_cast<float>(quality.tapsPerSide) / static_cast<float>(quality.mapSize),
                        (c.software ? 8.0f : 4.0f) / 2048.0f);
    }
}

}  // namespace
