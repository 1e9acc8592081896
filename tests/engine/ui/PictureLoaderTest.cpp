/*
 * Checks that a sprite opened from a file knows its size before its pixels are read, and that
 * pixels can be read, let go and read again. A texture is either deferred with no pixels or loaded
 * with all of them. LoadNow blocks until the pixels are there, while Request and TakeReady are
 * polled for work done on the loader's thread. The UiAssets settings are shared by the whole
 * process, so tests that change them put them back at their end.
 */
#include "engine/ui/PictureLoader.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/ui/Sprite.h"
#include "engine/ui/UiAssets.h"
#include "tests/support/TempDirectory.h"

using namespace engine;

namespace {

/// Two pictures on disk: a 3 × 2 one whose second pixel is green, and a file that is none.
class PictureLoaderTest : public ::testing::Test {
protected:
    // Also called from inside a test to put a valid picture back after the file was spoiled.
    void SetUp() override {
        // Four bytes a pixel in the order red, green, blue, alpha, with the top row first.
        const unsigned char pixels[2 * 3 * 4] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,
                                                 255, 255, 255, 0, 10, 20, 30, 40, 50, 60, 70, 80};
        png = (directory.path() / "Panel.png").string();
        ASSERT_TRUE(stbi_write_png(png.c_str(), 3, 2, 4, pixels, 3 * 4));
    }

