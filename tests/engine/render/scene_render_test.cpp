// scene_render_test.cpp -- cameras, world renderers and their drawing order.
#include <gtest/gtest.h>

#include "engine/platform/display.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/shape_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {
namespace {

// Renders small scenes into a 144 x 296 headless display and reads back the pixel under a world
// point. The fixture connects the display's renderer to the scene's RenderSystem and adds one
// orthographic camera; the tests add sprites, a line or a ring. Drawing happens while the scene
// advances a frame, so changes to a component show at the next RenderAndRead. Colours are compared
// here without alpha.
bool Near(Color a, Color b, float tolerance = 0.03f) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
           std::fabs(a.b - b.b) <= tolerance;
}

class SceneRenderTest : public ::testing::Test {
protected:
    SceneRenderTest() {
        DisplayConfig config;
        config.headless = true;
        config.width = 144;
        config.height = 296;
        display = Display::Create(config);
        RenderSystem::Of(scene).SetRenderer(&display->GetRenderer());
        SceneObject& c = scene.CreateObject("Camera");
        c.GetTransform().SetPosition({0, 0, -10});
        camera = &c.AddComponent<Camera>();
        // This is half the height of the view in world units: 296 / (2 * 14.8) = 10 pixels per
        // unit, which makes the view 14.4 units wide.
        camera->orthographicSize = 14.8f;  // 10 pixels per unit at this size
        camera->backgroundColor = Color::Black();
    }
    // Twenty pixels at 10 per unit give 2 units, so the square reaches one unit to each side of
    // its position.
    SpriteRenderer& Square(const char* name, Vector3 at, Color color, int order = 0) {
        SceneObject& o = scene.CreateObject(name);
        o.GetTransform().SetPosition(at);
        auto& r = o.AddComponent<SpriteRenderer>();
        r.sprite = MakeSprite(Image::Create(20, 20), 10.0f);  // 2 x 2 units
        r.color = color;
        r.sortingOrder = order;
        return r;
    }
    // The order matters: BeginFrame clears the target, AdvanceFrame draws into it, and only then
    // is the pixel read.
    Color RenderAndRead(Vector2 world) {
        display->BeginFrame(Color::Black());
        scene.AdvanceFrame(1.0 / 60.0);
        Vector2 s = camera->WorldToScreenPoint(world);
        // Screen points count y from the bottom and image rows from the top, hence the flip: a
        // screen y of 168 is row 128.
        return display->GetRenderer().ReadPixels()->PixelAt(static_cast<int>(s.x),
                                                            static_cast<int>(296 - s.y));
    }
    // Declared before the scene, so it is destroyed after it; the scene's RenderSystem was given a
    // pointer to this display's renderer.
    std::unique_ptr<Display> display;
    Scene scene;
    Camera* camera = nullptr;
};

TEST_F(SceneRenderTest, CameraConvertsBetweenWorldAndScreen) {
    EXPECT_FLOAT_EQ(camera->PixelsPerUnit(), 10.0f);
    // The camera's position maps to the middle of the screen, (72, 148). One unit right and two up
    // then add 10 and 20 pixels.
    EXPECT_EQ(camera->WorldToScreenPoint({0, 0, 0}), Vector2(72, 148));
    EXPECT_EQ(camera->WorldToScreenPoint({1, 2, 0}), Vector2(82, 168));
    Vector3 w = camera->ScreenToWorldPoint({82, 168});
    EXPECT_NEAR(w.x, 1, 1e-5);
    EXPECT_NEAR(w.y, 2, 1e-5);
    camera->GetTransform().SetPosition({5, 0, -10});  // moving the camera moves the view
    EXPECT_EQ(camera->WorldToScreenPoint({5, 0, 0}), Vector2(72, 148));
    Rect bounds = camera->WorldBounds();
    EXPECT_NEAR(bounds.width, 14.4f, 1e-4);
    EXPECT_NEAR(bounds.height, 29.6f, 1e-4);
    EXPECT_EQ(Camera::Main(scene), camera);
}

