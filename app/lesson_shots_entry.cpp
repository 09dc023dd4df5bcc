// lesson_shots_entry.cpp -- one run of the game per lesson, each from its own save, until the
// lesson's first step has settled on screen.
#include "app/lesson_shots_entry.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/game_root.h"
#include "app/shell/main_machine_msm.h"
#include "engine/cli/command_line.h"
#include "engine/platform/platform_host.h"
#include "engine/platform/screenshot_recorder.h"
#include "model/config/game/constants.h"
#include "model/progress/persistent_data.h"
#include "save/persistence/persistence.h"
#include "screens/daily_rewards/daily_rewards_view.h"
#include "screens/playing/play_view.h"
#include "screens/prompts/prompt_overlay.h"
#include "screens/tutorials/tutorial_view.h"
#include "screens/upgrade/upgrade_view.h"
#include "screens/victory/victory_view.h"

namespace Ombrel::App {

namespace {

using Controllers::MainMachine::MainMachineState;
using Model::SaveFile::GameProgress;
using Model::SaveFile::TutorialProgress;

// Feeds GameRootOptions::autoplayDelay in Options, the same setting a match run with the automatic
// aim fills with its own 0.35.
constexpr float kAimDelay = 0.35f;
// Game time a lesson may take to come: ten minutes.
constexpr int kFrameLimit = 60 * 60 * 10;
// Frames from the lesson's first sight to the picture: its popup has scaled in.
constexpr int kSettleFrames = 30;
constexpr double kPressEvery = 0.5;  // seconds between a screen's presses

// One picture to take, and how to reach it. Lessons() fills these by position, so moving a field
// or adding one in the middle shifts the values in every entry there.
struct Lesson {
    const char* file;
    // The tip's term, as its view shows it.
    std::function<std::string(const Model::GameConfig&)> term;
    // The save it starts from; none: a new player.
    std::function<void(GameProgress&)> save;
    bool holdFire = false;  // the pieces are let down to the last row
    bool onTurn = false;    // pictured on the player's turn
    // The speed-up tip after this many seconds of a volley instead of the designer's wait, so
    // the first stage's short volleys bring it; the tip is drawn the same.
    std::optional<float> speedUpWait;
};

// A player who has had every lesson but `missing`, on `stage`.
std::function<void(GameProgress&)> HadAllBut(int stage,
                                             std::vector<bool TutorialProgress::*> missing,
                                             int coins = 0) {
    // Captured by value: the function is stored in a Lesson and called later, after HadAllBut's
    // arguments are gone.
    return [stage, missing, coins](GameProgress& p) {
        p.currentStage = stage;
        auto& t = p.tutorialProgress;
        // Everything is marked as had first and the missing ones are cleared after it; the other
        // way round, this line would set them again.
        t.BasicGameplay = t.LoseCondition = t.FasterBalls = t.SpendMoney = t.UpgradeWeapon =
            t.PlayAgain = t.UpgradeWall = t.UseRocketBackup = t.UseBomberBackup = t.Shield = true;
        for (auto flag : missing)
            t.*flag = false;
        // Zero coins leaves the wallet as a default save has it.
        if (coins > 0)
            p.Coins.SetValue(coins);
        p.lastDayPlay = Model::SaveFile::DateTime::Now();
    };
}

// Tries stages 0 to 199 in order and returns the first whose spawn pattern can bring a shield: if
// stages 0 to 11 have a chance of 0 and stage 12 has 0.1, the answer is 12. When none has one the
// answer is 0, so the shield lesson then starts on the first stage.
int FirstShieldStage(const Model::GameConfig& config) {
    for (int s = 0; s < 200; ++s)
        if (config.InGameSettings.FindSpawnPattern(s).shieldedEnemyChance > 0.0f)
            return s;
    return 0;
}

// Builds the list from the designer's config, since terms and stages come from there.
// RunLessonShots builds it again for each lesson and picks by index, so the order and length must
// be the same on every call.
std::vector<Lesson> Lessons(const Model::GameConfig& c) {
    const auto& s = c.InGameSettings;
    const auto& t = c.TutorialsConfig;
    // Wraps a text that is already known as a Lesson::term function; the string is copied in and
    // the config argument is ignored.
    auto term = [](std::string value) {
        return [value](const Model::GameConfig&) { return value; };
    };
    // The size must match the slots assigned below, 0 to 8; a new lesson needs both a larger size
    // and its own slot.
    std::vector<Lesson> lessons(9);
    lessons[0] = {
        "tutorial-1-first-match.png", term(t.FirstAppOpeningPopup1), {}, false, false, {}};
    lessons[1] = {"tutorial-2-last-row.png",
                  term(t.LoseCondition),
                  HadAllBut(0, {&TutorialProgress::LoseCondition}),
                  true,
                  false,
                  {}};
    // The last value shortens the wait for the speed-up tip to half a second; Shoot puts it into
    // the running game's config.
    lessons[2] = {"tutorial-3-speed-up.png",
                  term(t.FasterBalls),
                  HadAllBut(0, {&TutorialProgress::FasterBalls}),
                  false,
                  false,
                  0.5f};
    lessons[3] = {"tutorial-4-shields.png",
                  term("Tutorials/shield"),
                  HadAllBut(FirstShieldStage(c), {&TutorialProgress::Shield}),
                  false,
                  false,
                  {}};
    lessons[4] = {"tutorial-5-spend-money.png",
                  term(t.UpgradeScreenPopup1),
                  HadAllBut(0, {&TutorialProgress::SpendMoney}),
                  false,
                  false,
                  {}};
    // The wall lesson is left open along with the weapon one, as it comes later; the 100,000 coins
    // are there to pay for an upgrade.
    lessons[5] = {
        "tutorial-6-weapon-upgrade.png",
        term(t.UpgradeScreenPopup2),
        HadAllBut(1, {&TutorialProgress::UpgradeWeapon, &TutorialProgress::UpgradeWall}, 100'000),
        false,
        false,
        {}};
    lessons[6] = {"tutorial-6-wall-upgrade.png",
                  term(t.HEALTH_UPGRADE),
                  HadAllBut(2, {&TutorialProgress::UpgradeWall}, 100'000),
                  false,
                  false,
                  {}};
    // The bomber lesson stays open too, because a player who is just getting rockets has not had
    // it yet. The stage comes from the config, so the picture follows a change to when rockets
    // become available.
    lessons[7] = {
        "tutorial-7-rockets.png",
        term("Tutorials/backup_rocket"),
        HadAllBut(s.BackupRocketsAvailableAfterStage.Value(),
                  {&TutorialProgress::UseRocketBackup, &TutorialProgress::UseBomberBackup}),
        false,
        true,
        {}};
    lessons[8] = {
        "tutorial-8-bomber.png",
        term("Tutorials/backup_bomber"),
        HadAllBut(s.BackupBomberAvailableAfterStage.Value(), {&TutorialProgress::UseBomberBackup}),
        false,
        true,
        {}};
    return lessons;
}

GameRootOptions Options(const Controllers::LaunchOptions& launch,
                        const std::filesystem::path& data) {
    // Keeps the run apart from the player: its own data folder, offline and local only. The
    // display is offscreen rather than none because Shoot needs a renderer to save the picture
    // from.
    GameRootOptions o;
    o.launch = launch;
    o.launch.dataDir = data;
    o.launch.offline = true;
    o.launch.switches.LocalModeOnly = true;
    o.display = DisplayKind::Offscreen;
    o.autoplayDelay = kAimDelay;
    // The reminder question is answered no; nothing is ever installed for the user.
    o.reminderUnitFolder = data / "systemd";
    // Every command is answered with 0 and none is run.
    o.reminderCommands = [](const std::vector<std::string>&) { return 0; };
    return o;
}

// Plays from the save until the lesson's view has settled; true when it was pictured.
bool Shoot(GameRoot& root, const Lesson& lesson, const std::filesystem::path& file) {
    engine::Scene& scene = root.Scene();
    // Read once before the loop; the tip on screen is recognised by comparing its term with this
    // one.
    const std::string term = lesson.term(*root.DesignerConfig());
    root.Hand().holdFire = lesson.holdFire;

    // `seen` counts the frames in a row with the right tip on screen, and `framesInState` the
    // frames since the machine last changed state.
    int state = -1, framesInState = 0, seen = 0;
    // Cut down to whole frames: at the 60 frames a second that kFrameLimit counts with, half a
    // second is about 30. It must stay at least 1, since the loop takes a remainder by it; a
    // virtual frame longer than kPressEvery would make it 0.
    const int pressEvery = static_cast<int>(kPressEvery / GameRoot::kVirtualFrameSeconds);
    while (root.Frames() < kFrameLimit && !root.QuitRequested()) {
        root.Frame();
        auto* machine = root.Machine();
        if (!machine)
            continue;
        // A new state starts the count afresh, so both the press rhythm and the waits of 3 and 2.5
        // seconds below run from the moment the screen was entered.
        if (machine->CurrentStateId() != state) {
            state = machine->CurrentStateId();
            framesInState = 0;
        }
        const bool press = ++framesInState % pressEvery == 0;
        // At once: the lesson under it goes on meanwhile.
        if (auto* prompts = scene.FindObjectOfType<UI::PromptOverlay>())
            if (auto* ask = prompts->Permission()) {
                // The frame is used up by the answer: `seen` neither grows nor falls back, and no
                // other button is pressed in it.
                ask->NoButton->onClick.Invoke();
                continue;
            }
        // Asked before GetData, so the play view's data is fetched only while there is a match;
        // outside one `gc` stays null.
        const bool inMatch = machine->HasData(std::string(UI::PlayView::kQualifiedName));
        Gameplay::GameController* gc =
            inMatch ? machine->GetData<UI::PlayView>()->GameController.Get() : nullptr;
        if (lesson.speedUpWait && Model::Constants::Config &&
            Model::Constants::Config->TutorialsConfig.WaitBeforeShowingDestroyBulletsTip !=
                *lesson.speedUpWait) {
            // Works on a copy and swaps the pointer, so whoever holds the old config keeps it
            // unchanged. The comparison above makes this happen once, and again only if another
            // config with a different wait is put in place.
            auto quicker = std::make_shared<Model::GameConfig>(*Model::Constants::Config);
            quicker->TutorialsConfig.WaitBeforeShowingDestroyBulletsTip = *lesson.speedUpWait;
            Model::Constants::Config = quicker;
        }
        UI::TutorialView* view = scene.FindObjectOfType<UI::TutorialView>();
        const bool showing =
            view && view->GetObject().ActiveInHierarchy() && view->Tip && view->Tip->Term() == term;
        // One frame without the tip starts the count again, so the picture is of a tip that stayed
        // up for 30 counted frames.
        seen = showing ? seen + 1 : 0;
        if (showing && seen >= kSettleFrames) {
            // For an `onTurn` lesson the loop goes on with `seen` still growing, so the picture is
            // taken on the first frame of the player's turn once the tip has settled.
            if (!lesson.onTurn || (gc && gc->IsPlayerTurn())) {
                engine::ScreenshotPlan one;
                one.file = file;
                // The outcome of this one save is the answer; there is no second try.
                return engine::ScreenshotRecorder(root.Host()->GetRenderer(), one).SaveNow();
            }
        }
        // Nothing is pressed while the wanted tip is up, as that could move the screen under it
        // away before it has settled.
        if (showing || !press)
            continue;
        // The screens the lesson is behind, moved on as a player would.
        const auto current = static_cast<MainMachineState>(state);
        if (current == MainMachineState::UPGRADE) {
            // The daily rewards are dismissed first. Play is pressed only after 3 seconds on the
            // hub with no tutorial view active, which gives a lesson of the hub itself time to
            // appear before the hub is left.
            if (auto* daily = scene.FindObjectOfType<UI::DailyRewardsView>())
                daily->okButton->onClick.Invoke();
            else if (auto* hub = scene.FindObjectOfType<UI::UpgradeView>();
                     hub && (!view || !view->GetObject().ActiveInHierarchy()) &&
                     framesInState * GameRoot::kVirtualFrameSeconds > 3.0)
                hub->PlayButton->onClick.Invoke();
        }
        if (current == MainMachineState::VICTORY &&
            framesInState * GameRoot::kVirtualFrameSeconds > 2.5)
            if (auto* victory = scene.FindObjectOfType<UI::VictoryView>())
                victory->InterstitialAdButton->onClick.Invoke();
    }
    // Reached when the frame limit ran out or the game asked to quit first.
    return false;
}

}  // namespace

// There is no separate switch: a folder that is not empty is what tells main to run this entry.
void AddLessonShotsFlags(engine::cli::CommandLine& app, LessonShotsOptions& options) {
    app.AddOption("--lesson-shots", options.folder,
                  "Write a PNG of each lesson's first step into DIR, each from a save of its "
                  "own (development)")
        .TypeName("DIR");
}

// Returns 2 when the picture folder cannot be created, 1 when a lesson was not pictured or the
// game could not be set up, and 0 otherwise.
int RunLessonShots(const LessonShotsOptions& shots, const Controllers::LaunchOptions& launch) {
    const std::filesystem::path folder = shots.folder;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "bounce-bastion: --lesson-shots: cannot create %s: %s\n",
                     folder.string().c_str(), error.message().c_str());
        return 2;
    }
    // The process id keeps two runs at the same time out of each other's saves.
    const std::filesystem::path work = std::filesystem::temp_directory_path() /
                                       ("bounce-bastion-lessons-" + std::to_string(::getpid()));
    int missing = 0;
    try {
        // The number of lessons is known only from a config, and a config only from a root. One
        // turn is therefore assumed, and the first turn sets the real count, 9.
        std::size_t count = 1;
        for (std::size_t i = 0; i < count; ++i) {
            const std::filesystem::path data = work / std::to_string(i);
            // Clears what an earlier process with the same id may have left, so the lesson starts
            // from its own save or from none.
            std::filesystem::remove_all(data, error);
            std::filesystem::create_directories(data, error);
            // The order matters: the root gives the config that the lessons are built from, and
            // the save has to be written before Shoot runs the root's first frame.
            GameRoot root(Options(launch, data));
            const std::vector<Lesson> lessons = Lessons(*root.DesignerConfig());
            count = lessons.size();
            const Lesson& lesson = lessons[i];
            // The first lesson has no save function, so nothing is written and its empty folder
            // makes the game start with a new player.
            if (lesson.save) {
                Model::SaveFile::PersistentData save;
                lesson.save(save.gameProgress);
                // A returned value is the error text. Throwing it ends the whole run, unlike a
                // lesson that does not show, which is only counted.
                if (auto problem = Model::SaveFile::Persistence::SaveLocally(save))
                    throw GameRootError("the lesson's save cannot be written: " + *problem);
            }
            const std::filesystem::path file = folder / lesson.file;
            if (Shoot(root, lesson, file)) {
                std::printf("  %s\n", file.string().c_str());
            } else {
                std::fprintf(stderr, "bounce-bastion: --lesson-shots: %s never showed\n",
                             lesson.file);
                ++missing;
            }
        }
    } catch (const GameRootError& e) {
        std::fprintf(stderr, "bounce-bastion: %s\n", e.what());
        std::filesystem::remove_all(work, error);
        return 1;
    }
    // Each root lives inside the loop's body, so the last one is gone before its data folder is
    // deleted.
    std::filesystem::remove_all(work, error);
    return missing == 0 ? 0 : 1;
}

}  // namespace Ombrel::App
