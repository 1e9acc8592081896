/*
 * Checks where grid and linear groups put their children, measured in the parent's own units. Each
 * test gives a parent rectangle a group and several children that all start at the same place, so
 * any spread between them comes from the group. Positions are read only after Layout(), and a
 * changed field, an inactive child or a removed group shows at the next Layout() after it.
 */
#include <gtest/gtest.h>

#include "engine/ui/GridLayout.h"
#include "engine/ui/LinearLayout.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;

namespace {

class LayoutGroupTest : public ui_test::UiFixture {
protected:
    // Every child gets the same anchor, offset and size, so before a group arranges them they lie
    // exactly on top of one another.
    std::vector<RectTransform*> Children(RectTransform& parent, int count, Vec2 size) {
        std::vector<RectTransform*> children;
        for (int i = 0; i < count; ++i) children.push_back(MakeRect(parent.transform(), "Child", {0.5f, 0.5f}, {0, 0}, size));
        return children;
    }
    /// A child's rectangle in its parent's space, left/top edges measured from the parent's top-left.
    static Vec2 TopLeftInParent(const RectTransform& child, const RectTransform& parent) {
        // y points up, so the top distance is the parent's upper edge minus the child's. With
        // centre pivots, a 200 wide child at x -240 in a 700 wide parent gives -240 - 100 + 350 =
        // 10.
        Vec2 pivot = child.ComputeLocalPosition();
        Rect local = child.rect();
        Rect parentRect = parent.rect();
        return {pivot.x + local.min.x - parentRect.min.x, parentRect.max().y - (pivot.y + local.max().y)};
    }
};

TEST_F(LayoutGroupTest, GridFillsRowsFromTheTopLeft) {
    Canvas* canvas = MakeCanvas();
    RectTransform* gridRect = MakeRect(canvas->transform(), "Grid", {0.5f, 0.5f}, {0, 0}, {700, 1000});
    auto* grid = gridRect->gameObject()->AddComponent<GridLayout>();
    grid->cellSize = {200, 150};
    grid->spacing = {50, 20};
    grid->alignment = LayoutAlignment::Start;
    // The first number insets the left edge and the third the top one, which is why the first cell
    // is expected at (10, 5).
    grid->padding = {10, 0, 5, 0};
    std::vector<RectTransform*> cells = Children(*gridRect, 7, {10, 10});
    Layout();
    // One spacing is added to the width because the last column needs none after it. A third
    // column would need 3 × 200 + 2 × 50 = 700, and only 690 is left beside the padding.
    EXPECT_EQ(grid->ColumnCount(), 2) << "(700 - 10 + 50) / 250 = 2.96";
    struct Case { int index; Vec2 topLeft; };
    // A step is cell plus spacing, 250 across and 170 down. Cell 6 is the first of the fourth row:
    // 5 + 3 × 170 = 515.
    const Case cases[] = {{0, {10, 5}}, {1, {260, 5}}, {2, {10, 175}}, {6, {10, 515}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        Vec2 at = TopLeftInParent(*cells[c.index], *gridRect);
        EXPECT_NEAR(at.x, c.topLeft.x, 1e-3f);
        EXPECT_NEAR(at.y, c.topLeft.y, 1e-3f);
        // The children were made 10 × 10; the grid overwrites their size with its cell size.
        EXPECT_EQ(cells[c.index]->size(), Vec2(200, 150));
    }
}

TEST_F(LayoutGroupTest, GridCentresItsBlockAndFitsItsHeight) {
    Canvas* canvas = MakeCanvas();
    RectTransform* gridRect = MakeRect(canvas->transform(), "Grid", {0.5f, 1}, {0, 0}, {1000, 10});
    auto* grid = gridRect->gameObject()->AddComponent<GridLayout>();
    grid->cellSize = {200, 200};
    grid->spacing = {20, 20};
    grid->columns = 4;
    grid->fitHeight = true;
    std::vector<RectTransform*> cells = Children(*gridRect, 9, {1, 1});
    Layout();
    // Nine cells in four columns take three rows, so the height of 10 given above is replaced by
    // 640.
    EXPECT_FLOAT_EQ(gridRect->size().y, 3 * 200 + 2 * 20);
    float blockWidth = 4 * 200 + 3 * 20;
    // No alignment is set here, so this also pins centring as the default: (1000 - 860) / 2 = 70.
    EXPECT_NEAR(TopLeftInParent(*cells[0], *gridRect).x, (1000 - blockWidth) / 2, 1e-3f);
}

TEST_F(LayoutGroupTest, RowCentresChildrenAndClosesUpOverInactiveOnes) {
    Canvas* canvas = MakeCanvas();
    RectTransform* rowRect = MakeRect(canvas->transform(), "Hearts", {0.5f, 0.5f}, {0, 0}, {600, 200});
    auto* row = rowRect->gameObject()->AddComponent<LinearLayout>();
    row->spacing = 20;
    std::vector<RectTransform*> hearts = Children(*rowRect, 3, {100, 80});
    Layout();
    // Block: 3 × 100 + 2 × 20 = 340 wide, centred in 600; each heart centred across the 200 height.
    const float lefts[] = {130, 250, 370};
    for (int i = 0; i < 3; ++i) {
        Vec2 at = TopLeftInParent(*hearts[i], *rowRect);
        EXPECT_NEAR(at.x, lefts[i], 1e-3f);
        EXPECT_NEAR(at.y, 60, 1e-3f);
    }
    hearts[1]->gameObject()->SetActive(false);
    Layout();
    // Two hearts make a block of 220, which starts at (600 - 220) / 2 = 190; the last heart is one
    // step of 100 + 20 further on.
    EXPECT_NEAR(TopLeftInParent(*hearts[2], *rowRect).x, 190 + 120, 1e-3f);
    // Counting the inactive heart again keeps its gap open, so the last one returns to its place
    // in a block of three.
    row->ignoreInactive = false;
    Layout();
    EXPECT_NEAR(TopLeftInParent(*hearts[2], *rowRect).x, 370, 1e-3f);
}

TEST_F(LayoutGroupTest, VerticalRowAlignedToItsEnd) {
    Canvas* canvas = MakeCanvas();
    RectTransform* columnRect = MakeRect(canvas->transform(), "Buttons", {0.5f, 0.5f}, {0, 0}, {300, 1000});
    auto* column = columnRect->gameObject()->AddComponent<LinearLayout>();
    column->direction = LinearLayout::Direction::Vertical;
    column->alignment = LayoutAlignment::End;
    column->spacing = 10;
    std::vector<RectTransform*> buttons = Children(*columnRect, 2, {300, 100});
    Layout();
    // The block is 2 × 100 + 10 = 210 high and ends at the bottom edge. The first child is the
    // upper one.
    EXPECT_NEAR(TopLeftInParent(*buttons[0], *columnRect).y, 1000 - 210, 1e-3f);
    EXPECT_NEAR(TopLeftInParent(*buttons[1], *columnRect).y, 1000 - 100, 1e-3f);
}

TEST_F(LayoutGroupTest, AGroupAddedOrTakenOffAfterTheFirstPassIsFollowedAtTheNext) {
    // The pass keeps each element's parts between frames: a group put on later must still arrange.
    Canvas* canvas = MakeCanvas();
    RectTransform* rowRect = MakeRect(canvas->transform(), "Row", {0.5f, 0.5f}, {0, 0}, {600, 100});
    std::vector<RectTransform*> items = Children(*rowRect, 2, {100, 100});
    Layout();
    ASSERT_EQ(items[0]->ComputeLocalPosition(), items[1]->ComputeLocalPosition()) << "both at the centre, unarranged";
    auto* row = rowRect->gameObject()->AddComponent<LinearLayout>();
    row->direction = LinearLayout::Direction::Horizontal;
    row->spacing = 20;
    Layout();
    EXPECT_FLOAT_EQ(items[1]->ComputeLocalPosition().x - items[0]->ComputeLocalPosition().x, 120.0f);
    rowRect->gameObject()->RemoveComponent(row);
    Frames(1);
    // The group had left the two items 120 apart. Giving them the same position makes them
    // coincide, and they stay so only if nothing spreads them again.
    items[1]->anchoredPosition = items[0]->anchoredPosition;
    Layout();
    EXPECT_EQ(items[1]->ComputeLocalPosition(), items[0]->ComputeLocalPosition()) << "no group arranges them now";
}

}  // namespace
