// Transform: world placement through parents and re-parenting.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/scene/scene.h"

namespace engine {
namespace {

// Compares placements set in local or world space with those computed through parents, allowing
// 1e-4 per axis because rotation leaves rounding errors. The tests build small trees, move or
// re-parent a node, and check both its local and its world values.
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Transform, WorldPlacementThroughARotatedScaledParent) {
    Scene scene;
    Transform& parent = scene.CreateObject("p").GetTransform();
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalEulerAngles({0, 0, 90});
    parent.SetLocalScale({2, 2, 1});
    Transform& child = scene.CreateObject("c", &parent).GetTransform();
    child.SetLocalPosition({1, 0, 0});
    // The parent scales (1, 0, 0) to (2, 0, 0), turns it 90 degrees to (0, 2, 0), then adds its
    // own position (10, 0, 0).
    ExpectNear(child.Position(), {10, 2, 0});
    EXPECT_NEAR(child.EulerAngles().z, 90.0f, 1e-4f);
    ExpectNear(child.LossyScale(), {2, 2, 1});
    child.SetPosition({10, 4, 0});
    // The same steps undone: subtracting the parent leaves (0, 4, 0), turning back gives (4, 0,
    // 0), and dividing by 2 gives (2, 0, 0).
    ExpectNear(child.LocalPosition(), {2, 0, 0});
    ExpectNear(child.InverseTransformPoint(child.TransformPoint({0.5f, 0.25f, 0})),
               {0.5f, 0.25f, 0});
    // Directions ignore scale: the axis points up with length 1, not 2.
    EXPECT_NEAR(child.Right().y, 1.0f, 1e-5f);
}

TEST(Transform, ReparentKeepsWorldOrLocal) {
    Scene scene;
    Transform& a = scene.CreateObject("a").GetTransform();
    a.SetLocalPosition({5, 5, 0});
    Transform& b = scene.CreateObject("b").GetTransform();
    b.SetLocalPosition({1, 1, 0});
    b.SetParent(&a, true);
    ExpectNear(b.Position(), {1, 1, 0});
    // Keeping the world position under a parent at (5, 5, 0) means 1 - 5 = -4 on x and y.
    ExpectNear(b.LocalPosition(), {-4, -4, 0});
    Transform& c = scene.CreateObject("c").GetTransform();
    c.SetLocalPosition({1, 1, 0});
    c.SetParent(&a, false);
    ExpectNear(c.LocalPosition(), {1, 1, 0});
    ExpectNear(c.Position(), {6, 6, 0});
    EXPECT_EQ(a.ChildCount(), 2);
    EXPECT_EQ(a.GetChild(1), &c);
    c.SetAsFirstSibling();
    EXPECT_EQ(a.GetChild(0), &c);
    // Moving c to the front pushes b from index 0 to 1.
    EXPECT_EQ(b.GetSiblingIndex(), 1);
    EXPECT_EQ(a.Find("b"), &b);
    c.SetParent(nullptr);
    EXPECT_EQ(a.ChildCount(), 1);
    // The roots are now a and c; b remains under a.
    EXPECT_EQ(scene.RootObjects().size(), 2u);
}

TEST(Transform, CycleRefusedAndActivityFollowsTheParent) {
    Scene scene;
    LogCapture capture;
    SceneObject& a = scene.CreateObject("a");
    SceneObject& b = scene.CreateObject("b", &a.GetTransform());
    // b is already below a, so this would close a loop. The call logs an error and leaves a as a
    // root.
    a.GetTransform().SetParent(&b.GetTransform());
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    EXPECT_EQ(a.GetTransform().Parent(), nullptr);
    SceneObject& off = scene.CreateObject("off");
    off.SetActive(false);
    b.GetTransform().SetParent(&off.GetTransform());
    EXPECT_FALSE(b.ActiveInHierarchy());
    // Moving under an inactive parent changes only the effective state; b's own flag stays on.
    EXPECT_TRUE(b.ActiveSelf());
}

}  // namespace
}  // namespace engine
