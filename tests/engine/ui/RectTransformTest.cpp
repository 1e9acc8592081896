/*
 * Checks how anchors, pivot, offset and size become a rectangle in window pixels, with y measured
 * upwards from the bottom. The canvas scale turns units into pixels, so most expected values are
 * unit sums times that scale. The tests go through direct placement, nesting, window resizing,
 * moves made on the transform itself, and sizes set on stretched anchors. Layout() comes between a
 * change and reading WorldBounds().
 */
#include <gtest/gtest.h>

#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;

namespace {

class RectTransformTest : public ui_test::UiFixture {};

// The first five vectors are inputs in canvas units, while the expected rectangle is in pixels and
// given as lower-left corner and size.
struct PlacementCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expectedWorld;  // window pixels at 540 × 960
};

TEST_F(RectTransformTest, PlacesByAnchorsPivotAndOffset) {
    // The canvas is 1080 × 1920 units over a 540 × 960 window: half a pixel per unit.
    const PlacementCase cases[] = {
        {"centre point", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {{220, 455}, {100, 50}}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {20, -40}, {100, 100}, {{10, 890}, {50, 50}}},
        {"bottom-right pivot", {1, 0}, {1, 0}, {1, 0}, {0, 0}, {300, 60}, {{390, 0}, {150, 30}}},
        {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -200}, {{25, 50}, {490, 860}}},
        {"stretched across the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 200}, {{0, 855}, {540, 100}}},
        {"pivot off the anchor", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {100, 100}, {{320, 530}, {50, 50}}},
    };
    Canvas* canvas = MakeCanvas();
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case adds another child to the same canvas; no group arranges them, so earlier ones
        // don't shift later ones.
        auto* rect = GameObject::Create(c.name, &canvas->transform())->AddComponent<RectTransform>();
        rect->anchorMin = c.anchorMin;
        rect->anchorMax = c.anchorMax;
        rect->pivot = c.pivot;
        rect->anchoredPosition = c.anchoredPosition;
        // The size is added to the span between the anchors. Stretched with insets gives 1080 -
        // 100 = 980 units, 490 pixels; with both anchors on one point the span is 0 and this is
        // the size itself.
        rect->sizeDelta = c.sizeDelta;
        Layout();
        Rect world = rect->WorldBounds();
        EXPECT_NEAR(world.min.x, c.expectedWorld.min.x, 1e-3f);
        EXPECT_NEAR(world.min.y, c.expectedWorld.min.y, 1e-3f);
        EXPECT_NEAR(world.size.x, c.expectedWorld.size.x, 1e-3f);
        EXPECT_NEAR(world.size.y, c.expectedWorld.size.y, 1e-3f);
    }
}

TEST_F(RectTransformTest, NestedScaledAndRotatedElementsCompose) {
    Canvas* canvas = MakeCanvas();
    RectTransform* outer = MakeRect(canvas->transform(), "Outer", {0.5f, 0.5f}, {0, 0}, {400, 400});
    outer->transform().localScale = Vec3(2.0f, 2.0f, 1.0f);
    RectTransform* inner = MakeRect(outer->transform(), "Inner", {1, 1}, {0, 0}, {100, 100});
    Layout();
    // Inner's top-right corner sits at outer's top-right (200, 200 from the centre), doubled.
    Rect bounds = inner->WorldBounds();
    // The canvas centre is at (270, 480) pixels. The corner is 200 units from it, doubled by the
    // outer scale and halved by the canvas scale, so 200 pixels.
    EXPECT_NEAR(bounds.max().x, 270.0f + 200.0f, 1e-3f);
    EXPECT_NEAR(bounds.max().y, 480.0f + 200.0f, 1e-3f);
    EXPECT_NEAR(bounds.size.x, 100.0f, 1e-3f);

    // The scale goes back to one so that only the rotation acts in the second half.
    outer->transform().localScale = Vec3(1.0f);
    outer->transform().SetLocalEulerAngles({0, 0, 90});
    Layout();
    // A quarter turn about the screen normal puts the top-right child at the top-left.
    Vec2 centre = inner->WorldBounds().center();
    // Inner's centre is (150, 150) units from outer's. The quarter turn makes that (-150, 150),
    // which is (-75, 75) pixels.
    EXPECT_NEAR(centre.x, 270.0f - 75.0f, 1e-2f);
    EXPECT_NEAR(centre.y, 480.0f + 75.0f, 1e-2f);
}

