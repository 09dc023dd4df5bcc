// The stage-start card moves on by itself: it offers nothing to tap and shows its time
// running out instead.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "screens/startup/startup_views.h"
#include "tests/screens/support/game_fixture.h"

namespace Ombrel::Screens::Testing {
namespace {

class TitleCardTest : public GameFixture {};

TEST_F(TitleCardTest, CountdownFillsOnRealTimeUntilPlayStartsAndNothingInvitesATap) {
    Start();
    ASSERT_TRUE(RunUntil(MainMachineState::TITLE));
    auto* view = scene.FindObjectOfType<UI::TitleView>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->GetObject().GetComponentsInChildren<engine::ui::Button>(true).empty());
    auto* fill = view->countdownFill.Get();
    ASSERT_NE(fill, nullptr);
    EXPECT_LT(fill->fillAmount, 0.1f);

    // A paused game does not hold the card up, nor its countdown.
    scene.GetTime().SetTimeScale(0.0f);
    const int frames = static_cast<int>(view->AnimationDuration / kFrame);
    float last = fill->fillAmount;
    for (int i = 0; i < frames / 2; ++i) {
        Frames(1);
        EXPECT_GE(fill->fillAmount, last);
        last = fill->fillAmount;
    }
    EXPECT_NEAR(fill->fillAmount, 0.5f, 0.1f);
    for (int i = frames / 2; i < frames - 2; ++i)
        Frames(1);
    EXPECT_EQ(StateName(), "TITLE");
    EXPECT_GT(fill->fillAmount, 0.9f);
    scene.GetTime().SetTimeScale(1.0f);
    EXPECT_TRUE(RunUntil(MainMachineState::PLAYING, 0.2));
}

}  // namespace
}  // namespace Ombrel::Screens::Testing
