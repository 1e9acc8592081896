/*
 * Checks GlTextureCache against a real GL context: pictures are bound, destroyed, edited or
 * switched between two rasters, and the tests then look at the cache's entry and upload counts and
 * at what GL itself holds. Bind leaves the GL texture name in the picture's rendererHandle, which
 * is how a test can ask GL about a picture directly. A machine that opens no window skips the
 * tests.
 */
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <stb_image_write.h>

#include <memory>
#include <string>

#include "engine/render/GlTextureCache.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiTexture.h"
#include "tests/support/TempDirectory.h"
#include "engine/window/Window.h"

using namespace engine;

namespace {

// The 16 bytes are 2 × 2 texels of four channels, so alpha takes the grey value too.
std::shared_ptr<UiTexture> Picture(uint8_t grey) {
    auto texture = std::make_shared<UiTexture>();
    texture->width = 2;
    texture->height = 2;
    texture->pixels.assign(16, grey);
    return texture;
}

/// Each test draws into a small window of its own: the cache needs a current GL context.
class TextureCache : public testing::Test {
protected:
    void SetUp() override {
        WindowOptions options;
        options.width = 32;
        options.height = 32;
        std::string error;
        _window = Window::Open(options, &error);
        if (!_window) GTEST_SKIP() << "no window: " << error;
    }

private:
    // Keeps the context alive for the whole test: a cache is a local of the test body and is
    // destroyed before the fixture's members.
    std::unique_ptr<Window> _window;
};

}  // namespace

TEST_F(TextureCache, APictureThatIsGoneLosesItsTextureAndOneStillHeldKeepsIt) {
    GlTextureCache cache;
    std::shared_ptr<UiTexture> gone = Picture(10), kept = Picture(200);
    UiTexture inMemory;  // not held by a shared pointer: never taken for gone
    inMemory.width = inMemory.height = 1;
    inMemory.pixels.assign(4, 255);
    ASSERT_TRUE(cache.Bind(*gone, true));
    ASSERT_TRUE(cache.Bind(*kept, true));
    ASSERT_TRUE(cache.Bind(inMemory, true));
    // The names are copied out now because the handle is destroyed together with the picture.
    const auto goneName = static_cast<GLuint>(gone->rendererHandle);
    const auto keptName = static_cast<GLuint>(kept->rendererHandle);
    ASSERT_EQ(cache.size(), 3u);

    // Ends the picture's life, while its entry waits for EvictGone: the count then falls from 3 to
    // 2.
    gone.reset();
    cache.EvictGone();
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_FALSE(glIsTexture(goneName));
    EXPECT_TRUE(glIsTexture(keptName));
    EXPECT_TRUE(glIsTexture(static_cast<GLuint>(inMemory.rendererHandle)));
}

TEST_F(TextureCache, ANewPictureWhereAGoneOneLivedGetsItsOwnPixels) {
    GlTextureCache cache;
    // The same address for the new picture, as the allocator may hand it out again.
    alignas(UiTexture) static unsigned char storage[sizeof(UiTexture)];
    // The storage is static, so the deleter only runs the destructor and frees nothing. The
    // previous picture must be released before the next call, or two objects would share the
    // bytes.
    auto place = [](uint8_t grey) {
        auto* texture = new (storage) UiTexture();
        texture->width = texture->height = 2;
        texture->pixels.assign(16, grey);
        return std::shared_ptr<UiTexture>(texture, [](UiTexture* t) { t->~UiTexture(); });
    };
    std::shared_ptr<UiTexture> first = place(10);
    ASSERT_TRUE(cache.Bind(*first, true));
    first.reset();
    // EvictGone is deliberately not called in between: Bind itself has to tell the new picture
    // from the dead one at the same address.
    std::shared_ptr<UiTexture> second = place(200);
    ASSERT_TRUE(cache.Bind(*second, true));
    uint8_t texel[4] = {};
    GLuint framebuffer = 0;
    // glReadPixels reads a framebuffer, so the texture is attached to one. A red value of 10 would
    // mean the first picture's texels were still in use.
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, static_cast<GLuint>(second->rendererHandle), 0);
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    EXPECT_EQ(texel[0], 200);
    EXPECT_EQ(cache.size(), 1u);
}

