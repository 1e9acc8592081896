#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <memory>
#include <string>

#include "engine/render/GlTextureCache.h"
#include "engine/ui/UiTexture.h"
#include "engine/window/Window.h"

using namespace engine;

namespace {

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
    const auto goneName = static_cast<GLuint>(gone->rendererHandle);
    const auto keptName = static_cast<GLuint>(kept->rendererHandle);
    ASSERT_EQ(cache.size(), 3u);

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
    auto place = [](uint8_t grey) {
        auto* texture = new (storage) UiTexture();
        texture->width = texture->height = 2;
        texture->pixels.assign(16, grey);
        return std::shared_ptr<UiTexture>(texture, [](UiTexture* t) { t->~UiTexture(); });
    };
    std::shared_ptr<UiTexture> first = place(10);
    ASSERT_TRUE(cache.Bind(*first, true));
    first.reset();
    std::shared_ptr<UiTexture> second = place(200);
    ASSERT_TRUE(cache.Bind(*second, true));
    uint8_t texel[4] = {};
    GLuint framebuffer = 0;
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
    RenderCosts costs;
    GlTextureCache cache(costs);
    std::shared_ptr<UiTexture> picture = Picture(10);
    ASSERT_TRUE(cache.Bind(*picture, true));
    ASSERT_TRUE(cache.Bind(*picture, true));
    EXPECT_EQ(cache.uploads(), 1u) << "a picture bound again is not uploaded again";
    picture->pixels.assign(16, 90);
    ++picture->version;
    ASSERT_TRUE(cache.Bind(*picture, true));
    EXPECT_EQ(cache.uploads(), 2u);
    std::shared_ptr<UiTexture> other = Picture(200);
    ASSERT_TRUE(cache.Bind(*other, true));
    EXPECT_EQ(cache.uploads(), 3u);
    EXPECT_EQ(costs.picturesUploaded, 3) << "the frame's costs count the same uploads";
}
