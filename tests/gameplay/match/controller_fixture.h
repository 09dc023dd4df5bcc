// controller_fixture.h -- a whole match, headless: a configuration written in code (waves as
// strings), a fresh progress, the board scene with the real templates, the match flow with its
// HUD presenter, music and reporter (on a machine of its own unless a test brings one), and
// frame stepping on the virtual clock.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/clock.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "model/main_machine/main_machine_state.h"
#include "framework/msm/msm.h"
#include "gameplay/board/piece.h"
#include "gameplay/common/match_config.h"
#include "gameplay/look/board_scene.h"
#include "gameplay/look/match_templates.h"
#include "gameplay/match/debug_gameplay_view.h"
#include "gameplay/match/game_controller.h"
#include "gameplay/match/match_hud_presenter.h"
#include "gameplay/match/match_music.h"
#include "gameplay/match/match_reporter.h"
#include "gameplay/shooting/bullet.h"
#include "gameplay/shooting/player.h"
#include "model/config/game/game_config.h"
#include "model/gameplay/enemy_wave.h"
#include "model/progress/game_progress.h"
#include "presentation/hud/gameplay_view_builder.h"

namespace Ombrel::Gameplay::Testing {

using Model::Gameplay::Asset;
using Model::Gameplay::RemoteFloat;
using Model::Gameplay::RemoteInt;
using Model::SaveFile::GameMode;

// Assembles a whole match from a MatchSetup and gives tests short calls to drive it and read it
// back. The constructor prepares configuration, progress, board and the match components, but the
// match itself begins only with Start, which attaches the reporter and then initialises the
// controller. From then on time passes only through Step, StepSeconds and the waits built on them,
// one sixtieth of a second per frame. Results are read from the match state, the HUD model and the
// reporter's lines, which are kept with their times.
inline constexpr double kFrame = 1.0 / 60.0;

// What a test may vary before building the fixture. The values are used by the constructor, so
// changing the copy kept in the fixture afterwards does not alter the match.
struct MatchSetup {
    int rows = 9;
    // One string per wave, six cells: '.' empty, 'n' normal (10 hp), 'B' boss (2 wide), 'x' 1 hp.
    std::vector<std::string> waves{"n.....", "..n...", "....n."};
    std::vector<std::string> endlessWaves{"n.....", ".n....", "..n..."};
    float bulletSpeed = 60.0f;
    int shots = 3;
    GameMode mode = GameMode::Regular;
    int stage = 0;
    int wallBase = 10;
    int wallLevel = 0;
    int goldReward = 2;
    float coinsMultiplier = 1.0f;
    int extraCoins = 0;
    float boosterGold = 1.0f;
    int challengeShots = 5;
    bool hud = false;    // the real HUD view
    bool debug = false;  // a debug strip with its buttons
};

// The width also picks the look: anything wider than one column uses the boss template, the rest
// the normal one.
inline Asset<Model::Gameplay::Enemy> MakeEnemy(const std::string& name, int health, int width,
                                               int gold) {
    auto e = std::make_shared<Model::Gameplay::Enemy>();
    e->name = name;
    e->templates = {width > 1 ? "piece_boss_1" : "piece_normal_1"};
    e->baseHealth = RemoteInt::Fixed(health);
    e->stageMultiplier = RemoteFloat::Fixed(1.0f);
    e->goldReward = RemoteInt::Fixed(gold);
    e->width = width;
    e->damageStrength = 1;
    return e;
}

// Must stay where it was built: the frame loop is made from the scene and clock members, and the
// log handler captures this. Call Start once before stepping the match or reading its results.
class ControllerFixture {
public:
    explicit ControllerFixture(const MatchSetup& s = {}) : setup(s) {
        // The random state is global, so it is seeded before anything is built; otherwise a test
        // would depend on those run before it.
        engine::Random::InitState(7);
        // These three kinds must exist before the MakePattern calls below, which copy the pointers
        // into the waves.
        normal = MakeEnemy("enemy_normal", 10, 1, s.goldReward);
        weak = MakeEnemy("enemy_weak", 1, 1, s.goldReward);
        boss = MakeEnemy("enemy_boss", 60, 2, s.goldReward);

        auto bullet = std::make_shared<Model::Gameplay::BulletTemplate>();
        bullet->name = "bullet_basic";
        bullet->radius = 0.12f;
        auto gun = std::make_shared<Model::Gameplay::Gun>();
        gun->name = "Submachine Gun";
        gun->baseShots = RemoteInt::Fixed(s.shots);
        // Well above the default of 3 shots, leaving tests room to raise the count.
        gun->maxShots = RemoteInt::Fixed(100);
        gun->firingSpeed = 0.1f;
        gun->coinsMultiplier = s.coinsMultiplier;
        gun->extraCoins = s.extraCoins;
        Model::Gameplay::Gun::Bullet b;
        b.bulletTemplate = bullet;
        b.BasePower = RemoteInt::Fixed(3);
        b.PowerMultiplier = RemoteInt::Fixed(1);
        b.speed = s.bulletSpeed;
        gun->bullets.push_back(b);
        config->Guns = {gun};

        auto dash = std::make_shared<Model::Gameplay::Character>();
        dash->name = "Dash";
        dash->ingameTemplate = "char_dash";
        dash->messageDanger = "msg_danger";
        dash->messageLinesCleared = "msg_lines_cleared";
        dash->messageBossArrived = "msg_boss";
        config->Characters = {dash};

        auto wall = std::make_shared<Model::Gameplay::Wall>();
        wall->healthBase = s.wallBase;
        wall->healthMultiplier = 1;
        config->Wall = wall;

        config->InGameSettings.CycleGraphicsEveryNStages = RemoteInt::Fixed(5);
        config->InGameSettings.WallHealthAfterRevive = RemoteInt::Fixed(7);
        config->InGameSettings.VictorySlowMotionTimeScale = 0.2f;
        config->InGameSettings.SpawnPatterns = {{0, MakePattern(s.waves)}};
        config->EndlessModeConfig.SpawnPattern = MakePattern(s.endlessWaves);
        auto challenge = std::make_shared<Model::Gameplay::ChallengesEnemySpawnPattern>();
        // Challenges use the weak kind, whose base health is 1.
        challenge->targets = {{weak, 0.0f, 3, 3}};
        config->ChallengesModeConfig.SpawnPattern = challenge;
        config->ChallengesModeConfig.ShotCount = RemoteInt::Fixed(s.challengeShots);
        config->EmergencyModeConfig.GoldMultiplier = RemoteFloat::Fixed(1.5f);
        config->DisplayConfig.EnemyColorCycle = {engine::Color::Red(), engine::Color::Green()};
        // Called once all the sections above are filled in and before the scene is given the
        // configuration.
        config->Initialize();

        progress.currentStage = s.stage;
        progress.currentGameMode = s.mode;
        progress.wallLevel = s.wallLevel;
        progress.boosterModifiers.GoldMultiplier = s.boosterGold;
        // Progress is looked up by name, so this must match the gun's name above exactly.
        progress.GetWeaponProgress("Submachine Gun").Unlocked = true;

        // The scene gets its configuration before the templates are registered and the board is
        // built from them.
        MatchConfig::Of(scene).config = config.get();
        RegisterMatchTemplates(scene, *config);
        BoardLayout layout;
        layout.rows = s.rows;
        layout.createCamera = false;
        board = BuildBoardScene(scene, layout);

        engine::SceneObject& obj =
            scene.CreateObject("GameController", &board.root.Get()->GetTransform());
        // Kept inactive while the components are added and connected, so that none of them starts
        // with its handles half set. The last line of the constructor switches it on.
        obj.SetActive(false);
        controller = &obj.AddComponent<GameController>();
        controller->player = board.player;
        controller->board = board.board;
        controller->wallController = board.wallController;
        controller->nextPosition = board.nextPosition;
        controller->boardBackground = board.boardBackground;
        presenter = &obj.AddComponent<MatchHudPresenter>();
        presenter->match = engine::Handle<GameController>(controller);
        music = &obj.AddComponent<MatchMusic>();
        music->match = engine::Handle<GameController>(controller);
        if (s.debug) {
            engine::SceneObject& strip = scene.CreateObject("DebugStrip");
            auto& d = strip.AddComponent<UI::Gameplay::DebugGameplayView>();
            // Makes each button a child of the strip and returns a handle to it; the scene owns
            // the object.
            auto button = [&](const char* name) {
                engine::SceneObject& b = scene.CreateObject(name, &strip.GetTransform());
                return engine::Handle<engine::ui::Button>(&b.AddComponent<engine::ui::Button>());
            };
            d.waveUp = button("waveUp");
            d.stageUp = button("stageUp");
            d.cycleWeapon = button("cycleWeapon");
            d.powerUp = button("powerUp");
            d.shotsUp = button("shotsUp");
            d.advance = button("advance");
            d.nextStage = button("nextStage");
            presenter->debugUi = engine::Handle<UI::Gameplay::DebugGameplayView>(&d);
        }
        // Without the real view the presenter's ui handle stays empty, and tests read the
        // presenter's Hud model instead.
        if (s.hud)
            presenter->ui =
                engine::Handle<UI::Gameplay::GameplayView>(&UI::Gameplay::BuildGameplayView(scene));
        obj.SetActive(true);
    }

