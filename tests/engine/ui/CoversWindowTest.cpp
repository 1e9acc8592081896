/*
 * Checks when a list of UI quads hides everything behind it in a 540 × 960 window. Each case draws
 * one quad that differs from a covering one in a single respect, then asks CoversWindow. The same
 * list is asked again as a world canvas, which must not count as covering.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/UiDrawList.h"

using namespace engine;

namespace {

// Makes a texture of two pixels, the second with the given alpha. NoteOpacity comes last because
// it has to see the finished pixels.
std::shared_ptr<UiTexture> Texture(uint8_t alpha) {
    auto texture = std::make_shared<UiTexture>();
    texture->width = 2;
    texture->height = 1;
    texture->pixels = {10, 20, 30, 255, 40, 50, 60, alpha};
    texture->NoteOpacity();
    return texture;
}

TEST(CoversWindowTest, OnlyAnOpaqueUprightQuadOverTheWholeWindowHidesTheScene) {
    const auto opaque = Texture(255);
    // One step below 255 in a single pixel is enough to make the picture see-through.
    const auto seeThrough = Texture(254);
    struct Case {
        const char* what;
        Vec2 lo, hi;
        const UiTexture* texture;
        float alpha;
        bool clipped;
        bool tilted;
        bool covers;
    };
    const Case cases[] = {
        {"an opaque picture over the window", {-5, -5}, {545, 965}, opaque.get(), 1.0f, false, false, true},
        {"plain opaque colour", {0, 0}, {540, 960}, nullptr, 1.0f, false, false, true},
        {"a see-through pixel", {0, 0}, {540, 960}, seeThrough.get(), 1.0f, false, false, false},
        {"a faded colour", {0, 0}, {540, 960}, opaque.get(), 0.99f, false, false, false},
        {"short of the top", {0, 0}, {540, 959}, opaque.get(), 1.0f, false, false, false},
        {"clipped", {0, 0}, {540, 960}, opaque.get(), 1.0f, true, false, false},
        {"tilted", {-100, -100}, {640, 1060}, opaque.get(), 1.0f, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiDrawList list;
        list.SetClip(c.clipped, Rect::FromMinMax({0, 0}, {540, 960}));
        // The leaning quad still contains the whole window, so only its slanted sides can rule it
        // out.
        const float lean = c.tilted ? 50.0f : 0.0f;
        const Vec3 corners[4] = {{c.lo.x + lean, c.lo.y, 0}, {c.lo.x, c.hi.y, 0}, {c.hi.x - lean, c.hi.y, 0}, {c.hi.x, c.lo.y, 0}};
        Color color;
        color.a = c.alpha;
        list.AddQuad(corners, Rect{{0, 0}, {1, 1}}, c.texture, UiShader::Sprite, color);
        EXPECT_EQ(UiDrawList::CoversWindow({&list}, 540, 960), c.covers);
        list.screenSpace = false;
        EXPECT_FALSE(UiDrawList::CoversWindow({&list}, 540, 960)) << "a world canvas is drawn in the scene";
    }
}

}  // namespace
