// result_screens_test.cpp -- the victory and failure screens on the real machine with the
// advert component on the embedded network: payouts, offers, saves and pauses.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/render_system.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "framework/app/back_button.h"
#include "gameplay/match/game_controller.h"
#include "model/config/game/constants.h"
#include "model/config/loader/designer_data.h"
#include "model/gameplay/rewards/level_rewards.h"
#include "model/progress/persistent_data.h"
#include "monetisation/ads/ad_monitor_behaviour.h"
#include "monetisation/ads/rewarded_ad.h"
#include "monetisation/ads/rewarded_ad_screen_behaviour.h"
#include "save/persistence/persistence.h"
#include "screens/common/failed_game_param.h"
#include "screens/leaderboards/leaderboard_handler.h"
#include "screens/playing/play_view.h"
#include "screens/victory/fail_view.h"
#include "screens/victory/failed_behaviour.h"
#include "screens/victory/result_view_builders.h"
#include "screens/victory/victory_screen_behaviour.h"
#include "screens/victory/victory_view.h"
#include "services/leaderboard/embedded_leaderboard_service.h"
#include "tests/app/shell/main_state_fakes.h"
#include "tests/monetisation/ads/ads_fixture.h"
#include "tests/save/support/fake_clouds.h"

namespace {

using namespace Ombrel::Controllers::MainMachine;
using Ombrel::Controllers::MainMachine::testing::ControlFake;
using Ombrel::Model::Constants;
using Ombrel::Model::GameConfig;
using Ombrel::Model::Gameplay::RemoteInt;
using Ombrel::Model::Gameplay::StageResults;
using Ombrel::Model::SaveFile::GameMode;
using Ombrel::Model::SaveFile::PersistentData;
using Ombrel::UI::FailView;
using Ombrel::UI::VictoryView;
using Ombrel::Util::ModularStateMachine::StateBehavior;

// Counted pauses as the match states count them (time scale 0 while any is outstanding).
struct PauseCount {
    // The machine creates the behaviours below, so they cannot be handed the test's objects; they
    // reach the count and the scene through these statics. SetUp sets both before any behaviour
    // runs, and TearDown clears the scene pointer.
    static inline int outstanding = 0;
    static inline engine::Scene* scene = nullptr;
};

// Time runs again only when the last pause has ended. With the failure screen and an advert both
// pausing, the count goes 1, 2, then 1 when the advert closes, and the scale stays 0 until the
// screen itself is left.
class CountedTimeScale : public StateBehavior<> {
public:
    static std::string QualifiedName() { return "Ombrel.Test.TimeScaleBehaviour"; }
    void Enter() override {
        AddMessageHandler<PauseGameMsg>([](const PauseGameMsg&) {
            ++PauseCount::outstanding;
            PauseCount::scene->GetTime().SetTimeScale(0.0f);
        });
        AddMessageHandler<UnpauseGameMsg>([](const UnpauseGameMsg&) {
            // Held at 0 or above, so that an unpause without a matching pause cannot cancel a
            // later one.
            PauseCount::outstanding = std::max(0, PauseCount::outstanding - 1);
            if (PauseCount::outstanding == 0)
                PauseCount::scene->GetTime().SetTimeScale(1.0f);
        });
    }
    void Exit() override { PauseCount::scene->GetTime().SetTimeScale(1.0f); }
};

// Pauses for as long as it is active: one pause message on entry, and one unpause on exit to match
// it.
class CountedPause : public StateBehavior<> {
public:
    static std::string QualifiedName() { return "Ombrel.Test.PauseGameBehaviour"; }
    void Enter() override { SendMessage(PauseGameMsg{}); }
    void Exit() override { SendMessage(UnpauseGameMsg{}); }
};

// The results and settings a test enters the screen with. By default the advert bonus equals the
// stage's 50 coins, and lastStage 0 lies below the limit of 3, so no interstitial appears unless a
// test asks for one.
struct Stage {
    int earnedCoins = 50;
    int earnedOrbs = 3;
    int lastStage = 0;
    int multiplier = 1;
    int stagesBeforeInterstitial = 3;
    int enemiesDestroyed = 0;
};

class ResultScreens : public ::testing::Test {
protected:
    void SetUp() override {
        // Loaded once for the whole suite; Configure() makes a fresh copy of the config for each
        // use.
        static const Ombrel::Model::DesignerData data =
            Ombrel::Model::LoadDesignerData(BB_DATA_DIR);
        designer = &data;
        PauseCount::outstanding = 0;
        PauseCount::scene = &a.f.scene;
        // The cloud in memory counts the saves, which lets the tests tell one combined save from
        // several.
        Ombrel::Model::SaveFile::Persistence::Configure({a.folder.Path(), cloud});
        a.f.views.Register("VictoryView", [](engine::SceneObject& root) {
            // The builder receives only the root object, so the view component is added before it
            // is called.
            root.AddComponent<VictoryView>();
            Ombrel::UI::BuildVictoryView(root);
        });
        a.f.views.Register("FailView", [](engine::SceneObject& root) {
            root.AddComponent<FailView>();
            Ombrel::UI::BuildFailView(root);
        });
        a.f.behaviors.Provide<AdMonitorBehaviour>()
            .Provide<CountedTimeScale>()
            .Provide<CountedPause>()
            .Provide<VictoryScreenBehaviour>()
            .Provide<FailedBehaviour>()
            .Provide<ControlFake<"UpgradeScreenBehaviour">>()
            .Provide<ControlFake<"PlayingBehaviour">>();
        save->gameProgress.currentStage = 0;
        save->gameProgress.Coins.SetValue(0);
        save->gameProgress.Orbs.SetValue(0);
    }
    void TearDown() override {
        // The published config and the persistence settings are global and would otherwise reach
        // into the next test.
        Constants::Config.reset();
        Ombrel::Model::SaveFile::Persistence::Configure({});
        PauseCount::scene = nullptr;
    }

