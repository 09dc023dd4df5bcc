// A new player's first stages through the composition root, headless on the virtual clock: the
// automatic aim plays, the headless reader goes through each lesson, and the test's hand does
// on the hub, the victory screen and the reminder question what a player following the lessons
// would. Every lesson is met once, in order, and the same data folder started again meets none.
//
// The designer data is the shipped one with the lessons' stages brought into the first three:
// the rockets on the second stage, the bomber and the shields on the third, a short speed-up
// wait and coins for both upgrades.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game_root.h"
#include "app/shell/main_machine_msm.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "model/progress/persistent_data.h"
#include "screens/daily_rewards/daily_rewards_view.h"
#include "screens/playing/play_view.h"
#include "screens/prompts/prompt_overlay.h"
#include "screens/tutorials/tutorial_view.h"
#include "screens/upgrade/upgrade_view.h"
#include "screens/victory/victory_view.h"
#include "services/analytics/analytic_source.h"
#include "tests/app/game_root_steps.h"

namespace Ombrel::App {
namespace {

namespace fs = std::filesystem;
using Controllers::MainMachine::MainMachineState;
using nlohmann::json;

constexpr int kFrameLimit = 60 * 60 * 8;
const std::string kSave(Model::SaveFile::PersistentData::kQualifiedName);

// The shipped assets with a data folder of the test's own.
fs::path LessonsEarlyAssets(const fs::path& folder) {
    const fs::path shipped = DefaultAssetsFolder();
    const fs::path assets = folder / "assets";
    fs::create_directories(assets);
    for (const auto& entry : fs::directory_iterator(shipped))
        if (entry.path().filename() != "data")
            fs::create_directory_symlink(entry.path(), assets / entry.path().filename());
    fs::copy(shipped / "data", assets / "data", fs::copy_options::recursive);
    const fs::path file = assets / "data" / "game_config.json";
    json config = json::parse(std::ifstream(file));
    config["StartingCoins"]["default"] = 20000;
    config["TutorialsConfig"]["WaitBeforeShowingDestroyBulletsTip"] = 0.5;
    auto& settings = config["InGameSettings"];
    settings["BackupRocketsAvailableAfterStage"]["default"] = 1;
    settings["BackupBomberAvailableAfterStage"]["default"] = 2;
    json patterns = json::array();
    for (const json& row : settings["SpawnPatterns"]) {
        patterns.push_back(row);
        if (row["waveNumber"] == 1)
            patterns.push_back({{"waveNumber", 2}, {"pattern", "stage_shields"}});
    }
    settings["SpawnPatterns"] = patterns;
    std::ofstream(file) << config.dump(2);
    return assets;
}

// The lessons' analytics events, each with the stage the player was on.
struct Event {
    std::string name, lesson;
    int stage;
};

class Recorder final : public engine::Component,
                       public Corvane::Runtime::Analytics::IAnalyticSource {
public:
    Recorder(std::vector<Event>& events, const std::function<int()>& stage)
        : _events(events), _stage(stage) {}
    void TrackEvent(std::string_view name,
                    const Corvane::Runtime::Analytics::EventParameters& parameters) override {
        if (name.rfind("tutorial_", 0) != 0 && name != "notification_permission_show")
            return;
        std::string lesson;
        for (const auto& [key, value] : parameters)
            if (key == "tutorial_type")
                lesson = value;
        _events.push_back({std::string(name), lesson, _stage ? _stage() : -1});
    }
    Corvane::Runtime::Platform::ServiceTask Init() override {
        return Corvane::Runtime::Platform::ServiceTask::Success();
    }

private:
    std::vector<Event>& _events;
    const std::function<int()>& _stage;
};

struct Playthrough {
    std::vector<Event> events;
    // The stage of the save, as the events are reported.
    std::function<int()> stageNow;
    int stage = 0;
    // Frames on which the reminder question was open, and with the spend-money tip up.
    int askedFrames = 0, askedOverTheTip = 0, firstAskFrame = -1, firstTipFrame = -1;
    bool lessonSeen = false;
    int matchFrames = 0;
    MainMachineState last = MainMachineState::SPLASH;
};

GameRootOptions Player(const fs::path& folder, const fs::path& assets, Playthrough& run) {
    GameRootOptions o;
    o.launch.dataDir = folder / "data";
    o.launch.offline = true;
    o.launch.switches.LocalModeOnly = true;
    o.display = DisplayKind::None;
    o.assetsFolder = assets;
    o.autoplayDelay = 0.35f;
    o.reminderUnitFolder = folder / "systemd";
    o.reminderCommands = [](const std::vector<std::string>&) { return 0; };
    o.attachAnalyticsSources = [&run](engine::SceneObject& analytics) {
        analytics.GetScene()
            .CreateObject("Recorder", &analytics.GetTransform())
            .AddComponent<Recorder>(run.events, run.stageNow);
    };
    return o;
}

bool Started(const Playthrough& run, const std::string& lesson) {
    for (const Event& e : run.events)
        if (e.name == "tutorial_start" && e.lesson == lesson)
            return true;
    return false;
}

engine::ui::RectTransform* RectOf(engine::ui::Button* button) {
    return button ? button->GetObject().GetComponent<engine::ui::RectTransform>() : nullptr;
}

// Plays until the hub after `lastStage` is won (or a stage is lost, or the frames run out), as
// a player who does what each lesson points at. On the first stage the player holds fire until
// a piece reaches the last row.
void Play(GameRoot& root, int lastStage, Playthrough& run) {
    engine::Scene& scene = root.Scene();
    run.stageNow = [&root] {
        auto* machine = root.Machine();
        return machine && machine->HasData(kSave)
                   ? machine->GetData<Model::SaveFile::PersistentData>()->gameProgress.currentStage
                   : -1;
    };
    const std::string spendMoneyTerm = root.DesignerConfig()->TutorialsConfig.UpgradeScreenPopup1;
    int state = -1, framesInState = 0;
    for (int frame = 0; frame < kFrameLimit; ++frame) {
        root.Frame();
        auto* machine = root.Machine();
        if (!machine || !machine->HasData(kSave))
            continue;
        auto data = machine->GetData<Model::SaveFile::PersistentData>();
        run.stage = data->gameProgress.currentStage;
        if (machine->CurrentStateId() != state) {
            state = machine->CurrentStateId();
            framesInState = 0;
        }
        ++framesInState;
        const double inState = framesInState * GameRoot::kVirtualFrameSeconds;
        const auto current = run.last = static_cast<MainMachineState>(state);

        UI::TutorialView* lesson = scene.FindObjectOfType<UI::TutorialView>();
        if (lesson && !lesson->GetObject().ActiveInHierarchy())
            lesson = nullptr;
        run.lessonSeen |= lesson != nullptr;
        run.matchFrames += current == MainMachineState::PLAYING;
        const bool tip = lesson && lesson->Tip && lesson->Tip->Term() == spendMoneyTerm;
        if (tip && run.firstTipFrame < 0)
            run.firstTipFrame = frame;
        if (auto* prompts = scene.FindObjectOfType<UI::PromptOverlay>())
            if (auto* ask = prompts->Permission()) {
                ++run.askedFrames;
                run.askedOverTheTip += tip;
                if (run.firstAskFrame < 0)
                    run.firstAskFrame = frame;
                if (framesInState % 30 == 0)
                    ask->NoButton->onClick.Invoke();
                continue;
            }

        root.Hand().holdFire =
            run.stage == 0 && Started(run, "first_app_opening") && !Started(run, "loss_condition");
        if (current == MainMachineState::FAILED_STAGE && inState > 2.0)
            return;
        if (current == MainMachineState::UPGRADE) {
            if (run.stage > lastStage && inState > 3.0)
                return;
            if (auto* daily = scene.FindObjectOfType<UI::DailyRewardsView>()) {
                if (inState > 0.5)
                    daily->okButton->onClick.Invoke();
                continue;
            }
            auto* hub = scene.FindObjectOfType<UI::UpgradeView>();
            if (!hub || framesInState % 30 != 0)
                continue;
            // The guides' buttons as they point at them; without a guide, on to the next stage.
            for (auto* button : {hub->BuyWeaponUpgradeButton.Get(), hub->BuyWallUpgradeButton.Get(),
                                 hub->PlayButton.Get()})
                if (lesson && lesson->FocusTarget() == RectOf(button))
                    button->onClick.Invoke();
            if (!lesson && inState > 3.0)
                hub->PlayButton->onClick.Invoke();
        }
        if (current == MainMachineState::VICTORY && !lesson && inState > 2.5 &&
            framesInState % 30 == 0)
            if (auto* victory = scene.FindObjectOfType<UI::VictoryView>())
                victory->InterstitialAdButton->onClick.Invoke();
    }
}

std::string Describe(const std::vector<Event>& events) {
    std::string text;
    for (const Event& e : events)
        text += e.name + " " + e.lesson + " @" + std::to_string(e.stage) + "\n";
    return text;
}

TEST(TutorialsPlaythrough, ANewPlayerMeetsEveryLessonOnceAndARestartNone) {
    const fs::path folder = Testing::FreshFolder("lessons", "new-player");
    const fs::path assets = LessonsEarlyAssets(folder);
    Playthrough first;
    {
        GameRoot root(Player(folder, assets, first));
        Play(root, 2, first);
        ASSERT_EQ(first.last, MainMachineState::UPGRADE) << Describe(first.events);
        ASSERT_EQ(first.stage, 3) << Describe(first.events);
        const auto& t = root.Machine()
                            ->GetData<Model::SaveFile::PersistentData>()
                            ->gameProgress.tutorialProgress;
        EXPECT_TRUE(t.BasicGameplay && t.LoseCondition && t.FasterBalls && t.Shield &&
                    t.SpendMoney && t.UpgradeWeapon && t.UpgradeWall && t.UseRocketBackup &&
                    t.UseBomberBackup);
    }

    // Each lesson starts once, in the order the stages bring them, and ends before the next
    // starts. The speed-up tip may show again on a later long volley of its own match.
    const std::vector<std::pair<std::string, int>> expected = {
        {"first_app_opening", 0}, {"loss_condition", 0},  {"faster_balls", 0},
        {"upgrade_screen", 1},    {"upgrade_screen2", 1}, {"backup", 1},
        {"health_upgrade", 2},    {"shield", 2},          {"backup", 2}};
    std::vector<std::pair<std::string, int>> starts;
    std::string running;
    for (const Event& e : first.events) {
        if (e.name == "tutorial_start") {
            EXPECT_EQ(running, "") << e.lesson << " started over " << running << "\n"
                                   << Describe(first.events);
            running = e.lesson;
            if (starts.empty() || e.lesson != "faster_balls" || starts.back().first != e.lesson)
                starts.emplace_back(e.lesson, e.stage);
        } else if (e.name == "tutorial_end" || e.name == "tutorial_quit") {
            EXPECT_EQ(e.lesson, running) << Describe(first.events);
            running.clear();
        }
    }
    EXPECT_EQ(running, "");
    EXPECT_EQ(starts, expected) << Describe(first.events);

    // The reminder question: asked once, with the spend-money tip, never before it.
    int asks = 0;
    for (const Event& e : first.events)
        asks += e.name == "notification_permission_show";
    EXPECT_EQ(asks, 1);
    EXPECT_EQ(first.firstAskFrame, first.firstTipFrame);
    EXPECT_GT(first.askedOverTheTip, 0);

    // The same data folder again: a returning player plays the next stage without a lesson. The
    // game asks about reminders at its start, and the answer already given stands.
    Playthrough again;
    {
        GameRoot root(Player(folder, assets, again));
        Play(root, 3, again);
    }
    EXPECT_GT(again.matchFrames, 60 * 10) << "the next stage was not played";
    EXPECT_EQ(again.askedFrames, 0);
    EXPECT_FALSE(again.lessonSeen);
    for (const Event& e : again.events)
        EXPECT_EQ(e.name, "notification_permission_show") << e.lesson;
    EXPECT_EQ(again.events.size(), 1u);
    EXPECT_TRUE(again.last == MainMachineState::UPGRADE ||
                again.last == MainMachineState::FAILED_STAGE);
}

}  // namespace
}  // namespace Ombrel::App