TEST_F(SceneRenderTest, SortingOrderThenDepthDecideWhatIsOnTop) {
    auto& red = Square("Red", {0, 0, 0}, Color::Red(), 1);
    auto& green = Square("Green", {0, 0, 0}, Color::Green(), 0);
    EXPECT_TRUE(Near(RenderAndRead({0, 0}), Color::Red()));  // higher order on top
    // Equal orders leave the decision to depth. The camera looks from z -10, so the smaller z is
    // nearer and ends up on top.
    green.sortingOrder = 1;
    green.GetTransform().SetPosition({0, 0, -1});  // same order, nearer the camera
    EXPECT_TRUE(Near(RenderAndRead({0, 0}), Color::Green()));
    red.GetTransform().SetPosition({0, 0, -2});
    EXPECT_TRUE(Near(RenderAndRead({0, 0}), Color::Red()));
    red.visible = false;
    EXPECT_TRUE(Near(RenderAndRead({0, 0}), Color::Green()));
}

TEST_F(SceneRenderTest, MaterialsTintEverySpriteThatSharesThem) {
    auto material = std::make_shared<Material>(Material{"Body", Color(0, 0, 1), BlendMode::Alpha});
    auto& a = Square("A", {-3, 0, 0}, Color::White());
    auto& b = Square("B", {3, 0, 0}, Color(1, 1, 0));
    a.material = material;
    b.material = material;
    EXPECT_TRUE(Near(RenderAndRead({-3, 0}), Color::Blue()));
    EXPECT_TRUE(Near(RenderAndRead({3, 0}), Color::Black()));  // yellow times blue
    // Both renderers share the material by pointer, so this one change reaches them in the next
    // frame: yellow times green is green.
    material->color = Color(0, 1, 0);
    EXPECT_TRUE(Near(RenderAndRead({3, 0}), Color::Green()));
}

TEST_F(SceneRenderTest, CullingMaskHidesLayers) {
    auto& s = Square("S", {0, 0, 0}, Color::Red());
    s.GetObject().SetLayer(5);
    // Clears bit 5 and keeps the others, so the camera skips exactly the layer the square was
    // moved to.
    camera->cullingMask = ~(1u << 5);
    EXPECT_TRUE(Near(RenderAndRead({0, 0}), Color::Black()));
}

TEST_F(SceneRenderTest, LineAndShapeRenderersDrawInWorldUnits) {
    SceneObject& l = scene.CreateObject("Line");
    auto& line = l.AddComponent<LineRenderer>();
    line.positions = {{-5, 5, 0}, {5, 5, 0}};
    // A width of 1 around y 5 covers 4.5 to 5.5, so 5.4 is on the line and 5.7 is off it. The
    // ring's band runs from 2 to 3 units out, which 2.5 hits and its centre misses.
    line.startWidth = line.endWidth = 1.0f;
    line.startColor = line.endColor = Color::Red();
    SceneObject& s = scene.CreateObject("Ring");
    s.GetTransform().SetPosition({0, -5, 0});
    auto& ring = s.AddComponent<ShapeRenderer>();
    ring.radius = 3;
    ring.innerRadius = 2;
    ring.color = Color::Blue();
    EXPECT_TRUE(Near(RenderAndRead({0, 5.4f}), Color::Red()));
    EXPECT_TRUE(Near(RenderAndRead({0, 5.7f}), Color::Black()));  // half a unit wide each side
    EXPECT_TRUE(Near(RenderAndRead({2.5f, -5}), Color::Blue()));
    EXPECT_TRUE(Near(RenderAndRead({0, -5}), Color::Black()));
}

TEST_F(SceneRenderTest, NothingIsDrawnWithoutARenderer) {
    Square("S", {0, 0, 0}, Color::Red());
    RenderSystem::Of(scene).SetRenderer(nullptr);
    // Without a renderer the size is given by hand; the camera still needs it to get 10 pixels per
    // unit.
    RenderSystem::Of(scene).SetScreenSize({144, 296});
    scene.AdvanceFrame(1.0 / 60.0);  // no crash, nothing to draw into
    EXPECT_FLOAT_EQ(camera->PixelsPerUnit(), 10.0f);
}

}  // namespace
}  // namespace engine
