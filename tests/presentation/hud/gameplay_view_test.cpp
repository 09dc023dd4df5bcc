// gameplay_view_test.cpp -- the HUD: wave pips, the splatter overlay, bound texts.
#include "presentation/hud/gameplay_view.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "presentation/hud/gameplay_view_builder.h"
#include "presentation/hud/text_updater.h"

namespace Ombrel::UI::Gameplay {
namespace {

// Builds HUD pieces in a bare scene and checks what the player would see. The view tests use the
// real builder, while the wave bar tests assemble a bar by hand so that they control the number of
// pips. Colours and overlays change through tweens, so these tests step the scene with Seconds and
// look both before and after a change is due. The text tests bind a text to an observable value
// and then destroy the parts in different orders.
constexpr double kFrame = 1.0 / 60.0;

class HudTest : public ::testing::Test {
protected:
    void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(s / kFrame + 0.5); ++i)
            scene.AdvanceFrame(kFrame);
    }
    // Pips are listed in creation order, so index i stands for wave i + 1; the colour checks below
    // rely on that.
    WaveProgressBar& Bar(int pips) {
        engine::SceneObject& o = scene.CreateObject("Bar");
        auto& bar = o.AddComponent<WaveProgressBar>();
        for (int i = 0; i < pips; ++i) {
            auto& image =
                scene.CreateObject("Pip", &o.GetTransform()).AddComponent<engine::ui::Image>();
            bar._progressImages.emplace_back(&image);
        }
        return bar;
    }
    engine::Color ColorOf(WaveProgressBar& bar, int i) { return bar._progressImages[i]->color; }
    // Allows a small error in each channel for colours reached by a tween. Colours that are set
    // directly are compared exactly instead.
    static bool Near(engine::Color a, engine::Color b) {
        auto close = [](float x, float y) { return std::abs(x - y) < 1e-4f; };
        return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b) && close(a.a, b.a);
    }

    engine::Scene scene;
};

TEST_F(HudTest, BuiltViewHasEveryPartTheMatchFills) {
    GameplayView& view = BuildGameplayView(scene);
    EXPECT_TRUE(view.currentStageText && view.nextStageText && view.getMoneyButton &&
                view.moneyText && view.orbsText && view.challengesShotsText && view.pauseButton &&
                view.currentWaveBar && view.attackPowerText && view.attackPowerImage &&
                view.destroyActiveBallsButton && view.wallHealthText && view.wallDamageText &&
                view.Rockets && view.Bomber && view.BoostersContainer && view.splatterGooEffect &&
                view.wavePanel && view.endlessLevel && view.endlessNewLevel && view.ingameMessage &&
                view.ingameMessageText && view.ingameMessageDash && view.ingameMessageKripp &&
                view.ingameMessageTrix && view.wallDamageTransform);
    // Being set is not enough: the transform must be the one on the wall damage text's own object.
    EXPECT_EQ(view.wallDamageTransform.Get(),
              view.wallDamageText->GetComponent<engine::ui::RectTransform>());
    // Both overlays are built but start hidden until something shows them.
    EXPECT_FALSE(view.splatterGooEffect->ActiveSelf());
    EXPECT_FALSE(view.ingameMessage->ActiveSelf());

    // Counts active pips, not the length of the list, because the bar may keep spare pips and
    // merely hide them.
    view.currentWaveBar->UpdateWaveCount(4);
    int shown = 0;
    for (auto& pip : view.currentWaveBar->_progressImages)
        shown += pip->GetObject().ActiveSelf() ? 1 : 0;
    EXPECT_EQ(shown, 4);
}

