// The build rasterises every SVG picture at its own size, and the large ones also at half of it.

#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

TEST(ShippedPictures, EveryLargePictureHasAHalfRasterAndNoSmallOne) {
    // A picture this large on its longer side gets a half raster (resources/CMakeLists.txt).
    constexpr int kHalfRasterFrom = 400;
    const std::filesystem::path sources = std::filesystem::path(QS_SOURCE_DIR) / "resources";
    int pictures = 0, halves = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sources)) {
        if (entry.path().extension() != ".svg") continue;
        const std::filesystem::path relative = std::filesystem::relative(entry.path(), sources);
        SCOPED_TRACE(relative.string());
        std::filesystem::path full = std::filesystem::path(QS_RESOURCE_DIR) / relative;
        std::filesystem::path half = full;
        full.replace_extension(".png");
        half.replace_extension(".half.png");
        int width = 0, height = 0, halfWidth = 0, halfHeight = 0, channels = 0;
        ASSERT_TRUE(stbi_info(full.c_str(), &width, &height, &channels)) << full;
        ++pictures;
        if (std::max(width, height) < kHalfRasterFrom) {
            EXPECT_FALSE(std::filesystem::exists(half));
            continue;
        }
        ASSERT_TRUE(stbi_info(half.c_str(), &halfWidth, &halfHeight, &channels)) << half;
        EXPECT_LE(std::abs(2 * halfWidth - width), 1);
        EXPECT_LE(std::abs(2 * halfHeight - height), 1);
        ++halves;
    }
    EXPECT_GT(pictures, 50) << "the game's pictures are found";
    EXPECT_GE(halves, 12) << "five port backgrounds, five worlds, the logo and the sunburst";
}

}  // namespace
