// The object pool and the two button helpers.
#include <gtest/gtest.h>

#include "engine/scene/scene.h"
#include "framework/util/easy_pool.h"
#include "framework/util/extended_button.h"
#include "framework/util/transparent_children_button.h"

namespace Ombrel::Util {
namespace {

namespace ui = engine::ui;

// Checks object reuse in EasyPool and the two components that extend a ui::Button on the same
// object. The pool tests count callback runs and compare pointers to tell a reused object from a
// new copy. The button tests call OnPointerDown and SetInteractable directly, so no input system
// is involved. Colour changes are applied as the scene advances, so a frame must pass between
// changing the flag and reading a child's colour.
struct Piece : engine::Component {
    int id = 0;
};

TEST(EasyPool, HandsOutTheLastReturnedFirstAndCopiesOnlyWhenEmpty) {
    engine::Scene scene;
    auto& original = scene.CreateObject("Piece").AddComponent<Piece>();
    int created = 0, initialised = 0, cleaned = 0;
    // The callbacks run on creating a copy, on each hand-out and on each return, in that order of
    // arguments. Numbering copies in the first one lets id show which copy came back.
    Gameplay::EasyPool<Piece> pool(
        original, [&](Piece& p) { p.id = ++created; }, [&](Piece&) { ++initialised; },
        [&](Piece&) { ++cleaned; });

    std::vector<Piece*> out{pool.GetObject(), pool.GetObject(), pool.GetObject()};
    EXPECT_EQ(created, 3);
    for (Piece* p : out)
        pool.ReturnObject(*p);
    EXPECT_EQ(cleaned, 3);
    // Returned in the order 0, 1, 2, the pieces come back as 2, 1, 0, like a stack.
    EXPECT_EQ(pool.GetObject(), out[2]);
    EXPECT_EQ(pool.GetObject(), out[1]);
    EXPECT_EQ(pool.GetObject(), out[0]);
    EXPECT_EQ(created, 3);
    Piece* fourth = pool.GetObject();
    EXPECT_EQ(created, 4);
    // The original serves as the template and is not handed out here, even with the pool empty.
    EXPECT_NE(fourth, &original);
    EXPECT_EQ(fourth->id, 4);
    // Three first hand-outs, three reused ones and the fourth copy make seven: reused objects are
    // initialised again.
    EXPECT_EQ(initialised, 7);
}

TEST(EasyPool, AnObjectDestroyedWhileWaitingIsSkipped) {
    engine::Scene scene;
    auto& original = scene.CreateObject("Piece").AddComponent<Piece>();
    auto none = [](Piece&) {};
    Gameplay::EasyPool<Piece> pool(original, none, none, none);
    Piece* a = pool.GetObject();
    Piece* b = pool.GetObject();
    pool.ReturnObject(*a);
    pool.ReturnObject(*b);
    // b was returned last and would be next out, so the pool has to notice that it is gone and go
    // on to a. The pointer b must not be used after this.
    engine::DestroyImmediate(&b->GetObject());
    EXPECT_EQ(pool.GetObject(), a);
}

TEST(EasyPool, EveryCallbackIsRequired) {
    engine::Scene scene;
    auto& original = scene.CreateObject("Piece").AddComponent<Piece>();
    auto none = [](Piece&) {};
    // Each line leaves a different callback empty, so every position is checked on its own.
    EXPECT_THROW(Gameplay::EasyPool<Piece>(original, {}, none, none), std::invalid_argument);
    EXPECT_THROW(Gameplay::EasyPool<Piece>(original, none, {}, none), std::invalid_argument);
    EXPECT_THROW(Gameplay::EasyPool<Piece>(original, none, none, {}), std::invalid_argument);
}

TEST(ExtendedButton, ReportsThePressAtTouchDownWhenInteractable) {
    engine::Scene scene;
    auto& object = scene.CreateObject("Slot");
    auto& button = object.AddComponent<ui::Button>();
    auto& extended = object.AddComponent<ExtendedButton>();
    int downs = 0, clicks = 0;
    auto c1 = extended.OnPointerDownEv.Connect([&] { ++downs; });
    auto c2 = button.onClick.Connect([&] { ++clicks; });

    // A default event counts as a primary press, as the first expectation shows.
    ui::PointerEventData press;
    button.OnPointerDown(press);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(clicks, 0);  // not at release yet
    button.SetInteractable(false);
    button.OnPointerDown(press);
    EXPECT_EQ(downs, 1);
    press.button = 1;  // not the primary button
    // Interactable again, so the button number alone can be what stops this press.
    button.SetInteractable(true);
    button.OnPointerDown(press);
    EXPECT_EQ(downs, 1);
}

TEST(TransparentChildrenButton, ChildrenFollowTheInteractableFlag) {
    engine::Scene scene;
    auto& root = scene.CreateObject("Buy");
    auto& button = root.AddComponent<ui::Button>();
    auto& tint = root.AddComponent<TransparentChildrenButton>();
    auto& icon = scene.CreateObject("Icon", &root.GetTransform()).AddComponent<ui::Image>();
    auto& label = scene.CreateObject("Label", &root.GetTransform()).AddComponent<ui::Text>();
    // Red differs from both tints, and multiplying it by white would leave it red, so the checks
    // below prove that the colour is replaced.
    icon.color = label.color = engine::Color(1, 0, 0, 1);
    const engine::Color enabled(1, 1, 1, 1), disabled(1, 1, 1, 0.5f);
    EXPECT_EQ(tint.enabledColor, enabled);
    EXPECT_EQ(tint.disabledColor, disabled);

    scene.AdvanceFrame(1.0f / 60.0f);
    EXPECT_EQ(icon.color, enabled);
    EXPECT_EQ(label.color, enabled);
    button.SetInteractable(false);
    scene.AdvanceFrame(1.0f / 60.0f);
    EXPECT_EQ(icon.color, disabled);
    EXPECT_EQ(label.color, disabled);
    button.SetInteractable(true);
    scene.AdvanceFrame(1.0f / 60.0f);
    EXPECT_EQ(label.color, enabled);
}

}  // namespace
}  // namespace Ombrel::Util
