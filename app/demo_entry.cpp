// demo_entry.cpp -- drives the real entry and state machine headless; the automatic aim plays
// the first stage, a second attempt recalls every volley so the wall breaks. Screens the game
// does not move on from by itself yet (no victory screen) are moved on after a while. On the
// hub it opens the store, cancels one payment on the sheet and then buys a pouch of orbs.
#include "app/demo_entry.h"

#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>

#include "app/game_root.h"
#include "app/shell/app_entry_point.h"
#include "engine/core/folders.h"
#include "engine/platform/platform_host.h"
#include "engine/platform/screenshot_recorder.h"
#include "monetisation/store/confirmation_sheet.h"
#include "monetisation/store/purchase_screen_behaviour.h"
#include "monetisation/store/purchase_view.h"
#include "screens/daily_rewards/daily_rewards_view.h"
#include "screens/playing/pause_view.h"
#include "screens/playing/play_view.h"
#include "screens/prompts/prompt_overlay.h"
#include "screens/prompts/prompt_views.h"
#include "screens/spin_wheel/booster_views.h"
#include "screens/startup/startup_views.h"
#include "screens/tutorials/tutorial_view.h"
#include "screens/upgrade/upgrade_view.h"
#include "screens/victory/victory_view.h"

namespace Ombrel::App {

namespace {

using Controllers::MainMachine::MainMachineState;

constexpr double kFrame = GameRoot::kVirtualFrameSeconds;
// Game time at most (a stuck run ends): ten minutes.
constexpr int kFrameLimit = 60 * 60 * 10;
constexpr int kLessonSettleFrames = 30;
constexpr float kAimDelay = 0.35f;

struct Shot {
    MainMachineState state;
    double after;  // seconds of frames in that state
    const char* file;
};

// The store visit, one step at a time: each waits for what the one before led to.
enum class StoreStep { Open, Sheet, Failure, SheetAgain, Success, Done };
constexpr double kStoreLook = 0.4;  // seconds each store picture waits for the screen to settle

}  // namespace

int RunDemo(const Controllers::LaunchOptions& options) {
    const std::filesystem::path folder =
        options.screenshotDir ? *options.screenshotDir : std::filesystem::path("screenshots");
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "bounce-bastion: --screenshot-dir: cannot create %s: %s\n",
                     folder.string().c_str(), error.message().c_str());
        return 2;
    }

    // A demo starts as a new player and leaves the player's own save alone.
    if (!options.dataDir) {
        const std::filesystem::path fresh = std::filesystem::temp_directory_path() /
                                            ("bounce-bastion-demo-" + std::to_string(::getpid()));
        std::filesystem::remove_all(fresh, error);
        std::filesystem::create_directories(fresh, error);
        engine::Folders::SetDataFolderOverride(fresh);
    }

    std::vector<std::filesystem::path> written;
    int exitCode = 0;
    try {
        GameRootOptions o;
        o.launch = options;
        o.launch.dataDir = engine::Folders::DataFolder();
        // Offline unless --server names a server to play against.
        const bool online = options.backend == Corvane::Runtime::ServicesBackendKind::Online;
        o.launch.offline = !online;
        o.launch.switches.LocalModeOnly = !online;
        o.display = DisplayKind::Offscreen;
        o.autoplayDelay = kAimDelay;
        GameRoot root(o);
        engine::Scene& scene = root.Scene();
        auto* hand = &root.Hand();
        auto& entry = root.Entry();
        engine::Renderer& renderer = root.Host()->GetRenderer();

        const std::vector<Shot> plan = {
            {MainMachineState::SPLASH, 0.25, "01-splash.png"},
            {MainMachineState::TITLE, 0.7, "02-stage-card.png"},
            {MainMachineState::PLAYING, 6.0, "03-match.png"},
            // The pause and settings popups mid-intro, then settled.
            {MainMachineState::PAUSED, 0.05, "03-pause-opening.png"},
            {MainMachineState::PAUSED, 0.4, "03-pause.png"},
            {MainMachineState::VICTORY, 1.5, "04-victory.png"},
            {MainMachineState::UPGRADE, 0.8, "05-upgrade.png"},
            {MainMachineState::SETTINGS, 0.05, "05-settings-opening.png"},
            {MainMachineState::SETTINGS, 0.4, "05-settings.png"},
            {MainMachineState::BOOSTERS, 0.6, "07-spin-wheel.png"},
            {MainMachineState::BOOSTERS_REWARD, 1.0, "08-booster-prize.png"},
            {MainMachineState::FAILED_STAGE, 1.5, "06-failure.png"},
        };
        std::map<std::string, bool> taken;
        int state = -1;
        int framesInState = 0;
        bool lost = false;
        bool paused = false, settingsShown = false, wheelSpun = false, dailyTaken = false;
        StoreStep store = StoreStep::Open;
        int storeFrames = 0;
        auto shoot = [&](const char* file) {
            engine::ScreenshotPlan one;
            one.file = folder / file;
            engine::ScreenshotRecorder recorder(renderer, one);
            if (recorder.SaveNow())
                written.push_back(one.file);
        };
        auto next = [&](StoreStep step) {
            store = step;
            storeFrames = 0;
        };
        // Each lesson's first step, once its popup has scaled in.
        engine::Handle<UI::TutorialView> lesson;
        bool lessonShot = false;
        int lessonFrames = 0;
        int lessonsShot = 0;
        int askedFrames = 0;
        int framesSinceAsked = 0;
        const int limit = options.frames ? *options.frames : kFrameLimit;
        for (int frame = 0; frame < limit && !lost; ++frame) {
            root.Frame();
            auto* machine = entry.Machine();
            if (!machine)
                continue;
            if (machine->CurrentStateId() != state) {
                state = machine->CurrentStateId();
                framesInState = 0;
            }
            ++framesInState;
            const double inState = framesInState * kFrame;
            const auto* prompts = scene.FindObjectOfType<UI::PromptOverlay>();
            // An answered question still shows on the frame after the answer.
            const bool asking = prompts && prompts->Permission();
            framesSinceAsked = asking ? 0 : framesSinceAsked + 1;
            if (auto* tutorial = scene.FindObjectOfType<UI::TutorialView>()) {
                if (lesson.Get() != tutorial) {
                    lesson = tutorial;
                    lessonFrames = 0;
                    lessonShot = false;
                }
                // A question asked over the lesson hides it: its picture waits for the answer.
                if (++lessonFrames >= kLessonSettleFrames && framesSinceAsked > 1 && !lessonShot) {
                    lessonShot = true;
                    const engine::ui::Text* tip = tutorial->Tip.Get();
                    std::string name = tip && !tip->Term().empty() ? tip->Term() : "lesson";
                    for (char& c : name)
                        if (c == '/')
                            c = '-';
                    char file[96];
                    std::snprintf(file, sizeof file, "tutorial-%02d-%s.png", ++lessonsShot,
                                  name.c_str());
                    shoot(file);
                }
            }
            for (const Shot& shot : plan) {
                if (static_cast<int>(shot.state) != state || taken[shot.file] ||
                    inState < shot.after)
                    continue;
                taken[shot.file] = true;
                engine::ScreenshotPlan one;
                one.file = folder / shot.file;
                engine::ScreenshotRecorder recorder(renderer, one);
                if (recorder.SaveNow())
                    written.push_back(one.file);
            }
            const auto current = static_cast<MainMachineState>(state);
            // The reminder question the first victory asks: a look, then no (a demo installs
            // nothing for the user).
            if (asking)
                if (auto* ask = prompts->Permission()) {
                    if (++askedFrames % kLessonSettleFrames == 0)
                        ask->NoButton->onClick.Invoke();
                    continue;
                }
            // A lesson not yet pictured holds the demo's own steps.
            if (lesson.Get() && !lessonShot)
                continue;
            // One look at the pause overlay during the first match, and at the settings.
            if (current == MainMachineState::PLAYING && inState > 6.2 && !paused) {
                paused = true;
                machine->ChangeState(MainMachineState::PAUSED);
            }
            if (current == MainMachineState::PAUSED && inState > 0.8)
                if (auto* pause = scene.FindObjectOfType<UI::PauseView>())
                    if (auto* close = pause->CloseButton.Get())
                        close->onClick.Invoke();
            // The daily reward, when a new day opened it: a look, then OK.
            if (auto* daily = scene.FindObjectOfType<UI::DailyRewardsView>();
                daily && !dailyTaken && inState > 0.8) {
                engine::ScreenshotPlan one;
                one.file = folder / "05-daily-reward.png";
                engine::ScreenshotRecorder recorder(renderer, one);
                if (recorder.SaveNow())
                    written.push_back(one.file);
                dailyTaken = true;
                if (auto* ok = daily->okButton.Get())
                    ok->onClick.Invoke();
                std::printf("bounce-bastion: demo collected the daily reward\n");
            }
            const bool dailyOpen = scene.FindObjectOfType<UI::DailyRewardsView>() != nullptr;
            // One spin of the wheel after the settings, before the next stage.
            if (current == MainMachineState::UPGRADE && settingsShown && !wheelSpun &&
                inState > 0.6 && !dailyOpen)
                machine->ChangeState(MainMachineState::BOOSTERS);
            if (current == MainMachineState::BOOSTERS && !wheelSpun && inState > 0.8)
                if (auto* wheel = scene.FindObjectOfType<UI::BoosterView>())
                    if (auto* spin = wheel->SpinButton.Get(); spin && spin->IsInteractable())
                        spin->Press();  // Spin, then Stop once it turns into Stop
            // A wheel still cooling down (a player's own data folder): on without a spin.
            if (current == MainMachineState::BOOSTERS && !wheelSpun && inState > 8.0) {
                wheelSpun = true;
                machine->ChangeState(MainMachineState::UPGRADE);
            }
            if (current == MainMachineState::BOOSTERS_REWARD && inState > 1.5 && !wheelSpun)
                if (auto* prize = scene.FindObjectOfType<UI::BoosterRewardsView>())
                    if (auto* collect = prize->CollectButton.Get()) {
                        wheelSpun = true;
                        collect->onClick.Invoke();
                        std::printf("bounce-bastion: demo spun the wheel and collected\n");
                    }
            if (current == MainMachineState::UPGRADE && inState > 1.0 && !settingsShown &&
                !dailyOpen) {
                settingsShown = true;
                machine->ChangeState(MainMachineState::SETTINGS);
            }
            // The store after the wheel: one payment cancelled, then orbs bought.
            if (current == MainMachineState::UPGRADE && inState > 1.0 && settingsShown &&
                wheelSpun && store == StoreStep::Open && framesInState % 30 == 0 && !dailyOpen)
                if (auto* upgrade = scene.FindObjectOfType<UI::UpgradeView>())
                    if (auto* coins = upgrade->BuyCoinsButton.Get())
                        coins->onClick.Invoke();
            if (current == MainMachineState::PURCHASE_COINS && store != StoreStep::Done) {
                ++storeFrames;
                const double inStep = storeFrames * kFrame;
                auto* screen =
                    machine->GetBehavior<Controllers::MainMachine::PurchaseScreenBehaviour>();
                auto* view = scene.FindObjectOfType<UI::PurchaseView>();
                auto* sheet = scene.FindObjectOfType<UI::ConfirmationSheet>();
                auto buyPouch = [&] {
                    for (const auto& row : screen->Rows())
                        if (!row.exchange && row.elem)
                            if (auto* buy = row.elem->PurchaseButton.Get()) {
                                buy->onClick.Invoke();
                                return;
                            }
                };
                if (screen && view && screen->Filled()) {
                    if (store == StoreStep::Open && inStep > kStoreLook) {
                        shoot("09-store.png");
                        buyPouch();
                        next(StoreStep::Sheet);
                    } else if (store == StoreStep::Sheet && sheet && inStep > kStoreLook) {
                        shoot("09-store-sheet.png");
                        sheet->Answer(false);
                        next(StoreStep::Failure);
                    } else if (store == StoreStep::Failure && view->FailurePopup->ActiveSelf() &&
                               inStep > kStoreLook) {
                        shoot("09-store-failure.png");
                        view->CloseFailurePopup->onClick.Invoke();
                        buyPouch();
                        next(StoreStep::SheetAgain);
                    } else if (store == StoreStep::SheetAgain && sheet && inStep > kStoreLook) {
                        sheet->Answer(true);
                        next(StoreStep::Success);
                    } else if (store == StoreStep::Success && inStep > kStoreLook &&
                               (view->SuccessPopup->ActiveSelf() ||
                                view->FailurePopup->ActiveSelf())) {
                        // Online, a server that cannot verify the receipt yet leaves it pending.
                        const bool granted = view->SuccessPopup->ActiveSelf();
                        shoot(granted ? "09-store-success.png" : "09-store-pending.png");
                        (granted ? view->CloseSuccessPopup : view->CloseFailurePopup)
                            ->onClick.Invoke();
                        view->CloseButton->onClick.Invoke();
                        next(StoreStep::Done);
                    }
                }
            }
            if (current == MainMachineState::SETTINGS && inState > 0.8)
                if (auto* settings = scene.FindObjectOfType<UI::SettingsView>())
                    if (auto* close = settings->CloseButton.Get())
                        close->onClick.Invoke();
            // Collect the victory payout (a screen that does not answer is left after a while).
            if (current == MainMachineState::VICTORY && inState > 2.5 && framesInState % 30 == 0) {
                auto* victory = scene.FindObjectOfType<UI::VictoryView>();
                if (auto* collect = victory ? victory->InterstitialAdButton.Get() : nullptr)
                    collect->onClick.Invoke();
            }
            if (current == MainMachineState::VICTORY && inState > 8.0)
                machine->ChangeState(MainMachineState::UPGRADE);
            if (current == MainMachineState::UPGRADE && inState > 1.5 && wheelSpun &&
                store == StoreStep::Done && framesInState % 30 == 0) {
                if (auto* upgrade = scene.FindObjectOfType<UI::UpgradeView>())
                    if (auto* play = upgrade->PlayButton.Get()) {
                        if (hand)
                            hand->holdFire = true;
                        play->onClick.Invoke();
                    }
            }
            if (current == MainMachineState::FAILED_STAGE && inState > 2.0)
                lost = true;
        }
        std::printf("bounce-bastion: demo ran to %s\n",
                    entry.Machine() ? entry.Machine()->StateName(state).c_str() : "nothing");
    } catch (const GameRootError& e) {
        std::fprintf(stderr, "bounce-bastion: %s\n", e.what());
        return 1;
    }
    std::printf("bounce-bastion: %d screenshots in %s\n", static_cast<int>(written.size()),
                std::filesystem::absolute(folder).string().c_str());
    for (const auto& file : written)
        std::printf("  %s\n", file.string().c_str());
    if (written.empty())
        exitCode = 1;
    return exitCode;
}

}  // namespace Ombrel::App
