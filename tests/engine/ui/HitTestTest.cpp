/*
 * Asks which object lies topmost under a pixel and checks what decides it: drawing order, scale,
 * activity, target flags, masks, groups and the kind of canvas. Each test builds a small
 * hierarchy, probes it through HitAt, changes one thing and probes again. Panels are sized in
 * canvas units at two to the pixel, around the centre (270, 480).
 */
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;

namespace {

class HitTestTest : public ui_test::UiFixture {
protected:
    // Runs the layout before each probe, so a change made just before to a transform or size
    // already counts. Gives null when nothing is hit.
    GameObject* HitAt(Vec2 pixels) {
        Layout();
        return events->RaycastAt(pixels);
    }
};

TEST_F(HitTestTest, TopmostOfNestedPanelsWins) {
    Canvas* canvas = MakeCanvas();
    Image* back = MakePanel(canvas->transform(), "Back", {0.5f, 0.5f}, {0, 0}, {800, 800});
    Image* child = MakePanel(back->transform(), "Child", {0.5f, 0.5f}, {0, 0}, {200, 200});
    Image* sibling = MakePanel(canvas->transform(), "Later sibling", {0.5f, 0.5f}, {300, 0}, {200, 200});
    const Vec2 centre(270, 480);
    EXPECT_EQ(HitAt(centre), child->gameObject());
    EXPECT_EQ(HitAt(centre + Vec2(150, 0)), sibling->gameObject());  // drawn after Back and its child
    // Up here only Back is left: it reaches 200 pixels from the centre, the child and the sibling
    // just 50 above and below theirs.
    EXPECT_EQ(HitAt(centre + Vec2(0, 150)), back->gameObject());
    EXPECT_EQ(HitAt({5, 5}), nullptr);
    // Moving the child last among its siblings does not lift it above its parent's later sibling.
    child->transform().localScale = Vec3(4.0f);  // now 800 units wide, reaching under the sibling
    EXPECT_EQ(HitAt(centre + Vec2(150, 0)), sibling->gameObject());
}

TEST_F(HitTestTest, ScaledPanelsHitByTheirScaledRectangle) {
    Canvas* canvas = MakeCanvas();
    Image* panel = MakePanel(canvas->transform(), "Panel", {0.5f, 0.5f}, {0, 0}, {100, 100});  // 50 px
    const Vec2 centre(270, 480);
    struct Case { float scale; float offsetPixels; bool hit; };
    // Half the width is 25 pixels times the scale: 24 hits and 26 misses at scale 1, 49 and 51 lie
    // around 50 at scale 2, and 13 is just past 12.5 at scale 0.5. At scale 0 there is no area, so
    // even the exact centre misses.
    const Case cases[] = {{1.0f, 24.0f, true}, {1.0f, 26.0f, false}, {2.0f, 49.0f, true},
                          {2.0f, 51.0f, false}, {0.5f, 13.0f, false}, {0.0f, 0.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " offset " << c.offsetPixels);
        panel->transform().localScale = Vec3(c.scale, c.scale, 1.0f);
        EXPECT_EQ(HitAt(centre + Vec2(c.offsetPixels, 0)) != nullptr, c.hit);
    }
}

TEST_F(HitTestTest, InactiveDisabledAndNonTargetGraphicsArePassedOver) {
    Canvas* canvas = MakeCanvas();
    Image* back = MakePanel(canvas->transform(), "Back", {0.5f, 0.5f}, {0, 0}, {400, 400});
    Image* front = MakePanel(back->transform(), "Front", {0.5f, 0.5f}, {0, 0}, {400, 400});
    const Vec2 centre(270, 480);
    ASSERT_EQ(HitAt(centre), front->gameObject());

    // Each switch is turned back before the next is tried, so each one alone must be enough to let
    // the hit through to Back.
    front->gameObject()->SetActive(false);
    EXPECT_EQ(HitAt(centre), back->gameObject());
    front->gameObject()->SetActive(true);

    front->raycastTarget = false;
    EXPECT_EQ(HitAt(centre), back->gameObject());
    front->raycastTarget = true;

    front->SetEnabled(false);
    EXPECT_EQ(HitAt(centre), back->gameObject());
    front->SetEnabled(true);

    back->gameObject()->SetActive(false);  // takes its child along
    EXPECT_EQ(HitAt(centre), nullptr);
    back->gameObject()->SetActive(true);

    canvas->gameObject()->SetActive(false);
    EXPECT_EQ(HitAt(centre), nullptr);
}

TEST_F(HitTestTest, TextIsNotATargetByDefault) {
    Canvas* canvas = MakeCanvas();
    auto* label = MakeRect(canvas->transform(), "Label", {0.5f, 0.5f}, {0, 0}, {400, 100})->gameObject()->AddComponent<Text>();
    label->text = "HELLO";
    // The label's rectangle covers this point, so only its not being a target explains the miss.
    EXPECT_EQ(HitAt({270, 480}), nullptr);
}

TEST_F(HitTestTest, HigherSortOrderCanvasIsOnTop) {
    // The popups are made first, so being on top must come from the sort order and not from the
    // order of creation.
    Canvas* popups = MakeCanvas(10, "Popups");
    Canvas* screens = MakeCanvas(0, "Screens");
    Image* popup = MakePanel(popups->transform(), "Popup", {0.5f, 0.5f}, {0, 0}, {400, 400});
    MakePanel(screens->transform(), "Screen", {0.5f, 0.5f}, {0, 0}, {1080, 1920});
    EXPECT_EQ(HitAt({270, 480}), popup->gameObject());
    // Now below the screen's 0; the next probe has to read the new order.
    popups->sortOrder = -1;
    EXPECT_NE(HitAt({270, 480}), popup->gameObject());
}

TEST_F(HitTestTest, MaskClipsHitsOutsideItsRectangle) {
    Canvas* canvas = MakeCanvas();
    RectTransform* viewport = MakeRect(canvas->transform(), "Viewport", {0.5f, 0.5f}, {0, 0}, {200, 200});
    viewport->gameObject()->AddComponent<RectMask>();
    Image* content = MakePanel(viewport->transform(), "Content", {0.5f, 0.5f}, {0, 0}, {1000, 200});
    EXPECT_EQ(HitAt({270, 480}), content->gameObject());
    // The viewport ends at pixel 320 and the content at 520, so pixel 350 is on the content but
    // outside the mask.
    EXPECT_EQ(HitAt({270 + 80, 480}), nullptr);  // content is there, but clipped away
}

TEST_F(HitTestTest, CanvasGroupThatDoesNotBlockRaycastsLetsHitsThrough) {
    Canvas* canvas = MakeCanvas();
    Image* back = MakePanel(canvas->transform(), "Back", {0.5f, 0.5f}, {0, 0}, {400, 400});
    Image* overlay = MakePanel(canvas->transform(), "Overlay", {0.5f, 0.5f}, {0, 0}, {400, 400});
    auto* group = overlay->gameObject()->AddComponent<CanvasGroup>();
    EXPECT_EQ(HitAt({270, 480}), overlay->gameObject());
    // The overlay is still drawn and still a target itself; the group above the hit test's choice
    // is what lets the pointer through to Back.
    group->blocksRaycasts = false;
    EXPECT_EQ(HitAt({270, 480}), back->gameObject());
}

TEST_F(HitTestTest, WorldCanvasTakesHitsOnlyThroughAProjector) {
    Canvas* world = MakeCanvas(0, "World");
    world->renderMode = Canvas::RenderMode::WorldSpace;
    world->rectTransform().sizeDelta = {4, 2};
    world->transform().localPosition = {10, 5, 0};
    Image* plate = MakePanel(world->transform(), "Plate", {0.5f, 0.5f}, {0, 0}, {4, 2});
    // The plate is centred at world (10, 5), yet world coordinates must not be mistaken for pixels
    // when no projector is set.
    EXPECT_EQ(HitAt({10, 5}), nullptr);
    // A projector that maps world x, y to pixels × 10.
    events->SetWorldToScreen([](const Vec3& at, Vec2& screen) {
        screen = Vec2(at) * 10.0f;
        return true;
    });
    // The plate spans 8 to 12 across in the world, so pixels 80 to 120: 100 hits and 125 misses.
    EXPECT_EQ(HitAt({100, 50}), plate->gameObject());
    EXPECT_EQ(HitAt({125, 50}), nullptr);
}

}  // namespace
