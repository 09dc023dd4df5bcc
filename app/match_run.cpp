/*
 * Plays a match of the real game from a prepared save and sums it up. The asked gun and character
 * are checked against the designer's config and written into a save; PlayMatch then steps the root
 * frame by frame, answers the hub's popups and presses play, while MatchWatch listens to the
 * match's controller for its end. The caller builds the root from MatchRootOptions first, so that
 * the save has a folder of its own, and writes the progress before PlayMatch runs. For a
 * repeatable match, a ScopedMatchSeed has to live through all of it.
 */
#include "app/match_run.h"

#include "app/shell/app_entry_point.h"
#include "engine/core/random.h"
#include "engine/scene/scene.h"
#include "gameplay/common/powerup_stats.h"
#include "gameplay/match/game_controller.h"
#include "model/gameplay/tick_counter.h"
#include "model/main_machine/messages.h"
#include "save/persistence/persistence.h"
#include "screens/daily_rewards/daily_rewards_view.h"
#include "screens/playing/play_view.h"
#include "screens/prompts/prompt_overlay.h"
#include "screens/prompts/prompt_views.h"
#include "screens/upgrade/upgrade_view.h"

namespace Ombrel::App {

using Controllers::MainMachine::MainMachineState;

namespace {

constexpr float kAutoplayHoldSeconds = 0.35f;  // from pressing to releasing
// Half a second between presses of the hub's play button while the hub is still opening.
constexpr int kPlayPressEvery = 30;

// Follows the game's matches: subscribes to the play view's controller once it exists.
class MatchWatch {
public:
    explicit MatchWatch(engine::Scene& scene) : _scene(scene) {}

    // Called after every frame, because neither the machine nor the controller need exist at the
    // start. Each is picked up on the first frame it is seen.
    void AfterFrame(Controllers::MainMachine::MainMachineMsm* machine) {
        // Once the handler is in place the subscription is active, so it is added once and a
        // backup is not counted twice. The handler holds `this`, so the watch must stay where it
        // is in memory.
        if (machine && !_backups.IsActive())
            _backups = machine->AdoptMessageHandler<Controllers::MainMachine::BackupUsedMsg>(
                machine->AddMessageHandler<Controllers::MainMachine::BackupUsedMsg>(
                    [this](const Controllers::MainMachine::BackupUsedMsg&) {
                        _summary.backupsUsed += 1;
                    }));
        auto* view = _scene.FindObjectOfType<UI::PlayView>();
        Gameplay::GameController* gc = view ? view->GameController.Get() : nullptr;
        // Also covers the frames with no controller before the match, when both sides are null.
        if (gc == _watched.Get())
            return;
        _watched = engine::Handle<Gameplay::GameController>(gc);
        if (!gc)
            return;
        // Game time from here on counts as the match's: a controller first seen at 12.0 whose
        // match ends at 75.5 gives 63.5 seconds.
        _startTime = _scene.GetTime().ScaledTime();
        _victory = gc->OnGameVictory.Subscribe([this] { End("victory"); });
        _over = gc->OnGameOver.Subscribe([this](bool) { End("gameover"); });
        _fired = gc->OnFiredGun.Subscribe([this] { _summary.turns += 1; });
    }
    bool Finished() const { return _summary.result != "unfinished"; }
    // A finished match is returned as End stored it. An unfinished one is read from its controller
    // now, and if there is no controller the asked mode stands in, as there is no match to take it
    // from.
    Gameplay::MatchSummary Summary(Model::SaveFile::GameMode mode) const {
        Gameplay::MatchSummary s = _summary;
        if (!_watched.Get() && !Finished())
            s.mode = mode;
        if (!Finished()) {
            if (const Gameplay::GameController* gc = _watched.Get()) {
                Fill(s, *gc, _scene);
                s.gameSeconds = _scene.GetTime().ScaledTime() - _startTime;
            }
        }
        return s;
    }

private:
    void End(const char* result) {
        // The first result stands; a later event cannot replace it or the figures stored with it.
        if (Finished())
            return;
        _summary.result = result;
        _summary.gameSeconds = _scene.GetTime().ScaledTime() - _startTime;
        if (const Gameplay::GameController* gc = _watched.Get())
            Fill(_summary, *gc, _scene);
    }
    static void Fill(Gameplay::MatchSummary& s, const Gameplay::GameController& gc,
                     engine::Scene& scene) {
        s.mode = gc.Match().mode;  // the mode the hub started, not the one asked for
        s.stage = gc.Match().stage;
        s.waves = gc.Match().wave;
        if (gc.Match().character)
            s.character = gc.Match().character->name;
        // Results may not exist yet, for example when the frame limit cuts a match short; the
        // coins, enemies and damage then keep their defaults.
        if (const auto* results = gc.Results()) {
            s.coinsEarned = results->earnedCoins;
            s.enemiesDestroyed = results->enemiesDestroyed;
            if (auto found = results->stats.find(Gameplay::GameController::STAT_DAMAGE_DEALT);
                found != results->stats.end())
                s.bulletDamage = found->second;
        }
        // These totals belong to the scene. They are assigned, not added, so filling a summary
        // again does not count them twice.
        const auto& powerups = Gameplay::PowerupStats::Of(scene);
        s.powerupRuns = powerups.runs;
        s.powerupDamage = powerups.damage;
    }

