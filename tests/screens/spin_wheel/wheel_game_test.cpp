// wheel_game_test.cpp -- a returning player through the real game (GameRoot, offscreen): the
// daily popup on the third day pays on OK, the roulette opens the wheel without the boosters
// already running, a spin wins a prize that Collect grants, and the next match takes out the
// expired booster before the first shot and rings the running ones. Pictures of each go to
// the build folder (to docs/screens with BB_UPDATE_SCREENSHOTS).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "app/game_root.h"
#include "app/shell/main_machine_msm.h"
#include "engine/platform/platform_host.h"
#include "engine/platform/screenshot_recorder.h"
#include "model/config/game/constants.h"
#include "model/progress/persistent_data.h"
#include "presentation/hud/booster_ui_elem.h"
#include "save/persistence/persistence.h"
#include "screens/common/stored_settings.h"
#include "screens/daily_rewards/daily_rewards_view.h"
#include "screens/playing/play_view.h"
#include "screens/spin_wheel/booster_views.h"
#include "screens/spin_wheel/spin_wheel_behaviour.h"
#include "screens/upgrade/upgrade_view.h"

namespace Ombrel::App {
namespace {

namespace fs = std::filesystem;
using Controllers::MainMachine::MainMachineState;
using Model::SaveFile::DateTime;
using Model::SaveFile::PersistentData;

// Plays one long visit through GameRoot: daily reward, wheel, prize and the next match. The save
// is written to an empty folder before the first frame, and each stage then relies on what the one
// before left, so the steps cannot be reordered. RunUntil steps frames until the machine reaches a
// state, Find fetches the view on show, and Save reads the machine's live progress. The game runs
// on the real clock, so ages are set relative to the present and elapsed shares are checked only
// within limits.
fs::path FreshFolder(const std::string& name) {
    const fs::path folder =
        fs::temp_directory_path() / ("bb-wheel-" + std::to_string(::getpid())) / name;
    // Clears what an earlier run under the same process id may have left, since an old save would
    // change the outcome.
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

DateTime MinutesAgo(long long minutes) {
    DateTime t = DateTime::Now();
    t.ticks -= minutes * 60 * DateTime::kTicksPerSecond;
    return t;
}

class WheelGame : public ::testing::Test {
protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            root->Frame();
    }
    // Tests the state before stepping, so a state already reached costs no frame. The machine can
    // still be missing at first, hence the null check; the default limit is 1,800 frames.
    bool RunUntil(MainMachineState state, int maxFrames = 60 * 30) {
        for (int i = 0; i < maxFrames; ++i) {
            if (root->Machine() && root->Machine()->CurrentStateId() == static_cast<int>(state))
                return true;
            root->Frame();
        }
        return false;
    }
    // Passes over views that exist but are hidden, so null means that none is on show.
    template <typename V>
    V* Find() {
        for (V* v : root->Scene().FindObjectsOfType<V>())
            if (v->GetObject().ActiveInHierarchy())
                return v;
        return nullptr;
    }
    // Saves the frame as it stands, without stepping the game, so a test has to let animations
    // settle first.
    void Picture(const char* name) {
        const bool update = std::getenv("BB_UPDATE_SCREENSHOTS") != nullptr;
        engine::ScreenshotPlan plan;
        plan.file = fs::path(update ? BB_DOCS_DIR : BB_SHOT_DIR) / name;
        engine::ScreenshotRecorder recorder(root->Host()->GetRenderer(), plan);
        EXPECT_TRUE(recorder.SaveNow()) << name;
    }
    std::shared_ptr<PersistentData> Save() { return root->Machine()->GetData<PersistentData>(); }

    std::unique_ptr<GameRoot> root;
};

TEST_F(WheelGame, DailyRewardWheelPrizeAndBoosterRingsInTheRealGame) {
    const fs::path folder = FreshFolder("returning");
    GameRootOptions o;
    o.launch.dataDir = folder;
    o.launch.offline = true;
    o.display = DisplayKind::Offscreen;
    root = std::make_unique<GameRoot>(o);
    {
        // This local save only seeds the file and dies with the block; later checks go through
        // Save().
        PersistentData save;
        auto& p = save.gameProgress;
        p.currentStage = 5;
        p.Coins.SetValue(1000);
        p.tutorialProgress.UpgradeWeapon = p.tutorialProgress.UpgradeWall = true;
        p.tutorialProgress.BasicGameplay = true;
        p.GetWeaponProgress("Submachine Gun").Unlocked = true;
        p.GetCharacterProgress("Dash").Unlocked = true;
        // One day counted and last played 24 hours ago: starting today raises the count to 2,
        // which is the index of the third tile.
        p.consecutiveDaysPlayed = 1;
        p.lastDayPlay = MinutesAgo(24 * 60);
        // A 30-minute power booster 45 minutes old, a 60-minute gold one 35 minutes old.
        p.AddBoosterNamed("booster_power_name", MinutesAgo(45));
        p.AddBoosterNamed("booster_gold_name", MinutesAgo(35));
        // Set by hand to match the two recorded boosters, so that the expiry of power has a real
        // effect to undo, from 1.5 back to 1.
        p.boosterModifiers.PowerMultiplier = 1.5f;
        p.boosterModifiers.GoldMultiplier = 2.0f;
        // An empty result means that the save was written.
        ASSERT_FALSE(Model::SaveFile::Persistence::SaveLocally(save).has_value());
    }
    Frames(1);
    auto stored = std::make_shared<Controllers::StoredSettings>();
    // Settings in the fresh folder hold no last spin, so the wheel opens without a cool-down.
    stored->settings = std::make_shared<engine::Settings>(folder / "wheel-settings.json");
    root->Machine()->SetData<Controllers::StoredSettings>(stored);

    // The third day of the streak: its tile marked, OK pays it once.
    ASSERT_TRUE(RunUntil(MainMachineState::UPGRADE));
    Frames(45);
    auto* daily = Find<UI::DailyRewardsView>();
    ASSERT_NE(daily, nullptr) << "a new day opens the popup over the hub";
    EXPECT_EQ(Save()->gameProgress.consecutiveDaysPlayed, 2);
    const auto days = daily->Days();
    EXPECT_TRUE(days[2]->starIcon->GetObject().ActiveSelf());
    EXPECT_FALSE(days[1]->starIcon->GetObject().ActiveSelf());
    // The fourth day has not been reached, and its reward is drawn at half opacity.
    EXPECT_FLOAT_EQ(days[3]->rewardText->color.a, 0.5f);
    EXPECT_EQ(days[2]->rewardText->GetText(), "350");
    Picture("daily_rewards_day3.png");
    const int coins = Save()->gameProgress.Coins.Value();
    Frames(60);
    EXPECT_EQ(Save()->gameProgress.Coins.Value(), coins) << "an open popup pays nothing";
    daily->okButton->Press();
    // Checked with no frame in between: the press itself pays the 350.
    EXPECT_EQ(Save()->gameProgress.Coins.Value(), coins + 350);
    Frames(40);
    EXPECT_EQ(Find<UI::DailyRewardsView>(), nullptr);

    // The roulette: a wheel of the boosters not running.
    auto* hub = Find<UI::UpgradeView>();
    ASSERT_NE(hub, nullptr);
    ASSERT_TRUE(hub->RouletteButton->GetObject().ActiveInHierarchy());
    hub->RouletteButton->Press();
    ASSERT_TRUE(RunUntil(MainMachineState::BOOSTERS));
    Frames(40);
    auto* wheelView = Find<UI::BoosterView>();
    ASSERT_NE(wheelView, nullptr);
    UI::SpinWheel& wheel = *wheelView->Wheel.Get();
    // Power has outlived its 30 minutes, yet it still counts as running here, because expired
    // boosters are only taken out when a match begins.
    EXPECT_EQ(wheel.RemainingWedges(), 4) << "six boosters, two running";
    for (const auto& w : wheel.Wedges())
        EXPECT_TRUE(w.Booster->name != "booster_power" && w.Booster->name != "booster_gold");
    // Turns a known wedge to the pointer, so the picture of the wheel at rest does not depend on
    // chance.
    wheel.CenterWedge(1);
    Frames(2);
    Picture("spin_wheel_rest.png");
    wheelView->SpinButton->Press();
    Frames(100);
    EXPECT_TRUE(wheel.IsSpinning());
    Picture("spin_wheel_spinning.png");
    // Waits until the button accepts a press again, now as Stop; pressing earlier would be
    // refused.
    for (int i = 0; i < 300 && !wheelView->SpinButton->IsInteractable(); ++i)
        Frames(1);
    wheelView->SpinButton->Press();
    ASSERT_TRUE(RunUntil(MainMachineState::BOOSTERS_REWARD, 60 * 10));
    Frames(50);
    auto* prize = Find<UI::BoosterRewardsView>();
    ASSERT_NE(prize, nullptr);
    Picture("spin_wheel_prize.png");
    EXPECT_TRUE(
        stored->settings->HasKey(Controllers::MainMachine::SpinWheelBehaviour::LAST_BOOSTER));
    // Read before Collect, which is what grants the prize on this path.
    const auto activeBefore = Save()->gameProgress.ActiveBoosterIds().size();
    prize->CollectButton->Press();
    ASSERT_TRUE(RunUntil(MainMachineState::UPGRADE));
    const auto activeAfter = Save()->gameProgress.ActiveBoosterIds().size();
    // A timed prize adds one entry and an instant one adds none, so both outcomes of the random
    // spin pass.
    EXPECT_LE(activeAfter, activeBefore + 1);

    // The next match: the power booster ended before the first shot, the others ring.
    Frames(40);
    // Fetched again, because the machine has left the hub and come back since the first lookup.
    hub = Find<UI::UpgradeView>();
    hub->PlayButton->Press();
    ASSERT_TRUE(RunUntil(MainMachineState::PLAYING));
    auto& progress = Save()->gameProgress;
    // Checked as soon as the state is reached, before further frames, since the expired power must
    // not affect the first shot.
    EXPECT_FLOAT_EQ(progress.boosterModifiers.PowerMultiplier, 1.0f);
    EXPECT_FALSE(progress.IsBoosterActiveNamed("booster_power_name"));
    EXPECT_TRUE(progress.IsBoosterActiveNamed("booster_gold_name"));
    Frames(90);
    auto* play = Find<UI::PlayView>();
    ASSERT_NE(play, nullptr);
    int rings = 0;
    for (auto* elem : play->GetObject().GetComponentsInChildren<UI::BoosterUIElem>())
        if (elem->GetObject().ActiveInHierarchy()) {
            ++rings;
            EXPECT_GT(elem->RemainingMask->fillAmount, 0.0f);
            // Gold is the oldest at a little over 35 of its 60 minutes, about 0.58, and a booster
            // just won is only barely above 0.
            EXPECT_LT(elem->RemainingMask->fillAmount, 0.7f);
        }
    // The earlier count still included power. With gold, power and a timed prize it was 3, so two
    // rings show; with an instant prize it was 2, so only gold's does.
    EXPECT_EQ(rings, static_cast<int>(activeAfter) - 1) << "every running booster but power";
    Picture("match_booster_rings.png");
}

}  // namespace
}  // namespace Ombrel::App
