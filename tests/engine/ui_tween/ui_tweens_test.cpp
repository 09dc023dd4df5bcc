// UI and sprite tween shortcuts: each reaches its end, stops by target, ends with it.
#include "engine/ui_tween/ui_tweens.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {
namespace {

// Runs the tween shortcuts in steps of a tenth of a second and checks the values they change, then
// checks that a tween belongs to the component it was started on. Element gathers a scene with one
// component of each kind needed, and the table of cases picks from it: one function starts a
// tween, another reads back a single number. A tween of one second therefore takes ten frames.
constexpr double kFrame = 0.1;

// The members are initialised in the order written, and later ones use earlier ones: the scene
// must come before the objects, and an object before its components.
struct Element {
    Scene scene;
    SceneObject& object = scene.CreateObject("element");
    ui::RectTransform& rect = object.AddComponent<ui::RectTransform>();
    ui::Image& image = object.AddComponent<ui::Image>();
    ui::CanvasGroup& group = object.AddComponent<ui::CanvasGroup>();
    SceneObject& label = scene.CreateObject("label");
    ui::Text& text = label.AddComponent<ui::Text>();
    SpriteRenderer& sprite = scene.CreateObject("sprite").AddComponent<SpriteRenderer>();
};

TEST(UiTweens, EachShortcutReachesItsEndHalfwayAtHalfTime) {
    // The value in from has to match what a new component starts with, since no case sets it
    // first. For a colour or a point, read returns one part that really changes.
    struct Case {
        const char* name;
        std::function<Tween(Element&)> start;
        std::function<float(Element&)> read;
        float from, to;
    };
    const Case cases[] = {
        {"AnchorPos",
         [](Element& e) {
             // Moves x and y together; y is the one read, so 10 is expected at half time.
             return tween::AnchorPos(e.rect, {10, 20}, 1.0f);
         },
         [](Element& e) { return e.rect.anchoredPosition.y; }, 0.0f, 20.0f},
        {"AnchorPosX", [](Element& e) { return tween::AnchorPosX(e.rect, 10, 1.0f); },
         [](Element& e) { return e.rect.anchoredPosition.x; }, 0.0f, 10.0f},
        {"AnchorPosY", [](Element& e) { return tween::AnchorPosY(e.rect, 140, 1.0f); },
         [](Element& e) { return e.rect.anchoredPosition.y; }, 0.0f, 140.0f},
        {"SizeDelta",
         [](Element& e) {
             // The width goes from its initial 100 to 300, so 200 is expected at half time.
             return tween::SizeDelta(e.rect, {300, 100}, 1.0f);
         },
         [](Element& e) { return e.rect.sizeDelta.x; }, 100.0f, 300.0f},
        {"FadeImage", [](Element& e) { return tween::Fade(e.image, 0.0f, 1.0f); },
         [](Element& e) { return e.image.color.a; }, 1.0f, 0.0f},
        {"FadeText", [](Element& e) { return tween::Fade(e.text, 0.0f, 1.0f); },
         [](Element& e) { return e.text.color.a; }, 1.0f, 0.0f},
        {"ColorText", [](Element& e) { return tween::ColorTo(e.text, Color::Red(), 1.0f); },
         [](Element& e) { return e.text.color.g; }, 1.0f, 0.0f},
        {"FadeGroup", [](Element& e) { return tween::Fade(e.group, 0.0f, 1.0f); },
         [](Element& e) { return e.group.alpha; }, 1.0f, 0.0f},
        {"FillAmount", [](Element& e) { return tween::FillAmount(e.image, 0.0f, 1.0f); },
         [](Element& e) { return e.image.fillAmount; }, 1.0f, 0.0f},
        {"FadeSprite", [](Element& e) { return tween::Fade(e.sprite, 0.0f, 1.0f); },
         [](Element& e) { return e.sprite.color.a; }, 1.0f, 0.0f},
        {"ColorSprite", [](Element& e) { return tween::ColorTo(e.sprite, Color::Blue(), 1.0f); },
         [](Element& e) { return e.sprite.color.r; }, 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        Element e;
        // With a linear ease the value at half time is the plain mean of from and to; a curved
        // ease would give another number.
        Tween t = c.start(e).SetEase(Ease::Linear);
        for (int i = 0; i < 5; ++i)
            e.scene.AdvanceFrame(kFrame);
        EXPECT_NEAR(c.read(e), (c.from + c.to) / 2, 1e-4f) << c.name;
        // One frame more than the five still needed: eleven steps reach 1.1 seconds, so rounding
        // in the summed steps cannot leave the tween just short of its end.
        for (int i = 0; i < 6; ++i)
            e.scene.AdvanceFrame(kFrame);
        EXPECT_NEAR(c.read(e), c.to, 1e-4f) << c.name;
        EXPECT_FALSE(t.IsActive()) << c.name;
    }
}

TEST(UiTweens, TheElementIsTheTarget) {
    Element e;
    tween::Fade(e.group, 0.0f, 1.0f);
    // Finds the tween by the component it changes and returns how many it completed. The end value
    // is there at once, with no frame run.
    EXPECT_EQ(tween::Complete(Handle<Object>(&e.group)), 1);
    EXPECT_FLOAT_EQ(e.group.alpha, 0.0f);

    bool completed = false;
    tween::AnchorPosY(e.rect, 50, 1.0f).OnComplete([&] { completed = true; });
    e.scene.AdvanceFrame(kFrame);
    // Destroyed after 0.1 of 1 second. The twelve frames below would be enough to finish the
    // tween, yet OnComplete must not run, because the target is gone.
    e.scene.Destroy(&e.object);
    for (int i = 0; i < 12; ++i)
        e.scene.AdvanceFrame(kFrame);
    EXPECT_FALSE(completed);
    EXPECT_EQ(tween::ActiveCount(e.scene), 0);
}

}  // namespace
}  // namespace engine