    void Configure(const Stage& s) {
        // A new copy each time, so the changes below, and those of alter, never reach the shared
        // designer data.
        auto config = std::make_shared<GameConfig>(designer->config);
        config->TutorialsEnabled = false;  // the lessons have their own suite
        config->RewardedAdsBonusMultiplier = RemoteInt::Fixed(s.multiplier);
        config->AdConfig.NumberOfStagesBeforeInterstitial =
            RemoteInt::Fixed(s.stagesBeforeInterstitial);
        // One revive per match: a match with none used is still offered one, a match with one used
        // is not.
        config->InGameSettings.MaxRevivesInGame = RemoteInt::Fixed(1);
        // The test's own changes come after the defaults above, so that they win, and before
        // Initialize(), so that it works on the final values.
        if (alter)
            alter(*config);
        config->Initialize();
        // With configured set to false the config is still built but not published, so the screens
        // find a null pointer.
        Constants::Config = configured ? config : nullptr;
    }

    // Adverts loaded, then the state entered with the stage's results.
    void Enter(MainMachineState state, const Stage& s, bool killedByBoss = false) {
        // The order matters: the config and a loaded advert must be there before the state is
        // entered, because the screens decide on entry which offers to show.
        Configure(s);
        a.StartAds();
        auto results = std::make_shared<StageResults>();
        results->earnedCoins = s.earnedCoins;
        results->earnedOrbs = s.earnedOrbs;
        results->LastStage = s.lastStage;
        results->enemiesDestroyed = s.enemiesDestroyed;
        a.f.Start(state, [&](MainMachineMsm& m) {
            m.SetData<PersistentData>(save);
            // The leaderboards and the match view are handed over only if the test has prepared
            // them, so Match() has to be called before Enter().
            if (boards)
                m.SetData<Ombrel::Model::Leaderboard::LeaderboardHandler>(boards);
            if (playView)
                m.SetData<Ombrel::UI::PlayView>(playView);
            // Both parameters are set whichever screen is entered, so one helper serves victory
            // and failure alike.
            AdsTest::SetParam(m, results);
            AdsTest::SetParam(m, std::make_shared<FailedGameParam>(FailedGameParam{killedByBoss}));
        });
        a.f.Frames(1);
    }

    // The match the failure screen stands over (a controller that has not started).
    Ombrel::Gameplay::GameController& Match() {
        engine::SceneObject& match = a.f.scene.CreateObject("PlayView");
        auto& controller = match.AddComponent<Ombrel::Gameplay::GameController>();
        auto& view = match.AddComponent<Ombrel::UI::PlayView>();
        // The failure screen reaches the match through the view: the view points to the
        // controller, and Enter() passes the view on as machine data.
        view.GameController = controller;
        playView = view;
        return controller;
    }

    template <typename V>
    V* View() {
        // The search also returns the inactive template that the views are copied from, so only a
        // view that is active along with its parents counts. The result is null if there is none.
        for (V* view : a.f.scene.FindObjectsOfType<V>())
            if (view->GetObject().ActiveInHierarchy())
                return view;  // not the template
        return nullptr;
    }
    // A handle that points to nothing counts as hidden, and so does a button under an inactive
    // parent, unlike a check of the object's own flag.
    static bool Shown(const engine::Handle<engine::ui::Button>& b) {
        return b.Get() != nullptr && b->GetObject().ActiveInHierarchy();
    }
    static void Press(const engine::Handle<engine::ui::Button>& b) {
        // Pressing a button the player could not see would prove nothing, so a hidden one fails
        // the test and is not pressed.
        ASSERT_TRUE(Shown(b));
        b->Press();
    }
    MainMachineState Current() {
        return static_cast<MainMachineState>(a.f.machine->CurrentStateId());
    }
    int Coins() { return save->gameProgress.Coins.Value(); }

