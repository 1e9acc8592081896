// Paging the start screen's world list by swipes and drags, and by SetPage.
#include "engine/core/Log.h"
#include "game/models/Models.h"
#include "tests/game/StartScreenFixture.h"

namespace menu_test {
namespace {

struct PagingCase {
    const char* what;
    float canvasUnits;  // negative: the finger moves left, towards the next page
    int frames;         // of movement, at 60 per second
    int expectedPage;   // from page 1
};

class WorldListPagingTest : public MenuFixture, public ::testing::WithParamInterface<PagingCase> {};

TEST_P(WorldListPagingTest, SnapsToWholePages) {
    const PagingCase& c = GetParam();
    Boot({{12, {}}, {1, {}}});
    ASSERT_EQ(List()->currentPage, 1);
    DragWorldList(c.canvasUnits, c.frames);
    EXPECT_EQ(List()->currentPage, c.expectedPage);
    ASSERT_TRUE(game->Until([] { return !List()->isSnapping(); }, 3.0));
    const engine::Vec2 content = engine::GameObject::Find("WorldContainer")->GetComponent<engine::RectTransform>()->anchoredPosition;
    EXPECT_EQ(content, List()->PagePosition(c.expectedPage));
    EXPECT_EQ(game::App::models->worldModels.currentWorld->worldDefinitionId, c.expectedPage);
}

INSTANTIATE_TEST_SUITE_P(
    Gestures, WorldListPagingTest,
    ::testing::Values(
        // 150 units in 0.1 s: a fast swipe moves exactly one page, though the nearest page is this one.
        PagingCase{"fast_swipe_left", -150.0f, 6, 2}, PagingCase{"fast_swipe_right", 150.0f, 6, 0},
        // The same distance over 0.4 s snaps back to the nearest page.
        PagingCase{"slow_short_drag", -150.0f, 24, 1},
        // A slow drag past half the page distance snaps to the page it is nearest.
        PagingCase{"slow_long_drag_left", -500.0f, 40, 2}, PagingCase{"slow_long_drag_right", 500.0f, 40, 0},
        // Too short to count as a swipe, however fast.
        PagingCase{"fast_tiny_flick", -60.0f, 3, 1}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(MenuFixture, SetPageClampsAndLogsTheLoadedWorld) {
    Boot({{1, {}}});
    struct Case {
        int asked, shown;
    };
    for (const Case c : {Case{7, 4}, Case{-3, 0}, Case{2, 2}}) {
        engine::Log::Clear();
        List()->SetPage(c.asked);
        game->Frames(1);
        EXPECT_EQ(List()->currentPage, c.shown);
        EXPECT_TRUE(engine::Log::Contains("loaded world " + std::to_string(c.shown) + " levels 12")) << c.asked;
    }
}

TEST_F(MenuFixture, NeighbouringPagesAreTwoThirdsOfTheListApart) {
    Boot({{1, {}}});
    for (int i = 1; i < List()->pageCount(); ++i)
        EXPECT_FLOAT_EQ(List()->PagePosition(i - 1).x - List()->PagePosition(i).x, 1080.0f / 1.5f);
}

}  // namespace
}  // namespace menu_test
