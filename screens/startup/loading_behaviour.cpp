/*
 * Takes the game from the arrival of its remote configuration to its first screen. Enter reads the
 * start parameters and subscribes; the notification starts LoadRoutine, a coroutine that loads the
 * save, applies the switches, shares the store and the save, writes changes back and picks the
 * title or upgrade state. A standard exception thrown in its try block is shown on the splash,
 * where Retry runs the routine again from its start. saveData collects whether the record has
 * changed, so that one write near the end covers the set-up steps.
 */
#include "screens/startup/loading_behaviour.h"

#include <stdexcept>

#include "engine/core/log.h"
#include "framework/app/view_creation_data.h"
#include "framework/util/debug_log.h"
#include "gameplay/common/match_art.h"
#include "model/config/game/constants.h"
#include "model/gameplay/progress/launch_overrides.h"
#include "model/gameplay/rewards/boosters.h"
#include "model/gameplay/rewards/level_rewards.h"
#include "model/gameplay/rules.h"
#include "monetisation/store/make_store.h"
#include "save/persistence/persistence.h"
#include "screens/common/scene_of.h"
#include "screens/common/stored_settings.h"
#include "screens/common/wall_clock.h"
#include "screens/leaderboards/leaderboard_host.h"
#include "screens/startup/startup_views.h"
#include "services/core/cv_main.h"
#include "services/events/analytics.h"
#include "services/notifications/local_notification_component.h"