    AdsTest::AdsFixture a;
    // Declared before the cloud because the cloud is built from it and members are initialised in
    // the order of declaration.
    Ombrel::Model::SaveFile::CompletionQueue queue;
    std::shared_ptr<SaveTest::MemoryCloud> cloud = std::make_shared<SaveTest::MemoryCloud>(queue);
    std::shared_ptr<PersistentData> save = std::make_shared<PersistentData>();
    const Ombrel::Model::DesignerData* designer = nullptr;
    engine::Handle<Ombrel::UI::PlayView> playView;
    std::shared_ptr<Ombrel::Model::Leaderboard::LeaderboardHandler> boards;
    bool configured = true;                  // false: the screens find no configuration
    std::function<void(GameConfig&)> alter;  // changes to the shipped data
};

// The share of the match that shows through the screen's backdrops (1: all): images
// stretched over the whole view, with no margins.
float SeenThrough(engine::SceneObject& view) {
    // Layers multiply: one with alpha 0.8 lets 0.2 through, and a second with alpha 0.5 halves
    // that to 0.1. With no backdrop at all the result stays 1.
    float through = 1.0f;
    for (auto* image : view.GetComponentsInChildren<engine::ui::Image>()) {
        const auto* rt = image->GetObject().GetComponent<engine::ui::RectTransform>();
        // Only a direct child of the view counts, anchored to all four corners and with a size
        // offset that is not negative; a negative offset would leave a margin where the match
        // shows undimmed.
        const bool stretched = rt->GetObject().GetTransform().Parent() == &view.GetTransform() &&
                               rt->anchorMin == engine::Vector2{0.0f, 0.0f} &&
                               rt->anchorMax == engine::Vector2{1.0f, 1.0f} &&
                               rt->sizeDelta.x >= 0.0f && rt->sizeDelta.y >= 0.0f;
        if (stretched)
            through *= 1.0f - image->color.a;
    }
    return through;
}

// Both screens must meet the same limit, so the state to enter is the parameter and the view type
// is chosen from it.
class ResultBackdrop : public ResultScreens,
                       public ::testing::WithParamInterface<MainMachineState> {};

TEST_P(ResultBackdrop, DimsTheMatchBelowFully) {
    Match();
    Enter(GetParam(), Stage{});
    engine::SceneObject* view = nullptr;
    if (GetParam() == MainMachineState::VICTORY) {
        view = &View<VictoryView>()->GetObject();
    } else {
        view = &View<FailView>()->GetObject();
    }
    // Over a board full of numbers, what shows through must not compete with the buttons.
    EXPECT_LE(SeenThrough(*view), 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Screens, ResultBackdrop,
                         ::testing::Values(MainMachineState::VICTORY,
                                           MainMachineState::FAILED_STAGE),
                         [](const auto& info) {
                             return info.param == MainMachineState::VICTORY ? "Victory" : "Failure";
                         });

// The parameter says whether the advert is watched (true) or the player simply collects (false).
class VictoryPayout : public ResultScreens, public ::testing::WithParamInterface<bool> {};

TEST_P(VictoryPayout, IsCreditedAndSavedOnEntryAndTheWatchedAdvertPaysTheCoinsAgain) {
    {
        const bool watch = GetParam();
        Enter(MainMachineState::VICTORY, Stage{});
        // The victory moves the save from stage 0 to stage 1 on entry, before any button is
        // pressed.
        EXPECT_EQ(save->gameProgress.currentStage, 1);
        EXPECT_EQ(Coins(), 50) << "credited before the player chooses";
        EXPECT_EQ(save->gameProgress.Orbs.Value(), 3);
        EXPECT_EQ(cloud->saves, 1) << "stage, reward and coins saved together";
        // The victory screen holds a pause of its own, so time must stand still here and run again
        // once the upgrade state is reached.
        EXPECT_EQ(a.f.scene.GetTime().TimeScale(), 0.0f);

        VictoryView* view = View<VictoryView>();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->coinsText->GetText(), "50");
        ASSERT_TRUE(Shown(view->RewardedAdButton)) << "an advert is loaded";
        if (watch) {
            Press(view->RewardedAdButton);
            // An advert closed after 1.2 seconds counts as watched in these tests, one closed
            // after 0.3 seconds as skipped.
            a.CloseAdvertAfter(1.2);
        } else {
            Press(view->InterstitialAdButton);
        }
        EXPECT_EQ(Current(), MainMachineState::UPGRADE);
        // The stage's 50 coins are already in; the advert adds 50 times the multiplier, so 1 gives
        // 100 in all. That second payment is saved by itself, which makes two saves.
        EXPECT_EQ(Coins(), watch ? 100 : 50) << "multiplier 1 with 50 coins";
        EXPECT_EQ(cloud->saves, watch ? 2 : 1);
        EXPECT_EQ(a.f.scene.GetTime().TimeScale(), 1.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Collect, VictoryPayout, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "AdvertWatched" : "Plain"; });

// Among these stages the shipped rewards unlock a gun for one (stage 2 won) and add a shot
// for the others.
class LevelReward : public ResultScreens, public ::testing::WithParamInterface<int> {};

TEST_P(LevelReward, AGunWonIsEquippedAtOnceAndAShotLeavesTheSelection) {
    const int stage = GetParam();
    auto& progress = save->gameProgress;
    progress.currentStage = stage;
    // Publishes the config early, because the rewards are needed before the screen is entered.
    // Enter() later configures again with the same values.
    Configure(Stage{});
    // Brings the save to what a player at this stage already owns, so that the victory adds
    // nothing but the reward of the stage just won.
    Constants::Config->Rewards->GiveAllRewards(progress, *Constants::Config);
    // Starts from the default gun, so that a change of selection can only come from the victory.
    progress.selectedGunId = std::string(Ombrel::Model::SaveFile::GameProgress::kDefaultGunId);
    const auto before = progress.GetUnlockedWeaponIds();
    Stage s;
    s.lastStage = stage;
    Enter(MainMachineState::VICTORY, s);
    const auto after = progress.GetUnlockedWeaponIds();
    // The number of unlocked guns decides which rule applies. A longer list means a gun was won
    // and must now be selected; an equal one means the reward was a shot, and the default gun must
    // still be selected.
    if (after.size() > before.size()) {
        EXPECT_EQ(progress.selectedGunId, after.back()) << "the new gun";
        // Confirms that the selected gun is absent from the earlier list, so the last entry really
        // is the new one.
        EXPECT_EQ(std::count(before.begin(), before.end(), *progress.selectedGunId), 0);
    } else {
        EXPECT_EQ(progress.selectedGunId,
                  std::string(Ombrel::Model::SaveFile::GameProgress::kDefaultGunId));
    }
    EXPECT_TRUE(View<VictoryView>()->WeaponRewardIcon->IsEnabled());
    EXPECT_FALSE(View<VictoryView>()->WeaponRewardText->GetText().empty());
}

INSTANTIATE_TEST_SUITE_P(Stages, LevelReward, ::testing::Values(0, 1, 2, 3));

// Stages 1 to 40 won on the victory screen with the shipped rewards (the list ends at stage 25),
// then a relaunch replays them: every gun keeps the extra shots the victories gave it.
TEST_F(ResultScreens, ARelaunchKeepsTheExtraShotsOfFortyVictories) {
    auto& progress = save->gameProgress;
    Configure(Stage{});
    Constants::Config->Rewards->GiveAllRewards(progress, *Constants::Config);  // a new record
    // Each round enters the victory screen afresh on the same save. The check inside stops the
    // test at the first stage that does not advance by exactly one.
    for (int stage = 0; stage < 40; ++stage) {
        Stage s;
        s.lastStage = stage;
        Enter(MainMachineState::VICTORY, s);
        ASSERT_EQ(progress.currentStage, stage + 1);
    }
    // Only the stage number is carried over to the new save. The guns and shots must come entirely
    // from replaying the rewards up to stage 40.
    PersistentData relaunched;
    relaunched.gameProgress.currentStage = progress.currentStage;
    Constants::Config->Rewards->GiveAllRewards(relaunched.gameProgress, *Constants::Config);
    int shots = 0;
    for (const auto& [id, weapon] : progress.AllWeapons()) {
        SCOPED_TRACE(id);
        // Looked up with Find, so that a gun missing from the replayed save shows as null and
        // fails the test here.
        const auto* again = relaunched.gameProgress.weaponProgress.Find(id);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->extraShots, weapon.extraShots);
        EXPECT_EQ(again->Unlocked, weapon.Unlocked);
        shots += weapon.extraShots;
    }
    // More than 15 in total means that shots from the listed stages were counted too, not just
    // those of the fifteen beyond the list.
    EXPECT_GT(shots, 15);  // the fifteen stages past the list gave one each
}

// The limit n, the stage just played, and whether an interstitial must follow. The limit itself
// counts: with n = 3, stage 2 shows none and stage 3 does. With n = 0 none is shown, even at stage
// 5.
struct InterstitialCase {
    int n;
    int lastStage;
    bool shown;
};

class Interstitials : public ResultScreens,
                      public ::testing::WithParamInterface<InterstitialCase> {};

TEST_P(Interstitials, FollowTheCollectFromStageNOnAndNeverWithZero) {
    const InterstitialCase c = GetParam();
    Stage s;
    s.stagesBeforeInterstitial = c.n;
    s.lastStage = c.lastStage;
    // The save stands at the stage that was just played, in line with the results handed to the
    // screen.
    save->gameProgress.currentStage = c.lastStage;
    Enter(MainMachineState::VICTORY, s);
    Press(View<VictoryView>()->InterstitialAdButton);
    EXPECT_EQ(Current(), MainMachineState::UPGRADE);
    // The advert is looked for after the change to the upgrade state, so it does not hold up the
    // way there.
    EXPECT_EQ(a.Advert() != nullptr, c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Rule, Interstitials,
    ::testing::Values(InterstitialCase{3, 0, false}, InterstitialCase{3, 1, false},
                      InterstitialCase{3, 2, false}, InterstitialCase{3, 3, true},
                      InterstitialCase{3, 4, true}, InterstitialCase{3, 9, true},
                      InterstitialCase{0, 0, false}, InterstitialCase{0, 5, false}));

// How the match was lost and how many revives it has used, with the offer expected. Either reason
// is enough to withhold it: a loss to a boss with 0 used, or a regular loss with the single
// allowed revive spent.
struct ReviveCase {
    const char* name;
    bool killedByBoss;
    int revivesSoFar;
    bool reviveOffered;
};

class ReviveOffer : public ResultScreens, public ::testing::WithParamInterface<ReviveCase> {};

TEST_P(ReviveOffer, IsNeverMadeAfterABossLossOrOnceTheRevivesAreUsed) {
    const ReviveCase c = GetParam();
    auto& controller = Match();
    // Set on the controller before Enter(), because the screen decides on the offer as it opens.
    controller.SetRevivesUsed(c.revivesSoFar);
    Enter(MainMachineState::FAILED_STAGE, Stage{}, c.killedByBoss);
    FailView* view = View<FailView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Shown(view->ReviveButton), c.reviveOffered);
    // The offer to double the coins does not depend on the revive, so it must be there in all
    // three cases.
    EXPECT_TRUE(Shown(view->DoubleCollectButton));
    EXPECT_EQ(view->Earnings->GetText(), " 50");
}

INSTANTIATE_TEST_SUITE_P(Cases, ReviveOffer,
                         ::testing::Values(ReviveCase{"Boss", true, 0, false},
                                           ReviveCase{"Regular", false, 0, true},
                                           ReviveCase{"RevivesUsed", false, 1, false}),
                         [](const auto& info) { return info.param.name; });

// Without a configuration the screens say so, pay the stage and still lead on; no advert
// is offered, since its terms are part of the configuration.
class WithoutConfiguration : public ResultScreens,
                             public ::testing::WithParamInterface<MainMachineState> {};

TEST_P(WithoutConfiguration, TheScreenLogsPaysTheStageAndLeads) {
    configured = false;
    Match();
    // Begins to capture before the screen is entered, so that errors logged on entry are counted.
    engine::LogCapture log;
    Enter(GetParam(), Stage{});
    if (GetParam() == MainMachineState::VICTORY) {
        VictoryView* view = View<VictoryView>();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(Coins(), 50);
        // The button may be shown or not; the rule is about what it does. If it is there, pressing
        // it must leave the player on the screen with the plain collect still open.
        if (Shown(view->RewardedAdButton)) {
            Press(view->RewardedAdButton);
            EXPECT_EQ(Current(), MainMachineState::VICTORY);
        }
        Press(view->InterstitialAdButton);
    } else {
        FailView* view = View<FailView>();
        ASSERT_NE(view, nullptr);
        EXPECT_FALSE(Shown(view->ReviveButton));
        if (Shown(view->DoubleCollectButton)) {
            Press(view->DoubleCollectButton);
            EXPECT_EQ(Current(), MainMachineState::FAILED_STAGE);
        }
        Press(view->CollectButton);
    }
    EXPECT_EQ(Current(), MainMachineState::UPGRADE);
    // The same 50 on both ways: the victory screen paid on entry and collecting added nothing,
    // while the failure screen pays when the player collects.
    EXPECT_EQ(Coins(), 50);
    EXPECT_EQ(a.Advert(), nullptr);
    EXPECT_GE(log.Count(engine::LogLevel::Error), 1);
}

INSTANTIATE_TEST_SUITE_P(Screens, WithoutConfiguration,
                         ::testing::Values(MainMachineState::VICTORY,
                                           MainMachineState::FAILED_STAGE),
                         [](const auto& info) {
                             return info.param == MainMachineState::VICTORY ? "Victory" : "Failure";
                         });

TEST_F(ResultScreens, AVictoryWithoutLevelRewardsStillPaysTheStage) {
    // Removes the reward list while the rest of the config stays, so the coins and the stage must
    // not depend on it. The weapon reward has nothing to show, and its icon is off.
    alter = [](GameConfig& c) { c.Rewards = nullptr; };
    engine::LogCapture log;
    Enter(MainMachineState::VICTORY, Stage{});
    ASSERT_NE(View<VictoryView>(), nullptr);
    EXPECT_EQ(Coins(), 50);
    EXPECT_EQ(save->gameProgress.currentStage, 1);
    EXPECT_FALSE(View<VictoryView>()->WeaponRewardIcon->IsEnabled());
    EXPECT_GE(log.Count(engine::LogLevel::Error), 1);
}

TEST_F(ResultScreens, AnUnwatchedReviveLeavesForTheUpgradesCreditingAndSavingNothing) {
    Match();
    Enter(MainMachineState::FAILED_STAGE, Stage{});
    Press(View<FailView>()->ReviveButton);
    // The skipped advert puts up a message and the screen stays until it is answered; pressing the
    // first button then leads on.
    a.CloseAdvertAfter(0.3);  // skipped
    PopupKit::MessageBox* box = a.MessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Current(), MainMachineState::FAILED_STAGE) << "waits for Ok";
    box->Press(0);
    a.f.Frames(1);
    EXPECT_EQ(Current(), MainMachineState::UPGRADE);
    // Choosing the revive gives up the plain collect, so the 50 coins are not paid. A skipped
    // double collect is different and still pays them.
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(cloud->saves, 0);
}

