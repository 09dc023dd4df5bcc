// match_bench.cpp -- one frame of a whole match at its busiest: a full board (54 pieces) under
// 300 bullets at 16x speed, with the controller registering every bullet and taking every hit
// (physics, bullets, match logic). Rendering excluded (no host) and included (headless software
// renderer with the art). MatchPhysicsOnly steps the same scene's physics world alone (one
// 1/50 s step), for the ratio: match frame / physics step. MatchFrameEveryEffect is the same
// volley over 30 frozen and poisoned pieces with every powerup's objects alive at once: six
// rockets, a laser pair, 27 mines and a poison blob.
//
//   ./build/release/bench/gameplay/gameplay_match_bench
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/engine/render/frame_counters.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/rigid_body.h"
#include "engine/platform/platform_host.h"
#include "engine/samples/sample.h"
#include "engine/scene/clock.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "gameplay/board/layers.h"
#include "gameplay/board/piece.h"
#include "gameplay/common/match_art.h"
#include "gameplay/common/object_templates.h"
#include "gameplay/match/match_scene.h"
#include "gameplay/powerups/backup_rocket.h"
#include "gameplay/powerups/powerup_look.h"
#include "gameplay/shooting/bullet.h"
#include "gameplay/shooting/player.h"
#include "gameplay/shooting/wall_controller.h"
#include "gameplay/status_effects/poisoned.h"
#include "model/gameplay/enemy_wave.h"

namespace {

using namespace Ombrel;
using namespace Ombrel::Gameplay;
using Model::Gameplay::RemoteFloat;
using Model::Gameplay::RemoteInt;

// Times one frame of a match that has been driven into its heaviest state. BenchConfig supplies
// the game data, and the BusyMatch constructor plays it through the real controller until the
// volley is at full speed. All of that happens before a benchmark's timed loop starts, so only the
// frames or physics steps inside the loop are measured. Report then reads the final state into
// counters, which show whether the load was really there.
constexpr double kFrame = 1.0 / 60.0;
constexpr int kBullets = 300;

// The smallest data a match can start from here: one gun, one character, a wall, one enemy and
// twenty waves. Initialize comes last, once every field is filled in.
std::shared_ptr<Model::GameConfig> BenchConfig() {
    auto config = std::make_shared<Model::GameConfig>();
    auto tmpl = std::make_shared<Model::Gameplay::BulletTemplate>();
    tmpl->name = "bullet_basic";
    tmpl->sprite = "bullet_standard";
    tmpl->glowSprite = "bullet_standard_glow";
    tmpl->radius = 0.12f;
    auto gun = std::make_shared<Model::Gameplay::Gun>();
    gun->name = "Submachine Gun";
    gun->baseShots = RemoteInt::Fixed(1);
    gun->maxShots = RemoteInt::Fixed(1);
    gun->firingSpeed = 0.1f;
    // One shot of 300 bullets fanned over 120 degrees.
    for (int i = 0; i < kBullets; ++i) {
        Model::Gameplay::Gun::Bullet b;
        b.bulletTemplate = tmpl;
        b.BasePower = RemoteInt::Fixed(1);
        b.PowerMultiplier = RemoteInt::Fixed(0);
        b.speed = 7.0f;
        // Dividing by kBullets - 1 puts a bullet on both edges of the fan: bullet 0 leaves at -60
        // degrees and bullet 299 at +60, about 0.4 degrees apart.
        b.angleOffset = -60.0f + 120.0f * static_cast<float>(i) / static_cast<float>(kBullets - 1);
        gun->bullets.push_back(b);
    }
    config->Guns = {gun};
    auto dash = std::make_shared<Model::Gameplay::Character>();
    dash->name = "Dash";
    dash->ingameTemplate = "char_dash";
    dash->gameBackground = "board_background_dash";
    config->Characters = {dash};
    config->Wall = std::make_shared<Model::Gameplay::Wall>();
    auto enemy = std::make_shared<Model::Gameplay::Enemy>();
    enemy->name = "enemy_normal";
    enemy->templates = {"piece_normal_1"};
    // A billion health against bullets of base power 1 keeps the pieces standing, so the load does
    // not thin out while the benchmark runs.
    enemy->baseHealth = RemoteInt::Fixed(1000000000);
    enemy->stageMultiplier = RemoteFloat::Fixed(1.0f);
    auto pattern = std::make_shared<Model::Gameplay::EnemySpawnPattern>();
    for (int w = 0; w < 20; ++w) {
        auto wave = std::make_shared<Model::Gameplay::FixedEnemyWave>();
        // Only the first slot of a wave gets an enemy here; the constructor of BusyMatch fills the
        // rest of the board itself.
        wave->Enemies[0].Type = enemy;
        pattern->waves.push_back(wave);
    }
    config->InGameSettings.SpawnPatterns = {{0, pattern}};
    config->InGameSettings.CycleGraphicsEveryNStages = RemoteInt::Fixed(5);
    config->DisplayConfig.EnemyColorCycle = {engine::Color::Red(), engine::Color::Green()};
    config->Initialize();
    return config;
}

// Member order matters, because members are destroyed in reverse. The loop refers to the scene and
// the clock, so it is declared after both and goes first; the host is declared before the scene
// and outlives it.
struct BusyMatch {
    std::optional<engine::PlatformHost> host;
    std::unique_ptr<engine::Scene> scene = std::make_unique<engine::Scene>();
    engine::VirtualClock clock;
    std::unique_ptr<engine::FrameLoop> loop;
    std::shared_ptr<Model::GameConfig> config = BenchConfig();
    Model::SaveFile::GameProgress progress;
    MatchScene match;

