// effects_test.cpp -- sprite effects' shared wait and the frame-rate readout.
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/text.h"
#include "presentation/hud/fps_to_text.h"
#include "presentation/hud/simple_gfx.h"

namespace Ombrel {
namespace {

// Tests two small HUD components by advancing a scene in fixed steps. Sprite effects keep one wait
// time in common, overwritten by each new effect, and it decides when a played effect destroys
// itself. The frame-rate readout writes its measured rate into a text and colours it by band.
constexpr double kFrame = 1.0 / 60.0;

engine::AnimatorControllerPtr OneState(float length) {
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddLayer().AddState("Play", length, false);
    return c;
}

// Rounds to the nearest number of steps, so a quotient just under a whole number does not lose a
// frame: 0.6 s at 60 steps per second is 36 steps.
void Seconds(engine::Scene& scene, double s, double frame = kFrame) {
    for (int i = 0; i < static_cast<int>(s / frame + 0.5); ++i)
        scene.AdvanceFrame(frame);
}

Controllers::Effects::SpriteGfx& Effect(engine::Scene& scene, float length, bool autoDestroy) {
    engine::SceneObject& o = scene.CreateObject("Effect");
    // The controller must be in place before the effect is added, because the effect reads the
    // animation length as it is created.
    o.AddComponent<engine::Animator>().SetController(OneState(length));
    auto& gfx = o.AddComponent<Controllers::Effects::SpriteGfx>();
    gfx.autoDestroy = autoDestroy;
    return gfx;
}

TEST(SpriteGfx, SharedWaitIsTheLastCreatedEffectsLength) {
    engine::Scene scene;
    engine::LogCapture log;
    auto& first = Effect(scene, 0.5f, true);
    EXPECT_TRUE(log.Has("clikp len: 0.5"));
    Effect(scene, 0.8f, false);
    EXPECT_FLOAT_EQ(Controllers::Effects::SpriteGfx::SharedWaitSeconds(), 0.8f);

    // The first effect now waits the second one's length before it goes.
    const engine::Handle<engine::SceneObject> firstObject = &first.GetObject();
    first.Play();
    // 0.6 s is past the first effect's own 0.5 s but short of the shared 0.8 s, so it must still
    // be there. Another 0.3 s makes 0.9 s and it is gone.
    Seconds(scene, 0.6);
    EXPECT_TRUE(firstObject.IsAlive());
    Seconds(scene, 0.3);
    EXPECT_FALSE(firstObject.IsAlive());
}

TEST(SpriteGfx, WithoutAutoDestroyTheEffectStays) {
    engine::Scene scene;
    auto& gfx = Effect(scene, 0.2f, false);
    const engine::Handle<engine::SceneObject> object = &gfx.GetObject();
    gfx.Play();
    // Five times the animation's length, so an effect that was going to remove itself would have
    // done so.
    Seconds(scene, 1.0);
    EXPECT_TRUE(object.IsAlive());
}

TEST(FpsToText, WithoutATargetItSwitchesItselfOff) {
    engine::Scene scene;
    auto& fps = scene.CreateObject("Fps").AddComponent<Util::Performance::FpsToText>();
    scene.AdvanceFrame(kFrame);
    EXPECT_FALSE(fps.IsEnabled());
}

TEST(FpsToText, ShowsTheRateInItsBandColour) {
    struct Case {
        double frame;
        int rate;
        engine::Color colour;
    };
    // Made outside any scene just to read the default band colours, so the cases follow if those
    // defaults change.
    const Util::Performance::FpsToText defaults;
    for (Case c : {Case{1.0 / 75.0, 75, defaults.Good}, Case{1.0 / 45.0, 45, defaults.Okay},
                   Case{1.0 / 25.0, 25, defaults.Bad}}) {
        engine::Scene scene;
        engine::SceneObject& o = scene.CreateObject("Fps");
        auto& text = o.AddComponent<engine::ui::Text>();
        auto& fps = o.AddComponent<Util::Performance::FpsToText>();
        fps.TargetText = text;
        fps.GroupSampling = true;
        // The step is the frame time under test: 2 s at 1/75 is 150 frames, at 1/25 it is 50.
        Seconds(scene, 2.0, c.frame);
        // Whole rates are truncated: a float frame time may land just below.
        EXPECT_NEAR(fps.Framerate(), c.rate - 0.5f, 0.5f) << c.rate;
        // Comparing the rate with its own integer part checks that it is a whole number, which the
        // tolerance above would not.
        EXPECT_EQ(fps.Framerate(), static_cast<int>(fps.Framerate()));
        EXPECT_EQ(text.color, c.colour) << c.rate;
        EXPECT_EQ(text.GetText(), engine::ToText(fps.Framerate()));
    }
}

}  // namespace
}  // namespace Ombrel