TEST_F(ResultScreens, AWatchedReviveContinuesTheSameMatchWithoutPayingYet) {
    auto& controller = Match();
    Enter(MainMachineState::FAILED_STAGE, Stage{});
    Press(View<FailView>()->ReviveButton);
    a.CloseAdvertAfter(1.2);
    EXPECT_EQ(Current(), MainMachineState::PLAYING);
    // The controller made before the screen was entered has its revive count raised from 0 to 1,
    // which shows that the same match goes on and no new one is made.
    EXPECT_EQ(controller.Match().revives, 1);
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(cloud->saves, 0);
    EXPECT_EQ(a.f.scene.GetTime().TimeScale(), 1.0f);
}

// Follows the pause count through an advert: 1 for the screen, 2 with the advert over it, 1 after
// the advert is taken away. Time restarts only on leaving the screen, when the last pause ends.
TEST_F(ResultScreens, ARewardedAdvertOnTheFailureScreenIsASecondPause) {
    Enter(MainMachineState::FAILED_STAGE, Stage{});
    EXPECT_EQ(PauseCount::outstanding, 1);
    Press(View<FailView>()->DoubleCollectButton);
    a.f.Frames(2);
    EXPECT_EQ(PauseCount::outstanding, 2);
    EXPECT_EQ(a.f.scene.GetTime().TimeScale(), 0.0f);

    // The advert ends while the failure screen stays: its own pause still holds.
    a.f.machine->RemoveFloatingBehavior<RewardedAdScreenBehaviour>();
    EXPECT_EQ(PauseCount::outstanding, 1);
    EXPECT_EQ(a.f.scene.GetTime().TimeScale(), 0.0f);
    a.f.machine->ChangeState(MainMachineState::UPGRADE);
    EXPECT_EQ(a.f.scene.GetTime().TimeScale(), 1.0f);
}

