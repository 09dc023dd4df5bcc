// board_bench.cpp -- one frame of a full board (54 pieces) with bullets in flight at 16x speed:
// the board's objects and components (bullets, pieces, wall, aim lines), physics included,
// rendering excluded. PhysicsOnly steps the same scene's physics world alone (one 1/50 s step;
// a 60 Hz frame holds 0.83 of them on average). The frame's own counters say what its physics
// cost a step (the scene's frame profile) and how many steps it held, so the two compare
// within one run: run to run on a shared machine they spread by a fifth.
//
//   ./build/release/bench/gameplay/gameplay_board_bench
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "gameplay/board/layers.h"
#include "gameplay/board/piece.h"
#include "gameplay/common/match_config.h"
#include "gameplay/common/object_templates.h"
#include "gameplay/look/board_scene.h"
#include "gameplay/look/match_templates.h"
#include "gameplay/shooting/bullet.h"

namespace {

using namespace Ombrel;
using namespace Ombrel::Gameplay;

struct FullBoard {
    std::unique_ptr<engine::Scene> scene = std::make_unique<engine::Scene>();
    Model::GameConfig config;
    BoardScene board;

    FullBoard(int bullets, int pieceRows) {
        engine::Random::InitState(1);
        auto tmpl = std::make_shared<Model::Gameplay::BulletTemplate>();
        tmpl->name = "bullet_basic";
        auto gun = std::make_shared<Model::Gameplay::Gun>();
        gun->name = "Submachine Gun";
        Model::Gameplay::Gun::Bullet b;
        b.bulletTemplate = tmpl;
        gun->bullets.push_back(b);
        config.Guns.push_back(gun);
        MatchConfig::Of(*scene).config = &config;
        RegisterMatchTemplates(*scene, config);
        board = BuildBoardScene(*scene);
        auto enemy = std::make_shared<Model::Gameplay::Enemy>();
        enemy->name = "enemy_normal";
        enemy->templates = {"piece_normal_1"};
        enemy->baseHealth = Model::Gameplay::RemoteInt::Fixed(1000000);
        enemy->stageMultiplier = Model::Gameplay::RemoteFloat::Fixed(1.0f);
        Model::Gameplay::EnemySpawn spawn;
        spawn.Type = enemy;
        for (int r = 0; r < pieceRows; ++r) {
            for (int c = 0; c < 6; ++c) {
                auto& obj = ObjectTemplates::Of(*scene).Instantiate(
                    TemplateNames::PIECE, &board.pieces.Get()->GetTransform());
                obj.GetComponent<Piece>()->Initialize(spawn, 0, r, c, *board.board.Get());
            }
        }
        // A floor under the bottom row keeps the volley bouncing in the board (the worst case:
        // no bullet ever comes back).
        auto& floor = scene->CreateObject("BenchFloor");
        floor.SetLayer(Layers::Level);
        floor.GetTransform().SetPosition({0.0f, -4.6f, 0.0f});
        floor.AddComponent<engine::physics::BoxCollider>().SetSize({8.0f, 0.2f});
        // Bullets fan out from below the board, as a long volley would be.
        for (int i = 0; i < bullets; ++i) {
            auto& obj = ObjectTemplates::Of(*scene).Instantiate(
                "bullet_basic", &board.player.Get()->GetTransform());
            obj.GetTransform().SetPosition({-3.0f + 6.0f * (static_cast<float>(i % 60) / 60.0f),
                                            -4.2f + 0.001f * static_cast<float>(i), 0.0f});
            Bullet* bullet = obj.GetComponent<Bullet>();
            bullet->speed = 7.0f * 16.0f;
            const float a = 0.3f + 2.5f * static_cast<float>(i) / static_cast<float>(bullets);
            bullet->SetVelocity({std::cos(a), std::sin(a)});
        }
        for (int i = 0; i < 30; ++i)
            scene->AdvanceFrame(1.0f / 60.0f);  // settle into flight
    }
};

void BM_FullBoardFrame(benchmark::State& state) {
    FullBoard b(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    double physicsMs = 0.0;
    int steps = 0;
    for (auto _ : state) {
        b.scene->AdvanceFrame(1.0f / 60.0f);
        for (const auto& e : b.scene->Profile().Entries())
            if (e.name == "physics") {
                physicsMs += e.milliseconds;
                steps += e.calls;
            }
    }
    state.counters["bullets"] = static_cast<double>(b.scene->FindObjectsOfType<Bullet>().size());
    state.counters["physicsMsPerStep"] = steps ? physicsMs / steps : 0.0;
    state.counters["stepsPerFrame"] =
        static_cast<double>(steps) / static_cast<double>(state.iterations());
}
// Args: bullets, rows of pieces (9: all 54 cells, the bullets squeezed under the last row;
// 6: three open rows to bounce in).
BENCHMARK(BM_FullBoardFrame)->Args({300, 9})->Args({300, 6})->Unit(benchmark::kMillisecond);

void BM_PhysicsOnly(benchmark::State& state) {
    FullBoard b(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    auto& physics = engine::physics::PhysicsScene::Of(*b.scene);
    // The world alone: its step and its contacts delivered to the components, but no transforms
    // synced, no tweens, no frame.
    for (auto _ : state)
        physics.World().Step(1.0f / 50.0f);
}
BENCHMARK(BM_PhysicsOnly)->Args({300, 9})->Args({300, 6})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