TEST_F(TextureCache, UploadsCountNewPicturesAndNewVersionsOnly) {
    // Declared before the cache that is given it, so it is destroyed after the cache.
    RenderCosts costs;
    GlTextureCache cache(costs);
    std::shared_ptr<UiTexture> picture = Picture(10);
    ASSERT_TRUE(cache.Bind(*picture, true));
    ASSERT_TRUE(cache.Bind(*picture, true));
    EXPECT_EQ(cache.uploads(), 1u) << "a picture bound again is not uploaded again";
    picture->pixels.assign(16, 90);
    // The raised version announces the edited pixels, and the count goes from 1 to 2.
    ++picture->version;
    ASSERT_TRUE(cache.Bind(*picture, true));
    EXPECT_EQ(cache.uploads(), 2u);
    std::shared_ptr<UiTexture> other = Picture(200);
    ASSERT_TRUE(cache.Bind(*other, true));
    EXPECT_EQ(cache.uploads(), 3u);
    EXPECT_EQ(costs.picturesUploaded, 3) << "the frame's costs count the same uploads";
}

TEST_F(TextureCache, AWindowThatShowsPicturesAtHalfSizeUploadsTheirHalfRasters) {
    testing_support::TempDirectory directory;
    const std::string full = (directory.path() / "Sun.png").string(), half = (directory.path() / "Sun.half.png").string();
    // Holds 8 × 4 texels of four bytes, 128 in all; the half picture is written from the first 32.
    // The last argument of each write is the row length in bytes, 32 and 16.
    const std::vector<uint8_t> pixels(8 * 4 * 4, 200);
    ASSERT_TRUE(stbi_write_png(full.c_str(), 8, 4, 4, pixels.data(), 8 * 4));
    ASSERT_TRUE(stbi_write_png(half.c_str(), 4, 2, 4, pixels.data(), 4 * 4));
    std::shared_ptr<Sprite> sprite = Sprite::LoadFileDeferred(full, "Sun", half);
    // Asks GL for the width, which shows the raster that was really uploaded.
    auto uploadedWidth = [&] {
        GLint width = 0;
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(sprite->texture->rendererHandle));
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        return width;
    };
    GlTextureCache cache;
    struct Step {
        bool half;
        GLint width;
        uint64_t uploads;
    };
    // Only the second step repeats the raster before it, so only there does the count match before
    // Bind and the picture is current. Going back to half in the last step costs a third upload,
    // as the switch to full replaced the first half raster.
    for (const Step& step : {Step{true, 4, 1}, Step{true, 4, 1}, Step{false, 8, 2}, Step{true, 4, 3}}) {
        SCOPED_TRACE(step.half ? "half" : "full");
        cache.UseHalfRasters(step.half);
        // Asked first, before anything else looks at the picture: one about to change raster is not current.
        EXPECT_EQ(cache.Current(*sprite->texture), cache.uploads() == step.uploads);
        EXPECT_EQ(cache.NeedsFile(*sprite->texture), cache.uploads() != step.uploads);
        ASSERT_TRUE(cache.Bind(*sprite->texture, true));
        EXPECT_EQ(uploadedWidth(), step.width);
        EXPECT_EQ(cache.uploads(), step.uploads) << "a raster is uploaded once, and again only when the other was";
        EXPECT_TRUE(sprite->texture->pixels.empty()) << "the pixels go once uploaded";
    }
    // The sprite keeps the full picture's size although the last upload was 4 × 2.
    EXPECT_EQ(sprite->pixelSize, Vec2(8, 4));
}