    explicit BusyMatch(bool render, bool effects = false, int width = 720, int height = 1480) {
        // A fixed seed, set before anything is built, so that runs draw the same random numbers.
        engine::Random::InitState(1);
        // The host and its images are in place before the match scene is built. Without render,
        // host stays empty, which the destructor and Report both test for.
        if (render) {
            engine::PlatformConfig p;
            p.display.headless = true;
            p.display.width = width;
            p.display.height = height;
            p.assetsFolder = engine::AssetsFolder();
            host.emplace(p);
            host->Attach(*scene);
            MatchArt::Of(*scene).SetImages(&host->GetImages(), engine::AssetsFolder());
        }
        loop = std::make_unique<engine::FrameLoop>(*scene, clock);
        match = BuildMatchScene(*scene, *config);
        GameController& gc = *match.controller.Get();
        InstallPowerups(*scene, gc);
        progress.currentStage = 0;
        gc.Initialize(config, progress, std::make_shared<Model::Gameplay::StageResults>());
        // Pieces and the shot have to wait until the controller has finished its opening and
        // accepts aiming.
        Run([&] { return gc.Match().turn == GameController::State::Aiming; });
        // Fill every other cell: 54 pieces.
        Model::Gameplay::EnemySpawn cell;
        // The enemy type is taken from the first wave of the configured pattern, so the added
        // pieces match the ones the controller spawns.
        cell.Type =
            config->InGameSettings.SpawnPatterns[0].pattern->waves[0]->GenerateWave(0)[0].Type;
        // One flag per cell, indexed row * 6 + column: row 2, column 3 is 15, and the last cell,
        // row 8, column 5, is 53. It keeps a second piece from being added where the controller
        // has already put one.
        std::vector<bool> taken(54, false);
        for (const auto& h : gc.ActivePieces())
            if (const Piece* p = h.Get())
                taken[static_cast<std::size_t>(p->Row() * 6 + p->Column())] = true;
        const int pieceRows = effects ? kEffectPieceRows : 9;
        for (int r = 0; r < pieceRows; ++r)
            for (int c = 0; c < 6; ++c)
                if (!taken[static_cast<std::size_t>(r * 6 + c)])
                    gc.AddPiece(cell, c, r);
        if (effects)
            AddEveryEffect(gc);
        // The worst case: no bullet ever comes back. The bottom boundary is off and a floor
        // below the shooter sends every bullet back into the board.
        match.board.wallController.Get()->GetObject().SetActive(false);
        auto& floor = scene->CreateObject("BenchFloor");
        floor.SetLayer(Layers::Level);
        floor.GetTransform().SetPosition({0.0f, -5.4f, 0.0f});
        floor.AddComponent<engine::physics::BoxCollider>().SetSize({8.0f, 0.2f});
        Player& player = *match.board.player.Get();
        player.ShootAt({0.0f, 0.0f});
        // Both speed-ups: 16x from 7 s after the volley.
        Run([&] { return gc.Match().speedUps == 2; });
        // Half a second more at full speed, so timing does not begin on the very frame the speed
        // changed.
        loop->StepFrames(30, kFrame);
    }
    // Detaches while host and scene are both still alive; the members are destroyed only after
    // this body.
    ~BusyMatch() {
        if (host)
            host->Detach();
    }
    // Pieces fill rows 0 to 4 (30 of them). AddEveryEffect counts its own rows from here, so
    // changing this moves the mines, rockets and blob along with the pieces.
    static constexpr int kEffectPieceRows = 5;