TEST_F(ResultScreens, ASkippedDoubleCollectStillPaysTheStageOnceAfterOk) {
    Enter(MainMachineState::FAILED_STAGE, Stage{});
    Press(View<FailView>()->DoubleCollectButton);
    a.CloseAdvertAfter(0.3);
    PopupKit::MessageBox* box = a.MessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->message->GetText(), Ombrel::Controllers::RewardedAd::kTextNotWatched);
    // The message still belongs to the advert, so its pause stays on top of the screen's own until
    // Ok is pressed.
    EXPECT_EQ(PauseCount::outstanding, 2) << "the advert is not over before Ok";
    box->Press(0);
    a.f.Frames(1);
    EXPECT_EQ(Current(), MainMachineState::UPGRADE);
    EXPECT_EQ(Coins(), 50);
    EXPECT_EQ(a.f.scene.GetTime().TimeScale(), 1.0f);
}

TEST_F(ResultScreens, AWatchedDoubleCollectPaysTheMultipliedCoinsThenTheStage) {
    Enter(MainMachineState::FAILED_STAGE, Stage{});
    Press(View<FailView>()->DoubleCollectButton);
    a.CloseAdvertAfter(1.2);
    EXPECT_EQ(Current(), MainMachineState::UPGRADE);
    // The advert's share is 50 times the multiplier 1, and the stage's own 50 come on top.
    EXPECT_EQ(Coins(), 100);
}