namespace Ombrel::Controllers::MainMachine {

using Corvane::Runtime::CvMain;
using Model::SaveFile::Persistence;
using Model::SaveFile::PersistentData;

namespace {

// Sends a progress text to whoever listens to the percentage callback; the splash state puts it on
// its label.
void Report(const char* text) {
    CvMain::OnPercentageUpdated().Invoke(text);
}

// The loaded save goes aside and a new record takes its place. A save that cannot be
// moved is kept and played: losing a player's progress is worse than ignoring the switch.
std::shared_ptr<PersistentData> StartOver(std::shared_ptr<PersistentData> loaded) {
    // A record that was never set up holds no progress, so it is replaced without a copy being
    // made.
    if (loaded->gameProgress.currentStage != Model::SaveFile::GameProgress::kStageNotSetUp) {
        // The local file holds the copy that was loaded (a winning cloud copy is written
        // over it).
        Persistence::AsideCopy aside = Persistence::SetLocalCopyAside("cleared");
        if (aside.error) {
            engine::Log::Error("LoadingBehaviour: the save is kept, " + *aside.error +
                               "; move it away by hand to start over");
            // Returning the loaded record makes the caller carry on with it as if the switch had
            // not been given.
            return loaded;
        }
        if (!aside.path.empty())
            engine::Log::Info("LoadingBehaviour: starting over; the old save is " +
                              aside.path.string());
    }
    auto fresh = std::make_shared<PersistentData>();
    // The new record takes over only the local-mode flag; everything else starts from its
    // defaults.
    fresh->SetLocalModeOnly(loaded->IsLocalModeOnly());
    return fresh;
}

}  // namespace

// Nothing is loaded here. The parameters are stored and the state waits for RemoteConfigDidLoad,
// because the routine needs the published configuration.
void LoadingBehaviour::Enter() {
    Util::DebugLog::Write("LoadingBehaviour: Enter");
    localModeOnly = GetParam("local_mode_only").As<bool>();
    // The testers' switches; a machine started without them plays the save as it is.
    clearSave = HasParam("clear_save") && GetParam("clear_save").As<bool>();
    // The override is set only when the parameter is present, so an absent switch stays distinct
    // from a given level 0.
    if (HasParam("starting_level"))
        _overrides.startingStage = GetParam("starting_level").As<int>();
    if (HasParam("unlock_weapons"))
        _overrides.unlockWeapons = GetParam("unlock_weapons").As<bool>();
    if (CvMain* services = CvMain::Inst()) {
        _subscription = services->RemoteConfig().AddRecipient(*this);
    } else {
        engine::Log::Error("LoadingBehaviour: there is no services root to wait for");
    }
}

// Ends the subscription, so this state is no longer a recipient, and drops its own hold on the
// save; SetDontErase was given a shared pointer of its own.
void LoadingBehaviour::Exit() {
    _subscription.Reset();
    _persistentData.reset();
}

void LoadingBehaviour::RemoteConfigDidLoad() {
    _loading = StartRoutine(LoadRoutine());
}

// The returned condition holds the task by shared pointer, which keeps it alive while the routine
// is suspended.
engine::Wait LoadingBehaviour::CloudLoadWait(std::shared_ptr<Model::SaveFile::LoadTask> task) {
    namespace Platform = Corvane::Runtime::Platform;
    const auto* root = Corvane::Runtime::CvMain::Inst();
    // With no services root to ask, the built-in time-out applies.
    const double seconds =
        root ? root->Timeouts().cloudLoad : Platform::StartupTimeouts::kCloudLoadSeconds;
    const engine::Scene* scene = SceneOf(*stm);
    // Unscaled time is used, so slowing or pausing the game's clock does not stretch the time-out.
    const double started = scene ? scene->GetTime().UnscaledTimePrecise() : 0.0;
    // If the wait began at 3.0 with a limit of 10 seconds, the first check at 13.0 or later gives
    // the cloud up. The task is asked again right after, so a task finished by that call ends the
    // wait in the same check. Without a scene there is no clock, and the wait lasts until the task
    // is done.
    return engine::WaitUntil([task, seconds, scene, started] {
        if (!task->IsDone() && scene && scene->GetTime().UnscaledTimePrecise() - started >= seconds)
            task->GiveUpCloud(
                Platform::StalledCallMessage(Platform::StartupCall::CloudLoad, seconds));
        return task->IsDone();
    });
}

engine::Routine LoadingBehaviour::LoadRoutine() {
    // The services report their last step right after notifying: start on the next frame,
    // so the splash shows the percentages in order.
    engine::Wait started = engine::NextFrame();
    co_await started;
    // The match's art decodes on a worker while the save loads and the hub shows.
    if (engine::Scene* scene = SceneOf(*stm))
        Gameplay::MatchArt::Of(*scene).PreloadAll();
    try {
        Report("95%");
        std::shared_ptr<Model::SaveFile::LoadTask> task = PersistentData::Load(localModeOnly);
        // A task that is already done is not waited for, which saves a suspension.
        if (!task->IsDone()) {
            engine::Wait loaded = CloudLoadWait(task);
            co_await loaded;
        }
        // Ownership moves from the task to this state; a null result means the load failed and
        // goes to the error panel.
        _persistentData = std::shared_ptr<PersistentData>(task->TakeResult());
        if (!_persistentData)
            throw std::runtime_error("the save could not be loaded");
        if (clearSave) {
            _persistentData = StartOver(std::move(_persistentData));
            clearSave = false;  // a retry keeps the new record
        }
        auto& progress = _persistentData->gameProgress;
        const auto& config = Model::Constants::Config;
        if (!config)
            throw std::runtime_error("no game configuration was published");

        // The store grants what the service delivers (a payment an earlier run left
        // undelivered too) into this save, from now on, whichever screen is open.
        SetDontErase<Store::IStore>(Store::MakeStore(_persistentData, config->OrbPurchases));
        SetDontErase<PersistentData>(_persistentData);

        if (auto* sfx = SfxOf(*stm)) {
            sfx->SetSfxVolume(_persistentData->preferences.SFXVolume);
            sfx->SetMusicVolume(_persistentData->preferences.MusicVolume);
        }

        // Stage -1 marks a record not set up yet. Moving it to 0 means that, once saved, the
        // starting coins and orbs are not given again.
        if (progress.currentStage == -1) {
            progress.currentStage = 0;
            progress.Coins.SetValue(config->StartingCoins);
            progress.Orbs.SetValue(config->StartingOrbs);
            saveData = true;
        }

        // The call stands left of the || on purpose: the other way round, a saveData that is
        // already true would skip it and the override would not be applied.
        saveData = Model::Gameplay::ApplyStartingStage(progress, _overrides) || saveData;

        Gameplay::Rules::SetModifiers(progress.boosterModifiers);
        Model::Gameplay::BoosterLifecycle::InstallSave(
            [](PersistentData& data) { PersistentData::Save(data); });

        if (config->Rewards)
            config->Rewards->GiveAllRewards(progress, *config);
        // Same order as above, so the unlocks are applied even when a save is already due. They
        // come after the level rewards and work on the progress those leave.
        saveData = Model::Gameplay::ApplyWeaponUnlocks(progress, *config, _overrides) || saveData;

        // Replaying the rewards does not set the flag by itself. Clearing it after the write keeps
        // a later retry from saving without a change.
        if (saveData) {
            PersistentData::Save(*_persistentData);
            saveData = false;
        }

        Report("99%");
        if (auto creation = Get<ViewCreationData>())
            creation->Load();
        // The long sounds, one a frame, so no screen waits for its music or jingle.
        if (auto* sfx = SfxOf(*stm))
            for (const std::string& name : sfx->LargeClips()) {
                // The returned clip is not needed here. With ten long clips this loop spans ten
                // frames, between the 99% and 100% texts.
                sfx->Clip(name);
                engine::Wait decoded = engine::NextFrame();
                co_await decoded;
            }
        Report("100%");

        Util::DebugLog::Write("LoadingBehaviour: RemoteConfigDidLoad - ChangeState");
        auto* reminders = CvMain::Inst() ? CvMain::Inst()->LocalNotification() : nullptr;
        // Without a reminders component both values are reported as false.
        Util::Analytics::AppInitialize(reminders && reminders->HasPermission(),
                                       reminders && reminders->OpenedFromNotification());
        StartLeaderboards();

        // Stage 0 opens the title card; any other stage goes to the upgrade screen, and only on
        // that path is the permission for notifications asked for.
        if (progress.currentStage != 0) {
            Util::DebugLog::Write("LoadingBehaviour: RemoteConfigDidLoad - ChangeState - UPGRADE");
            if (reminders)
                reminders->AskPermission();
            ChangeState(MainMachineState::UPGRADE);
        } else {
            Util::DebugLog::Write("LoadingBehaviour: RemoteConfigDidLoad - ChangeState - TITLE");
            ChangeState(MainMachineState::TITLE);
        }
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("LoadingBehaviour: RemoteConfigDidLoad failed: ") +
                           e.what());
        ShowError(e.what());
    }
}

