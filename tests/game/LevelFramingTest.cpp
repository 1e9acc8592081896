// What keeps the level readable at phone size: the camera keeps the ship in frame while it follows
// a swinging piece, and labels of one landing stack instead of covering each other.
#include <gtest/gtest.h>

#include "CargoFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/level/CameraFraming.h"
#include "game/level/FloatingText.h"

namespace game_test {
namespace {

using engine::Vec3;
using game::CameraFraming;
using game::FloatingText;

// One row for KeepSpanInFrame: the offset the camera would like to take, the hull's extent, and
// the offset it is allowed.
struct SpanCase {
    // Printed when the row fails, to tell the cases apart.
    const char* what;
    float offset;
    float low, high;  // the hull along x, relative to the rig
    // Half of the width the frame shows, so the view covers offset - halfWidth to offset +
    // halfWidth.
    float halfWidth;
    float expected;
};

class CameraSpan : public testing::TestWithParam<SpanCase> {};

// The hull stays in view while the offset lies between high - halfWidth and low + halfWidth. For a
// hull of -5..5 and a half width of 7 that is -2..2, so 1 passes unchanged and -6 is held at -2. A
// hull of 1..9 allows 2..8, which moves even an offset of 0 to 2. When the hull is wider than the
// frame no offset fits, and the hull's middle is used: -8..6 gives -1.
TEST_P(CameraSpan, FollowsOnlyAsFarAsTheHullStaysInFrame) {
    const SpanCase& c = GetParam();
    EXPECT_FLOAT_EQ(CameraFraming::KeepSpanInFrame(c.offset, c.low, c.high, c.halfWidth), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, CameraSpan,
                         testing::Values(SpanCase{"room to follow", 1.0f, -5.0f, 5.0f, 7.0f, 1.0f},
                                         SpanCase{"held at the hull's right end", -6.0f, -5.0f, 5.0f, 7.0f, -2.0f},
                                         SpanCase{"held at the hull's left end", 6.0f, -5.0f, 5.0f, 7.0f, 2.0f},
                                         SpanCase{"a hull off the rig's centre", 0.0f, 1.0f, 9.0f, 7.0f, 2.0f},
                                         SpanCase{"a hull just as wide as the frame", 3.0f, -7.0f, 7.0f, 7.0f, 0.0f},
                                         SpanCase{"a hull wider than the frame", 3.0f, -8.0f, 6.0f, 7.0f, -1.0f}));

// Builds labels by hand under a bare canvas, so that their places and text sizes are known to the
// test.
class FloatingTextStackTest : public CargoFixture {
protected:
    // The root carries the place, the fade group and the behaviour, and a stretched child carries
    // the text. FloatingText is added last, when the text and the CanvasGroup are already there,
    // and the position is written after Place so that `at` has the last word.
    FloatingText* Label(engine::Transform& parent, Vec3 at, const char* text) {
        engine::GameObject* root = engine::GameObject::Create("label", &parent);
        root->AddComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, {0.0f, 0.0f}, {900.0f, 400.0f});
        root->transform.localPosition = at;
        engine::GameObject* child = engine::GameObject::Create("text", &root->transform);
        child->AddComponent<engine::RectTransform>()->Stretch();
        auto* label = child->AddComponent<engine::Text>();
        label->text = text;
        label->fontSize = 120.0f;
        root->AddComponent<engine::CanvasGroup>();
        return root->AddComponent<FloatingText>();
    }
    // Reads the group on the label's root, so it works only for labels that have a CanvasGroup
    // there.
    static float Alpha(const FloatingText& label) { return label.GetComponent<engine::CanvasGroup>()->alpha; }
};

TEST_F(FloatingTextStackTest, ALabelMadeOverOneStillShowingGoesAboveIt) {
    engine::Transform& canvas = engine::GameObject::Create("canvas")->transform;
    FloatingText* first = Label(canvas, Vec3(0.0f), "NICE STACK");
    Frames(1);
    // Measured after a frame has run, and used below as the unit for what counts as stacked.
    const float height = first->Extent().y;
    ASSERT_GT(height, 50.0f) << "the label's text has no size: the test would show nothing";
    // Starts 20 units below the first and overlaps it, so it has to be moved up by more than a
    // label's height to pass.
    FloatingText* second = Label(canvas, Vec3(30.0f, -20.0f, 0.0f), "GOOD DROP");
    // Shares the first label's height but lies 3000 units aside, so nothing overlaps. The
    // quarter-height tolerance below leaves room for the labels' own rise, since this one starts a
    // frame later.
    FloatingText* aside = Label(canvas, Vec3(3000.0f, 0.0f, 0.0f), "+5");
    Frames(1);
    const float firstY = first->transform().localPosition.y;
    EXPECT_GE(second->transform().localPosition.y - firstY, height) << "stacked above, clear of it";
    EXPECT_NEAR(aside->transform().localPosition.y, firstY, height * 0.25f) << "far beside it: left in place";

    // A label made once the first has begun to fade takes the first's place.
    Seconds(first->lifeSeconds * (first->fadeFrom + 0.1f));
    FloatingText* later = Label(canvas, Vec3(0.0f), "NICE STACK");
    Frames(1);
    // The second label still sits a full height up, so a place more than one height below it is
    // the first's level and not a third storey.
    EXPECT_LT(later->transform().localPosition.y, second->transform().localPosition.y - height);
}

// A scene keeps its labels' templates, which live on past their life; copies are made of them.
TEST_F(FloatingTextStackTest, ALabelPastItsLifeStaysFadedAndACopyOfItStartsAfresh) {
    engine::Transform& canvas = engine::GameObject::Create("canvas")->transform;
    FloatingText* original = Label(canvas, Vec3(0.0f), "NICE STACK");
    Seconds(original->lifeSeconds + 0.5f);
    EXPECT_EQ(Alpha(*original), 0.0f);
    EXPECT_EQ(original->transform().localScale, Vec3(1.0f));
    const Vec3 left = original->transform().localPosition;
    Frames(3);
    EXPECT_EQ(original->transform().localPosition, left) << "risen all the way, it stays";

    // The source is fully faded by now, so an alpha of 1 and an age under 0.1 s on the copy show
    // that it begins a life of its own.
    engine::GameObject* copy = engine::Object::Instantiate(*original->gameObject(), &canvas);
    copy->transform.localPosition = Vec3(0.0f, -400.0f, 0.0f);
    Frames(1);
    const FloatingText& fresh = *copy->GetComponent<FloatingText>();
    EXPECT_LT(fresh.age(), 0.1f);
    EXPECT_EQ(Alpha(fresh), 1.0f);
    EXPECT_LT(copy->transform.localScale.x, fresh.popScale) << "popping in";
    // Taken after the copy's first frame, so a shift made in that frame does not pass for rising.
    const float startY = copy->transform.localPosition.y;
    Seconds(fresh.lifeSeconds * 0.5f);
    EXPECT_GT(copy->transform.localPosition.y, startY + 1.0f) << "rising";
    EXPECT_EQ(copy->transform.localScale, Vec3(1.0f)) << "the punch is over";
    // Together with the half life above this makes one and a half lives, well past the end of the
    // fade.
    Seconds(fresh.lifeSeconds);
    EXPECT_EQ(Alpha(fresh), 0.0f);
}

}  // namespace
}  // namespace game_test
