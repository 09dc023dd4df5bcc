// text_effect_test.cpp -- shadows and outlines drawn behind texts.
#include <gtest/gtest.h>

#include "engine/platform/display.h"
#include "engine/render/render_system.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/shadow.h"
#include "engine/ui/text.h"

namespace engine::ui {
namespace {

// Draws a label holding one green block glyph on a headless display and measures where pixels of a
// given colour land. Find renders a fresh frame, reads the pixels back and returns their bounding
// box, so a change made to a component shows up in the next call. The tests measure the plain
// glyph first, then attach an effect in red and compare the two boxes. A Box starts inverted,
// which lets the first match set all four bounds, and a negative maxX means that nothing matched.
struct Box {
    int minX = 1 << 20, minY = 1 << 20, maxX = -1, maxY = -1;
    bool Empty() const { return maxX < 0; }
};

class TextEffectTest : public ::testing::Test {
protected:
    TextEffectTest() {
        DisplayConfig config;
        config.headless = true;
        config.width = 144;
        config.height = 296;
        display = Display::Create(config);
        RenderSystem::Of(scene).SetRenderer(&display->GetRenderer());
        SceneObject& c = scene.CreateObject("Canvas");
        c.AddComponent<Canvas>().renderMode = CanvasRenderMode::ScreenSpaceOverlay;
        SceneObject& t = scene.CreateObject("Label", &c.GetTransform());
        auto& rt = t.AddComponent<RectTransform>();
        rt.sizeDelta = {100, 60};
        text = &t.AddComponent<Text>();
        // The colour comes from a tag inside the string, not from the component, so the shadow
        // test can tell whether tags tint the effect too.
        text->SetText("<color=#00ff00ff>\u2588</color>");  // a full block, tagged green
        text->fontSize = 30;
        text->alignment = TextAnchor::MiddleCenter;
        label = &t;
    }
    // Where pixels near `colour` are, after one frame.
    Box Find(Color colour) {
        // Black is a distance of 1 from pure green or red, far outside the tolerance used below.
        display->BeginFrame(Color::Black());
        scene.AdvanceFrame(1.0 / 60.0);
        ImagePtr px = display->GetRenderer().ReadPixels();
        Box b;
        for (int y = 0; y < px->Height(); ++y) {
            for (int x = 0; x < px->Width(); ++x) {
                Color p = px->PixelAt(x, y);
                // The three channel differences are added up: a half covered green edge pixel (0,
                // 0.5, 0) is 0.5 away and is not counted.
                if (std::fabs(p.r - colour.r) + std::fabs(p.g - colour.g) +
                        std::fabs(p.b - colour.b) <
                    0.1f) {
                    b.minX = std::min(b.minX, x);
                    b.minY = std::min(b.minY, y);
                    b.maxX = std::max(b.maxX, x);
                    b.maxY = std::max(b.maxY, y);
                }
            }
        }
        return b;
    }
    // Declared before the scene, so it is destroyed after it: the scene's render system holds a
    // pointer to this display's renderer.
    std::unique_ptr<Display> display;
    Scene scene;
    Text* text = nullptr;
    SceneObject* label = nullptr;
};

TEST_F(TextEffectTest, ShadowIsOneColourBehindAndOffsetDownRight) {
    Box glyph = Find(Color::Green());
    ASSERT_FALSE(glyph.Empty());
    // With no effect attached there is no red at all, so red found later must come from the
    // shadow.
    EXPECT_TRUE(Find(Color::Red()).Empty());
    auto& shadow = label->AddComponent<Shadow>();
    shadow.effectColor = Color::Red();
    shadow.effectDistance = {6, -6};  // right and down
    Box s = Find(Color::Red());
    ASSERT_FALSE(s.Empty());  // the tag's green does not colour the shadow
    // Pixel rows grow downward while effectDistance.y grows upward, so a y of -6 moves the box's
    // bottom edge by +6.
    EXPECT_EQ(s.maxX, glyph.maxX + 6);
    EXPECT_EQ(s.maxY, glyph.maxY + 6);
    EXPECT_EQ(Find(Color::Green()).minX, glyph.minX);  // the text stays on top
    shadow.SetEnabled(false);
    EXPECT_TRUE(Find(Color::Red()).Empty());
}

TEST_F(TextEffectTest, OutlineShowsOnEverySide) {
    Box glyph = Find(Color::Green());
    auto& outline = label->AddComponent<Outline>();
    outline.effectColor = Color::Red();
    outline.effectDistance = {3, 3};
    Box o = Find(Color::Red());
    // The glyph covers the middle of the outline, but the box needs just the outer edge of the red
    // ring, 3 pixels out on each side.
    EXPECT_EQ(o.minX, glyph.minX - 3);
    EXPECT_EQ(o.maxX, glyph.maxX + 3);
    EXPECT_EQ(o.minY, glyph.minY - 3);
    EXPECT_EQ(o.maxY, glyph.maxY + 3);
}

}  // namespace
}  // namespace engine::ui
