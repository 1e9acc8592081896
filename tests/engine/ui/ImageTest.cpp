/*
 * Builds draw lists from canvases and inspects their quads, colours, texture coordinates, clip
 * rectangles and order, then loads sprites from files on disk. Image tests set up a panel, call
 * Draw and read vertices in pixels, half the size given in units. Each quad has four vertices,
 * starting bottom left and going on to top left and top right. The loading test changes settings
 * shared by the whole program and puts them back at its end.
 */
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <fstream>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiDrawListBuilder.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/TempDirectory.h"

using namespace engine;

namespace {

class ImageTest : public ui_test::UiFixture {
protected:
    // Rebuilds all lists and gives the first, so the test needs a canvas. The reference points
    // into the shared vector: read what you need from it before the next call.
    UiDrawList& Draw() {
        UiDrawListBuilder::Build(lists);
        return lists.at(0);
    }
    std::vector<UiDrawList> lists;
};

// Fills all four channels with 200. The width is widened to size_t first, so the whole product is
// computed in that type.
std::shared_ptr<Sprite> Solid(int width, int height) {
    return Sprite::FromPixels("solid", width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4, 200));
}

TEST_F(ImageTest, PlainColourIsOneUntexturedQuadOverTheRectangle) {
    Canvas* canvas = MakeCanvas();
    Image* image = MakePanel(canvas->transform(), "Plain", {0, 0}, {0, 0}, {200, 100});
    image->color = Color::Hex(0x112233).WithAlpha(0.5f);
    UiDrawList& list = Draw();
    ASSERT_EQ(list.quadCount(), 1);
    EXPECT_EQ(list.commands[0].texture, nullptr);
    EXPECT_EQ(list.vertices[0].position, Vec3(0, 0, 0));
    // 200 × 100 units become 100 × 50 pixels, and vertex 2 is the corner opposite vertex 0.
    EXPECT_EQ(list.vertices[2].position, Vec3(100, 50, 0));
    EXPECT_EQ(list.vertices[0].color, image->color);
    EXPECT_EQ(list.vertices[1].uv, Vec2(0, 0)) << "top-left corner samples the first row";
}

TEST_F(ImageTest, SlicedSpriteKeepsItsCornersAndStretchesItsMiddle) {
    Canvas* canvas = MakeCanvas();
    Image* image = MakePanel(canvas->transform(), "Panel", {0, 0}, {0, 0}, {400, 200});  // 200 × 100 px
    image->sprite = Solid(64, 64);
    image->sprite->border = Vec4(16, 8, 16, 24);  // left, bottom, right, top
    image->type = Image::Type::Sliced;
    UiDrawList& list = Draw();
    // Three columns by three rows, as the borders leave room for a middle both ways.
    ASSERT_EQ(list.quadCount(), 9);
    // Bottom-left cell: 16 × 8 units = 8 × 4 pixels, texture from u 0..0.25, v 1..0.875.
    EXPECT_EQ(list.vertices[0].position, Vec3(0, 0, 0));
    EXPECT_EQ(list.vertices[2].position, Vec3(8, 4, 0));
    EXPECT_EQ(list.vertices[0].uv, Vec2(0, 1));
    // The texture is 64 pixels square: 16 / 64 = 0.25 across, and 8 / 64 up from the bottom, where
    // v is 1.
    EXPECT_EQ(list.vertices[2].uv, Vec2(0.25f, 1 - 8.0f / 64));
    // Top-right cell ends at the rectangle's corner with the top border's height.
    const UiVertex* last = &list.vertices[8 * 4];
    EXPECT_EQ(last[2].position, Vec3(200, 100, 0));
    // The top right cell is 16 × 24 units, the right and top borders, hence 8 × 12 pixels.
    EXPECT_EQ(last[0].position, Vec3(200 - 8, 100 - 12, 0));
}

TEST_F(ImageTest, SlicedBordersShrinkInASmallRectangle) {
    Canvas* canvas = MakeCanvas();
    Image* image = MakePanel(canvas->transform(), "Small", {0, 0}, {0, 0}, {20, 100});
    image->sprite = Solid(64, 64);
    image->sprite->border = Vec4(20, 20, 20, 20);
    image->type = Image::Type::Sliced;
    UiDrawList& list = Draw();
    // The borders ask for 20 + 20 units in a width of 20, so they shrink to 10 each. Two columns
    // by three rows remain, and an empty cell makes no quad.
    EXPECT_EQ(list.quadCount(), 6) << "the middle column has no width left";
    for (const UiVertex& vertex : list.vertices) EXPECT_LE(vertex.position.x, 10.0f + 1e-4f);
}

TEST_F(ImageTest, PreserveAspectAndFill) {
    Canvas* canvas = MakeCanvas();
    Image* image = MakePanel(canvas->transform(), "Icon", {0, 0}, {0, 0}, {400, 200});
    image->sprite = Solid(100, 100);
    image->preserveAspect = true;
    // In canvas units, not pixels: the square picture is limited by the height of 200, and (400 -
    // 200) / 2 = 100 is left on either side.
    EXPECT_EQ(image->DrawnRect(), (Rect{{100, 0}, {200, 200}})) << "centred, as wide as high";
    image->preserveAspect = false;
    image->type = Image::Type::Filled;
    image->fillAmount = 0.25f;
    UiDrawList& list = Draw();
    EXPECT_EQ(list.vertices[2].position.x, 50.0f) << "a quarter of 400 units, in pixels";
    // The texture is cut at the same quarter, so the picture is uncovered bit by bit and not
    // squeezed.
    EXPECT_EQ(list.vertices[2].uv.x, 0.25f);
    image->fillAmount = 0.0f;
    EXPECT_EQ(Draw().quadCount(), 0);
}