// The screen and mode to end a stage in, with the totals expected. The same 7 destroyed count as
// enemies in regular mode and as targets in challenge mode, never as both, while the money counts
// in either.
struct TotalsCase {
    const char* name;
    MainMachineState state;
    GameMode mode;
    int money, enemies, targets;
};

class StageTotals : public ResultScreens, public ::testing::WithParamInterface<TotalsCase> {};

TEST_P(StageTotals, AddTheStageToTheWeeksBoards) {
    namespace Lb = Ombrel::Model::Leaderboard;
    const TotalsCase& c = GetParam();
    engine::Settings settings(a.folder.Path() / "settings.json");
    boards = std::make_shared<Lb::LeaderboardHandler>(
        settings,
        std::make_shared<Lb::EmbeddedLeaderboardService>(
            Lb::EmbeddedLeaderboardSettings{a.folder.Path() / "boards.db"}),
        Ombrel::Util::ProfanityFilter{}, [] {
            // A fixed date keeps the handler in one and the same week, whatever day the test runs
            // on.
            return Lb::CivilDate{2026, 12, 26};
        });
    boards->InitializeBackend();
    boards->SetUserName("abc");
    save->gameProgress.currentGameMode = c.mode;
    // Fields not named keep their defaults. The 7 differs from the 50 coins, so totals written to
    // the wrong board would show.
    Enter(c.state, Stage{.earnedCoins = 50, .enemiesDestroyed = 7});
    if (c.state == MainMachineState::FAILED_STAGE)
        Press(View<FailView>()->CollectButton);
    else
        Press(View<VictoryView>()->InterstitialAdButton);
    EXPECT_EQ(Current(), MainMachineState::UPGRADE);
    EXPECT_EQ(boards->Total(Lb::LeaderboardType::MoneyEarned), c.money);
    EXPECT_EQ(boards->Total(Lb::LeaderboardType::EnemiesDestroyed), c.enemies);
    EXPECT_EQ(boards->Total(Lb::LeaderboardType::TargetsDestroyed), c.targets);
    // The total must also be written to the settings, not just held by the handler.
    EXPECT_EQ(settings.GetInt(Lb::LeaderboardHandler::PREF_MONEY_EARNED), c.money);
    // The board is read only after a few updates, which let the handler finish its exchange with
    // the service.
    for (int i = 0; i < 3; ++i)
        boards->Update(0.016);
    const auto& money = boards->GetLeaderboard(Lb::LeaderboardType::MoneyEarned);
    ASSERT_EQ(money.size(), 1u);
    EXPECT_EQ(money[0].score, 50);
    EXPECT_TRUE(money[0].isCurrentUser);
    // Gives up the fixture's hold on the handler while the local settings it was built with still
    // exist; the member would otherwise keep it beyond this function.
    boards.reset();
}