    /// Asks the loader's thread until the pixels arrive (a condition, not a time limit on speed).
    static bool TakeWhenReady(UiTexture& texture) {
        // At least ten seconds of waiting in all, after which the caller gets false instead of a
        // hang.
        for (int i = 0; i < 2000; ++i) {
            // Taking comes before asking, so finished pixels are picked up without another
            // request. An unreadable file ends the loop with an exception, not with false.
            if (PictureLoader::Shared().TakeReady(texture)) return true;
            PictureLoader::Shared().Request(texture);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    testing_support::TempDirectory directory;
    std::string png;
};

TEST_F(PictureLoaderTest, ADeferredSpriteHasItsSizeAndItsPixelsOnlyOnceRead) {
    struct Case {
        const char* how;
        bool onTheThread;
    };
    // Both ways of reading must leave the texture in the same state, so the same checks follow
    // either one.
    for (const Case& c : {Case{"at once", false}, Case{"on the loader's thread", true}}) {
        SCOPED_TRACE(c.how);
        std::shared_ptr<Sprite> sprite = Sprite::LoadFileDeferred(png, "Panel");
        UiTexture& texture = *sprite->texture;
        EXPECT_EQ(sprite->pixelSize, Vec2(3, 2));
        EXPECT_TRUE(texture.deferred);
        EXPECT_TRUE(texture.pixels.empty());
        if (c.onTheThread) {
            ASSERT_TRUE(TakeWhenReady(texture));
        } else {
            PictureLoader::LoadNow(texture);
        }
        EXPECT_FALSE(texture.deferred);
        ASSERT_EQ(texture.pixels.size(), 3u * 2u * 4u);
        // Byte 5 is the second pixel's green: 1 × 4 + 1. In the red first pixel the same channel
        // is 0, so a shift by one pixel would show.
        EXPECT_EQ(texture.pixels[5], 255) << "second pixel green, rows top first";
        // Once uploaded the pixels may go; they are read again when needed.
        PictureLoader::Release(texture);
        EXPECT_TRUE(texture.deferred);
        EXPECT_TRUE(texture.pixels.empty());
        PictureLoader::LoadNow(std::vector<UiTexture*>{&texture});
        EXPECT_EQ(texture.pixels.size(), 3u * 2u * 4u);
    }
}

TEST_F(PictureLoaderTest, WorkMeanwhileRunsOnTheCallersThreadWhileFilesAreReadAndNotWithoutFiles) {
    std::shared_ptr<Sprite> sprite = Sprite::LoadFileDeferred(png, "Panel");
    int runs = 0;
    std::thread::id ranOn;
    // Counts its calls and notes its thread, so the test can tell a call on the loader's thread
    // from one on its own.
    auto meanwhile = [&] {
        ++runs;
        ranOn = std::this_thread::get_id();
    };
    PictureLoader::LoadNow(std::vector<UiTexture*>{sprite->texture.get()}, meanwhile);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(sprite->texture->pixels.size(), 3u * 2u * 4u) << "and the files are read when it returns";
    // The count stays at 1 from the call before, so callers can't rely on the callback running
    // when the list is empty.
    PictureLoader::LoadNow(std::vector<UiTexture*>{}, meanwhile);
    EXPECT_EQ(runs, 1) << "nothing to wait for: nothing is done meanwhile";
}

TEST_F(PictureLoaderTest, PixelsMadeInMemoryAreKeptAndAFileGoneBadIsReported) {
    std::shared_ptr<Sprite> made = Sprite::FromPixels("made", 1, 1, {1, 2, 3, 4});
    // Release has no effect here: letting go of pixels that have no file behind them would lose
    // them for good.
    PictureLoader::Release(*made->texture);
    EXPECT_FALSE(made->texture->deferred);
    EXPECT_EQ(made->texture->pixels.size(), 4u) << "nothing to read them back from";

    for (bool onTheThread : {false, true}) {
        std::shared_ptr<Sprite> sprite = Sprite::LoadFileDeferred(png, "Panel");
        // The size was already read, so opening has succeeded and only the later pixel read can
        // fail. The temporary stream closes at the end of this statement, so the new content is on
        // disk before that read.
        std::ofstream(png, std::ios::trunc) << "not a picture any more";
        if (onTheThread) {
            EXPECT_THROW(TakeWhenReady(*sprite->texture), std::runtime_error);
        } else {
            EXPECT_THROW(PictureLoader::LoadNow(*sprite->texture), std::runtime_error);
        }
        // Without a valid picture the second round would already fail when opening the sprite.
        SetUp();
    }
}

TEST_F(PictureLoaderTest, WindowedAssetsOpenSpritesForTheirSizeUntilDrawn) {
    UiAssets::SetResourceRoot(directory.str());
    UiAssets::SetPathResolver(nullptr);
    UiAssets::ClearCache();
    UiAssets::SetPixelsDeferred(true);
    std::shared_ptr<Sprite> deferred = UiAssets::LoadSprite("Panel");
    EXPECT_TRUE(deferred->texture->deferred);
    EXPECT_EQ(deferred->pixelSize, Vec2(3, 2));
    UiAssets::SetPixelsDeferred(false);
    std::shared_ptr<Sprite> eager = UiAssets::LoadSprite("Panel");
    // The first sprite is still held, so its address can't be reused and different pointers do
    // mean different sprites.
    EXPECT_NE(eager, deferred) << "the cache of the other kind is forgotten";
    EXPECT_FALSE(eager->texture->deferred);
    EXPECT_EQ(eager->texture->pixels.size(), 3u * 2u * 4u);
    // The cache and root outlive the fixture, whose directory they refer to, so both are reset
    // before the test ends.
    UiAssets::ClearCache();
    UiAssets::SetResourceRoot({});
}

/// "Panel" as its build makes it: the 3 × 2 raster and a 2 × 1 half raster beside it, all blue.
void WriteHalfRaster(const std::string& fullPng) {
    // Blue, where the full raster starts with a red pixel, so the first pixel tells which of the
    // two was read.
    const unsigned char blue[2 * 1 * 4] = {0, 0, 255, 255, 0, 0, 255, 255};
    // Cuts the four characters of ".png", so "Panel.png" becomes "Panel.half.png" in the same
    // directory.
    const std::string half = fullPng.substr(0, fullPng.size() - 4) + ".half.png";
    // A failed ASSERT leaves only this function; the calling test goes on and then stops at its
    // own check for the half path.
    ASSERT_TRUE(stbi_write_png(half.c_str(), 2, 1, 4, blue, 2 * 4));
}

TEST_F(PictureLoaderTest, APictureWithAHalfRasterReadsTheOneAskedForAndKeepsItsLaidOutSize) {
    WriteHalfRaster(png);
    UiAssets::SetResourceRoot(directory.str());
    UiAssets::SetPathResolver(nullptr);
    UiAssets::ClearCache();
    UiAssets::SetPixelsDeferred(true);
    std::shared_ptr<Sprite> sprite = UiAssets::LoadSprite("Panel");
    UiTexture& texture = *sprite->texture;
    ASSERT_FALSE(texture.half.path.empty()) << "the half raster beside the picture is found";
    EXPECT_EQ(texture.width, 3) << "the full raster until the renderer asks for the half";
    EXPECT_FALSE(texture.UseHalfRaster(false)) << "already in use";

    struct Step {
        bool half;
        int width, height;
        uint8_t firstRed, firstBlue;
    };
    uint64_t version = texture.version;
    // The texture starts on the full raster, so half, full, half makes every step a real change.
    for (const Step& step : {Step{true, 2, 1, 0, 255}, Step{false, 3, 2, 255, 0}, Step{true, 2, 1, 0, 255}}) {
        SCOPED_TRACE(step.half ? "half" : "full");
        // Reading and releasing first puts the texture in the state it has after an upload, with
        // its pixels gone, before the raster is switched.
        PictureLoader::LoadNow(texture);
        PictureLoader::Release(texture);
        ASSERT_TRUE(texture.UseHalfRaster(step.half));
        // The expected version moves on with each step, so exactly one increase per switch is
        // accepted.
        EXPECT_EQ(texture.version, ++version) << "a new raster is uploaded again";
        EXPECT_TRUE(texture.deferred);
        EXPECT_FALSE(texture.UseHalfRaster(step.half)) << "asked twice, changed once";
        PictureLoader::LoadNow(texture);
        EXPECT_EQ(texture.width, step.width);
        EXPECT_EQ(texture.height, step.height);
        ASSERT_EQ(texture.pixels.size(), static_cast<size_t>(step.width * step.height * 4));
        EXPECT_EQ(texture.pixels[0], step.firstRed);
        EXPECT_EQ(texture.pixels[2], step.firstBlue);
        // Layout uses the sprite's size, not the texture's, so switching rasters must not move or
        // resize anything on screen.
        EXPECT_EQ(sprite->pixelSize, Vec2(3, 2)) << "laid out at the full raster's size";
    }

    // Headless, pictures bring their size only: no half raster to choose.
    UiAssets::SetPixelsNeeded(false);
    // The cache isn't cleared by hand here, so the empty half path also shows that the earlier
    // sprite isn't handed out again.
    std::shared_ptr<Sprite> sized = UiAssets::LoadSprite("Panel");
    EXPECT_TRUE(sized->texture->half.path.empty());
    EXPECT_FALSE(sized->texture->UseHalfRaster(true));
    EXPECT_EQ(sized->pixelSize, Vec2(3, 2));
    UiAssets::SetPixelsNeeded(true);
    UiAssets::SetPixelsDeferred(false);
    UiAssets::ClearCache();
    UiAssets::SetResourceRoot({});
}

TEST_F(PictureLoaderTest, PicturesWithoutAHalfRasterStayAsTheyAre) {
    std::shared_ptr<Sprite> alone = Sprite::LoadFileDeferred(png, "Panel");
    // A half path that names no existing file counts as having no half raster.
    std::shared_ptr<Sprite> missing = Sprite::LoadFileDeferred(png, "Panel", (directory.path() / "none.half.png").string());
    std::shared_ptr<Sprite> made = Sprite::FromPixels("made", 1, 1, {1, 2, 3, 4});
    for (Sprite* sprite : {alone.get(), missing.get(), made.get()}) {
        SCOPED_TRACE(sprite->name);
        const uint64_t version = sprite->texture->version;
        EXPECT_FALSE(sprite->texture->UseHalfRaster(true));
        // An unchanged version matters because a higher one would have the same pixels uploaded
        // again.
        EXPECT_EQ(sprite->texture->version, version);
        EXPECT_EQ(sprite->texture->width, static_cast<int>(sprite->pixelSize.x));
    }
    EXPECT_EQ(made->texture->pixels.size(), 4u) << "pixels made in memory are never let go";
}

}  // namespace
