// layout_test.cpp -- vertical, horizontal and grid layout groups.
#include "engine/ui/layout_group.h"

#include "engine/scene/transform.h"
#include "ui_fixture.h"

namespace engine::ui {
namespace {

using LayoutTest = UiFixture;

// The child's rect in its parent's local space (parent rect centred at the origin).
engine::Rect InParent(SceneObject& child) {
    auto* rt = child.GetComponent<RectTransform>();
    // LocalRect is measured from the pivot, so adding the pivot's place in the parent moves the
    // rect into the parent's space. Scale and rotation of the child are not applied.
    Vector2 p = rt->PivotInParent();
    engine::Rect r = rt->LocalRect();
    return {p.x + r.x, p.y + r.y, r.width, r.height};
}

TEST_F(LayoutTest, VerticalGroupStacksFromTheTopWithPaddingAndSpacing) {
    SceneObject& column = Element("Column", {0, 0}, {400, 1000}, nullptr, false);
    auto& group = column.AddComponent<VerticalLayoutGroup>();
    // The values are left, right, top and bottom. A's left edge is -200 + 10 = -190 and its bottom
    // 500 - 20 - 100 = 380; B follows at 380 - 5 - 50 = 325.
    group.padding = {10, 10, 20, 20};
    group.spacing = 5;
    SceneObject& a = Element("A", {}, {100, 100}, &column.GetTransform());
    SceneObject& hidden = Element("Hidden", {}, {100, 100}, &column.GetTransform());
    // Placed between the two on purpose: if an inactive child were counted, B would sit 105 lower.
    hidden.SetActive(false);
    SceneObject& b = Element("B", {}, {200, 50}, &column.GetTransform());
    UiSystem::Of(scene).RunLayout();
    // Column top at y = 500, left at x = -200.
    EXPECT_EQ(InParent(a), (engine::Rect{-190, 380, 100, 100}));
    EXPECT_EQ(InParent(b), (engine::Rect{-190, 325, 200, 50}));
    // Width is the widest child plus padding, 200 + 20. Height is 20 + 100 + 5 + 50 + 20 = 195,
    // again without the hidden child.
    EXPECT_EQ(group.PreferredSize(), Vector2(220, 195));
}

TEST_F(LayoutTest, ControlledChildrenExpandToFillTheRow) {
    SceneObject& row = Element("Row", {0, 0}, {600, 100}, nullptr, false);
    auto& group = row.AddComponent<HorizontalLayoutGroup>();
    // Control lets the group set the children's sizes, and expanding shares out the spare room:
    // 600 / 2 = 300 wide and the full 100 high, whatever sizes they asked for.
    group.childControlWidth = true;
    group.childForceExpandWidth = true;
    group.childControlHeight = true;
    group.childForceExpandHeight = true;
    group.spacing = 0;
    SceneObject& a = Element("A", {}, {100, 10}, &row.GetTransform());
    SceneObject& b = Element("B", {}, {100, 10}, &row.GetTransform());
    UiSystem::Of(scene).RunLayout();
    EXPECT_EQ(InParent(a), (engine::Rect{-300, -50, 300, 100}));
    EXPECT_EQ(InParent(b), (engine::Rect{0, -50, 300, 100}));
}

TEST_F(LayoutTest, CentredRowLeavesEqualRoomOnBothSides) {
    SceneObject& row = Element("Row", {0, 0}, {600, 100}, nullptr, false);
    auto& group = row.AddComponent<HorizontalLayoutGroup>();
    group.childAlignment = TextAnchor::MiddleCenter;
    SceneObject& a = Element("A", {}, {200, 50}, &row.GetTransform());
    UiSystem::Of(scene).RunLayout();
    // The 400 left over is split into 200 on each side, so x is -300 + 200 = -100; vertically 25
    // is left above and below.
    EXPECT_EQ(InParent(a), (engine::Rect{-100, -25, 200, 50}));
}

TEST_F(LayoutTest, GridFillsRowsOfFixedColumns) {
    SceneObject& grid = Element("Grid", {0, 0}, {1000, 1000}, nullptr, false);
    auto& group = grid.AddComponent<GridLayoutGroup>();
    group.cellSize = {100, 50};
    group.spacing = {10, 20};
    group.constraint = GridConstraint::FixedColumnCount;
    group.constraintCount = 3;
    std::vector<SceneObject*> cells;
    for (int i = 0; i < 5; ++i)
        cells.push_back(&Element("Cell", {}, {1, 1}, &grid.GetTransform()));
    UiSystem::Of(scene).RunLayout();
    // Columns are 100 + 10 apart, so the third starts at -500 + 220 = -280. The fourth cell wraps
    // to a row 50 + 20 lower, 450 - 70 = 380.
    EXPECT_EQ(InParent(*cells[0]), (engine::Rect{-500, 450, 100, 50}));
    EXPECT_EQ(InParent(*cells[2]), (engine::Rect{-280, 450, 100, 50}));
    EXPECT_EQ(InParent(*cells[3]), (engine::Rect{-500, 380, 100, 50}));
    // Three columns and two rows: 3 * 100 + 2 * 10 = 320 by 2 * 50 + 20 = 120. The cells' own size
    // of 1 plays no part.
    EXPECT_EQ(group.PreferredSize(), Vector2(320, 120));
    group.constraint = GridConstraint::Flexible;  // as many columns as fit: 9
    // Nine columns need 9 * 100 + 8 * 10 = 980 of the 1000, ten would need 1090. The count is what
    // fits, not limited to the five children asked about.
    EXPECT_EQ(group.ColumnCount(5), 9);
}

TEST_F(LayoutTest, ContentSizeFitterGrowsWithItsChildren) {
    // The height starts at 0, so all of the 320 must come from the fitter: 3 * 100 + 2 * 10. The
    // width stays at 400.
    SceneObject& content = Element("Content", {0, 0}, {400, 0}, nullptr, false);
    content.AddComponent<VerticalLayoutGroup>().spacing = 10;
    content.AddComponent<ContentSizeFitter>();
    for (int i = 0; i < 3; ++i)
        Element("Row", {}, {400, 100}, &content.GetTransform());
    Frame();  // layout runs as part of the frame
    EXPECT_EQ(content.GetComponent<RectTransform>()->Size(), Vector2(400, 320));
}

}  // namespace
}  // namespace engine::ui