    // Each string becomes one wave and each character one column: "..n..." puts a normal enemy in
    // column 2. Characters past the sixth are ignored, and a shorter string leaves the remaining
    // cells at their defaults.
    Asset<Model::Gameplay::EnemySpawnPattern> MakePattern(const std::vector<std::string>& rows) {
        auto pattern = std::make_shared<Model::Gameplay::EnemySpawnPattern>();
        pattern->name = "test";
        for (const std::string& r : rows) {
            auto wave = std::make_shared<Model::Gameplay::FixedEnemyWave>();
            for (int c = 0; c < 6 && c < static_cast<int>(r.size()); ++c) {
                // A dot, or any character not handled here, leaves the cell without a type. A boss
                // is written only in its left column, so "B....." covers columns 0 and 1.
                Model::Gameplay::EnemySpawn cell;
                if (r[c] == 'n')
                    cell.Type = normal;
                else if (r[c] == 'x')
                    cell.Type = weak;
                else if (r[c] == 'B')
                    cell.Type = boss;
                wave->Enemies[static_cast<std::size_t>(c)] = cell;
            }
            pattern->waves.push_back(wave);
        }
        return pattern;
    }

    // The reporter reports to `msm`, or to the fixture's own machine.
    void Start(Util::ModularStateMachine::IMSM* msm = nullptr) {
        results = std::make_shared<Model::Gameplay::StageResults>();
        // The reporter and the log handler are in place before Initialize runs, so lines reported
        // while the match is being set up are recorded too.
        reporter.emplace(*controller, msm ? *msm : machine);
        logged = reporter->OnLine.Subscribe([this](const std::string& line) {
            logs.push_back({Now(), line});
        });
        controller->Initialize(config, progress, results);
    }

