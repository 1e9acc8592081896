/*
 * Checks a horizontal scroll view by feeding it presses, moves, releases and wheel events and then
 * reading its content position and velocity. Pointer positions are in window pixels and content
 * positions in canvas units, two units to a pixel. Position 0 shows the start of the content and
 * -2400 its end. What happens after a release, such as coasting or springing back, takes place
 * over the frames run afterwards.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollView.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;

namespace {

class ScrollViewTest : public ui_test::UiFixture {
protected:
    /// A horizontal view 800 × 400 units at the centre (400 × 200 px) over content 3200 units wide.
    ScrollView* MakeView(ScrollView::MovementType movement = ScrollView::MovementType::Clamped) {
        Canvas* canvas = MakeCanvas();
        Image* view = MakePanel(canvas->transform(), "View", {0.5f, 0.5f}, {0, 0}, {800, 400});
        view->gameObject()->AddComponent<RectMask>();
        auto* scroll = view->gameObject()->AddComponent<ScrollView>();
        // Anchored at the view's left edge, so position 0 lines up both starts. Moving on makes x
        // negative, down to 800 - 3200 = -2400.
        RectTransform* content = MakeRect(view->transform(), "Content", {0, 0.5f}, {0, 0}, {3200, 400});
        scroll->content.Set(content);
        scroll->vertical = false;
        scroll->movementType = movement;
        return scroll;
    }
    void Drag(Vec2 from, Vec2 to, int steps) {
        Press(from);
        // Equal steps with the last one exactly at the target, so the release adds no movement.
        // The cast keeps i / steps from being cut to 0 by integer division.
        for (int i = 1; i <= steps; ++i) MoveMouse(from + (to - from) * (static_cast<float>(i) / steps));
        Release(to);
    }
};

TEST_F(ScrollViewTest, DragMovesTheContentAlongItsAxisOnly) {
    ScrollView* scroll = MakeView();
    // Without this the content could coast on after the release and the exact distance would not
    // hold.
    scroll->inertia = false;
    Drag({400, 480}, {300, 520}, 5);  // 100 px left (200 units), 40 px up
    EXPECT_NEAR(scroll->contentPosition().x, -200.0f, 1e-3f) << "the content keeps to the finger";
    EXPECT_FLOAT_EQ(scroll->contentPosition().y, 0.0f);
}

TEST_F(ScrollViewTest, InertiaCarriesOnAndSlowsDown) {
    ScrollView* scroll = MakeView();
    Drag({450, 480}, {250, 480}, 4);
    // Read before any further frame runs, so these are the values at the moment of release.
    float atRelease = scroll->contentPosition().x;
    float speed = scroll->velocity().x;
    EXPECT_LT(speed, -100.0f) << "moving left when let go";
    Frames(10);
    EXPECT_LT(scroll->contentPosition().x, atRelease) << "still moving";
    // The velocity is negative, so a greater value means a slower movement to the left.
    EXPECT_GT(scroll->velocity().x, speed) << "but slower";
}

TEST_F(ScrollViewTest, StopMovementHaltsInertiaAtOnce) {
    ScrollView* scroll = MakeView();
    Drag({450, 480}, {250, 480}, 4);
    // A view already at rest would make the checks below pass without showing anything.
    ASSERT_NE(scroll->velocity().x, 0.0f);
    scroll->StopMovement();
    float stoppedAt = scroll->contentPosition().x;
    Frames(30);
    EXPECT_EQ(scroll->velocity(), Vec2(0.0f));
    EXPECT_FLOAT_EQ(scroll->contentPosition().x, stoppedAt);
}

TEST_F(ScrollViewTest, PressOnAMovingViewStopsIt) {
    ScrollView* scroll = MakeView();
    Drag({450, 480}, {250, 480}, 4);
    // This is the middle of the view, and no frame runs in between: the press itself must bring
    // the velocity to zero.
    Press({270, 480});
    EXPECT_EQ(scroll->velocity(), Vec2(0.0f));
    Release({270, 480});
}

TEST_F(ScrollViewTest, TheWheelScrollsTheViewUnderThePointerWithinItsEdges) {
    ScrollView* scroll = MakeView(ScrollView::MovementType::Elastic);
    scroll->scrollSensitivity = 60.0f;
    // The event carries its own position, which decides the view it goes to. The result is read
    // after one frame.
    auto wheel = [&](Vec2 at, Vec2 notches) {
        InputEvent event;
        event.type = InputEvent::Type::Scroll;
        event.position = at;
        event.scrollDelta = notches;
        engine->input().Queue(event);
        Frames(1);
        return scroll->contentPosition().x;
    };
    // The view covers 70 to 470 by 380 to 580 pixels, so the second point is outside it.
    const Vec2 over{270, 480}, beside{20, 900};
    struct Case {
        const char* what;
        Vec2 at;
        Vec2 notches;
        float contentX;
    };
    // The cases share one view, so each starts where the last one ended: -60, then two notches of
    // 60 more to -180. Ten notches up would give 420 and stop at 0. Even this elastic view isn't
    // stretched past its edges by the wheel.
    const Case cases[] = {
        {"down one notch: the content moves on", over, {0, -1}, -60.0f},
        {"the wheel's own x", over, {2, 0}, -180.0f},
        {"not over the view", beside, {0, -1}, -180.0f},
        {"up past the start edge stops at it", over, {0, 10}, 0.0f},
        {"down past the far edge stops at it", over, {0, -100}, -(3200.0f - 800.0f)},
    };
    for (const Case& c : cases) EXPECT_NEAR(wheel(c.at, c.notches), c.contentX, 1e-2f) << c.what;
    scroll->scrollSensitivity = 0.0f;
    EXPECT_NEAR(wheel(over, {0, 5}), -(3200.0f - 800.0f), 1e-2f) << "a view without a wheel leaves it alone";
}

TEST_F(ScrollViewTest, ClampedContentStaysInsideTheView) {
    ScrollView* scroll = MakeView(ScrollView::MovementType::Clamped);
    Drag({250, 480}, {500, 480}, 5);  // try to pull the start edge into view
    EXPECT_FLOAT_EQ(scroll->contentPosition().x, 0.0f);
    // The speed is large against the 2400 units there are to travel, so the edge ends the movement
    // before slowing down does.
    scroll->SetVelocity({-100000.0f, 0.0f});
    Frames(60);
    EXPECT_NEAR(scroll->contentPosition().x, -(3200.0f - 800.0f), 1e-2f) << "stopped at the far edge";
    EXPECT_NEAR(scroll->normalizedPosition().x, 1.0f, 1e-4f);
}

TEST_F(ScrollViewTest, ElasticContentSpringsBack) {
    ScrollView* scroll = MakeView(ScrollView::MovementType::Elastic);
    Drag({250, 480}, {400, 480}, 5);
    EXPECT_GT(scroll->contentPosition().x, 0.0f) << "stretched past the edge";
    // The pull is 150 pixels, which is 300 units; an elastic view follows only part of it.
    EXPECT_LT(scroll->contentPosition().x, 300.0f) << "by less than the pull";
    Frames(60);
    EXPECT_NEAR(scroll->contentPosition().x, 0.0f, 1e-3f);
}

TEST_F(ScrollViewTest, NormalizedPositionRoundTrips) {
    ScrollView* scroll = MakeView();
    const float fractions[] = {0.0f, 0.25f, 0.5f, 1.0f};
    for (float fraction : fractions) {
        scroll->SetNormalizedPosition({fraction, 0.0f});
        // The travel is content minus view, 2400 units, so a fraction of 0.25 puts the content at
        // -600.
        EXPECT_NEAR(scroll->contentPosition().x, -2400.0f * fraction, 1e-2f);
        EXPECT_NEAR(scroll->normalizedPosition().x, fraction, 1e-4f);
    }
}

TEST_F(ScrollViewTest, ButtonInsideClicksOnATapButNotOnADrag) {
    ScrollView* scroll = MakeView();
    // The button is a child of the content and moves with it; its left edge starts 200 units into
    // the content.
    auto* button = MakePanel(scroll->contentRect()->transform(), "Level", {0, 0.5f}, {200, 0}, {200, 200})
                       ->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    // Gives the button its place before its centre is read as the point to press.
    Layout();
    Vec2 onButton = button->rectTransform().WorldBounds().center();
    Press(onButton);
    Release(onButton);
    EXPECT_EQ(clicks, 1);
    // The content follows the pointer by 60 pixels, so the button is still under it at the
    // release. The click is held back because this was a drag, not because the pointer had left.
    Drag(onButton, onButton + Vec2(-60, 0), 3);
    EXPECT_EQ(clicks, 1);
    EXPECT_LT(scroll->contentPosition().x, 0.0f);
}

}  // namespace