INSTANTIATE_TEST_SUITE_P(
    Screens, StageTotals,
    ::testing::Values(
        TotalsCase{"Victory", MainMachineState::VICTORY, GameMode::Regular, 50, 7, 0},
        TotalsCase{"Loss", MainMachineState::FAILED_STAGE, GameMode::Regular, 50, 7, 0},
        TotalsCase{"ChallengeLoss", MainMachineState::FAILED_STAGE, GameMode::Challenge, 50, 0, 7}),
    [](const auto& info) { return std::string(info.param.name); });

class ChallengeTitle : public ResultScreens, public ::testing::WithParamInterface<int> {};

TEST_P(ChallengeTitle, NamesTheStreakAndWhetherItIsTheBest) {
    {
        const int best = GetParam();
        save->gameProgress.currentGameMode = GameMode::Challenge;
        // The streak that just ended is 4 and the parameter is the best on record. If that is also
        // 4, this run set it and the new streak title shows; with 6 the failed title shows. The
        // regular title is hidden either way.
        save->gameProgress.lastChallengeStage = 4;
        save->gameProgress.maxChallengeStage = best;
        Enter(MainMachineState::FAILED_STAGE, Stage{});
        FailView* view = View<FailView>();
        ASSERT_NE(view, nullptr);
        const bool newStreak = best == 4;
        EXPECT_FALSE(view->Title->GetObject().ActiveInHierarchy());
        EXPECT_EQ(view->TitleChallengeNewStreak->GetObject().ActiveInHierarchy(), newStreak);
        EXPECT_EQ(view->TitleChallengeFailed->GetObject().ActiveInHierarchy(), !newStreak);
    }
}

