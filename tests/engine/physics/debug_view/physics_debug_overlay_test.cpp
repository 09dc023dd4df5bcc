// Development drawing: collider outlines and frame lines appear through the main
// camera only while enabled; frame lines last one frame.
#include "engine/physics/debug_view/physics_debug_overlay.h"

#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/platform/display.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine::physics {
namespace {

// Renders a small scene without a window and reads pixels back, with a 4 by 4 box at the origin
// whose outline lies 2 units from the centre.
class PhysicsDebugOverlayTest : public ::testing::Test {
protected:
    PhysicsDebugOverlayTest() {
        DisplayConfig config;
        config.headless = true;
        config.width = 144;
        config.height = 296;
        display = Display::Create(config);
        RenderSystem::Of(scene).SetRenderer(&display->GetRenderer());
        SceneObject& c = scene.CreateObject("Camera");
        c.GetTransform().SetPosition({0, 0, -10});
        camera = &c.AddComponent<Camera>();
        camera->orthographicSize = 14.8f;  // 10 pixels per unit
        SceneObject& box = scene.CreateObject("Box");
        box.AddComponent<BoxCollider>().SetSize({4.0f, 4.0f});
    }
    // Brightness at a world point after one frame.
    float Lit(Vector2 world) {
        // The order matters: the frame is cleared, the scene draws into it, and then the pixel is
        // read. Each call therefore uses up one frame.
        display->BeginFrame(Color::Black());
        scene.AdvanceFrame(1.0 / 60.0);
        Vector2 s = camera->WorldToScreenPoint({world.x, world.y, 0.0f});
        // Screen y counts up from the bottom and pixel rows count down from the top, so y is
        // flipped: world (0, 5) is at screen y 198 and in row 98.
        Color c = display->GetRenderer().ReadPixels()->PixelAt(static_cast<int>(s.x),
                                                               static_cast<int>(296 - s.y));
        return c.r + c.g + c.b;
    }

    // Declared before the scene so that it is destroyed after it; the scene's render system holds
    // a pointer to this display's renderer.
    std::unique_ptr<Display> display;
    Scene scene;
    Camera* camera = nullptr;
};

TEST_F(PhysicsDebugOverlayTest, OutlinesShowOnlyWhileEnabled) {
    auto& overlay = PhysicsDebugOverlay::Of(scene);
    EXPECT_EQ(Lit({2.0f, 0.0f}), 0.0f);
    overlay.SetEnabled(true);
    EXPECT_GT(Lit({2.0f, 0.0f}), 0.5f);  // the box's right edge
    EXPECT_EQ(Lit({0.0f, 0.0f}), 0.0f);  // outlines only
    overlay.SetEnabled(false);
    EXPECT_EQ(Lit({2.0f, 0.0f}), 0.0f);
}

TEST_F(PhysicsDebugOverlayTest, FrameLinesAreDrawnOnce) {
    auto& overlay = PhysicsDebugOverlay::Of(scene);
    overlay.SetEnabled(true);
    overlay.Lines().AddLine({-5.0f, 5.0f}, {5.0f, 5.0f}, Color::Red());
    EXPECT_GT(Lit({0.0f, 5.0f}), 0.5f);
    // The overlay is still enabled, so the line is missing because the first frame used it up.
    EXPECT_EQ(Lit({0.0f, 5.0f}), 0.0f);
}

}  // namespace
}  // namespace engine::physics
