// game_behaviors.cpp -- each module adds its behaviours here as it lands, one
// Provide per type; MainMachineMsm puts them where the table lists them.
#include "app/game_behaviors.h"

#include "engine/scene/scene_object.h"
#include "framework/app/load_view.h"
#include "monetisation/ads/ad_monitor_behaviour.h"
#include "monetisation/store/purchase_screen_behaviour.h"
#include "monetisation/store/purchase_view.h"
#include "presentation/ui_animations/view_animation_library.h"

#include "screens/common/view_builder.h"
#include "screens/daily_rewards/daily_rewards_view.h"
#include "screens/leaderboards/leaderboards_screen_behaviour.h"
#include "screens/leaderboards/leaderboards_view.h"
#include "screens/playing/backup_behaviour.h"
#include "screens/playing/menus_blurred_background_behaviour.h"
#include "screens/playing/pause_counting_behaviours.h"
#include "screens/playing/pause_screen_behaviour.h"
#include "screens/playing/pause_view_builder.h"
#include "screens/playing/play_view.h"
#include "screens/playing/player_controls_behaviour.h"
#include "screens/playing/playing_behaviour.h"
#include "screens/spin_wheel/booster_views.h"
#include "screens/spin_wheel/boosters_behaviour.h"
#include "screens/spin_wheel/boosters_reward_behaviour.h"
#include "screens/spin_wheel/spin_wheel_behaviour.h"
#include "screens/startup/loading_behaviour.h"
#include "screens/startup/settings_behaviour.h"
#include "screens/startup/splash_behaviour.h"
#include "screens/startup/startup_view_builders.h"
#include "screens/startup/testing_behaviour.h"
#include "screens/startup/title_screen_behaviour.h"
#include "screens/upgrade/upgrade_screen_behaviour.h"
#include "screens/upgrade/upgrade_view_builder.h"
#include "screens/victory/fail_view.h"
#include "screens/victory/failed_behaviour.h"
#include "screens/victory/result_view_builders.h"
#include "screens/victory/victory_screen_behaviour.h"
#include "screens/victory/victory_view.h"
#include "screens/weapon_select/weapon_select_screen_behaviour.h"

namespace Ombrel::App {

// Returns the collection by value, so the caller owns it and may add to it before handing it on.
// GameRoot does so: it provides DebugBehaviour on top when the debug tools are enabled, which is
// why that type is absent from the chain below.
Controllers::MainMachine::MainStateBehaviors GameBehaviors() {
    using namespace Controllers::MainMachine;
    MainStateBehaviors behaviors;
    // Each Provide call is made on the result of the one before, so the whole list is a single
    // statement. A new behaviour goes in as another link before the closing semicolon, with its
    // header included above.
    behaviors.Provide<TestingBehaviour>()
        .Provide<SplashBehaviour>()
        .Provide<LoadingBehaviour>()
        .Provide<TitleScreenBehaviour>()
        .Provide<SettingsBehaviour>()
        .Provide<TimeScaleBehaviour>()
        .Provide<EnableInputBehaviour>()
        .Provide<PauseGameBehaviour>()
        .Provide<PauseScreenBehaviour>()
        .Provide<MenusBlurredBackgroundBehaviour>()
        .Provide<Controllers::LoadView<UI::PlayView>>()
        .Provide<PlayerControlsBehaviour>()
        .Provide<MoneyButtonBehaviour>()
        .Provide<PlayingBehaviour>()
        .Provide<BackupBehaviour>()
        .Provide<AdMonitorBehaviour>()
        .Provide<VictoryScreenBehaviour>()
        .Provide<FailedBehaviour>()
        .Provide<UpgradeScreenBehaviour>()
        .Provide<WeaponSelectScreenBehaviour>()
        .Provide<BoostersBehaviour>()
        .Provide<SpinWheelBehaviour>()
        .Provide<BoostersRewardBehaviour>()
        .Provide<PurchaseScreenBehaviour>()
        .Provide<LeaderboardsScreenBehaviour>();
    return behaviors;
}

// Fills the registry that ViewTemplates owns, called once from that struct's constructor. The
// string is the key a view is looked up by and is independent of the class name: PurchaseView is
// found as "IAPView" and BoosterRewardsView as "BoostersReward". Renaming a class therefore leaves
// its key alone, while changing a key also means changing whoever asks for it.
void RegisterGameViews(engine::TemplateRegistry& views) {
    views.Register("SplashView", UI::BuiltOnWakeTemplate<UI::SplashView>(UI::BuildSplashView));
    views.Register("TitleView", UI::BuiltOnWakeTemplate<UI::TitleView>(UI::BuildTitleView));
    views.Register("SettingsView",
                   UI::BuiltOnWakeTemplate<UI::SettingsView>(UI::BuildSettingsView));
    views.Register("PauseView", UI::BuiltOnWakeTemplate<UI::PauseView>(UI::BuildPauseView));
    views.Register("PlayView", UI::BuiltOnWakeTemplate<UI::PlayView>(UI::BuildPlayView));
    // Registered as the bare builder function. No view component is named or added here, as it is
    // for the other entries, so whatever the root needs has to come from BuildUpgradeView itself.
    views.Register("UpgradeView", UI::BuildUpgradeView);
    views.Register("BoosterView", UI::BuiltOnWakeTemplate<UI::BoosterView>(UI::BuildBoosterView));
    views.Register("BoostersReward",
                   UI::BuiltOnWakeTemplate<UI::BoosterRewardsView>(UI::BuildBoosterRewardsView));
    views.Register("LeaderboardsView",
                   UI::BuiltOnWakeTemplate<UI::LeaderboardsView>(UI::BuildLeaderboardsView));
    views.Register("DailyRewardsView",
                   UI::BuiltOnWakeTemplate<UI::DailyRewardsView>(UI::BuildDailyRewardsView));
    views.Register("IAPView", UI::BuiltOnWakeTemplate<UI::PurchaseView>(UI::BuildPurchaseView));
    // The component goes on before the builder runs, so BuildVictoryView receives a root that
    // already carries its VictoryView. The two calls have to stay in this order if the builder is
    // to find the component there.
    views.Register("VictoryView", [](engine::SceneObject& root) {
        root.AddComponent<UI::VictoryView>();
        UI::BuildVictoryView(root);
    });
    // Same order as for the victory view: first the FailView component, then the builder that
    // works on the root holding it.
    views.Register("FailView", [](engine::SceneObject& root) {
        root.AddComponent<UI::FailView>();
        UI::BuildFailView(root);
    });
}

UI::ViewMotion::Source GameViewAnimations(const std::filesystem::path& assetsFolder) {
    using Util::UIAnimations::ViewAnimationLibrary;
    // Built once per call of this function and const from then on, so every view that is animated
    // later shares the same loaded library.
    auto library = std::make_shared<const ViewAnimationLibrary>(assetsFolder /
                                                                ViewAnimationLibrary::kFolderName);
    // The capture is by value: the returned source keeps a share of the library, which lives as
    // long as any copy of that source does. A reference capture would dangle as soon as this
    // function returned.
    return [library](engine::SceneObject& root) { library->Attach(root); };
}

}  // namespace Ombrel::App