// The run that just ended (4) is the best streak, or a longer one (6) stands.
INSTANTIATE_TEST_SUITE_P(Best, ChallengeTitle, ::testing::Values(4, 6));

// The advert message over the screens that show it: taps all around it change nothing, Back
// leaves the advert itself alone and on the message answers as its Ok does.
class AdvertMessageOver : public ResultScreens,
                          public ::testing::WithParamInterface<MainMachineState> {};

TEST_P(AdvertMessageOver, SwallowsTapsAndBackAnswersItsOk) {
    const MainMachineState screen = GetParam();
    engine::LogCapture log;
    engine::Input input;
    const engine::Vector2 size{720, 1480};
    // Gives the tap grid below a known area to cover.
    engine::RenderSystem::Of(a.f.scene).SetScreenSize(size);
    auto& ui = engine::ui::UiSystem::Of(a.f.scene);
    ui.SetInput(&input);
    auto frame = [&] {
        // The frame runs before the input is advanced, so it still sees the touch posted just
        // before the call.
        a.f.Frames(1);
        input.BeginFrame();
    };
    // A revive is offered for a match, so the failure screen needs one to stand over; the victory
    // screen does not.
    if (screen == MainMachineState::FAILED_STAGE)
        Match();
    Enter(screen, Stage{});
    // Remembered here because the starting balance differs: the victory has already paid on entry,
    // the failure has not.
    const int coins = Coins();
    if (screen == MainMachineState::FAILED_STAGE)
        Press(View<FailView>()->ReviveButton);
    else
        Press(View<VictoryView>()->RewardedAdButton);
    a.f.Frames(20);
    ASSERT_NE(a.Advert(), nullptr);
    Ombrel::Controllers::BackButton::Press(a.f.scene, *a.f.machine);
    a.f.Frames(2);
    EXPECT_NE(a.Advert(), nullptr) << "Back leaves the advert alone";
    a.CloseAdvertAfter(0.3);  // skipped
    PopupKit::MessageBox* box = a.MessageBox();
    ASSERT_NE(box, nullptr);
    // Finds the topmost object under the point and the click handler that would receive the tap,
    // and tells whether that is one of the message's buttons. Such points are left out below,
    // since a tap there would rightly close the message.
    auto onOk = [&](engine::Vector2 at) {
        engine::SceneObject* hit =
            engine::ui::FindHandlerObject<engine::ui::IPointerClickHandler>(ui.RaycastTop(at));
        for (const auto& b : box->buttons)
            if (b.Get() != nullptr && &b->GetObject() == hit)
                return true;
        return false;
    };
    // A grid of 18 rows and 9 columns, 162 points, each at the middle of its cell. The first is at
    // x = 720 * 0.5 / 9 = 40 and y = 1480 * 0.5 / 18, about 41.
    for (int row = 0; row < 18; ++row) {
        for (int column = 0; column < 9; ++column) {
            const engine::Vector2 at{size.x * (column + 0.5f) / 9, size.y * (row + 0.5f) / 18};
            if (onOk(at))
                continue;
            input.TouchDown(1, at);
            frame();
            // Press and release come in separate frames, so that each tap is a complete click and
            // could reach a button under the message.
            input.TouchUp(1, at);
            frame();
        }
    }
    // The very same message must still be there; one closed and opened again by a tap would be a
    // different object.
    EXPECT_EQ(a.MessageBox(), box);
    EXPECT_EQ(Current(), screen);
    EXPECT_EQ(Coins(), coins);
    Ombrel::Controllers::BackButton::Press(a.f.scene, *a.f.machine);
    a.f.Frames(2);
    EXPECT_EQ(a.MessageBox(), nullptr);
    EXPECT_EQ(Current(), MainMachineState::UPGRADE);
    // The screen change alone would not show what Back acted on, so the log must also name the
    // message as the thing it closed.
    bool logged = false;
    for (const auto& line : log.Lines())
        logged = logged || line.text.find("Back: closed the advert message") != std::string::npos;
    EXPECT_TRUE(logged);
    // The input is a local of this test while the scene belongs to the fixture and lives longer,
    // so the UI must let go of the pointer first.
    ui.SetInput(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Screens, AdvertMessageOver,
                         ::testing::Values(MainMachineState::FAILED_STAGE,
                                           MainMachineState::VICTORY),
                         [](const auto& info) {
                             return info.param == MainMachineState::VICTORY ? "Victory" : "Failure";
                         });

}  // namespace
