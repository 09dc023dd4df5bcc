// rect_transform_test.cpp -- anchors, pivots, nesting and the canvas scaler.
#include "engine/ui/rect_transform.h"

#include "engine/scene/transform.h"
#include "ui_fixture.h"

namespace engine::ui {
namespace {

// Places elements on a 1440 x 2960 canvas drawn at half size and compares where they land on the
// screen with rects worked out by hand. The placement tests set anchors, scale or rotation and
// read the bounds, corners or hits straight back without running a frame; the scaler test works on
// screen sizes alone. Rects are compared field by field within 0.01 to absorb rounding, and screen
// y grows upwards.
bool Near(const engine::Rect& a, const engine::Rect& b) {
    return std::fabs(a.x - b.x) < 0.01f && std::fabs(a.y - b.y) < 0.01f &&
           std::fabs(a.width - b.width) < 0.01f && std::fabs(a.height - b.height) < 0.01f;
}

using RectTransformTest = UiFixture;

TEST_F(RectTransformTest, AnchorsPivotAndSizeDeltaPlaceTheRect) {
    struct Case {
        Vector2 anchorMin, anchorMax, pivot, position, size;
        engine::Rect screen;  // expected screen bounds (canvas is 1440 x 2960 at scale 0.5)
    };
    // In the first row the centre is (720, 1480), so the rect starts at (620, 1430), halved to
    // (310, 715). In the second the anchor is the top-left corner (0, 2960); moved by (20, -40)
    // and hung from its top edge the rect starts at (20, 2820), halved to (10, 1410).
    const Case cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {310, 715, 100, 50}},
        {{0, 1}, {0, 1}, {0, 1}, {20, -40}, {200, 100}, {10, 1410, 100, 50}},        // top-left
        {{1, 0}, {1, 0}, {1, 0}, {0, 0}, {200, 100}, {620, 0, 100, 50}},             // bottom-right
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {10, 10, 700, 1460}},     // stretched,
                                                                                     // margins
        {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 100}, {0, 80}, {0, 770, 720, 40}},  // stretched x
                                                                                     // only
    };
    for (const Case& c : cases) {
        SceneObject& o = Element("e", {}, {}, nullptr, false);
        auto* rt = o.GetComponent<RectTransform>();
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->anchoredPosition = c.position;
        // The size is added to the span between the anchors, so it is the full size only when they
        // coincide. Stretched over 1440, -40 leaves 1400, or 700 on the screen.
        rt->sizeDelta = c.size;
        engine::Rect got = rt->ScreenBounds();
        EXPECT_TRUE(Near(got, c.screen))
            << got.x << "," << got.y << " " << got.width << "x" << got.height;
    }
}

TEST_F(RectTransformTest, ChildrenFollowTheirParentsScaleAndRotation) {
    SceneObject& parent = Element("parent", {200, 0}, {400, 400}, nullptr, false);
    parent.GetTransform().SetLocalScale({2, 2, 1});
    SceneObject& child = Element("child", {50, 0}, {100, 100}, &parent.GetTransform(), false);
    // Parent centre at screen (460, 740); child 50 canvas units right, doubled, halved.
    EXPECT_TRUE(Near(child.GetComponent<RectTransform>()->ScreenBounds(), {460, 690, 100, 100}));
    parent.GetTransform().SetLocalEulerAngles({0, 0, 90});
    Vector2 c[4];
    child.GetComponent<RectTransform>()->ScreenCorners(c);
    // The middle of a diagonal is the centre at any rotation, so this needs no knowledge of which
    // corner is which after the turn.
    Vector2 center = (c[0] + c[2]) * 0.5f;
    EXPECT_NEAR(center.x, 460, 0.01f);
    EXPECT_NEAR(center.y, 790, 0.01f);  // turned a quarter counter-clockwise: now above
    EXPECT_TRUE(child.GetComponent<RectTransform>()->ContainsScreenPoint({460, 790}));
    // This point was inside before the turn, when the child covered x from 460 to 560. Now it
    // covers 410 to 510, so a hit test that ignored rotation would fail here.
    EXPECT_FALSE(child.GetComponent<RectTransform>()->ContainsScreenPoint({520, 740}));
}

TEST_F(RectTransformTest, ScalerMatchesWidthHeightOrBetween) {
    CanvasScaler scaler;
    struct Case {
        Vector2 screen;
        float match;
        float scale;
    };
    // The screen of 1440 x 1480 fits the width at 1 and the height at 0.5. Half way between gives
    // the square root of 1 * 0.5, about 0.7071, not the plain average 0.75.
    for (Case c : {Case{{720, 1480}, 0.0f, 0.5f}, Case{{720, 1480}, 1.0f, 0.5f},
                   Case{{1440, 1480}, 0.0f, 1.0f}, Case{{1440, 1480}, 1.0f, 0.5f},
                   Case{{1440, 1480}, 0.5f, 0.70710678f}}) {
        scaler.matchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler.ScaleFor(c.screen), c.scale, 1e-4) << c.screen.x << " " << c.match;
    }
    // The canvas size is the screen's divided by the scale: 720 / 0.5 = 1440 and 1480 / 0.5 =
    // 2960.
    EXPECT_NEAR(canvas->CanvasSize().x, 1440, 0.01f);
    EXPECT_NEAR(canvas->CanvasSize().y, 2960, 0.01f);
}

}  // namespace
}  // namespace engine::ui