TEST_F(ImageTest, GroupAlphaTintAndMaskReachTheDrawList) {
    Canvas* canvas = MakeCanvas();
    Image* view = MakePanel(canvas->transform(), "View", {0, 0}, {0, 0}, {200, 200});
    view->gameObject()->AddComponent<RectMask>();
    auto* group = view->gameObject()->AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    Image* inside = MakePanel(view->transform(), "Inside", {0, 0}, {0, 0}, {100, 100});
    inside->SetStateTint({0.5f, 0.5f, 0.5f, 1.0f});
    UiDrawList& list = Draw();
    // The mask clips what is inside it but not the graphic on its own object, so the two quads
    // differ in clipping and cannot share a command.
    ASSERT_EQ(list.commands.size(), 2u);
    EXPECT_FALSE(list.commands[0].clipped);
    EXPECT_TRUE(list.commands[1].clipped);
    EXPECT_EQ(list.commands[1].clipRect, (Rect{{0, 0}, {100, 100}}));
    // Vertex 4 is the first of the second quad, Inside. Its alpha is 1 × 0.5 from the parent's
    // group; its red of 0.5 comes from the tint alone.
    EXPECT_FLOAT_EQ(list.vertices[4].color.a, 0.5f);
    EXPECT_FLOAT_EQ(list.vertices[4].color.r, 0.5f);
    group->alpha = 0.0f;
    // Fully faded graphics are left out of the list and not drawn with alpha 0.
    EXPECT_EQ(Draw().quadCount(), 0);
}

// World canvases come before the screen ones whatever their sort order, here 100 against -2 and 3.
// Among the screen canvases the lower order comes first, to be drawn underneath. Canvases without
// any graphic still get a list.
TEST_F(ImageTest, SortOrderGivesTheListOrder) {
    Canvas* top = MakeCanvas(3, "Top");
    Canvas* bottom = MakeCanvas(-2, "Bottom");
    Canvas* world = MakeCanvas(100, "World");
    world->renderMode = Canvas::RenderMode::WorldSpace;
    UiDrawListBuilder::Build(lists);
    ASSERT_EQ(lists.size(), 3u);
    EXPECT_EQ(lists[0].canvas, world);
    EXPECT_FALSE(lists[0].screenSpace);
    EXPECT_EQ(lists[1].canvas, bottom);
    EXPECT_EQ(lists[2].canvas, top);
}

TEST_F(ImageTest, SpritesLoadFromPngWithOptionalBorders) {
    testing_support::TempDirectory directory;
    std::filesystem::create_directories(directory.path() / "UI");
    // Three pixels wide and two high, four bytes each, so the second row starts at byte 12.
    const unsigned char pixels[2 * 3 * 4] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,
                                             255, 255, 255, 0, 10, 20, 30, 40, 50, 60, 70, 80};
    std::string png = (directory.path() / "UI/Panel.png").string();
    ASSERT_TRUE(stbi_write_png(png.c_str(), 3, 2, 4, pixels, 3 * 4));
    // The border file takes the picture's full name plus a suffix. The unnamed stream closes at
    // the end of the statement, so the file is complete before it is loaded.
    std::ofstream(png + ".border") << "1 0 1 0\n";
    std::ofstream(directory.path() / "UI/Broken.png") << "not a picture";
    UiAssets::SetResourceRoot(directory.str());
    UiAssets::SetPathResolver(nullptr);
    // Anything loaded earlier under another root must not answer for these names.
    UiAssets::ClearCache();

    std::shared_ptr<Sprite> sprite = UiAssets::LoadSprite("UI/Panel");
    EXPECT_EQ(sprite->pixelSize, Vec2(3, 2));
    EXPECT_EQ(sprite->texture->channels, 4);
    EXPECT_EQ(sprite->texture->pixels[5], 255) << "second pixel green, rows top first";
    // Alpha of the first pixel in the second row, which is see-through; it must survive loading.
    EXPECT_EQ(sprite->texture->pixels[12 + 3], 0);
    EXPECT_EQ(sprite->border, Vec4(1, 0, 1, 0));
    EXPECT_EQ(UiAssets::LoadSprite("UI/Panel"), sprite) << "cached";
    EXPECT_THROW(UiAssets::LoadSprite("UI/Missing"), std::runtime_error);
    EXPECT_THROW(UiAssets::LoadSprite("UI/Broken"), std::runtime_error);

    // Where nothing draws, a sprite brings its size and borders for the layout but no pixels.
    UiAssets::SetPixelsNeeded(false);
    std::shared_ptr<Sprite> sized = UiAssets::LoadSprite("UI/Panel");
    EXPECT_NE(sized, sprite) << "the cache of sprites with pixels is forgotten";
    EXPECT_EQ(sized->pixelSize, Vec2(3, 2));
    EXPECT_EQ(sized->border, Vec4(1, 0, 1, 0));
    EXPECT_TRUE(sized->texture->pixels.empty());
    // Even without pixels the file has to be read for its size, so a broken picture is still
    // reported.
    EXPECT_THROW(UiAssets::LoadSprite("UI/Broken"), std::runtime_error);
    // Back to loading pixels, which must also drop the sprites that were cached without them.
    UiAssets::SetPixelsNeeded(true);
    EXPECT_FALSE(UiAssets::LoadSprite("UI/Panel")->texture->pixels.empty());
    UiAssets::ClearCache();
    UiAssets::SetResourceRoot({});
}

}  // namespace