    engine::Scene& _scene;
    engine::Handle<Gameplay::GameController> _watched;
    Gameplay::Subscription _victory, _over, _fired;
    engine::Subscription _backups;
    Gameplay::MatchSummary _summary;
    float _startTime = 0.0f;
};

// The hub opens on regular play: the asked mode is chosen on its toggles as a player would
// (a mode the hub offers no toggle for goes straight into the progress).
void ChooseMode(UI::UpgradeView& hub, Model::SaveFile::GameProgress& progress,
                Model::SaveFile::GameMode mode) {
    using Model::SaveFile::GameMode;
    engine::ui::Toggle* toggle = nullptr;
    switch (mode) {
        case GameMode::Regular:
            toggle = hub.GameModeRegularToggle.Get();
            break;
        case GameMode::Endless:
            toggle = hub.GameModeEndlessToggle.Get();
            break;
        case GameMode::Challenge:
            toggle = hub.GameModeChallengesToggle.Get();
            break;
        case GameMode::Emergency:
            break;
    }
    // A toggle the hub does not show is left alone. Emergency has no toggle at all, so its pointer
    // is still null here.
    if (toggle && toggle->GetObject().ActiveInHierarchy())
        toggle->SetIsOn(true);
    // Writes the mode for the cases where the toggle did not already bring it into the progress.
    if (progress.currentGameMode != mode)
        progress.currentGameMode = mode;
}

}  // namespace

GameRootOptions MatchRootOptions(const Controllers::LaunchOptions& launch,
                                 const std::filesystem::path& dataFolder, DisplayKind display,
                                 bool autoplay, std::uint32_t seed) {
    GameRootOptions o;
    o.launch = launch;
    o.launch.dataDir = dataFolder;
    o.launch.offline = true;
    o.launch.switches.LocalModeOnly = true;
    o.display = display;
    o.title = "Bounce Bastion - match";
    // Without autoplay the delay keeps its default and the aiming is left to the player; the seed
    // is passed on either way.
    if (autoplay)
        o.autoplayDelay = kAutoplayHoldSeconds;
    o.autoplaySeed = seed;
    return o;
}

// The tick counter now gives this one value on every call, and the engine's random numbers start
// from it too. Seeds above 2,147,483,647 turn negative in the cast, so 4,294,967,295 becomes -1,
// but each still gives a distinct value.
ScopedMatchSeed::ScopedMatchSeed(std::uint32_t seed) {
    const auto value = static_cast<std::int32_t>(seed);
    Model::Gameplay::TickCounter::SetSource([value] { return value; });
    engine::Random::InitState(value);
}

// Only the tick source is taken away; engine::Random stays wherever the match left it.
ScopedMatchSeed::~ScopedMatchSeed() {
    Model::Gameplay::TickCounter::SetSource({});
}

// Returns an empty string when the start can be played, otherwise the message to show. It works on
// a copy, because Initialize changes the config and the caller's is const.
std::string CheckMatchStart(const Model::GameConfig& designer, const MatchStart& start) {
    Model::GameConfig config = designer;
    config.Initialize();
    if (!config.HasGun(start.gun))
        return "no weapon named '" + start.gun + "'";
    // GetCharacter reports an unknown name by throwing, which is turned into a message here.
    try {
        config.GetCharacter(start.character);
    } catch (const std::exception&) {
        return "no character named '" + start.character + "'";
    }
    return {};
}

void WriteMatchProgress(const MatchStart& start) {
    Model::SaveFile::PersistentData save;
    auto& progress = save.gameProgress;
    progress.currentStage = start.stage;
    progress.currentGameMode = start.mode;
    progress.selectedGunId = start.gun;
    progress.selectedCharacterId = start.character;
    // Gun and character are unlocked as well as selected, so the choice does not depend on what a
    // default progress has open.
    progress.GetWeaponProgress(start.gun).Unlocked = true;
    progress.GetCharacterProgress(start.character).Unlocked = true;
    progress.Orbs.SetValue(start.orbs);
    // A player at a later stage has had the lessons; a run of stage 0 meets them as a new one.
    if (start.stage > 0) {
        auto& t = progress.tutorialProgress;
        t.BasicGameplay = t.LoseCondition = t.FasterBalls = t.SpendMoney = t.UpgradeWeapon =
            t.PlayAgain = t.UpgradeWall = t.UseRocketBackup = t.UseBomberBackup = t.Shield = true;
    }
    if (auto error = Model::SaveFile::Persistence::SaveLocally(save))
        throw GameRootError("the match's progress cannot be written: " + *error);
}

// Answers at most one popup per call, the permission question before the daily rewards. It returns
// true whenever one was up, even if its button was not there, so the caller does not press play
// under it.
bool AnswerHubPopups(engine::Scene& scene) {
    if (const auto* prompts = scene.FindObjectOfType<UI::PromptOverlay>())
        if (auto* ask = prompts->Permission()) {
            if (auto* no = ask->NoButton.Get())
                no->onClick.Invoke();
            return true;
        }
    if (auto* daily = scene.FindObjectOfType<UI::DailyRewardsView>()) {
        if (auto* ok = daily->okButton.Get())
            ok->onClick.Invoke();
        return true;
    }
    return false;
}

Gameplay::MatchSummary PlayMatch(GameRoot& root, const MatchStart& start, int maxFrames,
                                 const std::function<void(int)>& afterFrame) {
    MatchWatch watch(root.Scene());
    int framesInHub = 0;
    // Frames are counted by the root, so time spent on the hub uses up the limit too.
    while (root.Frames() < maxFrames && !root.QuitRequested() && !watch.Finished()) {
        root.Frame();
        // Comes before the machine test below, so a match that ends in this frame is noticed when
        // the loop's condition is next checked.
        watch.AfterFrame(root.Machine());
        if (afterFrame)
            afterFrame(root.Frames());
        auto* machine = root.Machine();
        if (!machine)
            continue;
        // A returning player starts on the hub: press play as a player would.
        if (machine->CurrentStateId() == static_cast<int>(MainMachineState::UPGRADE)) {
            // Popups are looked at only on every 30th hub frame, and one that is answered uses up
            // that press: with a popup at frame 30, play is pressed at frame 60 at the earliest.
            if (++framesInHub % kPlayPressEvery != 0 || AnswerHubPopups(root.Scene()))
                continue;
            if (auto* hub = root.Scene().FindObjectOfType<UI::UpgradeView>())
                if (auto* play = hub->PlayButton.Get()) {
                    // The hub may have put a newly won gun in hand: pick the asked one.
                    if (auto save = machine->GetData<Model::SaveFile::PersistentData>()) {
                        save->gameProgress.selectedGunId = start.gun;
                        save->gameProgress.selectedCharacterId = start.character;
                        // The mode, like the gun and character, has to be in place before the
                        // click below starts the match.
                        ChooseMode(*hub, save->gameProgress, start.mode);
                    }
                    play->onClick.Invoke();
                }
        } else {
            // Coming back to the hub starts a full wait again, so play is not pressed the moment
            // it opens.
            framesInHub = 0;
        }
    }
    Gameplay::MatchSummary summary = watch.Summary(start.mode);
    // All frames the root has run, the hub's included, whereas gameSeconds covers just the match.
    summary.frames = root.Frames();
    return summary;
}

}  // namespace Ombrel::App