    GameController& Gc() { return *controller; }
    const MatchState& M() const { return controller->Match(); }
    const MatchHud& Hud() const { return presenter->Hud(); }
    const std::string& Music() const { return music->Playing(); }
    Player& GetPlayer() { return *board.player.Get(); }
    // Scaled game time, not the time stepped: during slow motion at 0.2 it advances only a fifth
    // as fast. Log times use the same clock.
    float Now() const { return scene.GetTime().ScaledTime(); }
    void Step(int frames = 1) { loop.StepFrames(frames, kFrame); }
    void StepSeconds(double seconds) { loop.StepSeconds(seconds, kFrame); }
    // Steps until `done` holds; false after `limit` seconds.
    bool RunUntil(const std::function<bool()>& done, double limit = 30.0) {
        // The limit is turned into a number of frames, about 1800 for the default 30 s, so it
        // bounds the wait even when game time is slowed.
        const int frames = static_cast<int>(limit / kFrame);
        for (int i = 0; i < frames; ++i) {
            if (done())
                return true;
            Step();
        }
        // The loop tests before each step, so the state after the final frame still needs this
        // last look.
        return done();
    }
    // Returns at once, without stepping a frame, if the match is already aiming.
    bool WaitForAim(double limit = 30.0) {
        return RunUntil([this] { return M().turn == GameController::State::Aiming; }, limit);
    }
    // A turn without shooting: the recall button from aiming.
    bool SkipTurn() {
        if (!WaitForAim())
            return false;
        // Only gives the order and steps no frame afterwards; a test that needs the turn to play
        // out must step on itself.
        Gc().DestroyActiveBullets();
        return true;
    }
    // Fires at a point (world units) from aiming.
    bool ShootAt(engine::Vector2 point) {
        // False therefore means either that aiming never came within the limit or that the player
        // refused the shot.
        if (!WaitForAim())
            return false;
        return GetPlayer().ShootAt(point);
    }
    void KillAll() {
        // Held in a local list while the damage is dealt, because deaths may change the
        // controller's own list. Each handle is resolved just before use, so a piece that has gone
        // in the meantime is skipped.
        const ActivePieceList pieces = Gc().ActivePieces();
        for (const auto& h : pieces)
            if (Piece* p = h.Get())
                p->Damage(100000);
    }
    // A falling bullet made by hand, far from everything, for the bottom boundary's event.
    Bullet& FallingBullet(float x) {
        // The scene owns this object, so the returned reference is good only while the bullet
        // exists.
        engine::SceneObject& o = scene.CreateObject("TestBullet");
        o.GetTransform().SetPosition({x, -30.0f, 0.0f});
        Bullet& b = o.AddComponent<Bullet>();
        b.SetVelocity({0.0f, -5.0f});
        return b;
    }
    // Counts whole-line matches; a line that merely contains the text is not counted.
    int CountLog(const std::string& line) const {
        int n = 0;
        for (const auto& l : logs)
            n += l.line == line ? 1 : 0;
        return n;
    }
    // Gives the time of the first matching line, or -1 if it was never logged. Check for that
    // before comparing two times, since -1 would count as earlier than any real one.
    float LogTime(const std::string& line) const {
        for (const auto& l : logs)
            if (l.line == line)
                return l.time;
        return -1.0f;
    }
    // Terms are compared as keys, such as the "msg_boss" given to the character above, not as
    // displayed text.
    int CountMessage(const std::string& term) const {
        int n = 0;
        for (const auto& m : Hud().messages)
            n += m == term ? 1 : 0;
        return n;
    }

    struct LogLine {
        float time;
        std::string line;
    };

    MatchSetup setup;
    engine::Scene scene;
    engine::VirtualClock clock;
    // Declared after the scene and clock because members are built in declaration order and the
    // loop needs both.
    engine::FrameLoop loop{scene, clock};
    std::shared_ptr<Model::GameConfig> config = std::make_shared<Model::GameConfig>();
    Model::SaveFile::GameProgress progress;
    std::shared_ptr<Model::Gameplay::StageResults> results;
    BoardScene board;
    // These three point at components owned by the scene and are set in the constructor; the
    // fixture never deletes them.
    GameController* controller = nullptr;
    MatchHudPresenter* presenter = nullptr;
    MatchMusic* music = nullptr;
    Util::ModularStateMachine::Msm<Controllers::MainMachine::MainMachineState> machine;
    // Optional because it needs the controller and a machine, and is made only in Start. Being
    // declared after both the scene and the fixture's machine, it is destroyed before them.
    std::optional<MatchReporter> reporter;
    Subscription logged;
    Asset<Model::Gameplay::Enemy> normal, weak, boss;
    std::vector<LogLine> logs;
};

}  // namespace Ombrel::Gameplay::Testing