// The boards are optional: with no host in the scene the method returns and loading goes on.
void LoadingBehaviour::StartLeaderboards() {
    engine::Scene* scene = SceneOf(*stm);
    auto* host = scene ? scene->FindObjectOfType<LeaderboardHost>() : nullptr;
    if (host == nullptr)
        return;
    // Copied into the callback below, which the handler may call after this method has returned.
    WallClock clock = WallClock::Of(*this);
    auto handler = host->StartHandler(StoredSettings::Of(*this), [clock] {
        const auto days = Model::SaveFile::DateTime::kTicksPerDay;
        // Ticks since the Unix epoch, negative for a clock set before 1970.
        const std::int64_t ticks = clock.Now().ticks - Model::SaveFile::DateTime::kUnixEpochTicks;
        // Integer division rounds towards zero, so a negative remainder takes one day off. One and
        // a half days after the epoch gives day 1; one tick before it gives 0 - 1 = day -1, the
        // day before.
        return Model::Leaderboard::DateFromDays(ticks / days - (ticks % days < 0 ? 1 : 0));
    });
    SetDontErase<Model::Leaderboard::LeaderboardHandler>(handler);
}

// Without a splash view the failure is only in the log, written by the caller.
void LoadingBehaviour::ShowError(const std::string& what) {
    if (!Has<UI::SplashView>())
        return;
    auto view = Get<UI::SplashView>();
    auto* splash = view.Get();
    if (!splash)
        return;
    if (auto* panel = splash->errorPanel.Get())
        panel->SetActive(true);
    if (auto* text = splash->errorText.Get())
        text->SetText(what);
    if (auto* button = splash->retryButton.Get()) {
        // A second failure finds the listener in place, so one press does not start two retries.
        if (!HasListener(&button->onClick))
            AddListener(button->onClick, [this] { Retry(); });
    }
}

void LoadingBehaviour::Retry() {
    auto view = Has<UI::SplashView>() ? Get<UI::SplashView>() : engine::Handle<UI::SplashView>{};
    if (auto* splash = view.Get())
        if (auto* panel = splash->errorPanel.Get())
            panel->SetActive(false);
    // The old routine is stopped before RemoteConfigDidLoad overwrites its handle. The load then
    // runs from the beginning, with the switches as they now stand.
    StopRoutine(_loading);
    RemoteConfigDidLoad();
}

}  // namespace Ombrel::Controllers::MainMachine