TEST_F(HudTest, WallAndPowerNumbersAreCaptionedInsideTheBottomBar) {
    GameplayView& view = BuildGameplayView(scene);
    engine::Transform* bar = view.GetObject().GetTransform().Find("BottomBar");
    ASSERT_NE(bar, nullptr);
    using engine::ui::RectTransform;
    // Screen bounds put all rectangles in one space, so elements with different parents can be
    // compared.
    const engine::Rect band = bar->GetObject().GetComponent<RectTransform>()->ScreenBounds();
    // Touching the outer edge still counts as inside.
    auto inside = [](const engine::Rect& r, const engine::Rect& outer) {
        return r.XMin() >= outer.XMin() && r.XMax() <= outer.XMax() && r.YMin() >= outer.YMin() &&
               r.YMax() <= outer.YMax();
    };
    // Two rectangles are apart if they are separated along at least one axis. Sharing an edge is
    // allowed: spans 0 to 10 and 10 to 20 do not overlap.
    auto apart = [](const engine::Rect& a, const engine::Rect& b) {
        return a.XMax() <= b.XMin() || b.XMax() <= a.XMin() || a.YMax() <= b.YMin() ||
               b.YMax() <= a.YMin();
    };
    struct Case {
        const char* caption;
        const char* term;
        engine::ui::Text* number;
    };
    const Case cases[] = {{"WallCaption", "ingame_wall_label", view.wallHealthText.Get()},
                          {"AttackPowerCaption", "ingame_power_label", view.attackPowerText.Get()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        engine::Transform* t = bar->Find(c.caption);
        ASSERT_NE(t, nullptr);
        auto* text = t->GetObject().GetComponent<engine::ui::Text>();
        ASSERT_NE(text, nullptr);
        // The term must match exactly, while the shown text only has to be non-empty, so its
        // wording can change without breaking the test.
        EXPECT_EQ(text->Term(), c.term);
        EXPECT_FALSE(text->GetText().empty());
        const engine::Rect r = t->GetObject().GetComponent<RectTransform>()->ScreenBounds();
        EXPECT_TRUE(inside(r, band));
        ASSERT_NE(c.number, nullptr);
        EXPECT_TRUE(apart(r, c.number->GetObject().GetComponent<RectTransform>()->ScreenBounds()));
    }
}

TEST_F(HudTest, WaveZeroShowsNoProgressAtOnce) {
    WaveProgressBar& bar = Bar(5);
    bar.SetCurrentWave(0);
    // No frame has passed, so zero tweens together with the final colours shows that wave 0 is
    // applied directly.
    EXPECT_EQ(engine::tween::ActiveCount(scene), 0);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(ColorOf(bar, i), bar._noProgressColor);
}

TEST_F(HudTest, WaveThreeFillsDoneWavesThenTheCurrentOne) {
    WaveProgressBar& bar = Bar(5);
    bar.SetCurrentWave(3);
    EXPECT_EQ(bar.CurrentWave(), 3);
    EXPECT_EQ(ColorOf(bar, 3), bar._noProgressColor);  // waves to come: at once
    EXPECT_EQ(ColorOf(bar, 4), bar._noProgressColor);

    // White is the colour the pips start with, so at 0.3 s the third one must be untouched. The
    // further 0.7 s brings the total to 1 s, by when all three pips have finished.
    Seconds(0.3);  // the third pip waits 0.5 / 3 * 2 = 0.333 s
    EXPECT_EQ(ColorOf(bar, 2), engine::Color::White());
    Seconds(0.7);
    EXPECT_TRUE(Near(ColorOf(bar, 0), bar._progressColor));
    EXPECT_TRUE(Near(ColorOf(bar, 1), bar._progressColor));
    EXPECT_TRUE(Near(ColorOf(bar, 2), bar._currentWaveColor));
    // Whatever the scale did on the way, the pip must end at exactly its normal size.
    EXPECT_EQ(bar._progressImages[2]->GetTransform().LocalScale(), (engine::Vector3{1, 1, 1}));

    // A new wave first completes what is still running.
    bar.SetCurrentWave(4);
    // Follows wave 4 without a frame between, so wave 4's tweens are still waiting. They must be
    // finished before wave 1 sets its colours, or they would later repaint pips that should show
    // no progress.
    bar.SetCurrentWave(1);
    EXPECT_EQ(ColorOf(bar, 1), bar._noProgressColor);
    Seconds(0.5);
    EXPECT_TRUE(Near(ColorOf(bar, 0), bar._currentWaveColor));
}

TEST_F(HudTest, SplatterTintsKeepsAlphaAndIgnoresARepeat) {
    GameplayView& view = BuildGameplayView(scene);
    const engine::Color red{1, 0, 0, 1};
    view.ShowSplatterGoo(red);
    EXPECT_TRUE(view.splatterGooEffect->ActiveSelf());
    // The argument includes inactive children, so the list does not depend on what is shown at the
    // moment.
    auto images = view.splatterGooEffect->GetComponentsInChildren<engine::ui::Image>(true);
    ASSERT_FALSE(images.empty());
    // The transparency belongs to the overlay, not to the caller: red is passed with alpha 1, yet
    // the image must keep its own lower alpha.
    const float alpha = images[0]->color.a;
    EXPECT_LT(alpha, 1.0f);
    EXPECT_EQ(images[0]->color, red.WithAlpha(alpha));

    Seconds(1.0);
    view.ShowSplatterGoo({0, 0, 1, 1});  // still showing: ignored
    EXPECT_EQ(images[0]->color, red.WithAlpha(alpha));
    // That makes 2.6 s since the first show. The overlay must have hidden itself by then, and only
    // now is a new colour accepted.
    Seconds(1.6);
    EXPECT_FALSE(view.splatterGooEffect->ActiveSelf());
    EXPECT_FALSE(view.IsSplatterShowing());
    view.ShowSplatterGoo({0, 0, 1, 1});
    // The alpha equals that of the first show, so a finished run must not leave the overlay
    // fainter for the next one.
    EXPECT_EQ(images[0]->color, (engine::Color{0, 0, 1, alpha}));
}

TEST_F(HudTest, SplatterStandsStillWhileTheGameIsPaused) {
    GameplayView& view = BuildGameplayView(scene);
    view.ShowSplatterGoo({1, 0, 0, 1});
    // With a time scale of 0 the frames advance but scaled time does not. Five seconds is well
    // beyond the 2.6 s after which the overlay is gone in the test above, so its timer must run on
    // scaled time.
    scene.GetTime().SetTimeScale(0.0f);
    Seconds(5.0);
    EXPECT_TRUE(view.splatterGooEffect->ActiveSelf());
}

TEST_F(HudTest, TextUpdaterShowsTheValueAtOnceAndStopsWhenDestroyed) {
    auto& text = scene.CreateObject("Coins").AddComponent<engine::ui::Text>();
    Util::Observable<int> coins(120);
    {
        // The constructor writes the current value itself; no change is needed before 120 appears.
        Controllers::TextUpdater<int> plain(coins, text);
        EXPECT_EQ(text.GetText(), "120");
        coins.SetValue(150);
        EXPECT_EQ(text.GetText(), "150");
        // Destroy ends the binding while both the value and the text live on, so the later change
        // to 1 must leave 150 on screen.
        plain.Destroy();
        coins.SetValue(1);
        EXPECT_EQ(text.GetText(), "150");
    }
    // The count confirms that the listener was really removed, not just made silent.
    EXPECT_EQ(coins.ListenerCount(), 0u);

    // The optional function turns the value into the whole text, so 7 becomes "7 coins".
    Controllers::TextUpdater<int> formatted(coins, text,
                                            [](int v) { return std::to_string(v) + " coins"; });
    coins.SetValue(7);
    EXPECT_EQ(text.GetText(), "7 coins");
    // The updater is still subscribed here, so the next change does call it. It has to notice that
    // its text is gone before writing.
    engine::DestroyImmediate(&text.GetObject());
    coins.SetValue(8);  // the text went first: nothing to update, nothing breaks
}

TEST_F(HudTest, TextUpdaterOutlivedByNothingItWatches) {
    auto& text = scene.CreateObject("Coins").AddComponent<engine::ui::Text>();
    auto coins = std::make_unique<Util::Observable<int>>(5);
    {
        // Freed without Destroy, after its observable: must not reach back into it.
        auto updater = std::make_unique<Controllers::TextUpdater<int>>(*coins, text);
        // The updater is still alive at this point and is destroyed at the closing brace, when its
        // observable no longer exists.
        coins.reset();
    }
    Util::Observable<int> orbs(1);
    {
        // The opposite order: the updater dies first and the observable goes on. It wrote "1" when
        // it was created, and the later change to 2 must not reach the text.
        Controllers::TextUpdater<int> updater(orbs, text);
    }  // freed without Destroy: the listener left behind does nothing
    orbs.SetValue(2);
    EXPECT_EQ(text.GetText(), "1");
}

}  // namespace
}  // namespace Ombrel::UI::Gameplay