    // Every powerup's objects at once, laid where no piece stands so none goes off.
    void AddEveryEffect(GameController& gc) {
        ObjectTemplates& templates = ObjectTemplates::Of(*scene);
        const Board& board = *gc.board.Get();
        engine::Transform& under = gc.GetTransform();
        for (const auto& h : gc.ActivePieces()) {
            Piece* p = h.Get();
            templates.Instantiate("status_frozen", &p->GetTransform());
            Poisoned& poison = p->GetObject().AddComponent<Poisoned>();
            poison.PoisonGfxTemplate = "status_poisoned";
            poison.PoisonDamage = 1;
            poison.RemoveAfterRounds = 10;
        }
        // Six to a row from row 5: mine 0 is at row 5, column 0, and mine 26 at row 9, column 2.
        // Each sits 0.4 below its tile position.
        for (int i = 0; i < 27; ++i) {
            engine::SceneObject& mine = templates.Instantiate("backup_mine", &under);
            const engine::Vector2 at = board.GetTilePosition(kEffectPieceRows + i / 6, i % 6);
            mine.GetTransform().SetPosition({at.x, at.y - 0.4f, 0.0f});
        }
        // Rockets hanging in the empty rows (a flying one would hit a piece and be gone).
        for (int c = 0; c < 6; ++c) {
            engine::SceneObject& rocket = templates.Instantiate("backup_rocket", &under);
            rocket.GetComponent<BackupRocket>()->Speed = 0.0f;
            const engine::Vector2 at = board.GetTilePosition(kEffectPieceRows + 1, c);
            rocket.GetTransform().SetPosition({at.x, at.y, 0.0f});
        }
        // The beams sweep below the board: alive and moving, striking nobody.
        templates.Instantiate("backup_laser_robot")
            .GetTransform()
            .SetPosition({0.0f, -12.0f, 0.0f});
        engine::SceneObject& blob = templates.Instantiate("backup_blob", &under);
        const engine::Vector2 at = board.GetTilePosition(kEffectPieceRows + 2, 2);
        blob.GetTransform().SetPosition({at.x, at.y, 0.0f});
    }

    // Steps frames until done() holds. The test comes before each step, so a condition already
    // true costs no frame. It gives up after 1800 frames, 30 simulated seconds, without reporting
    // it; the counters are where that shows.
    template <typename F>
    void Run(F done) {
        for (int i = 0; i < 60 * 30 && !done(); ++i)
            loop->StepFrame(kFrame);
    }
};

// Call it after the timed loop: the counts are a snapshot of the last state, not averages. Two
// speed-ups and attacking at 1 mean the volley was still in flight. Without a host, ReportFrame
// gets a null renderer.
void Report(benchmark::State& state, BusyMatch& m) {
    GameController& gc = *m.match.controller.Get();
    state.counters["rockets"] =
        static_cast<double>(m.scene->FindObjectsOfType<BackupRocket>().size());
    state.counters["pieces"] = static_cast<double>(gc.ActivePieces().size());
    state.counters["bullets"] = static_cast<double>(gc.ActiveBullets().size());
    state.counters["speedups"] = gc.Match().speedUps;
    state.counters["attacking"] = gc.Match().turn == GameController::State::Attacking ? 1 : 0;
    engine::bench::ReportFrame(state, *m.scene, m.host ? &m.host->GetRenderer() : nullptr);
}

void BM_MatchFrame(benchmark::State& state) {
    BusyMatch m(false);
    for (auto _ : state)
        m.loop->StepFrame(kFrame);
    Report(state, m);
}
BENCHMARK(BM_MatchFrame)->Unit(benchmark::kMillisecond);

void BM_MatchFrameEveryEffect(benchmark::State& state) {
    BusyMatch m(false, true);
    for (auto _ : state)
        m.loop->StepFrame(kFrame);
    Report(state, m);
}
BENCHMARK(BM_MatchFrameEveryEffect)->Unit(benchmark::kMillisecond);

// The arguments are width and height in pixels. The second size has four times the pixels of the
// first with the same match, so the difference between the two is the cost of resolution.
void BM_MatchFrameRendered(benchmark::State& state) {
    BusyMatch m(true, false, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state)
        m.loop->StepFrame(kFrame);
    Report(state, m);
}
BENCHMARK(BM_MatchFrameRendered)
    ->Unit(benchmark::kMillisecond)
    ->Args({720, 1480})
    ->Args({1440, 2960});

// Steps the world directly and bypasses the frame loop, so no match frame runs between steps. The
// setup is that of BM_MatchFrame, which makes the two times comparable.
void BM_MatchPhysicsOnly(benchmark::State& state) {
    BusyMatch m(false);
    auto& physics = engine::physics::PhysicsScene::Of(*m.scene);
    for (auto _ : state)
        physics.World().Step(1.0f / 50.0f);
    Report(state, m);
}
BENCHMARK(BM_MatchPhysicsOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
