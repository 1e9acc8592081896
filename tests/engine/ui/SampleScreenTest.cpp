/*
 * Lays out a complete sample screen and checks how its parts relate to each other instead of fixed
 * coordinates, so the same checks hold at every window size. Parts must lie inside their
 * containers, keep their order from top to bottom and leave texts enough room. The second test
 * turns the screen into draw commands and then presses its controls at the places where layout put
 * them.
 */
#include <gtest/gtest.h>

#include "engine/ui/UiDrawListBuilder.h"
#include "tests/uifixture/UiSampleScreen.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;

namespace {

class SampleScreenTest : public ui_test::UiFixture {
protected:
    // The slack, in the unit of the rectangles, lets edges that should coincide differ by
    // rounding.
    static bool Inside(const Rect& inner, const Rect& outer, float slack = 0.01f) {
        return inner.min.x >= outer.min.x - slack && inner.min.y >= outer.min.y - slack &&
               inner.max().x <= outer.max().x + slack && inner.max().y <= outer.max().y + slack;
    }
    // Two rectangles are apart if a gap exists on at least one axis; edges that just touch count
    // as apart.
    static bool Apart(const Rect& a, const Rect& b) {
        return a.max().x <= b.min.x || b.max().x <= a.min.x || a.max().y <= b.min.y || b.max().y <= a.min.y;
    }
};

TEST_F(SampleScreenTest, LaysOutAsDesignedAtEveryWindowSize) {
    // Built once and kept for all sizes, so each round also checks that the layout of the size
    // before leaves nothing behind.
    UiSampleScreen screen = UiSampleScreen::Build();
    struct Window { int width, height; };
    // The first three share the shape 9 × 16; 600 × 900 is wider for its height and 540 × 1170
    // narrower.
    const Window windows[] = {{540, 960}, {1080, 1920}, {720, 1280}, {600, 900}, {540, 1170}};
    for (const Window& w : windows) {
        SCOPED_TRACE(testing::Message() << w.width << "x" << w.height);
        engine->SetScreenSize(w.width, w.height);
        Layout();
        const Rect window{{0, 0}, {static_cast<float>(w.width), static_cast<float>(w.height)}};
        const Rect top = screen.topBar->WorldBounds();
        const Rect score = screen.score->rectTransform().WorldBounds();
        const Rect panel = screen.panel->rectTransform().WorldBounds();
        const Rect play = screen.play->rectTransform().WorldBounds();
        const Rect pause = screen.pause->rectTransform().WorldBounds();
        for (const Rect& part : {top, score, panel, play, pause}) EXPECT_TRUE(Inside(part, window));
        // Top to bottom: bar, score, panel, play; nothing overlaps.
        EXPECT_GE(top.min.y, score.max().y);
        EXPECT_GE(score.min.y, panel.max().y);
        EXPECT_GE(panel.min.y, play.max().y);
        EXPECT_NEAR(play.center().x, w.width * 0.5f, 0.01f);
        EXPECT_NEAR(pause.max().x, top.max().x, 0.01f) << "pause at the bar's right end";

        // Hearts in a row from the bar's left, evenly spaced, inside the bar.
        const auto& hearts = screen.hearts->transform().children();
        // Stops here on a wrong count, as the spacing loop would otherwise pass with too few
        // hearts.
        ASSERT_EQ(hearts.size(), 3u);
        Rect previous{};
        for (size_t i = 0; i < hearts.size(); ++i) {
            Rect heart = hearts[i]->gameObject().GetComponent<RectTransform>()->WorldBounds();
            EXPECT_TRUE(Inside(heart, top));
            if (i > 0) {
                // The gap is 15 canvas units, and bounds are in pixels, so it has to be scaled
                // before comparing.
                EXPECT_NEAR(heart.min.x - previous.max().x, 15 * screen.canvas->scaleFactor(), 0.01f);
            }
            previous = heart;
        }
        // Level buttons: four a row, inside the panel, none overlapping.
        const Rect view = screen.levels->viewRect().WorldBounds();
        EXPECT_TRUE(Inside(view, panel));
        for (size_t i = 0; i < screen.levelButtons.size(); ++i) {
            Rect cell = screen.levelButtons[i]->rectTransform().WorldBounds();
            // Only left and right are checked, because lower rows may lie outside the view until
            // it is scrolled.
            EXPECT_TRUE(cell.min.x >= view.min.x && cell.max().x <= view.max().x) << i;
            // The first button of a row is skipped: button 4, for example, follows button 3, which
            // ends the row above. Equal centre heights show that the other pairs share a row.
            if (i % 4 != 0) {
                Rect left = screen.levelButtons[i - 1]->rectTransform().WorldBounds();
                EXPECT_TRUE(Apart(left, cell)) << i;
                EXPECT_NEAR(left.center().y, cell.center().y, 0.01f) << i;
            }
        }
        // The first row is visible; the grid is taller than its view, so it scrolls.
        EXPECT_TRUE(Inside(screen.levelButtons[0]->rectTransform().WorldBounds(), view));
        // Both sizes are in canvas units, so the comparison doesn't depend on the window.
        EXPECT_GT(screen.levels->contentRect()->size().y, screen.levels->viewRect().size().y);
        // Texts fit their rectangles.
        for (Text* text : {screen.caption, screen.panelTitle, screen.reward}) {
            Vec2 needed = text->PreferredSize();
            EXPECT_LE(needed.x, text->rectTransform().size().x) << text->text;
            EXPECT_LE(needed.y, text->rectTransform().size().y) << text->text;
            // A text could fit its rectangle by wrapping, so a single line is asked for
            // separately.
            EXPECT_EQ(text->layout().lines.size(), 1u) << text->text;
        }
        EXPECT_TRUE(Inside(screen.sound->rectTransform().WorldBounds(), panel));
        EXPECT_TRUE(Apart(screen.sound->rectTransform().WorldBounds(), screen.reward->rectTransform().WorldBounds()));
    }
}

TEST_F(SampleScreenTest, DrawsEveryControlAndAnswersThePointer) {
    UiSampleScreen screen = UiSampleScreen::Build();
    std::vector<UiDrawList> lists;
    UiDrawListBuilder::Build(lists);
    ASSERT_EQ(lists.size(), 1u);
    bool hasText = false, hasInlineSprite = false;
    for (const UiDrawCommand& command : lists[0].commands) {
        // The flags gather over the whole list; text is told by its shader, the inline picture by
        // being the very same texture object.
        hasText |= command.shader == UiShader::DistanceField;
        hasInlineSprite |= command.texture == screen.rewardSprites->sprites[0]->texture.get();
    }
    EXPECT_TRUE(hasText);
    EXPECT_TRUE(hasInlineSprite);
    // The last command is unclipped, so clipping from the scrolling part doesn't reach the end of
    // the list.
    EXPECT_TRUE(lists[0].commands.back().clipped == false);

    int plays = 0;
    screen.play->onClick.Add([&] { ++plays; });
    Vec2 onPlay = screen.play->rectTransform().WorldBounds().center();
    Press(onPlay);
    // Asked between press and release, while the pointer is held on the button.
    EXPECT_TRUE(events->IsPointerOverGameObject());
    Release(onPlay);
    EXPECT_EQ(plays, 1);
    // Press and release at the same point make a tap, and one tap must leave this toggle off.
    Vec2 onSound = screen.sound->rectTransform().WorldBounds().center();
    Press(onSound);
    Release(onSound);
    EXPECT_FALSE(screen.sound->isOn());
}

}  // namespace