TEST_F(RectTransformTest, WindowResizeKeepsAnchoredPanelsInPlace) {
    Canvas* canvas = MakeCanvas();
    RectTransform* topBar = MakeRect(canvas->transform(), "TopBar", {0.5f, 1}, {0, -20}, {1080, 160});
    topBar->anchorMin = {0, 1};
    topBar->anchorMax = {1, 1};
    // With the anchors now spanning the full width, the old 1080 would be added on top of it; 0
    // makes the bar exactly as wide as the canvas.
    topBar->sizeDelta = {0, 160};
    RectTransform* bottomRight = MakeRect(canvas->transform(), "Pause", {1, 0}, {-30, 30}, {120, 120});
    RectTransform* centre = MakeRect(canvas->transform(), "Popup", {0.5f, 0.5f}, {0, 0}, {800, 600});

    struct Window { int width, height; float scale; };
    // The scale is the smaller of width / 1080 and height / 1920. For 720 × 960 these are 0.67 and
    // 0.5, so height decides; for 300 × 960 width does.
    const Window windows[] = {{540, 960, 0.5f}, {1080, 1920, 1.0f}, {720, 960, 0.5f}, {540, 1200, 0.5f}, {300, 960, 300.0f / 1080}};
    for (const Window& w : windows) {
        SCOPED_TRACE(testing::Message() << w.width << "x" << w.height);
        engine->SetScreenSize(w.width, w.height);
        Layout();
        EXPECT_FLOAT_EQ(canvas->scaleFactor(), w.scale);
        Rect bar = topBar->WorldBounds();
        EXPECT_NEAR(bar.max().y, w.height - 20 * w.scale, 1e-2f);
        EXPECT_NEAR(bar.min.x, 0.0f, 1e-2f);
        // At 720 × 960 the canvas is 720 / 0.5 = 1440 units wide, so the bar must follow the
        // canvas and not keep 1080 units.
        EXPECT_NEAR(bar.max().x, static_cast<float>(w.width), 1e-2f);
        Rect pause = bottomRight->WorldBounds();
        EXPECT_NEAR(pause.max().x, w.width - 30 * w.scale, 1e-2f);
        EXPECT_NEAR(pause.min.y, 30 * w.scale, 1e-2f);
        EXPECT_NEAR(pause.size.x, 120 * w.scale, 1e-2f);
        Vec2 middle = centre->WorldBounds().center();
        EXPECT_NEAR(middle.x, w.width * 0.5f, 1e-2f);
        EXPECT_NEAR(middle.y, w.height * 0.5f, 1e-2f);
    }
}

TEST_F(RectTransformTest, MovingTheTransformIsFoldedIntoTheAnchoredPosition) {
    Canvas* canvas = MakeCanvas();
    RectTransform* rect = MakeRect(canvas->transform(), "Moved", {0, 0}, {100, 100}, {50, 50});
    Layout();
    rect->transform().localPosition.x += 40.0f;  // as a position tween would
    Layout();
    // The 40 units are added to the 100 set before, while the untouched y keeps its value.
    EXPECT_FLOAT_EQ(rect->anchoredPosition.x, 140.0f);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 100.0f);
    // And the anchored position is the truth again afterwards.
    rect->anchoredPosition = {10, 10};
    Layout();
    // Ten units at half a pixel each. The earlier move of 40 is not added a second time.
    EXPECT_NEAR(rect->WorldBounds().min.x, 5.0f, 1e-3f);
}

TEST_F(RectTransformTest, SetSizeKeepsStretchedAnchors) {
    Canvas* canvas = MakeCanvas();
    RectTransform* rect = MakeRect(canvas->transform(), "Stretch", {0, 0}, {0, 0}, {0, 0});
    rect->SetAnchors({0, 0}, {1, 0});
    rect->SetSize({500, 100});
    // Across, the anchors span the whole 1080, so a width of 500 is stored as -580. No Layout() is
    // needed before reading the size.
    EXPECT_FLOAT_EQ(rect->sizeDelta.x, 500.0f - 1080.0f);
    EXPECT_EQ(rect->size(), Vec2(500, 100));
}

}  // namespace
